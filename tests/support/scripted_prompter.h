#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prompter.h"

// A prompter for tests: records every box, beep and tone, and answers boxes from a script (first
// in, first out). With the script empty it answers the box's default button, else its first one.
// Installs itself as the current prompter for its lifetime.
class ScriptedPrompter final : public IPrompter {
 public:
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  void Answer(MessageButton button) { answers_.push_back(button); }
  // The next save-file question's answer; nullopt cancels it.
  void AnswerFileName(std::optional<std::filesystem::path> path) {
    fileAnswers_.push_back(std::move(path));
  }
  // The next open-file question's answer; nullopt cancels it.
  void AnswerOpenFileName(std::optional<std::filesystem::path> path) {
    openAnswers_.push_back(std::move(path));
  }
  // The text typed into the next text question; nullopt cancels it.
  void AnswerText(std::optional<std::string> text) { textAnswers_.push_back(std::move(text)); }
  // The folder chosen in the next folder question ("" for OK with none); nullopt cancels it.
  void AnswerFolder(std::optional<std::string> folder) {
    folderAnswers_.push_back(std::move(folder));
  }

  MessageButton Message(const MessageRequest& request) override;
  void Beep() override { ++beeps; }
  void Tone(int frequencyHz, int durationMs) override {
    tones.push_back({frequencyHz, durationMs});
  }
  std::optional<std::filesystem::path> SaveFileName(const SaveFileRequest& request) override;
  std::optional<std::filesystem::path> OpenFileName(const OpenFileRequest& request) override;
  std::optional<std::string> AskText(const TextRequest& request) override;
  std::optional<std::string> AskFolder(const FolderRequest& request) override;

  // The texts of the boxes shown, in order.
  std::vector<std::string> Texts() const;

  // Runs while each box is "open", before it is answered: what the program does meanwhile (its
  // timers, as a box's own event loop lets them run).
  std::function<void(const MessageRequest&)> whileShown;

  std::vector<MessageRequest> shown;
  std::vector<SaveFileRequest> fileQuestions;
  std::vector<OpenFileRequest> openQuestions;
  std::vector<TextRequest> textsAsked;
  std::vector<FolderRequest> foldersAsked;
  int beeps = 0;
  std::vector<std::pair<int, int>> tones;  // frequency in Hz, length in ms

 private:
  std::deque<MessageButton> answers_;
  std::optional<std::filesystem::path> NextFileAnswer();

  std::deque<std::optional<std::filesystem::path>> fileAnswers_;
  std::deque<std::optional<std::filesystem::path>> openAnswers_;
  std::deque<std::optional<std::string>> textAnswers_;
  std::deque<std::optional<std::string>> folderAnswers_;
};
