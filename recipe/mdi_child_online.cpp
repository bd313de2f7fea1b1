// A recipe window's part in a run: the running element's marker, the on-line charges and
// remaining time, the channel readings, the scope trace and the start of spreadsheet sampling;
// and the sampling and scope settings as the window shows them.
#include <array>

#include "link/quantity_texts.h"
#include "recipe/mdi_child.h"

namespace {

constexpr int ChannelCount = 8;

// The spreadsheet sampling intervals in ms, by index.
constexpr std::array<std::int32_t, TRecipe::SampleIntervalCount> XLIntervals = {1000, 10000, 60000,
                                                                                600000, 3600000};
// The scope time bases' texts, by index.
constexpr std::array<const char*, 5> TimeBaseTexts = {"25 ms", "100 ms", "500 ms", "1 s", "5 s"};

}  // namespace

// --- The running element

TStdLink* TMDIChild::SelectLinkAt(std::uint16_t position) {
  TStdLink* found = nullptr;
  std::uint16_t at = 1;
  for (TStdLink* link = recipe_.FirstLink(); link != nullptr && at <= recipe_.LinkCount();
       link = link->Next, ++at) {
    link->SetSelected(at == position);  // the frame shows its new strip
    if (at == position)
      found = link;
  }
  if (found != nullptr && RunningState(WindowRunState()))
    found->RunSelectedAction();
  return found;
}

void TMDIChild::ResetMarkedLink() {
  for (TStdLink* link = recipe_.FirstLink(); link != nullptr; link = link->Next)
    if (link->Selected && link->TopPanelColour == TTitleColour::Red) {
      link->SetSelected(false);
      return;
    }
}

// --- Remaining time and charges

void TMDIChild::SetChainRemainsText(const std::string& text) {
  Shown.ChainRemainsLabel = text;
  Show();
}

void TMDIChild::SetRemainingTime(const TChainDuration& remaining) {
  remaining_ = remaining;
  if (!remaining.Valid)
    Shown.ChainRemainsLabel.clear();
  else if (recipe_.RepeatForever)
    Shown.ChainRemainsLabel = "Forever";
  else
    Shown.ChainRemainsLabel = SharedUtils::DurationToText(remaining.Microseconds);
  Show();
}

void TMDIChild::SetOnlineQc(double q) {
  SetOnlinePartCharge(onlineCharge_.Qc, Shown.OnLineQcLabel, q);
}

void TMDIChild::SetOnlineQa(double q) {
  SetOnlinePartCharge(onlineCharge_.Qa, Shown.OnLineQaLabel, q);
}

void TMDIChild::SetOnlinePartCharge(double& charge, std::string& label, double q) {
  // The total is computed here from the two parts until the rectifier reports its own.
  charge = q;
  onlineCharge_.Valid = true;
  onlineQtotalDerived_ = true;
  label = SharedUtils::ChargeToText(q);
  UpdateOnlineCharges();
}

void TMDIChild::SetOnlineQtotal(double q) {
  onlineCharge_.Q = q;
  onlineCharge_.Valid = true;
  onlineQtotalDerived_ = false;
  UpdateOnlineCharges();
}

void TMDIChild::UpdateOnlineCharges() {
  if (onlineCharge_.Valid) {
    if (onlineQtotalDerived_)
      onlineCharge_.Q = onlineCharge_.Qc - onlineCharge_.Qa;
    Shown.OnLineQtotalLabel = SharedUtils::ChargeToText(onlineCharge_.Q);
    Shown.OnLineThicknessLabel =
        SharedUtils::FixedText(recipe_.Thickness(recipe_.Area, onlineCharge_.Q), 1) + " \xB5";
  } else {
    Shown.OnLineQcLabel = Shown.OnLineQaLabel = Shown.OnLineQtotalLabel = "-";
  }
  Show();
}

void TMDIChild::SetOnlineValues(const TChargeData& charge, bool derived) {
  onlineCharge_ = charge;
  onlineQtotalDerived_ = derived;
  if (charge.Valid) {
    Shown.OnLineQcLabel = SharedUtils::ChargeToText(charge.Qc);
    Shown.OnLineQaLabel = SharedUtils::ChargeToText(charge.Qa);
  }
  UpdateOnlineCharges();
}

void TMDIChild::ClearOnlineValues() {
  SetOnlineValues(TChargeData{}, false);
}

// --- Readings, the scope and the spreadsheet

void TMDIChild::SetChannelReading(int channel, const std::string& text,
                                  std::optional<double> value) {
  if (channel < 0 || channel >= ChannelCount)
    return;
  Shown.VinStringGrid[channel][1] = text;
  if (value)
    ChannelValues[channel] = *value;
  Show();
}

void TMDIChild::SetScopeTrace(TScopeTrace trace) {
  scopeTrace_ = std::move(trace);
  Show();
}

void TMDIChild::OpenExcelSheet() {
  sampling_ = false;
  if (recipe_.FindBoundRectifier() == nullptr)
    return;
  // The sheet itself is the spreadsheet link's, which this program does not have yet.
}

void TMDIChild::SetActivePage(int page) {
  Shown.ActivePage = page;
  Show();
}

// --- Samples and scope settings

void TMDIChild::SetXLInterval(std::uint8_t index) {
  recipe_.SetSampleInterval(index);
}

void TMDIChild::ShowXLInterval() {
  const std::uint8_t index = recipe_.SampleInterval;
  if (index < XLIntervals.size())
    Shown.XLTimerInterval = XLIntervals[index];
}

void TMDIChild::SetScopeTime(std::uint8_t index) {
  recipe_.SetTimeBase(index);
}

void TMDIChild::ShowScopeTime() {
  const std::uint8_t index = recipe_.TimeBase;
  if (index < TimeBaseTexts.size()) {
    Shown.CheckedTimeBase = index;
    Shown.TimeLabel = TimeBaseTexts[index];
  }
}

void TMDIChild::ApplyXLMask() {
  for (std::size_t k = 0; k < Shown.ChannelControls.size(); ++k) {
    TCheckState& box = Shown.ChannelControls[k].XLBox;
    box.Checked = (recipe_.SampleMask >> k & 1) != 0 && box.Enabled;
  }
  Show();
}

void TMDIChild::ApplyScopeChannel() {
  const std::uint8_t channel = recipe_.ScopeChannel;
  if (channel < Shown.ChannelControls.size()) {
    const bool checked = Shown.ChannelControls[channel].ScopeButton.Enabled;
    if (checked)
      for (TChannelControl& control : Shown.ChannelControls)
        control.ScopeButton.Checked = false;  // the scope buttons are one radio group
    Shown.ChannelControls[channel].ScopeButton.Checked = checked;
  }
  ShowScopeChannel();
}

void TMDIChild::ShowScopeChannel() {
  const TRectifier* rectifier = recipe_.FindBoundRectifier();
  const std::uint8_t channel = recipe_.ScopeChannel;
  Shown.ScopeChannelLabel = rectifier != nullptr && channel < rectifier->SamplerChannels.size()
                                ? rectifier->SamplerChannels[channel].Name
                                : "Channel";
  Show();
}
