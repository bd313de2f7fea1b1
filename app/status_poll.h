#pragma once

#include <functional>

class TMDIChild;
class TNetForm;
class TRectifier;
class TTreeNode;

// The exchanges of the task timer's poll that keep the picture of the rectifiers current, on the
// engine they are handed. Main thread only; the main window runs them inside its poll step,
// which stops at the first error.
namespace StatusPoll {

// The system round: every connected rectifier of the branch whose status is due is asked
// "RunStatus" (its state, alarm and front-panel requests land in it); then every rectifier, asked
// or not, is due again at the next round.
void SystemRound(TNetForm& net, TTreeNode& rectifiersRoot);

// The front-panel requests, on every tick: for every connected rectifier in branch order, a
// pending recipe request refreshes its recipe windows and goes to loadRemotePanelRecipe (then is
// cleared), and a panel take-over refreshes its recipe windows (then is cleared).
void ServeFrontPanels(TTreeNode& rectifiersRoot,
                      const std::function<void(TRectifier&)>& loadRemotePanelRecipe);

// A window's turn, for its bound rectifier (none: nothing). "Info": the run state (stored in the
// rectifier), the running element, which is marked and takes its own lines, and the charges and
// channel readings that follow. No end of the answer within 500 ms: the rectifier is lost. An
// answer of fewer than two lines throws, as does a position that is not a number.
void GetInterfaceStatus(TNetForm& net, TMDIChild& window);
// The lines the window queued, each as its own request; a refused port keeps them.
void SendPostList(TNetForm& net, TMDIChild& window);
// One scope sweep into the window's trace; no answer: nothing. A sample that is not a whole
// number, or no sample at all, throws.
void GetScope(TNetForm& net, TMDIChild& window);
// The eight converter readings into the channel grid; no answer: nothing.
void GetADC(TNetForm& net, TMDIChild& window);

}  // namespace StatusPoll
