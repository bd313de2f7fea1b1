#include "designer/vertex_dlg.h"

#include <cmath>
#include <cstdlib>

#include "designer/design_form.h"
#include "link/key_value_readers.h"
#include "link/quantity_texts.h"
#include "link/rounding.h"
#include "platform/prompter.h"

namespace {

constexpr std::string_view Separator = " ; ";
// Whole numbers below this are written out in full in the X edit.
constexpr double MaxShownWholeNumber = 1e15;

}  // namespace

// --- Showing

void TVertexDlg::Execute(TDesignForm& designer) {
  Run(designer, TListStyle::Values);
}

void TVertexDlg::ShowPoints(TDesignForm& designer) {
  Run(designer, TListStyle::RawPoints);
}

void TVertexDlg::Run(TDesignForm& designer, TListStyle style) {
  if (designer.Working == nullptr || designer_ != nullptr)
    return;
  TWaveform& waveform = *designer.Working;
  // 1. No point marked; the waveform as it is now, for Cancel.
  designer.HighlightPoint(-1);
  Backup = std::make_unique<TWaveform>();
  Backup->Assign(waveform);
  designer_ = &designer;
  style_ = style;
  // 5. Whatever ends the showing: no point marked, no backup, no designer.
  struct TShowingGuard {
    TVertexDlg& dialog;
    TDesignForm& designer;
    ~TShowingGuard() {
      designer.HighlightPoint(-1);
      dialog.Backup.reset();
      dialog.designer_ = nullptr;
      dialog.rows_.clear();
    }
  } guard{*this, designer};
  // 2.-3. The list, empty edits.
  TVertexDlgShown shown;
  FillList(shown);
  SetShown(shown);
  FormActivate();
  // 4. Cancel undoes every add and delete made meanwhile.
  if (!view_.ShowModal()) {
    waveform.Assign(*Backup);
    designer.Refresh();
  }
}

void TVertexDlg::FillList(TVertexDlgShown& shown) {
  const TWaveform& waveform = *designer_->Working;
  const TXYFrame& frame = designer_->Frame();
  shown.Items.clear();
  shown.ItemIndex = -1;
  rows_.clear();
  const TWaveformPoints& points = waveform.GetPoints();
  for (std::int32_t i = 0; i <= waveform.GetHigh(); ++i) {
    if (style_ == TListStyle::RawPoints) {
      shown.Items.push_back(std::to_string(points[i].X) + std::string(Separator) +
                            std::to_string(points[i].Y));
    } else {
      const TPlotValue value = frame.PointToValue(points[i]);
      shown.Items.push_back(ItemText(value.X, value.Y));
    }
    rows_.push_back(points[i]);
  }
}

void TVertexDlg::FormActivate() {
  TVertexDlgShown shown = Shown;
  shown.AddEnabled = false;
  shown.DeleteEnabled = false;
  shown.AddDefault = false;
  SetShown(shown);
}

// --- Selecting and typing

void TVertexDlg::PointListClick(std::int32_t index) {
  if (designer_ == nullptr || index < 0 || index >= static_cast<std::int32_t>(rows_.size()))
    return;
  designer_->HighlightPoint(index);
  TVertexDlgShown shown = Shown;
  shown.ItemIndex = index;
  if (const std::optional<TVertexItem> item = ParseItem(shown.Items[index])) {
    shown.XText = item->XText;
    shown.YText = item->YText;
  }
  // The row's own point, not what its rounded text turns back into.
  shown.DeleteEnabled = designer_->Working->CanDeletePoint(rows_[index]);
  shown.AddEnabled = false;
  SetShown(shown);
}

void TVertexDlg::XEditChange(std::string_view text) {
  Shown.XText = text;
}

void TVertexDlg::YEditChange(std::string_view text) {
  Shown.YText = text;
}

void TVertexDlg::YEditKeyDown() {
  TVertexDlgShown shown = Shown;
  shown.ItemIndex = -1;
  shown.DeleteEnabled = false;
  shown.AddEnabled = true;
  shown.AddDefault = true;
  SetShown(shown);
}

