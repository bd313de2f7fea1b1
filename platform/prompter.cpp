#include "platform/prompter.h"

#include <cstdio>

namespace Prompter {
namespace {

// Without a window system: the box goes to standard error and is answered with its default.
class HeadlessPrompter final : public IPrompter {
 public:
  MessageButton Message(const MessageRequest& request) override {
    std::string text = request.text;
    for (char& c : text)
      if (c == '\r')
        c = '\n';
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), text.c_str());
    if (request.defaultButton != mbNone)
      return static_cast<MessageButton>(request.defaultButton);
    for (unsigned bit = 1; bit <= mbHelp; bit <<= 1)
      if (request.buttons & bit)
        return static_cast<MessageButton>(bit);
    return mbOk;
  }
  void Beep() override {}
};

HeadlessPrompter headless;
IPrompter* current = &headless;

}  // namespace

IPrompter& Current() { return *current; }

void SetCurrent(IPrompter* prompter) { current = prompter ? prompter : &headless; }

}  // namespace Prompter
