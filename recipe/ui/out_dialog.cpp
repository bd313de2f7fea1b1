#include "recipe/ui/out_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"

namespace {

// The dialog as designed; it grows where a larger font or a long output name needs more room.
constexpr QSize DesignedSize(178, 85);

}  // namespace

TOutDialog::TOutDialog(const TOutNames& names, QWidget* parent) : QDialog(parent) {
  setObjectName("OutDialog");
  setWindowTitle(QStringLiteral("Immediate output"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());

  // The outputs in two columns of four on a sunken panel, the buttons beside it.
  auto* panel = new QFrame(this);
  panel->setObjectName("OutputsPanel");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* boxes = new QGridLayout(panel);
  boxes->setContentsMargins(4, 4, 4, 4);
  boxes->setVerticalSpacing(0);
  // An output that is not wired cannot be ticked.
  for (int i = 0; i < static_cast<int>(outBoxes_.size()); ++i) {
    auto* box = new QCheckBox(QtText::ToQString(names[i]), panel);
    box->setObjectName(QStringLiteral("Out%1CheckBox").arg(i + 1));
    box->setEnabled(names[i] != "n/a");
    boxes->addWidget(box, i % 4, i / 4);
    outBoxes_[i] = box;
  }

  okButton_ = new QPushButton(QStringLiteral("Ok"), this);
  okButton_->setObjectName("OkButton");
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName("CancelButton");
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 4, 4);
  layout->addWidget(panel, 1);
  layout->addLayout(buttons);
  setFixedSize(DesignedSize.expandedTo(layout->totalSizeHint()));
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
