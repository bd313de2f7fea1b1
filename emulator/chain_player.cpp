/*
 * Simulates playing a chain of elements against a microsecond clock that the caller passes in.
 * Every public call first runs CatchUp, which advances the current element only while the state is
 * Running, adds charge during waveform elements, and moves on to the next element through
 * FinishElement, following loops and repeatForever_. position_ is 1-based, and 0 means no element
 * is current. Loops are keyed by the element they end on and count down from their stored count.
 */
#include "emulator/chain_player.h"

#include <algorithm>

#include "emulator/wire_text.h"

namespace {

// RunStateWord indexes this array by the RunState value, so the words must keep RunState's order.
constexpr std::string_view Words[] = {"Running", "Paused",      "Stopped",
                                      "Ended",   "AntiBurning", "Passive"};

}  // namespace

std::string_view RunStateWord(RunState state) {
  return Words[static_cast<int>(state)];
}

std::optional<RunState> RunStateFromWord(std::string_view word) {
  // Matching ignores case; a word that matches none of the six gives nullopt.
  for (int i = 0; i < 6; ++i)
    if (WireText::EqualIgnoringCase(Words[i], word))
      return static_cast<RunState>(i);
  return std::nullopt;
}

void ChainPlayer::SetLoop(int end, int target, std::uint32_t count) {
  // Only one loop is kept per end element: setting a new one replaces the old, and its counter
  // starts full.
  std::erase_if(loops_, [end](const Loop& loop) { return loop.end == end; });
  loops_.push_back({end, target, count, count});
}

void ChainPlayer::Clear(std::int64_t nowUs) {
  // Catching up first moves lastUs_ to now, so time that passed before the clear is never counted
  // against the new chain.
  CatchUp(nowUs);
  // A new recipe's charges count from zero, not on from the last run's.
  cathodicCharge_ = anodicCharge_ = 0;
  elements_.clear();
  loops_.clear();
  repeatForever_ = false;
  state_ = RunState::Passive;
  position_ = 0;
}

void ChainPlayer::Complete(std::int64_t nowUs) {
  if (Playing(nowUs))
    return;
  state_ = RunState::Stopped;
  position_ = 0;
}

void ChainPlayer::Run(std::int64_t nowUs) {
  CatchUp(nowUs);
  // A run starts only from Stopped or Ended. An empty chain goes straight to Ended.
  if (state_ != RunState::Stopped && state_ != RunState::Ended)
    return;
  totalElapsedUs_ = 0;
  cathodicCharge_ = anodicCharge_ = 0;
  RearmLoops();
  if (elements_.empty()) {
    state_ = RunState::Ended;
    position_ = 0;
    return;
  }
  state_ = RunState::Running;
  Enter(1);
}

void ChainPlayer::Pause(std::int64_t nowUs) {
  CatchUp(nowUs);
  // Time spent paused is not counted, because CatchUp advances only in the Running state.
  if (state_ == RunState::Running)
    state_ = RunState::Paused;
}

void ChainPlayer::Resume(std::int64_t nowUs) {
  CatchUp(nowUs);
  if (state_ == RunState::Paused || state_ == RunState::AntiBurning)
    state_ = RunState::Running;
}

void ChainPlayer::Stop(std::int64_t nowUs) {
  CatchUp(nowUs);
  // A cleared chain stays Passive until it is run or forced.
  if (state_ == RunState::Passive)
    return;
  state_ = RunState::Stopped;
  position_ = 0;
}

void ChainPlayer::Force(RunState state, std::int64_t nowUs) {
  CatchUp(nowUs);
  switch (state) {
    case RunState::Running:
      // Forcing Running acts like Run, but without checking the current state, and only when no
      // element is current. Otherwise it resumes at the same element.
      if (position_ == 0 && !elements_.empty()) {
        totalElapsedUs_ = 0;
        cathodicCharge_ = anodicCharge_ = 0;
        RearmLoops();
        Enter(1);
      }
      break;
    case RunState::Paused:
    case RunState::AntiBurning:
      break;
    case RunState::Stopped:
    case RunState::Ended:
    case RunState::Passive:
      position_ = 0;
      break;
  }
  state_ = state;
}

RunState ChainPlayer::State(std::int64_t nowUs) {
  CatchUp(nowUs);
  return state_;
}

