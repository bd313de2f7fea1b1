/*
 * Looks for the sibling program's top-level window by class and title, and starts the sibling's
 * file through the starter it is given only when no such window is found.
 */
#include "app/sibling_programs.h"

#include "link/shell_open.h"
#include "platform/window_finder.h"

namespace SiblingPrograms {

namespace {

class Shell final : public IStarter {
 public:
  // Shown without activation: the program stays in front.
  void Start(const std::string& file) override { SharedUtils::ShellOpen(file, "", "", 4); }
};

}  // namespace

IStarter& ShellStarter() {
  // Made on the first call and shared by every caller after that.
  static Shell shell;
  return shell;
}

void FindOrStart(const TSibling& sibling, IWindowFinder& finder, IStarter& starter) {
  if (!finder.Find(sibling.WindowClass, sibling.Title))
    starter.Start(sibling.File);
}

}  // namespace SiblingPrograms
