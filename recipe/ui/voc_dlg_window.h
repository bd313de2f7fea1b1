#pragma once

#include <QDialog>

#include "recipe/voc_dlg.h"

class QLabel;
class QPushButton;

// The "Update Voc" window: the explanation above four buttons, one per choice of TVocDlg. Made
// once by the recipe dialogs' windows, a child of the main window; it shows the dialog it is
// handed. Main thread only.
class VocDlgWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit VocDlgWindow(QWidget* parent = nullptr);

  // Shows the filled dialog modally and gives back the button pressed (Cancel when closed).
  TVocChoice Show(const TVocDlg& dialog);

  QPushButton* AddOnlineVocButton() const { return addOnlineVocButton_; }
  QPushButton* AddExpVocButton() const { return addExpVocButton_; }
  QPushButton* DontAddAnythingButton() const { return dontAddAnythingButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QLabel* TextLabel() const { return textLabel_; }

 private:
  QLabel* textLabel_;
  QPushButton* addOnlineVocButton_;
  QPushButton* addExpVocButton_;
  QPushButton* dontAddAnythingButton_;
  QPushButton* cancelButton_;
  TVocChoice choice_ = TVocChoice::Cancel;
};
