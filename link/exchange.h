#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "link/net_form.h"

class TRectifier;

// The end of every request line to a rectifier.
inline const std::string Cr = "\r";

// How an exchange's wait for replies ended.
enum class TExchangeOutcome {
  Answered,  // the awaited lines came
  Refused,   // another operation holds the port (the engine has said so); nothing was sent
  TimedOut,  // the lines did not come (exactly) within the time-out
  LineLost,  // as TimedOut, and the port failed to open or to write during this hold, or the
             // line died (hung up, device gone), which ends a wait at once
};

// One reply line, or why there is none.
struct TReply {
  TExchangeOutcome outcome = TExchangeOutcome::Refused;
  std::optional<std::string> line;  // the line taken; none unless Answered
  // No answer within the time-out, on a working line or a lost one.
  bool NoAnswer() const {
    return outcome == TExchangeOutcome::TimedOut || outcome == TExchangeOutcome::LineLost;
  }
};

// Reply lines, or why there are none.
struct TReplies {
  TExchangeOutcome outcome = TExchangeOutcome::Refused;
  std::vector<std::string> lines;  // the lines taken; none unless Answered
  bool Answered() const { return outcome == TExchangeOutcome::Answered; }
  bool NoAnswer() const {
    return outcome == TExchangeOutcome::TimedOut || outcome == TExchangeOutcome::LineLost;
  }
};

// One exchange with a unit on the shared line, from naming the operation to giving the port
// back: it names the operation (the engine's ProcessName), holds the port for the unit's PC port
// and net address while it lives, frames each request line (prefix, command, line end), waits
// for the replies and takes them. A refused exchange sends nothing and its waits answer Refused
// at once; nested exchanges are granted or refused as the engine's hold allows. Owned by the
// operation that makes it, on the main thread, for the length of one scope.
class TExchange {
 public:
  // Names the operation `process`, then asks for the port of the rectifier.
  TExchange(TNetForm& net, const std::string& process, const TRectifier& rectifier);
  // Keeps the name the last operation gave.
  TExchange(TNetForm& net, const TRectifier& rectifier);
  // A unit named by its PC port and net address, such as an auxiliary instrument.
  TExchange(TNetForm& net, const std::string& process, const std::string& pcPort,
            const std::string& netAddress);
  TExchange(const TExchange&) = delete;
  TExchange& operator=(const TExchange&) = delete;

  bool Granted() const { return hold_.Granted(); }
  explicit operator bool() const { return Granted(); }
  // The net address as the line prefix: empty for none or "00", else ":" and the address.
  const std::string& Prefix() const { return hold_.Prefix(); }
  // Gives the port back before the scope ends (before a box or a throw); once only.
  void Release() { hold_.Release(); }
  // The port failed to open or to write during this hold (the engine has said so), or the line is
  // dead (the operation tells it): nothing sent since reaches the unit.
  bool LineLost() const { return Granted() && (net_.PortFailedInHold() || net_.LineLostInHold()); }

  // The characters after each request line: a carriage return unless set otherwise.
  void SetLineEnd(std::string lineEnd) { lineEnd_ = std::move(lineEnd); }

  // --- Sending: each command is one request line; no answer is awaited.
  void Send(const std::string& command);
  void Send(std::initializer_list<const char*> commands);
  // A piece of a request line sent by itself, with neither prefix nor line end: the prefix alone,
  // or one byte of a flash block. Each piece is one send of the engine (its own write and
  // monitor line).
  void SendPiece(const std::string& piece);

  // --- Waiting: the lines stay queued, later arrivals too (the next send finds those stale).
  // Exactly `count` lines within `timeout` ms.
  TExchangeOutcome WaitForLines(std::uint16_t count, std::uint16_t timeout);
  // An "EndOfInfo" line within `timeout` ms; that line is dropped.
  TExchangeOutcome WaitForEndOfInfo(std::uint16_t timeout);

  // --- Taking what is queued.
  // The oldest line; none when nothing is queued.
  std::optional<std::string> PopReply();
  // Every line, in order.
  std::vector<std::string> TakeAllReplies();

  // --- The usual shapes.
  // Exactly one line within `timeout` ms, taken.
  TReply ReadLine(std::uint16_t timeout);
  // Every line up to the "EndOfInfo" within `timeout` ms, and any after it, taken.
  TReplies ReadInfo(std::uint16_t timeout);
  // Sends the command, then ReadLine or ReadInfo.
  TReply AskLine(const std::string& command, std::uint16_t timeout);
  TReplies AskInfo(const std::string& command, std::uint16_t timeout);

 private:
  TExchangeOutcome Outcome(bool done) const;

  TNetForm& net_;
  TNetForm::PortHold hold_;
  std::string lineEnd_ = Cr;
};
