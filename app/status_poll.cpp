#include "app/status_poll.h"

#include <stdexcept>
#include <vector>

#include "app/info_lines.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "recipe/mdi_child.h"
#include "recipe/scope_trace.h"

namespace StatusPoll {
namespace {

const std::string Cr = "\r";
constexpr std::uint16_t AnswerTimeoutMs = 500;

// The serial-device element that runs now may talk to its instrument inside the poll's hold.
class NestedHoldAllowed {
 public:
  NestedHoldAllowed() { NetMain::ComplainOnReopen = false; }
  ~NestedHoldAllowed() { NetMain::ComplainOnReopen = true; }
  NestedHoldAllowed(const NestedHoldAllowed&) = delete;
  NestedHoldAllowed& operator=(const NestedHoldAllowed&) = delete;
};

// Names the exchange, holds the port for the rectifier and asks a multi-line question; the
// answer's lines without their end, or none when the port was refused or the end did not come in
// time.
std::optional<std::vector<std::string>> AskInfo(const TRectifier& rectifier, const char* process,
                                                const char* command) {
  NetMain::ProcessName = process;
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return std::nullopt;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return std::nullopt;
  net->SendCommand(hold.Prefix(), command, Cr);
  if (!net->WaitForEndOfInfo(AnswerTimeoutMs))
    return std::nullopt;
  std::vector<std::string> lines;
  net->TakeAllReplies(lines);
  return lines;
}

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

void GetInterfaceStatus(TMDIChild& window) {
  TRectifier* rectifier = window.Rectifier;
  if (rectifier == nullptr)
    return;
  NetMain::ProcessName = "GetInterfaceStatus";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(rectifier->PCPort, rectifier->NetAddress);
  if (!hold)
    return;
  net->SendCommand(hold.Prefix(), "Info", Cr);
  if (!net->WaitForEndOfInfo(AnswerTimeoutMs)) {
    rectifier->CommunicationLost();
    return;
  }
  std::vector<std::string> lines;
  net->TakeAllReplies(lines);

  // The run-status line, then the running element's position.
  if (lines.empty())
    throw std::runtime_error("Info without a run-status line");
  rectifier->SetRunState(rectifier->ParseRunStatus(lines.front()));
  lines.erase(lines.begin());
  if (lines.empty())
    throw std::runtime_error("Info without a position line");
  const std::optional<std::uint16_t> position = InfoLines::LinkPosition(lines.front());
  lines.erase(lines.begin());
  TStdLink* running = position ? window.LinkAt(*position) : nullptr;

  switch (window.WindowRunState()) {
    case Stopped:
      if (window.Online)
        window.SetRemainingTime(window.DesignDuration);
      if (window.SelectedLinkCount() > 0)
        window.ResetMarkedLink();
      break;
    case Ended:
      if (window.SelectedLinkCount() > 0)
        window.ResetMarkedLink();
      window.SetRemainingTime({window.DesignDuration.Valid, 0});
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
          const NestedHoldAllowed nested;
          window.SelectLinkAt(*position);
        }
      }
      break;
  }

  // Charges and readings, each line as the element left it.
  using TKind = InfoLines::TInfoValue::TKind;
  for (const InfoLines::TInfoValue& value :
       InfoLines::ReadValueLines(lines, rectifier->FlashData.QRes)) {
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

void SendPostList(TMDIChild& window) {
  TRectifier* rectifier = window.Rectifier;
  NetMain::ProcessName = "SendPostList";
  TNetForm* net = NetMain::NetForm;
  if (rectifier == nullptr || net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(rectifier->PCPort, rectifier->NetAddress);
  if (!hold)
    return;
  for (const std::string& line : window.PostList)
    net->SendCommand(hold.Prefix(), line, Cr);
  window.PostList.clear();
}

void GetScope(TMDIChild& window) {
  const TRectifier* rectifier = window.Rectifier;
  if (rectifier == nullptr)
    return;
  const std::optional<std::vector<std::string>> lines = AskInfo(*rectifier, "GetScope", "GetScope");
  if (!lines)
    return;
  const std::optional<std::vector<std::int32_t>> samples = ScopeTrace::ReadSamples(*lines);
  if (!samples)
    throw std::runtime_error("GetScope answer that is not a sweep");
  window.SetScopeTrace(ScopeTrace::Compute(*samples, window.ScopePaintBoxWidth,
                                           window.ScopePaintBoxHeight,
                                           rectifier->Polarity == polBipolar));
}

void GetADC(TMDIChild& window) {
  const TRectifier* rectifier = window.Rectifier;
  if (rectifier == nullptr)
    return;
  const std::optional<std::vector<std::string>> lines = AskInfo(*rectifier, "GetADC", "GetADC");
  if (!lines)
    return;
  for (const InfoLines::TAdcReading& reading : InfoLines::ReadAdcLines(*lines))
    window.SetChannelReading(reading.channel, reading.text, reading.value);
}

}  // namespace StatusPoll
