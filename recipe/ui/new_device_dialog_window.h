#pragma once

#include <QDialog>

#include "recipe/new_device_dialog.h"

class QLineEdit;
class QPushButton;

// The window of the new-number dialog ("New device"). It holds the dialog's logic
// (TNewDeviceDialog): OK closes it only when the logic accepts the number, else the edit gets
// the focus back. Created once with the main window; main thread only.
class NewDeviceDialogWindow final : public QDialog, private TNewDeviceDialog::IView {
  Q_OBJECT

 public:
  explicit NewDeviceDialogWindow(QWidget* parent = nullptr);

  TNewDeviceDialog& Logic() { return logic_; }

  QLineEdit* NumberEdit() const { return numberEdit_; }
  QPushButton* OKBtn() const { return okButton_; }
  QPushButton* HelpBtn() const { return helpButton_; }

 private:
  bool ShowModal(const std::string& text) override;
  void OKBtnClick();
  void HelpBtnClick();

  TNewDeviceDialog logic_;
  QLineEdit* numberEdit_;
  QPushButton* okButton_;
  QPushButton* helpButton_;
};
