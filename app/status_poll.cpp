#include "app/status_poll.h"

#include <stdexcept>
#include <vector>

#include "link/exchange.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/reply_lines.h"
#include "recipe/mdi_child.h"
#include "recipe/scope_trace.h"

namespace StatusPoll {
namespace {

constexpr std::uint16_t AnswerTimeoutMs = 500;

// The rectifiers of the branch, in branch order.
template <class Visit>
void ForEachRectifier(TTreeNode& root, Visit visit) {
  for (int i = 0; i < root.Count(); ++i)
    if (auto* rectifier = dynamic_cast<TRectifier*>(root.Item(i)->Data()))
      visit(*rectifier);
}

}  // namespace

void SystemRound(TNetForm& net, TTreeNode& rectifiersRoot) {
  ForEachRectifier(rectifiersRoot, [&net](TRectifier& rectifier) {
    // The answer lands in the rectifier; a window's "Info" would have told the same.
    if (rectifier.Connected && rectifier.StatusPollDue)
      rectifier.GetRunStatus(net);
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

void GetInterfaceStatus(TNetForm& net, TMDIChild& window) {
  TRectifier* rectifier = window.Recipe().Rectifier;
  if (rectifier == nullptr)
    return;
  // The hold lasts to the end: the running element's own commands go out inside it.
  TExchange exchange(net, "GetInterfaceStatus", *rectifier);
  if (!exchange)
    return;
  TReplies replies = exchange.AskInfo("Info", AnswerTimeoutMs);
  if (!replies.Answered()) {
    rectifier->CommunicationLost(net);
    return;
  }
  std::vector<std::string>& lines = replies.lines;

  // The run-status line, then the running element's position.
  if (lines.empty())
    throw std::runtime_error("Info without a run-status line");
  rectifier->SetRunState(rectifier->ParseRunStatus(lines.front()));
  lines.erase(lines.begin());
  if (lines.empty())
    throw std::runtime_error("Info without a position line");
  const std::optional<std::uint16_t> position = ReplyLines::LinkPosition(lines.front());
  lines.erase(lines.begin());
  TStdLink* running = position ? window.LinkAt(*position) : nullptr;

  switch (window.WindowRunState()) {
    case Stopped:
      if (window.Online)
        window.SetRemainingTime(window.Recipe().DesignDuration);
      if (window.SelectedLinkCount() > 0)
        window.ResetMarkedLink();
      break;
    case Ended:
      if (window.SelectedLinkCount() > 0)
        window.ResetMarkedLink();
      window.SetRemainingTime({window.Recipe().DesignDuration.Valid, 0});
      break;
    case Passive:
      window.SetOnline(false);
      break;
    case Running:
    case Paused:
    case AntiBurning:
      if (running != nullptr) {
        running->UpdateStatus(lines);  // the element takes the lines that are its own
        if (!running->Selected) {
          // The serial-device element that runs now may talk to its instrument inside this hold.
          const TNetForm::NestedHoldsAllowed nested = net.AllowNestedHolds();
          window.SelectLinkAt(*position);
        }
      }
      break;
  }

  // Charges and readings, each line as the element left it.
  using TKind = ReplyLines::TInfoValue::TKind;
  for (const ReplyLines::TInfoValue& value :
       ReplyLines::ReadValueLines(lines, rectifier->FlashData.QRes)) {
    switch (value.kind) {
      case TKind::Qc:
        window.SetOnlineQc(value.value);
        break;
      case TKind::Qa:
        window.SetOnlineQa(value.value);
        break;
      case TKind::Qtotal:
        window.SetOnlineQtotal(value.value);
        break;
      case TKind::Channel:
        window.SetChannelReading(value.channel, value.text, value.value);
        break;
    }
  }
  // The rectifier has been heard from: the next system round leaves it out.
  rectifier->StatusPollDue = false;
}

void SendPostList(TNetForm& net, TMDIChild& window) {
  TRectifier* rectifier = window.Recipe().Rectifier;
  net.ProcessName = "SendPostList";
  if (rectifier == nullptr)
    return;
  TExchange exchange(net, *rectifier);
  if (!exchange)
    return;
  for (const std::string& line : window.PostList)
    exchange.Send(line);
  window.PostList.clear();
}

void GetScope(TNetForm& net, TMDIChild& window) {
  const TRectifier* rectifier = window.Recipe().Rectifier;
  if (rectifier == nullptr)
    return;
  // The hold ends before the answer is read.
  const TReplies replies =
      TExchange(net, "GetScope", *rectifier).AskInfo("GetScope", AnswerTimeoutMs);
  if (!replies.Answered())
    return;
  const std::optional<std::vector<std::int32_t>> samples =
      ReplyLines::ReadScopeSamples(replies.lines);
  if (!samples)
    throw std::runtime_error("GetScope answer that is not a sweep");
  window.SetScopeTrace(ScopeTrace::Compute(*samples, window.ScopePaintBoxWidth,
                                           window.ScopePaintBoxHeight,
                                           rectifier->Polarity == polBipolar));
}

void GetADC(TNetForm& net, TMDIChild& window) {
  const TRectifier* rectifier = window.Recipe().Rectifier;
  if (rectifier == nullptr)
    return;
  const TReplies replies = TExchange(net, "GetADC", *rectifier).AskInfo("GetADC", AnswerTimeoutMs);
  if (!replies.Answered())
    return;
  for (const ReplyLines::TAdcReading& reading : ReplyLines::ReadAdcLines(replies.lines))
    window.SetChannelReading(reading.channel, reading.text, reading.value);
}

}  // namespace StatusPoll
