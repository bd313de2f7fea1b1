#pragma once

#include "platform/prompter.h"

// The prompter of the running application: each box is a modal QMessageBox with the request's
// caption, text (CR line breaks shown as new lines), icon, buttons and default button, at the
// request's screen position when it names one; the beep is the window system's. A help button
// hands the box's help context to the help system and leaves the box open with the focus back on
// its default button, so Enter still answers it. A file-name question (save or open) is a
// QFileDialog; a text question a small input dialog (a masked one shows "*" per character).
// Installed by the application at start; main thread only.
class MessageBoxPrompter final : public IPrompter {
 public:
  MessageButton Message(const MessageRequest& request) override;
  void Beep() override;
  // The window system offers no pitch: the tone is its beep.
  void Tone(int frequencyHz, int durationMs) override;
  std::optional<std::filesystem::path> SaveFileName(const SaveFileRequest& request) override;
  std::optional<std::filesystem::path> OpenFileName(const OpenFileRequest& request) override;
  std::optional<std::string> AskText(const TextRequest& request) override;
  std::optional<std::string> AskFolder(const FolderRequest& request) override;
};
