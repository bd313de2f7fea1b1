/*
 * Builds the amplitude-scaling dialog and lets OK close it only when the logic (TScaleAmpDlg)
 * accepts the edit's text. The logic reads the text through ScaleText and can send the focus back
 * to the edit through FocusScaleEdit.
 */
#include "designer/ui/scale_amp_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

ScaleAmpDialog::ScaleAmpDialog(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("ScaleAmpDlg");
  setWindowTitle(tr("Scale Amplitude"));

  scaleEdit_ = new QLineEdit(this);
  scaleEdit_->setObjectName("ScaleEdit");
  auto* percent = new QLabel("%", this);
  percent->setObjectName("PercentLabel");
  auto* row = new QHBoxLayout;
  row->addWidget(scaleEdit_, 1);
  row->addWidget(percent);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QDialogButtonBox::Ok);
  okButton_->setObjectName("OKBtn");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelBtn");
  // OK is checked before the dialog may close; Cancel is not.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    // A false answer leaves the dialog open with the text as it was typed.
    if (logic_.FormCloseQuery(QtText::FromQString(scaleEdit_->text())))
      accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  setMinimumWidth(220);
}

bool ScaleAmpDialog::ShowModal() {
  // The edit keeps its text from the last showing and has the focus at each.
  scaleEdit_->selectAll();
  scaleEdit_->setFocus();
  // True only when OK's check passed; Cancel, Esc and the close button give false.
  return exec() == QDialog::Accepted;
}

std::string ScaleAmpDialog::ScaleText() const {
  return QtText::FromQString(scaleEdit_->text());
}

void ScaleAmpDialog::FocusScaleEdit() {
  scaleEdit_->setFocus();
  // Selecting all lets the next typing replace the whole value.
  scaleEdit_->selectAll();
}
