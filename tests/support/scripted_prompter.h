#pragma once

#include <deque>
#include <vector>

#include "platform/prompter.h"

// A prompter for tests: records every box and beep, and answers boxes from a script (first in,
// first out). With the script empty it answers the box's default button, else its first one.
// Installs itself as the current prompter for its lifetime.
class ScriptedPrompter final : public IPrompter {
 public:
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  void Answer(MessageButton button) { answers_.push_back(button); }

  MessageButton Message(const MessageRequest& request) override;
  void Beep() override { ++beeps; }

  std::vector<MessageRequest> shown;
  int beeps = 0;

 private:
  std::deque<MessageButton> answers_;
};
