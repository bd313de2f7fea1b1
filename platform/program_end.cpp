/*
 * Keeps one process-wide state: Request or a noticed signal sets requested, each TFinishFirst adds
 * a hold, and EndIfDue runs the ender once requested is set and the holds are back to zero.
 * enderRan lets each ender set by Install or SetEnder run once.
 */
#include "platform/program_end.h"

#include <atomic>
#include <utility>

namespace ProgramEnd {
namespace {

struct TState {
  std::function<bool()> signalPending;
  std::function<void()> ender;
  std::atomic<bool> requested{false};
  std::atomic<bool> enderRan{false};
  std::atomic<int> holds{0};
};

TState& State() {
  static TState state;
  return state;
}

// The ender runs once, when the end is requested and nothing is to be finished first.
void EndIfDue() {
  TState& state = State();
  // exchange claims the run, so a second caller finds enderRan already true and returns.
  if (!state.requested || state.holds > 0 || state.enderRan.exchange(true))
    return;
  if (state.ender)
    state.ender();
}

}  // namespace

void Install(std::function<bool()> signalPending, std::function<void()> ender) {
  TState& state = State();
  state.signalPending = std::move(signalPending);
  state.ender = std::move(ender);
  state.requested = false;
  state.enderRan = false;
}

void SetEnder(std::function<void()> ender) {
  TState& state = State();
  state.ender = std::move(ender);
  state.enderRan = false;
  EndIfDue();
}

void Request() {
  State().requested = true;
  EndIfDue();
}

// A pending signal is polled only here; once seen it sticks as Request's flag does, but the ender
// is not run from here.
bool Requested() {
  TState& state = State();
  if (!state.requested && state.signalPending && state.signalPending())
    state.requested = true;
  return state.requested;
}

bool CutShort() {
  return Requested() && State().holds == 0;
}

TFinishFirst::TFinishFirst() {
  ++State().holds;
}

TFinishFirst::~TFinishFirst() {
  --State().holds;
  EndIfDue();
}

}  // namespace ProgramEnd
