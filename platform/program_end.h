#pragma once

#include <functional>

// The end of the program as the system asks for it (SIGTERM, SIGINT, a shutdown): from the moment
// it is known, every wait for a rectifier's reply and every pause gives up, every box answers as
// if closed, and the main window closes as File|Exit does. An operation that must not be cut
// short holds a TFinishFirst (a flash transfer under way: a half-written chip stays in its
// loader); while one is held nothing is cut short, and the end comes once the last hold goes.
// Main thread only, except that the state may be read from any thread.
namespace ProgramEnd {

// Installed by the main block before the first box can show: whether a termination signal waits
// to be taken (the main thread may be in a wait and not yet have taken it), and what ends the
// program (the boxes closed). Either may be empty. Install({}, {}) also forgets an end requested
// earlier (tests).
void Install(std::function<bool()> signalPending, std::function<void()> ender);

// What ends the program from now on, an end requested earlier kept: the main window asked to
// close while it runs, the boxes of the teardown closed once it has gone. When the end was
// requested already, the new ender runs now (or once the last TFinishFirst goes): the one before
// ended only what there was then.
void SetEnder(std::function<void()> ender);

// The system asked the program to end: the ender runs now, or once the last TFinishFirst goes;
// once in all.
void Request();

// The end was requested, or a termination signal waits: boxes answer at once as if closed and
// nothing more is asked of the user. Noticing a waiting signal counts as its request.
bool Requested();

// A wait or pause gives up now: the end is requested and nothing is to be finished first.
bool CutShort();
// How often a wait or pause that blocks the main thread looks at CutShort.
inline constexpr int LookEveryMs = 50;

// While one lives, nothing is cut short and the end waits for it.
class TFinishFirst {
 public:
  TFinishFirst();
  ~TFinishFirst();
  TFinishFirst(const TFinishFirst&) = delete;
  TFinishFirst& operator=(const TFinishFirst&) = delete;
};

}  // namespace ProgramEnd
