#pragma once

#include <cstdint>
#include <filesystem>

// The help system in place of the Windows one: windows hand it a help command with its data and
// the program's help file. Until a viewer is installed every request answers false and shows
// nothing. Main thread only.
namespace Help {

// The help commands the windows send, with the numbers they have in the help file's world.
enum Command : unsigned {
  Context = 1,       // data: the help context to show
  Contents = 3,      // data: 0
  ContextPopup = 8,  // data: the help context to show in a pop-up
  SetPopupPos = 13,  // data: the pop-up's screen position, x in the low 16 bits, y in the high
};

// What shows help: a topic, or a topic in a small pop-up at a screen position.
class IHelpViewer {
 public:
  virtual ~IHelpViewer() = default;
  // Context 0 shows the contents.
  virtual bool ShowContext(const std::filesystem::path& helpFile, std::uint32_t context) = 0;
  virtual bool ShowPopup(const std::filesystem::path& helpFile, std::uint32_t context, int x,
                         int y) = 0;
};

// Installs the viewer (not owned); nullptr: no help.
void SetViewer(IHelpViewer* viewer);

// The application's help file, which the windows pass with their requests; set by the main
// window when it is created.
void SetApplicationHelpFile(const std::filesystem::path& helpFile);
std::filesystem::path ApplicationHelpFile();

// Hands one command to the viewer; true when it was carried out. A position set by SetPopupPos
// is used by the next ContextPopup. Unknown commands answer false.
bool Request(const std::filesystem::path& helpFile, unsigned command, std::uintptr_t data);

}  // namespace Help
