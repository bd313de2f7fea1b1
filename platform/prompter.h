#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The logic's one way to the user: message boxes, file-name questions and the beep. Logic never
// shows a window itself; it asks the current prompter. The application installs a QMessageBox
// prompter at start; the headless default writes to standard error and answers with the first
// button; tests install a scripted, recording one. Main thread only.

enum class MessageIcon { None, Information, Exclamation, Error, Question };

// Buttons of a box, as a bit set for the request and one value for the answer.
enum MessageButton : unsigned {
  mbNone = 0,
  mbOk = 1u << 0,
  mbCancel = 1u << 1,
  mbYes = 1u << 2,
  mbNo = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbHelp = 1u << 8,
};

// A point on the screen, in pixels from its top left corner.
struct ScreenPosition {
  int x = 0;
  int y = 0;
};

struct MessageRequest {
  std::string caption;  // CP1252 bytes
  std::string text;     // CP1252 bytes; "\r" (or "\r\n") breaks a line
  MessageIcon icon = MessageIcon::None;
  unsigned buttons = mbOk;
  unsigned defaultButton = mbNone;  // mbNone: the first button of the set
  int helpContext = 0;              // 0: no help
  // Captions in place of a button's usual one ("Stop" on the Yes button); CP1252 bytes.
  std::map<MessageButton, std::string> buttonCaptions = {};
  // Where the box's top left corner goes on the screen; none: where the window system puts it.
  std::optional<ScreenPosition> position = std::nullopt;
};

// A one-line text to type, such as a password.
struct TextRequest {
  std::string caption;  // CP1252 bytes
  std::string prompt;   // the label above the edit
  std::string text;     // what the edit starts with
  bool masked = false;  // each typed character shows as "*"
};

// A question for a file name to save under, as the save dialogs ask it.
struct SaveFileRequest {
  std::string title;                    // CP1252 bytes
  std::string fileName;                 // the name offered, without folder; CP1252 bytes
  std::filesystem::path initialFolder;  // empty: the dialog's own choice
  std::string defaultExt;               // added when the name typed has none (".vorn")
  // Pairs of description and pattern joined by "|": "Kestrum file|*.vorn"; CP1252 bytes.
  std::string filter;
  bool overwritePrompt = true;  // ask before replacing an existing file
};

// A question for an existing file to open, as the open dialogs ask it.
struct OpenFileRequest {
  std::string title;  // CP1252 bytes; empty: the dialog's own
  // The name offered, without folder, or a pattern the filter already shows ("*.vorn"); CP1252.
  std::string fileName;
  std::filesystem::path initialFolder;  // empty: the dialog's own choice
  std::string defaultExt;               // added when the name typed has none (".vorn", ".hex")
  // Pairs of description and pattern joined by "|": "Kestrum files (*.vorn)|*.vorn"; CP1252
  // bytes. Patterns match regardless of case.
  std::string filter;
};

// A question for a folder, as the folder dialogs ask it: folders only, no files.
struct FolderRequest {
  std::string title;                    // CP1252 bytes
  std::filesystem::path initialFolder;  // empty: the user's home folder
};

class IPrompter {
 public:
  virtual ~IPrompter() = default;
  // Shows one modal box and returns the button pressed (one bit of request.buttons). A box
  // closed with Escape or its close button answers mbCancel when offered, else mbNo when offered
  // (mbAbort in an abort/retry/ignore box), else its only button; other boxes stay open.
  virtual MessageButton Message(const MessageRequest& request) = 0;
  virtual void Beep() = 0;
  // A tone of the given pitch and length, as far as the machine can sound one: without a sound
  // device it is silent, and it never lasts longer than asked.
  virtual void Tone(int frequencyHz, int durationMs) {
    (void)frequencyHz;
    (void)durationMs;
  }
  // Asks for the file to save under: the chosen path as the file system names it, or nothing
  // when the user cancels. A prompter that cannot ask answers nothing.
  virtual std::optional<std::filesystem::path> SaveFileName(const SaveFileRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Asks for an existing file to open: the chosen path as the file system names it, or nothing
  // when the user cancels. A prompter that cannot ask answers nothing.
  virtual std::optional<std::filesystem::path> OpenFileName(const OpenFileRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Asks for one line of text; nothing when the user cancels. A prompter that cannot ask answers
  // nothing.
  virtual std::optional<std::string> AskText(const TextRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Asks for a folder: its path as CP1252 text, empty when the question closed with OK and no
  // folder chosen; nothing when the user cancels. A prompter that cannot ask answers nothing.
  virtual std::optional<std::string> AskFolder(const FolderRequest& request) {
    (void)request;
    return std::nullopt;
  }
};

namespace Prompter {

// The program-wide prompter; never null.
IPrompter& Current();
// Installs a prompter (not owned; must outlive its use). nullptr restores the headless default.
void SetCurrent(IPrompter* prompter);

// The answer of a box nobody answers: its default button, else the first button it offers.
MessageButton DefaultAnswer(const MessageRequest& request);
// The answer of a box closed without a button (Escape, its close button, the program ending):
// Cancel when offered, else No, else Abort, else its default answer.
MessageButton ClosedAnswer(const MessageRequest& request);

}  // namespace Prompter
