#include "app/status_poll.h"

#include "link/objects_tree.h"
#include "link/rectifier.h"

namespace StatusPoll {
namespace {

// The rectifiers of the branch, in branch order.
template <class Visit>
void ForEachRectifier(TTreeNode& root, Visit visit) {
  for (int i = 0; i < root.Count(); ++i)
    if (auto* rectifier = dynamic_cast<TRectifier*>(root.Item(i)->Data()))
      visit(*rectifier);
}

}  // namespace

void SystemRound(TTreeNode& rectifiersRoot) {
  ForEachRectifier(rectifiersRoot, [](TRectifier& rectifier) {
    // The answer lands in the rectifier; a window's "Info" would have told the same.
    if (rectifier.Connected && rectifier.StatusPollDue)
      rectifier.GetRunStatus();
    rectifier.StatusPollDue = true;
  });
}

void ServeFrontPanels(TTreeNode& rectifiersRoot,
                      const std::function<void(TRectifier&)>& loadRemotePanelRecipe) {
  ForEachRectifier(rectifiersRoot, [&](TRectifier& rectifier) {
    if (!rectifier.Connected)
      return;
    if (rectifier.LoadRecipePending) {
      rectifier.RefreshRecipeWindows();
      // The request is served once, whatever the serving did.
      try {
        if (loadRemotePanelRecipe)
          loadRemotePanelRecipe(rectifier);
      } catch (...) {
        rectifier.LoadRecipePending = false;
        throw;
      }
      rectifier.LoadRecipePending = false;
    }
    if (rectifier.ForcePanel) {
      rectifier.RefreshRecipeWindows();
      rectifier.ForcePanel = false;
    }
  });
}

}  // namespace StatusPoll
