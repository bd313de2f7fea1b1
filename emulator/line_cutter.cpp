/*
 * Cuts a unit's bytes into lines one Feed call at a time; the partial line, skip flag, half-seen
 * pair and last arrival time carry over, so a line or a pair may span calls.
 */
#include "emulator/line_cutter.h"

bool LineCutter::IsEnd(char c) const {
  return c == '\r' || (c == '\n' && ends_ == Ends::CarriageReturnOrLineFeed);
}

std::vector<LineCutter::Event> LineCutter::Feed(std::string_view bytes, std::int64_t nowMs) {
  std::vector<Event> events;
  if (bytes.empty())
    return events;
  // Idleness is judged only when bytes arrive: a gap of over 300 ms since the last bytes drops the
  // partial line, any skip and any half-seen pair.
  if (nowMs - lastByteMs_ > IdleLimitMs) {
    if (!partial_.empty())
      events.push_back({Event::Kind::DiscardedIdle, std::move(partial_)});
    partial_.clear();
    skipping_ = false;
    pairedEnd_ = 0;
  }
  lastByteMs_ = nowMs;

  for (char c : bytes) {
    if (pairedEnd_ != 0) {
      bool completesPair = c == pairedEnd_;
      pairedEnd_ = 0;
      if (completesPair)
        continue;
    }
    if (IsEnd(c)) {
      if (ends_ == Ends::CarriageReturnOrLineFeed)
        pairedEnd_ = c == '\r' ? '\n' : '\r';
      if (skipping_)
        skipping_ = false;
      else
        events.push_back({Event::Kind::Line, std::move(partial_)});
      partial_.clear();
      continue;
    }
    if (c == '\n' || skipping_)
      continue;
    partial_ += c;
    if (partial_.size() > LengthLimit) {
      events.push_back({Event::Kind::DiscardedLong, std::move(partial_)});
      partial_.clear();
      skipping_ = true;
    }
  }
  return events;
}
