#pragma once

#include <functional>

class TRectifier;
class TTreeNode;

// The exchanges of the task timer's poll that keep the picture of the rectifiers current. Main
// thread only; the main window runs them inside its poll step, which stops at the first error.
namespace StatusPoll {

// The system round: every connected rectifier of the branch whose status is due is asked
// "RunStatus" (its state, alarm and front-panel requests land in it); then every rectifier, asked
// or not, is due again at the next round.
void SystemRound(TTreeNode& rectifiersRoot);

// The front-panel requests, on every tick: for every connected rectifier in branch order, a
// pending recipe request refreshes its recipe windows and goes to loadRemotePanelRecipe (then is
// cleared), and a panel take-over refreshes its recipe windows (then is cleared).
void ServeFrontPanels(TTreeNode& rectifiersRoot,
                      const std::function<void(TRectifier&)>& loadRemotePanelRecipe);

}  // namespace StatusPoll
