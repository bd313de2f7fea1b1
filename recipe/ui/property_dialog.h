#pragma once

#include <QDialog>

class QBoxLayout;
class QPushButton;

// What the recipe property dialogs share: the small dialog font, a fixed dialog border, opening
// centred on the screen, and a row of OK, Cancel and Help under the dialog's own controls. OK
// closes only when OkQuery agrees; Help opens the help file's contents. Owned by its parent;
// main thread only.
class PropertyDialog : public QDialog {
  Q_OBJECT

 public:
  PropertyDialog(const char* name, const QString& caption, QWidget* parent);

  QPushButton* OKBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QPushButton* HelpBtn() const { return helpBtn_; }

  // The help file's contents, as the Help buttons show them.
  static void HelpBtnClick();
  // Places a dialog in the middle of the screen.
  static void CentreOnScreen(QWidget& dialog);

 protected:
  // Where the dialog's own controls go, above the buttons.
  QBoxLayout* Body() const { return body_; }
  // OK's check: false keeps the dialog open (the check has said why and focused the field).
  virtual bool OkQuery() { return true; }
  void showEvent(QShowEvent* event) override;

 private:
  QBoxLayout* body_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
};
