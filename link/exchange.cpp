/*
 * Wraps one port hold of TNetForm. Each constructor names the operation and opens the port, and
 * every send or wait first checks that the hold was granted. Calls that take replies from the
 * queue go straight to the engine without that check.
 */
#include "link/exchange.h"

#include "link/rectifier.h"

namespace {

// Names the operation before its hold is asked for: a refusal names it as the one refused.
TNetForm& Named(TNetForm& net, const std::string& process) {
  // Returns the same engine so that the name can be set inside a member initialiser, before
  // OpenPort runs.
  net.ProcessName = process;
  return net;
}

}  // namespace

// Named runs as an argument, so the name is set before the delegated constructor opens the port.
TExchange::TExchange(TNetForm& net, const std::string& process, const TRectifier& rectifier)
    : TExchange(Named(net, process), rectifier) {}

TExchange::TExchange(TNetForm& net, const TRectifier& rectifier)
    : net_(net), hold_(net.OpenPort(rectifier.PCPort, rectifier.NetAddress)) {}

// net_ is declared before hold_, so the name is set before OpenPort runs; reordering those members
// would open the port under the previous name.
TExchange::TExchange(TNetForm& net, const std::string& process, const std::string& pcPort,
                     const std::string& netAddress)
    : net_(Named(net, process)), hold_(net.OpenPort(pcPort, netAddress)) {}

void TExchange::Send(const std::string& command) {
  if (Granted())
    net_.SendCommand(Prefix(), command, lineEnd_);
}

void TExchange::Send(std::initializer_list<const char*> commands) {
  for (const char* command : commands)
    Send(command);
}

void TExchange::SendPiece(const std::string& piece) {
  if (Granted())
    net_.SendCommand({}, piece, {});
}

TExchangeOutcome TExchange::Outcome(bool done) const {
  if (done)
    return TExchangeOutcome::Answered;
  // A wait that ended without its lines counts as LineLost when the engine saw a port failure or a
  // dead line during this hold, and as TimedOut otherwise.
  return net_.PortFailedInHold() || net_.LineLostInHold() ? TExchangeOutcome::LineLost
                                                          : TExchangeOutcome::TimedOut;
}

TExchangeOutcome TExchange::WaitForLines(std::uint16_t count, std::uint16_t timeout) {
  if (!Granted())
    return TExchangeOutcome::Refused;
  return Outcome(net_.WaitForLines(count, timeout));
}

TExchangeOutcome TExchange::WaitForEndOfInfo(std::uint16_t timeout) {
  if (!Granted())
    return TExchangeOutcome::Refused;
  return Outcome(net_.WaitForEndOfInfo(timeout));
}

std::optional<std::string> TExchange::PopReply() {
  std::string line;
  // Does not check Granted: it takes whatever the engine has queued, even for a refused exchange.
  if (!net_.PopReply(line))
    return std::nullopt;
  return line;
}

std::vector<std::string> TExchange::TakeAllReplies() {
  std::vector<std::string> lines;
  net_.TakeAllReplies(lines);
  return lines;
}

TReply TExchange::ReadLine(std::uint16_t timeout) {
  TReply reply{WaitForLines(1, timeout), std::nullopt};
  // A line is popped only on Answered; after a refusal or a time-out there is no line and the
  // queue is left as it was.
  if (reply.outcome == TExchangeOutcome::Answered)
    reply.line = PopReply();
  return reply;
}

TReplies TExchange::ReadInfo(std::uint16_t timeout) {
  TReplies replies{WaitForEndOfInfo(timeout), {}};
  if (replies.Answered())
    replies.lines = TakeAllReplies();
  return replies;
}

TReply TExchange::AskLine(const std::string& command, std::uint16_t timeout) {
  // A refused exchange sends nothing here, and the read that follows answers Refused at once.
  Send(command);
  return ReadLine(timeout);
}

TReplies TExchange::AskInfo(const std::string& command, std::uint16_t timeout) {
  Send(command);
  return ReadInfo(timeout);
}