// --- Adding and deleting

void TVertexDlg::AddButtonClick() {
  if (designer_ == nullptr)
    return;
  const TWaveform& waveform = *designer_->Working;
  const TXYFrame& frame = designer_->Frame();
  TVertexDlgShown shown = Shown;
  const char* error = nullptr;
  // 1. x rounded to a whole number and shown so; a number too long for the edit keeps its text
  // (no time axis reaches it).
  double x = 0;
  double y = 0;
  const bool xIsNumber = SharedUtils::TextToDouble(shown.XText, x) && std::isfinite(x);
  if (xIsNumber) {
    x = Rounding::Round(x);
    if (std::abs(x) < MaxShownWholeNumber)
      shown.XText = SharedUtils::FixedText(x, 0);
  }
  // 2. The rounded x within the time axis; y within full scale, and only on an axis that has a
  // scale.
  if (!xIsNumber || x < 0 || x > waveform.XScale) {
    error = XRangeError;
  } else {
    std::optional<TWaveformPoint> point;
    if (SharedUtils::TextToDouble(shown.YText, y))
      point = frame.TryValueToPoint(x, y);
    if (!point || std::abs(static_cast<std::int64_t>(point->Y)) > 1000) {
      error = YRangeError;
    } else {
      // The value the per-mille point really stands for, as the edit shows it.
      shown.YText = SharedUtils::FixedText(frame.PointToValue(*point).Y, 2);
      SharedUtils::TextToDouble(shown.YText, y);
    }
  }
  // 3.
  if (error == nullptr) {
    const TWaveformPoint point = frame.ValueToPoint(x, y);
    if (waveform.CanAddPoint(point)) {
      designer_->TogglePointAt(point);
      // The rows moved: the marked point is no longer the selected row's.
      designer_->HighlightPoint(-1);
      FillList(shown);
    } else {
      error = AddError;
    }
  }
  // 5.
  shown.AddEnabled = false;
  SetShown(shown);
  // 4.
  if (error != nullptr)
    ShowError(error);
}

void TVertexDlg::DeleteButtonClick() {
  if (designer_ == nullptr || Shown.ItemIndex < 0 ||
      Shown.ItemIndex >= static_cast<std::int32_t>(rows_.size()))
    return;
  const std::int32_t index = Shown.ItemIndex;
  const TWaveformPoint point = rows_[index];
  if (!designer_->Working->CanDeletePoint(point))
    return;
  designer_->HighlightPoint(-1);
  designer_->TogglePointAt(point);
  TVertexDlgShown shown = Shown;
  shown.Items.erase(shown.Items.begin() + index);
  rows_.erase(rows_.begin() + index);
  shown.ItemIndex = -1;
  shown.DeleteEnabled = false;
  shown.XText.clear();
  shown.YText.clear();
  SetShown(shown);
}

// --- Texts

std::string TVertexDlg::ItemText(double x, double y) {
  return SharedUtils::FixedText(x, 0) + std::string(Separator) + SharedUtils::FixedText(y, 2);
}

std::optional<TVertexItem> TVertexDlg::ParseItem(std::string_view item) {
  const std::size_t at = item.find(Separator);
  if (at == std::string_view::npos || at == 0)
    return std::nullopt;
  TVertexItem parsed;
  parsed.XText = item.substr(0, at);
  parsed.YText = item.substr(at + Separator.size());
  SharedUtils::TextToDouble(parsed.XText, parsed.X);
  SharedUtils::TextToDouble(parsed.YText, parsed.Y);
  return parsed;
}

void TVertexDlg::ShowError(const char* text) const {
  Prompter::Current().Message(
      {.caption = "Error", .text = text, .icon = MessageIcon::Exclamation, .buttons = mbOk});
}

void TVertexDlg::SetShown(const TVertexDlgShown& shown) {
  Shown = shown;
  view_.StateChanged();
}
