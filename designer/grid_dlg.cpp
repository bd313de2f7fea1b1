/*
 * Holds the grid dialog's state in Shown: SetFields fills it, each click changes one control,
 * GetFields reads it back, and every change passes through SetShown so the window redraws.
 */
#include "designer/grid_dlg.h"

void TGridDlg::SetFields(TGridStyle style, bool enable) {
  TGridDlgShown shown;
  // Any other style leaves no button checked, so GetFields then keeps the caller's style as it
  // was.
  if (style == gsSmall || style == gsMedium || style == gsLarge)
    shown.Checked = style;
  shown.ShowGrid = enable;
  SetShown(shown);
}

void TGridDlg::GetFields(TGridStyle& style, bool& enable) const {
  if (Shown.Checked)
    style = *Shown.Checked;
  enable = Shown.ShowGrid;
}

void TGridDlg::StyleClick(TGridStyle style) {
  TGridDlgShown shown = Shown;
  shown.Checked = style;
  SetShown(shown);
}

void TGridDlg::ShowGridCheckBoxClick(bool checked) {
  TGridDlgShown shown = Shown;
  shown.ShowGrid = checked;
  SetShown(shown);
}

void TGridDlg::SetShown(const TGridDlgShown& shown) {
  // The window is told even when nothing changed: a click it took may need undoing.
  Shown = shown;
  view_.StateChanged();
}

namespace Grid {

bool EditGrid(TGridDlg& dialog, TGridStyle& style, bool& enable) {
  dialog.SetFields(style, enable);
  if (!dialog.ShowModal())
    return false;
  dialog.GetFields(style, enable);
  return true;
}

}  // namespace Grid
