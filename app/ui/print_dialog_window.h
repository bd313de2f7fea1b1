#pragma once

#include <QDialog>

#include "app/print_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The print dialog ("Print"): shows TPrintDialog, which it owns, and forwards the edits' focus
// and typing to it. Made the first time it is needed and kept until exit. Main thread only.
class PrintDialogWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit PrintDialogWindow(QWidget* parent = nullptr);

  // Shows the dialog modally starting at choice's sizes; true with OK and the choice made.
  bool Execute(TPrintChoice& choice, double ratio);

  TPrintDialog& Dialog() { return dialog_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowEdits();
  void OkClick();

  TPrintDialog dialog_;
  TPrintChoice* choice_ = nullptr;
  QRadioButton* selectedElement_;
  QRadioButton* experiment_;
  QCheckBox* information_;
  QLineEdit* xEdit_;
  QLineEdit* yEdit_;
  QCheckBox* scaleEqually_;
  QCheckBox* centerHorizontally_;
  QCheckBox* centerVertically_;
};
