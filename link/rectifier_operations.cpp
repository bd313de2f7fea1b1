// The rectifier's single-command operations, and reading its run-status line.
#include "link/exchange.h"
#include "link/key_value_readers.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "link/reply_lines.h"

TRunState TRectifier::GetRunStatus(TNetForm& net) {
  // The hold ends before the lost rectifier is reported.
  const TReply reply = TExchange(net, "RunStatus", *this).AskLine("RunStatus", 4000);
  // Silence and a missing line are checked separately. Only silence reports the rectifier as lost,
  // but both end the call below.
  if (reply.NoAnswer())
    CommunicationLost(net);
  if (!reply.line)
    return Running;  // a download must not go ahead on a failed question
  // ParseRunStatus also stores the alarm and any pending request before the state is set and
  // returned.
  SetRunState(ParseRunStatus(*reply.line));
  return RunState;
}

std::string TRectifier::GetChainName(TNetForm& net) {
  const TReply reply = TExchange(net, "GetChainName", *this).AskLine("GetChainName", 4000);
  if (reply.NoAnswer())
    CommunicationLost(net);
  // An empty string stands for no line, whether or not the rectifier answered.
  return reply.line.value_or("");
}

std::string TRectifier::GetChainDate(TNetForm& net) {
  const TReply reply = TExchange(net, "GetChainDate", *this).AskLine("GetChainDateTime", 4000);
  if (reply.NoAnswer())
    CommunicationLost(net);
  return reply.line.value_or("");
}

std::uint16_t TRectifier::GetMemory(TNetForm& net) {
  // Waits only 500 ms and never reports a lost rectifier. The number is cut to 16 bits (70000
  // gives 4464), and no line gives 0.
  const TReply reply = TExchange(net, "GetMemory", *this).AskLine("GetMemory", 500);
  return reply.line ? static_cast<std::uint16_t>(ReplyLines::IntegerOrZero(*reply.line) & 0xFFFF)
                    : 0;
}

void TRectifier::Dir(TNetForm& net, std::vector<std::string>& list) {
  // Cleared first, so a failed question leaves an empty list rather than the previous listing.
  list.clear();
  TReplies replies = TExchange(net, "Dir", *this).AskInfo("Dir", 3000);
  if (replies.Answered())
    list = std::move(replies.lines);
}

bool TRectifier::IsExpPresent(TNetForm& net) {
  const TReply reply = TExchange(net, "IsExpPresent", *this).AskLine("IsExpPresent", 500);
  // Only the exact line "Yes" counts; silence or any other line gives false.
  return reply.line && *reply.line == "Yes";
}

std::uint8_t TRectifier::GetRamUsage(TNetForm& net) {
  const TReply reply = TExchange(net, "GetPercentageRamUsed", *this).AskLine("GetRamUsage", 500);
  // Cut to 8 bits (300 gives 44). With no line the result is 25, not 0.
  return reply.line ? static_cast<std::uint8_t>(ReplyLines::IntegerOrZero(*reply.line) & 0xFF) : 25;
}

double TRectifier::GetVref(TNetForm& net) {
  return ReadVref(net).value_or(0);
}

std::optional<double> TRectifier::ReadVref(TNetForm& net) {
  // "SetIdle" would break into a running recipe.
  if (!Connected || RunningState(RunState))
    return std::nullopt;
  TExchange exchange(net, *this);
  if (!exchange)
    return std::nullopt;
  // No answer to "SetIdle" is read here.
  exchange.Send("SetIdle");
  // The send empties the queue first: the line taken is the answer to "GetVref".
  const TReply reply = exchange.AskLine("GetVref", 4000);
  double value = 0;
  if (reply.line && SharedUtils::TextToDouble(*reply.line, value))
    return value;
  return std::nullopt;
}

void TRectifier::Stop(TNetForm& net) {
  TExchange exchange(net, *this);
  if (!exchange)
    return;
  exchange.Send("Stop");
  // Once the port is granted, the state becomes Stopped without reading any answer.
  SetRunState(Stopped);
}

TRunState TRectifier::ParseRunStatus(std::string line) {
  const ReplyLines::TRunStatus status = ReplyLines::RunStatus(std::move(line));
  SetAlarm(status.alarm);
  switch (status.request) {
    case ReplyLines::TRunStatus::TRequest::LoadRecipe:
      // The file name is stored together with the flag; nothing in this code clears either one.
      LoadRecipePending = true;
      LoadRecipeFile = status.loadRecipeFile;
      break;
    case ReplyLines::TRunStatus::TRequest::ForcePanel:
      ForcePanel = true;
      break;
    case ReplyLines::TRunStatus::TRequest::None:
      break;
  }
  return status.state;
}
