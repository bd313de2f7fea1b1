// A recipe window's part in a run: the running element's marker, the channel readings, the
// scope trace and the start of spreadsheet sampling.
#include "recipe/mdi_child.h"

namespace {

constexpr int ChannelCount = 8;

}  // namespace

TStdLink* TMDIChild::SelectLinkAt(std::uint16_t position) {
  TStdLink* found = nullptr;
  std::uint16_t at = 1;
  for (TStdLink* link = FirstLink; link != nullptr && at <= LinkCount; link = link->Next, ++at) {
    link->SetSelected(at == position);  // the frame shows its new strip
    if (at == position)
      found = link;
  }
  if (found != nullptr && RunningState(WindowRunState()))
    found->RunSelectedAction();
  return found;
}

void TMDIChild::ResetMarkedLink() {
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    if (link->Selected && link->TopPanelColour == TTitleColour::Red) {
      link->SetSelected(false);
      return;
    }
}

void TMDIChild::SetChannelReading(int channel, const std::string& text,
                                  std::optional<double> value) {
  if (channel < 0 || channel >= ChannelCount)
    return;
  VinStringGrid[channel][1] = text;
  if (value)
    ChannelValues[channel] = *value;
  Show();
}

void TMDIChild::SetScopeTrace(TScopeTrace trace) {
  ScopeTrace = std::move(trace);
  Show();
}

void TMDIChild::OpenExcelSheet() {
  Sampling = false;
  if (FindBound(RectifierNumber) == nullptr)
    return;
  // The sheet itself is the spreadsheet link's, which this program does not have yet.
}

void TMDIChild::SetActivePage(int page) {
  ActivePage = page;
  Show();
}
