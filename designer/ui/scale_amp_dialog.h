#pragma once

#include <QDialog>

#include "designer/scale_amp_dlg.h"

class QLineEdit;
class QPushButton;

// The "Scale Amplitude" dialog on the screen: ScaleEdit with its "%", OK and Cancel. It holds the
// dialog's logic (TScaleAmpDlg); OK closes only when the logic accepts the text. Made once by the
// designer's window, which is its parent; main thread only.
class ScaleAmpDialog final : public QDialog, private TScaleAmpDlg::IView {
  Q_OBJECT

 public:
  explicit ScaleAmpDialog(QWidget* parent = nullptr);

  TScaleAmpDlg& Logic() { return logic_; }
  QLineEdit* ScaleEdit() const { return scaleEdit_; }
  QPushButton* OkButton() const { return okButton_; }

 private:
  // TScaleAmpDlg::IView
  bool ShowModal() override;
  std::string ScaleText() const override;
  void FocusScaleEdit() override;

  TScaleAmpDlg logic_;
  QLineEdit* scaleEdit_;
  QPushButton* okButton_;
};
