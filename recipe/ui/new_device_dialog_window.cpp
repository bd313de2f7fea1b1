/*
 * Builds the modal window for entering a new device number and passes its OK click to the
 * TNewDeviceDialog logic, which holds this window as its IView. ShowModal, the view side of that
 * interface, fills and selects the edit, runs the dialog and reports whether it was accepted. OK
 * closes the dialog only when logic_.OkClick accepts the edit's text. Help opens the application
 * help at the logic's help context.
 */
#include "recipe/ui/new_device_dialog_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/help.h"
#include "platform/ui/qt_text.h"

NewDeviceDialogWindow::NewDeviceDialogWindow(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("NewDeviceDialogWindow");
  setWindowTitle(tr("New device"));

  auto* label = new QLabel(tr("Enter new device number"), this);
  numberEdit_ = new QLineEdit(this);
  numberEdit_->setObjectName("NumberEdit");
  label->setBuddy(numberEdit_);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QDialogButtonBox::Ok);
  okButton_->setObjectName("OKBtn");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelBtn");
  helpButton_ = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  helpButton_->setObjectName("HelpBtn");
  // Help never becomes the default button when it takes the focus, so Enter keeps triggering OK
  // rather than opening help.
  helpButton_->setAutoDefault(false);
  // OK is checked before the dialog may close.
  connect(okButton_, &QPushButton::clicked, this, &NewDeviceDialogWindow::OKBtnClick);
  // Cancel closes at once, with no check by the logic.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton_, &QPushButton::clicked, this, &NewDeviceDialogWindow::HelpBtnClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(numberEdit_);
  layout->addWidget(buttons);
  setMinimumWidth(260);
}

bool NewDeviceDialogWindow::ShowModal(const std::string& text) {
  numberEdit_->setText(QtText::ToQString(text));
  // The proposed text is selected so that typing replaces it.
  numberEdit_->selectAll();
  numberEdit_->setFocus();
  return exec() == QDialog::Accepted;
}

void NewDeviceDialogWindow::OKBtnClick() {
  if (logic_.OkClick(QtText::FromQString(numberEdit_->text()))) {
    accept();
    return;
  }
  // On a refused number the dialog stays open with the text reselected, ready to be typed over.
  numberEdit_->setFocus();
  numberEdit_->selectAll();
}

void NewDeviceDialogWindow::HelpBtnClick() {
  Help::Request(Help::ApplicationHelpFile(), Help::Context, TNewDeviceDialog::HelpContext);
}
