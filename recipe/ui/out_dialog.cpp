#include "recipe/ui/out_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include "link/options.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"
#include "recipe/ui/output_link_form.h"

TOutDialog::TOutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("OutDialog");
  setWindowTitle(QStringLiteral("Immediate output"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());
  setFixedSize(178, 85);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(0, 0, 127, 85);
  outBoxes_ = OutBoxLayout::Create(panel);
  // FormCreate: the names valid at start-up; an output that is not wired cannot be ticked.
  for (std::size_t i = 0; i < outBoxes_.size(); ++i) {
    outBoxes_[i]->setText(QtText::ToQString(Options.OutBit[i]));
    outBoxes_[i]->setEnabled(Options.OutBit[i] != "n/a");
  }

  okButton_ = new QPushButton(QStringLiteral("Ok"), this);
  okButton_->setObjectName("OkButton");
  okButton_->setGeometry(131, 8, 43, 25);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setGeometry(131, 40, 43, 25);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TOutDialog::Execute(TOutStates& states) {
  for (std::size_t i = 0; i < outBoxes_.size(); ++i)
    outBoxes_[i]->setChecked(states[i]);
  if (exec() != QDialog::Accepted)
    return false;
  for (std::size_t i = 0; i < outBoxes_.size(); ++i)
    states[i] = outBoxes_[i]->isChecked();
  return true;
}
