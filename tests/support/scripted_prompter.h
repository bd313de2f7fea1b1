#pragma once

#include <deque>
#include <vector>

#include "platform/prompter.h"

// A prompter for tests: records every box, question and beep, and answers from scripts (first
// in, first out). With the box script empty it answers the box's default button, else its first
// one; with a question script empty the user cancels. Installs itself as the current prompter
// for its lifetime.
class ScriptedPrompter final : public IPrompter {
 public:
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  void Answer(MessageButton button) { answers_.push_back(button); }
  // The text typed into the next text question; none: cancelled.
  void AnswerText(std::optional<std::string> text) { textAnswers_.push_back(std::move(text)); }
  // The file chosen in the next file question; none: cancelled.
  void AnswerFileName(std::optional<std::filesystem::path> path) {
    fileAnswers_.push_back(std::move(path));
  }

  MessageButton Message(const MessageRequest& request) override;
  void Beep() override { ++beeps; }
  std::optional<std::string> AskText(const TextRequest& request) override;
  std::optional<std::filesystem::path> AskSaveFileName(const SaveFileRequest& request) override;

  std::vector<MessageRequest> shown;
  std::vector<TextRequest> textsAsked;
  std::vector<SaveFileRequest> filesAsked;
  int beeps = 0;

 private:
  std::deque<MessageButton> answers_;
  std::deque<std::optional<std::string>> textAnswers_;
  std::deque<std::optional<std::filesystem::path>> fileAnswers_;
};