int ChainPlayer::Position(std::int64_t nowUs) {
  CatchUp(nowUs);
  return position_;
}

bool ChainPlayer::Playing(std::int64_t nowUs) {
  CatchUp(nowUs);
  return position_ != 0 && (state_ == RunState::Running || state_ == RunState::Paused ||
                            state_ == RunState::AntiBurning);
}

std::int64_t ChainPlayer::ElementElapsedUs(std::int64_t nowUs) {
  CatchUp(nowUs);
  return elementElapsedUs_;
}

std::int64_t ChainPlayer::TotalElapsedUs(std::int64_t nowUs) {
  CatchUp(nowUs);
  return totalElapsedUs_;
}

double ChainPlayer::CathodicCharge(std::int64_t nowUs) {
  CatchUp(nowUs);
  return cathodicCharge_;
}

double ChainPlayer::AnodicCharge(std::int64_t nowUs) {
  CatchUp(nowUs);
  return anodicCharge_;
}

bool ChainPlayer::Shaping(std::int64_t nowUs) {
  CatchUp(nowUs);
  // This is true only while Running inside a waveform element.
  return state_ == RunState::Running && position_ != 0 &&
         elements_[position_ - 1].kind == ChainElement::Kind::Waveform;
}

void ChainPlayer::CatchUp(std::int64_t nowUs) {
  std::int64_t delta = nowUs - lastUs_;
  lastUs_ = nowUs;
  while (delta > 0 && state_ == RunState::Running && position_ != 0) {
    const ChainElement& element = elements_[position_ - 1];
    // The step stops at the element's end, and any time left over flows into the next element. For
    // example, a delta of 1500 with 600 of a 1000 element done gives a step of 400, and the
    // remaining 1100 goes to the next element.
    std::int64_t step = std::min(delta, LengthUs(element) - elementElapsedUs_);
    elementElapsedUs_ += step;
    totalElapsedUs_ += step;
    delta -= step;
    if (element.kind == ChainElement::Kind::Waveform) {
      double seconds = static_cast<double>(step) / 1e6;
      // The charge is the amps multiplied by seconds, counted only for waveform elements.
      cathodicCharge_ += settings.cathodicAmps * seconds;
      anodicCharge_ += settings.anodicAmps * seconds;
    }
    if (elementElapsedUs_ >= LengthUs(element))
      FinishElement();
  }
}

std::int64_t ChainPlayer::LengthUs(const ChainElement& element) const {
  std::int64_t length = 0;
  if (element.kind == ChainElement::Kind::Waveform)
    length = element.passUs;
  else if (element.kind == ChainElement::Kind::SerialDevice)
    length = settings.nolinkDwellUs;
  // The floor at ShortestElementUs makes every step in CatchUp positive, so its loop ends. Kinds
  // other than these two take the floor.
  return std::max(length, ShortestElementUs);
}

void ChainPlayer::Enter(int position) {
  position_ = position;
  elementElapsedUs_ = 0;
  const ChainElement& element = elements_[position - 1];
  // An ImmediateOutput element sets the outputs as soon as it is entered.
  if (element.kind == ChainElement::Kind::ImmediateOutput)
    outputs_ = element.outputMask;
}

void ChainPlayer::FinishElement() {
  int size = static_cast<int>(elements_.size());
  auto loop = std::find_if(loops_.begin(), loops_.end(), [&](const Loop& l) {
    // A loop whose target lies outside 1..size is ignored.
    return l.end == position_ && l.target >= 1 && l.target <= size;
  });
  if (loop != loops_.end()) {
    // With a count of 2, the looped span plays three times: the counter goes 2→1 and 1→0 with a
    // jump back each time, then it refills on the third finish.
    if (loop->counter > 0) {
      --loop->counter;
      Enter(loop->target);
      return;
    }
    // Ready for the next pass of a loop around this one.
    loop->counter = loop->count;
  }
  if (position_ < size) {
    Enter(position_ + 1);
  } else if (repeatForever_) {
    // Repeating restarts from element 1 with the loops refilled, while the total time and charges
    // keep adding up.
    RearmLoops();
    Enter(1);
  } else {
    state_ = RunState::Ended;
    position_ = 0;
  }
}

void ChainPlayer::RearmLoops() {
  for (Loop& loop : loops_)
    loop.counter = loop.count;
}
