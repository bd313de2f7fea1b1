// A recipe window's part in a run: the running element's marker, the on-line charges and
// remaining time, the channel readings, the scope trace and the start of spreadsheet sampling;
// and the sampling and scope settings as the window shows them.
#include <filesystem>

#include "link/net_form.h"
#include "link/quantity_texts.h"
#include "link/rectifier.h"
#include "platform/clock.h"
#include "platform/file_date.h"
#include "platform/workbook.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_host.h"
#include "recipe/sample_tables.h"

namespace {

constexpr int ChannelCount = 8;
// Rows 1 to 5 hold the sheet's header.
constexpr std::int32_t FirstSampleRow = 6;

// The sheet's cell of a column letter and a row ("C6").
std::string Cell(char column, std::int32_t row) {
  return column + std::to_string(row);
}

// Channel k's column: C for channel 0, up to J.
char ChannelColumn(int channel) {
  return static_cast<char>('C' + channel);
}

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

void TMDIChild::ClearChannelValues() {
  for (auto& row : Shown.VinStringGrid)
    row[1].clear();
  Show();
}

void TMDIChild::OpenExcelSheet() {
  sampling_ = false;
  const TRectifier* rectifier = recipe_.FindBoundRectifier();
  if (rectifier == nullptr)
    return;
  const std::string name = std::filesystem::path(recipe_.FileName).filename().string();
  // Nothing the spreadsheet does may stop the run that asked for the sheet.
  try {
    IWorkbook* book = host_.OpenExcelLink();
    if (book == nullptr)
      return;
    IWorksheet& sheet = FindOrAddSheet(*book, name);
    sheet_ = &sheet;
    sampling_ = true;
    WriteSheetHeader(sheet, name, *rectifier);
  } catch (const std::exception&) {
    sampling_ = false;
  }
}

IWorksheet& TMDIChild::FindOrAddSheet(IWorkbook& book, const std::string& name) {
  const auto exists = [&book](const std::string& sheetName) {
    try {
      book.Worksheet(sheetName);
      return true;
    } catch (const ESpreadsheet&) {
      return false;
    }
  };
  // The sheet of an earlier run of this window: the new rows go below the old ones.
  if (startedBook_ == &book && !startedSheet_.empty() && exists(startedSheet_))
    return book.Worksheet(startedSheet_);
  // A sheet of that name that this window did not start belongs to another recipe or session.
  std::string free = name;
  for (int n = 2; exists(free); ++n)
    free = name + " (" + std::to_string(n) + ")";
  IWorksheet& sheet = book.AddWorksheetBeforeFirst();
  sheet.SetName(free);
  startedBook_ = &book;
  startedSheet_ = free;
  nextRow_ = FirstSampleRow;
  return sheet;
}

void TMDIChild::WriteSheetHeader(IWorksheet& sheet, const std::string& name,
                                 const TRectifier& rectifier) {
  sheet.SetCell("A1", std::string("Samples from Kestrum"));
  sheet.SetCell("A2", std::string("Recipe"));
  sheet.SetCell("B2", name);
  sheet.SetCell("A3", std::string("Date"));
  sheet.SetCell("B3", FileDate::ShortDateText(Clock::Current().Now()));
  sheet.SetCell("A4", std::string("PC Time"));
  sheet.SetCell("B4", std::string("Time (s)"));
  for (int k = 0; k < ChannelCount; ++k) {
    const TSamplerChannel& channel = rectifier.SamplerChannels[k];
    if (!channel.Present)
      continue;
    sheet.SetCell(Cell(ChannelColumn(k), 4), channel.Name);
    sheet.SetCell(Cell(ChannelColumn(k), 5), channel.Unit);
  }
}

bool TMDIChild::RectifierReachable(const TRectifier& rectifier) const {
  const TNetForm* net = recipe_.GetNet();
  return rectifier.Connected && (net == nullptr || !net->LineKnownLost(rectifier.PCPort));
}

void TMDIChild::XLTimerTimer() {
  const TRectifier* rectifier = recipe_.FindBoundRectifier();
  if (rectifier == nullptr || !sampling_ || sheet_ == nullptr || WindowRunState() != Running)
    return;
  // Readings of a lost rectifier are its last ones, not live ones: no row until it runs again.
  if (!RectifierReachable(*rectifier))
    return;
  bool ticked = false;
  for (int k = 0; k < ChannelCount; ++k)
    ticked =
        ticked || (rectifier->SamplerChannels[k].Present && Shown.ChannelControls[k].XLBox.Checked);
  if (!ticked)
    return;
  // A row the spreadsheet refused is skipped; the next tick writes the same row again.
  try {
    WriteSampleRow(*sheet_, *rectifier);
    ++nextRow_;
  } catch (const std::exception&) {
  }
}

void TMDIChild::WriteSampleRow(IWorksheet& sheet, const TRectifier& rectifier) {
  sheet.SetCell(Cell('A', nextRow_), FileDate::LongTimeText(Clock::Current().Now()));
  sheet.SetCell(Cell('B', nextRow_), elapsedSeconds_);
  for (int k = 0; k < ChannelCount; ++k)
    if (rectifier.SamplerChannels[k].Present && Shown.ChannelControls[k].XLBox.Checked)
      sheet.SetCell(Cell(ChannelColumn(k), nextRow_), ChannelValues[k]);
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
  if (index < SampleTables::XLIntervals.size())
    Shown.XLTimerInterval = SampleTables::XLIntervals[index];
}

void TMDIChild::SetScopeTime(std::uint8_t index) {
  recipe_.SetTimeBase(index);
}

void TMDIChild::ShowScopeTime() {
  const std::uint8_t index = recipe_.TimeBase;
  if (index < SampleTables::TimeBases.size()) {
    Shown.CheckedTimeBase = index;
    Shown.TimeLabel = SampleTables::TimeBases[index].Label;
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

// --- The user's clicks on the Samples and Scope pages

void TMDIChild::SetModifiedOnline() {
  // The file differs now; what the rectifier runs does not, so the window stays on-line and the
  // status bar is left as it is.
  recipe_.Modified = true;
}

void TMDIChild::XLBoxClick(int channel, bool checked) {
  if (channel < 0 || channel >= ChannelCount)
    return;
  Shown.ChannelControls[channel].XLBox.Checked = checked;
  std::uint8_t mask = 0;
  for (int k = 0; k < ChannelCount; ++k)
    if (Shown.ChannelControls[k].XLBox.Checked)
      mask = static_cast<std::uint8_t>(mask | 1u << k);
  recipe_.SampleMask = mask;
  SetModifiedOnline();
  Show();
}

void TMDIChild::ScopeButtonClick(int channel) {
  if (channel < 0 || channel >= ChannelCount)
    return;
  // The buttons are one radio group: the clicked one is checked, and stays so when it was.
  for (int k = 0; k < ChannelCount; ++k)
    Shown.ChannelControls[k].ScopeButton.Checked = k == channel;
  recipe_.ScopeChannel = static_cast<std::uint8_t>(channel);
  ShowScopeChannel();
  SetModifiedOnline();
  PostList.push_back("SetScopeByte");
  PostList.push_back(std::to_string(channel));
}

void TMDIChild::TimeBaseClick(std::uint8_t index) {
  if (index >= SampleTables::TimeBases.size())
    return;
  SetScopeTime(index);
  SetModifiedOnline();
  PostList.push_back("SetScopeTime");
  PostList.push_back(SampleTables::TimeBases[index].Value);
}
