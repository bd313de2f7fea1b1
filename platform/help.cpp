/*
 * Keeps the installed viewer, the application's help file and the last pop-up position in
 * file-scope state, and turns each numbered command into a call on the viewer.
 */
#include "platform/help.h"

namespace Help {
namespace {

IHelpViewer* viewer = nullptr;
int popupX = 0;
int popupY = 0;

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds it constructed.
std::filesystem::path& HelpFile() {
  static std::filesystem::path file;
  return file;
}

}  // namespace

void SetViewer(IHelpViewer* newViewer) {
  viewer = newViewer;
}

void SetApplicationHelpFile(const std::filesystem::path& helpFile) {
  HelpFile() = helpFile;
}

std::filesystem::path ApplicationHelpFile() {
  return HelpFile();
}

bool Request(const std::filesystem::path& helpFile, unsigned command, std::uintptr_t data) {
  if (viewer == nullptr)
    return false;
  // Only the low 32 bits of data are taken as a context.
  const auto context = static_cast<std::uint32_t>(data);
  switch (command) {
    case Context:
      return viewer->ShowContext(helpFile, context);
    case Contents:
      return viewer->ShowContext(helpFile, 0);
    case ContextPopup:
      return viewer->ShowPopup(helpFile, context, popupX, popupY);
    case SetPopupPos:
      // Each half is read as a signed 16-bit value, so positions left of or above the origin
      // survive: data 0xFFFF0064 gives x 100, y -1.
      popupX = static_cast<std::int16_t>(data & 0xFFFFu);
      popupY = static_cast<std::int16_t>((data >> 16) & 0xFFFFu);
      return true;
    default:
      return false;
  }
}

}  // namespace Help
