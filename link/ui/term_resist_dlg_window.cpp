/*
 * Builds the RS-485 line test window: a PC port list filled from the logic's ports, Start and
 * Cancel buttons, and a timer that the logic switches on and off. Each timer tick calls
 * BurstTimerTick. However the dialog ends, done() runs the logic's FormClose first.
 */
#include "link/ui/term_resist_dlg_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

TermResistDlgWindow::TermResistDlgWindow(TNetForm& net, QWidget* parent)
    : QDialog(parent), logic_(net, *this) {
  setObjectName("TermResistDlg");
  setWindowTitle(tr("RS485 line test"));
  pcPortComboBox_ = new QComboBox(this);
  pcPortComboBox_->setObjectName("PCPortComboBox");
  for (const std::string& port : logic_.Ports())
    pcPortComboBox_->addItem(QtText::ToQString(port));
  burstTimer_ = new QTimer(this);
  burstTimer_->setObjectName("BurstTimer");
  // The period comes from the logic. The timer does not run until the logic calls
  // SetTimerEnabled(true).
  burstTimer_->setInterval(TTermResistDlg::TimerInterval);
  connect(burstTimer_, &QTimer::timeout, this, [this] { logic_.BurstTimerTick(); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* start = buttons->addButton(tr("Start"), QDialogButtonBox::ActionRole);
  start->setObjectName("StartButton");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelBtn");
  connect(start, &QPushButton::clicked, this, [this] {
    // The port is read at click time, so the logic gets the text shown when Start is pressed.
    logic_.PortText = QtText::FromQString(pcPortComboBox_->currentText());
    logic_.StartClick();
  });
  // Cancel goes through reject, which ends in done() and so reaches FormClose.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* port = new QHBoxLayout;
  port->addWidget(new QLabel(tr("PC port"), this));
  port->addWidget(pcPortComboBox_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(port);
  layout->addWidget(buttons);
}

void TermResistDlgWindow::SetTimerEnabled(bool enabled) {
  // QTimer::start on a running timer restarts it, so a repeated enable delays the next tick by a
  // full interval.
  if (enabled)
    burstTimer_->start();
  else
    burstTimer_->stop();
}

void TermResistDlgWindow::done(int result) {
  // However the dialog closes, the bursts stop.
  logic_.FormClose();
  QDialog::done(result);
}
