#pragma once

#include <QDialog>

#include "designer/grid_dlg.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;

// The "Grid setup" dialog on the screen: the Small, Medium and Large radio buttons, "Show grid",
// OK and Cancel. It holds the dialog's logic (TGridDlg) and shows what it sets. Made once by the
// designer's window, which is its parent; main thread only.
class GridDialog final : public QDialog, private TGridDlg::IView {
  Q_OBJECT

 public:
  explicit GridDialog(QWidget* parent = nullptr);

  TGridDlg& Logic() { return logic_; }

 private:
  // TGridDlg::IView
  bool ShowModal() override;
  void StateChanged() override;

  TGridDlg logic_;
  QButtonGroup* styles_;
  QCheckBox* showGridCheckBox_;
};
