/*
 * Builds the simulator dialog around a TSimuDlg that it references but does not own: four speed
 * radio buttons plus Run and Stop tool buttons, whose clicks go to the logic. The window registers
 * itself as the logic's view. The logic then calls back StateChanged to set the checked speed and
 * the buttons' enabled states, and CloseDialog to end a visible modal run. The destructor
 * unregisters the view.
 */
#include "app/ui/simu_dlg_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SimuDlgWindow::SimuDlgWindow(TSimuDlg& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      logic_(logic) {
  setObjectName("SimuDlg");
  setWindowTitle(QString());

  auto* layout = new QHBoxLayout(this);
  auto* group = new QGroupBox(tr("Speed"), this);
  group->setObjectName("SpeedRadioGroup");
  auto* groupLayout = new QVBoxLayout(group);
  for (int i = 0; i < 4; ++i) {
    // The captions come from the logic's table, read as Latin-1; the loop index i is the value the
    // logic receives on a click.
    speeds_[i] = new QRadioButton(QString::fromLatin1(TSimuDlg::SpeedCaptions[i]), group);
    groupLayout->addWidget(speeds_[i]);
    connect(speeds_[i], &QRadioButton::clicked, this,
            [this, i] { logic_.SpeedRadioGroupClick(i); });
  }
  layout->addWidget(group);

  auto* buttons = new QVBoxLayout;
  run_ = new QToolButton(this);
  run_->setObjectName("RunSpeedButton");
  run_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  run_->setToolTip(tr("Run"));
  stop_ = new QToolButton(this);
  stop_->setObjectName("StopSpeedButton");
  stop_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  stop_->setToolTip(tr("Stop"));
  for (QToolButton* button : {run_, stop_}) {
    button->setIconSize(QSize(24, 24));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(run_, &QToolButton::clicked, this, [this] { logic_.RunSpeedButtonClick(); });
  connect(stop_, &QToolButton::clicked, this, [this] { logic_.StopSpeedButtonClick(); });

  // The view is set before FormCreate and after every button is built, so any StateChanged the
  // logic makes during creation finds widgets to update.
  logic_.SetView(this);
  logic_.FormCreate();
  // A fixed size constraint keeps the dialog at its layout's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

SimuDlgWindow::~SimuDlgWindow() {
  logic_.SetView(nullptr);
}

void SimuDlgWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  logic_.FormActivate();
}

void SimuDlgWindow::StateChanged() {
  for (int i = 0; i < 4; ++i)
    speeds_[i]->setChecked(i == logic_.SpeedIndex());
  run_->setEnabled(logic_.RunEnabled());
  stop_->setEnabled(logic_.StopEnabled());
}

void SimuDlgWindow::CloseDialog() {
  // An already hidden dialog is left alone, so a close request outside a run does nothing.
  if (isVisible())
    reject();
}
