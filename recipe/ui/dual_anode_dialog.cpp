/*
 * Builds the dual anode dialog: a slider from 0 to 50 with a number label beside it, OK and
 * Cancel, at a fixed size, centred on screen each time it is shown. The dialog keeps no value of
 * its own; the slider holds the state, and the label follows it through valueChanged.
 */
#include "recipe/ui/dual_anode_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "recipe/ui/form_look.h"
#include "recipe/ui/property_dialog.h"

DualAnodeDialog::DualAnodeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DualAnodeDialog");
  setWindowTitle(tr("Dual anode settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());
  auto* layout = new QVBoxLayout(this);
  // SetFixedSize pins the dialog to its layout's size hint, so the user can't resize it while it
  // still grows with its font.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* row = new QHBoxLayout;
  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName("PercentageSlider");
  trackBar_->setRange(0, 50);
  trackBar_->setTickInterval(10);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setMinimumWidth(200);
  // The label starts at "0", matching the slider's initial value before any change arrives.
  percentage_ = new QLabel("0", this);
  percentage_->setObjectName("PercentageLabel");
  percentage_->setMinimumWidth(24);
  row->addWidget(trackBar_);
  row->addWidget(percentage_);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName("CancelBtn");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Every position shows, set by the user or by the command that fills it.
  connect(trackBar_, &QSlider::valueChanged, this,
          [this](int value) { percentage_->setText(QString::number(value)); });
}

void DualAnodeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs after the base show on every opening, not only the first.
  PropertyDialog::CentreOnScreen(*this);
}
