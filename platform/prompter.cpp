/*
 * Holds the current prompter, by default a headless one that prints each box to standard error and
 * returns its default answer. It also works out the default and closed answers from a request's
 * button bits.
 */
#include "platform/prompter.h"

#include <cstdio>

#include "platform/cp1252.h"

namespace Prompter {
namespace {

// Without a window system: the box goes to standard error (as UTF-8) and is answered with its
// default.
class HeadlessPrompter final : public IPrompter {
 public:
  MessageButton Message(const MessageRequest& request) override {
    std::string text;
    // Drops the CR of each CRLF pair and turns a lone CR into LF: "a\r\nb\rc" prints as "a\nb\nc".
    for (size_t i = 0; i < request.text.size(); ++i)
      if (request.text[i] != '\r')
        text += request.text[i];
      else if (i + 1 == request.text.size() || request.text[i + 1] != '\n')
        text += '\n';
    std::fprintf(stderr, "%s: %s\n", Cp1252::ToUtf8(request.caption).c_str(),
                 Cp1252::ToUtf8(text).c_str());
    return DefaultAnswer(request);
  }
  void Beep() override {}
};

HeadlessPrompter headless;
IPrompter* current = &headless;

}  // namespace

IPrompter& Current() {
  return *current;
}

MessageButton DefaultAnswer(const MessageRequest& request) {
  if (request.defaultButton != mbNone)
    return static_cast<MessageButton>(request.defaultButton);
  // Bits are tried from mbOk upward, so mbYes|mbNo gives mbYes; a request with no bits gives mbOk.
  for (unsigned bit = 1; bit <= mbHelp; bit <<= 1)
    if (request.buttons & bit)
      return static_cast<MessageButton>(bit);
  return mbOk;
}

MessageButton ClosedAnswer(const MessageRequest& request) {
  const unsigned buttons = request.buttons != mbNone ? request.buttons : mbOk;
  for (MessageButton closing : {mbCancel, mbNo, mbAbort})
    if (buttons & closing)
      return closing;
  return DefaultAnswer(request);
}

void SetCurrent(IPrompter* prompter) {
  current = prompter ? prompter : &headless;
}

}  // namespace Prompter
