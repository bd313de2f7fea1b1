/*
 * Implements the scripted prompter. Each question is first recorded in its public list, then
 * answered from the front of its own queue, so answers of different kinds never mix. An empty
 * queue gives nullopt, a cancel, for file, text and folder questions, and Prompter::DefaultAnswer
 * for message boxes.
 */
#include "tests/support/scripted_prompter.h"

ScriptedPrompter::ScriptedPrompter() {
  Prompter::SetCurrent(this);
}

ScriptedPrompter::~ScriptedPrompter() {
  Prompter::SetCurrent(nullptr);
}

MessageButton ScriptedPrompter::Message(const MessageRequest& request) {
  shown.push_back(request);
  // whileShown runs before an answer is taken, so a callback that queues an answer can still
  // answer this same box.
  if (whileShown)
    whileShown(request);
  if (!answers_.empty()) {
    MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return Prompter::DefaultAnswer(request);
}

std::vector<std::string> ScriptedPrompter::Texts() const {
  std::vector<std::string> texts;
  for (const MessageRequest& box : shown)
    texts.push_back(box.text);
  return texts;
}

std::optional<std::filesystem::path> ScriptedPrompter::SaveFileName(
    const SaveFileRequest& request) {
  fileQuestions.push_back(request);
  return NextFileAnswer();
}

std::optional<std::filesystem::path> ScriptedPrompter::NextFileAnswer() {
  if (fileAnswers_.empty())
    return std::nullopt;
  // An answer queued as nullopt cancels this question and is used up, unlike an empty queue, which
  // leaves nothing to consume.
  std::optional<std::filesystem::path> answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}

std::optional<std::filesystem::path> ScriptedPrompter::OpenFileName(
    const OpenFileRequest& request) {
  openQuestions.push_back(request);
  if (openAnswers_.empty())
    return std::nullopt;
  std::optional<std::filesystem::path> answer = openAnswers_.front();
  openAnswers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPrompter::AskText(const TextRequest& request) {
  textsAsked.push_back(request);
  if (textAnswers_.empty())
    return std::nullopt;
  std::optional<std::string> answer = textAnswers_.front();
  textAnswers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPrompter::AskFolder(const FolderRequest& request) {
  foldersAsked.push_back(request);
  if (folderAnswers_.empty())
    return std::nullopt;
  std::optional<std::string> answer = folderAnswers_.front();
  folderAnswers_.pop_front();
  return answer;
}
