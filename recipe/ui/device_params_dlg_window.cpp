/*
 * Gives the device setup logic its modal view. The constructor lays out the fields in a form with
 * OK and Cancel. ShowModal, reached through the IView interface, copies the fields in, runs the
 * dialog and copies the edits back only on accept. logic_ is built with a reference to this window
 * before the constructor body makes the controls, so ShowModal must not run before construction
 * ends.
 */
#include "recipe/ui/device_params_dlg_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

namespace {

// Items are replaced rather than appended; a selected index of -1 leaves nothing chosen.
void Fill(QComboBox& list, const std::vector<std::string>& items, int selected) {
  list.clear();
  for (const std::string& item : items)
    list.addItem(QtText::ToQString(item));
  list.setCurrentIndex(selected);
}

}  // namespace

DeviceParamsDlgWindow::DeviceParamsDlgWindow(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("DeviceParamsDlg");
  setWindowTitle(tr("Devices setup"));

  numberEdit_ = new QLineEdit(this);
  numberEdit_->setObjectName("NumberEdit");
  // The number is shown but never copied back.
  numberEdit_->setReadOnly(true);
  numberEdit_->setToolTip(tr("Number in lab"));
  noteEdit_ = new QLineEdit(this);
  noteEdit_->setObjectName("NoteEdit");
  TypingLimit::Apply(noteEdit_, 255);
  defaultCheckBox_ = new QCheckBox(tr("Default device"), this);
  defaultCheckBox_->setObjectName("DefaultCheckBox");
  pcPortComboBox_ = new QComboBox(this);
  pcPortComboBox_->setObjectName("PCPortComboBox");
  addressEdit_ = new QLineEdit(this);
  addressEdit_->setObjectName("AddressEdit");
  commandEndComboBox_ = new QComboBox(this);
  commandEndComboBox_->setObjectName("CommandEndComboBox");

  auto* form = new QFormLayout;
  form->addRow(tr("Number"), numberEdit_);
  form->addRow(tr("Note"), noteEdit_);
  // An empty caption puts the check box in the field column, under the edits.
  form->addRow(QString(), defaultCheckBox_);
  form->addRow(tr("PC port"), pcPortComboBox_);
  form->addRow(tr("Net address"), addressEdit_);
  form->addRow(tr("Command end char"), commandEndComboBox_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(300);
}

bool DeviceParamsDlgWindow::ShowModal(TDeviceParamsDlg::TFields& fields) {
  numberEdit_->setText(QtText::ToQString(fields.Number));
  noteEdit_->setText(QtText::ToQString(fields.Note));
  defaultCheckBox_->setChecked(fields.DefaultDevice);
  Fill(*pcPortComboBox_, fields.PCPorts, fields.PCPort);
  addressEdit_->setText(QtText::ToQString(fields.NetAddress));
  Fill(*commandEndComboBox_, fields.CommandEnds, fields.CommandEnd);
  noteEdit_->setFocus();

  if (exec() != QDialog::Accepted)
    return false;
  fields.Note = QtText::FromQString(noteEdit_->text());
  fields.DefaultDevice = defaultCheckBox_->isChecked();
  // Port and command end go back as list indexes, so they are -1 when nothing is chosen; Number
  // and the two item lists are not written back.
  fields.PCPort = pcPortComboBox_->currentIndex();
  fields.NetAddress = QtText::FromQString(addressEdit_->text());
  fields.CommandEnd = commandEndComboBox_->currentIndex();
  return true;
}
