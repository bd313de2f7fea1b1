#include "tests/support/scripted_prompter.h"

ScriptedPrompter::ScriptedPrompter() {
  Prompter::SetCurrent(this);
}

ScriptedPrompter::~ScriptedPrompter() {
  Prompter::SetCurrent(nullptr);
}

MessageButton ScriptedPrompter::Message(const MessageRequest& request) {
  shown.push_back(request);
  if (!answers_.empty()) {
    MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (request.defaultButton != mbNone)
    return static_cast<MessageButton>(request.defaultButton);
  for (unsigned bit = 1; bit <= mbHelp; bit <<= 1)
    if (request.buttons & bit)
      return static_cast<MessageButton>(bit);
  return mbOk;
}

std::optional<std::filesystem::path> ScriptedPrompter::SaveFileName(
    const SaveFileRequest& request) {
  fileQuestions.push_back(request);
  if (fileAnswers_.empty())
    return std::nullopt;
  std::optional<std::filesystem::path> answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}
