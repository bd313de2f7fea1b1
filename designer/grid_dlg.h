#pragma once

#include <optional>

#include "link/name_tables.h"

// What the grid dialog shows: the grid style's radio button checked (none when no style is) and
// the "Show grid" box.
struct TGridDlgShown {
  std::optional<TGridStyle> Checked;
  bool ShowGrid = true;

  bool operator==(const TGridDlgShown&) const = default;
};

// "Grid setup": chooses the designer's grid (Small, Medium or Large) and whether it is shown.
// Its window (GridDialog) holds it and shows TGridDlg::Shown; made once with the designer's
// window. Main thread only.
class TGridDlg {
 public:
  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally; true when it closed with OK.
    virtual bool ShowModal() = 0;
    // Shown changed: show it again.
    virtual void StateChanged() = 0;
  };

  explicit TGridDlg(IView& view) : view_(view) {}

  // The controls from the waveform's grid style and switch.
  void SetFields(TGridStyle style, bool enable);
  // The style of the checked button (unchanged when none is checked) and the box.
  void GetFields(TGridStyle& style, bool& enable) const;

  // Shows the dialog as filled; true on OK.
  bool ShowModal() { return view_.ShowModal(); }

  // The user's clicks.
  void StyleClick(TGridStyle style);
  void ShowGridCheckBoxClick(bool checked);

  TGridDlgShown Shown;

 private:
  void SetShown(const TGridDlgShown& shown);

  IView& view_;
};

namespace Grid {

// Shows the dialog for the waveform's GridStyle and GridEnable: true with both taken back on OK;
// false, both unchanged, on Cancel.
bool EditGrid(TGridDlg& dialog, TGridStyle& style, bool& enable);

}  // namespace Grid
