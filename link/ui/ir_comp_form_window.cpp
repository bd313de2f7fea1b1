/*
 * Shows TIRCompForm's controls in a tool window that stays on top: a track bar, its value label,
 * the Activate box and Preview. Track bar moves and Preview go through the logic's handlers, while
 * Activate writes straight into the logic's controls. ControlsChanged copies every control into
 * the widgets. ShowNonModal and window activation give the logic its entry points.
 */
#include "link/ui/ir_comp_form_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/qt_text.h"

IRCompFormWindow::IRCompFormWindow(TNetForm& net, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), logic_(net, *this) {
  setObjectName("IRCompForm");
  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName("IRCompTrackBar");
  // Positions run from 0 to MaxPosition, with a tick mark every TickFrequency positions.
  trackBar_->setRange(0, TIRCompForm::MaxPosition);
  trackBar_->setTickInterval(TIRCompForm::TickFrequency);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  label_ = new QLabel("0", this);
  label_->setObjectName("IRCompLabel");
  label_->setMinimumWidth(30);
  activate_ = new QCheckBox(tr("Activate"), this);
  activate_->setObjectName("IRActivateCheckBox");
  preview_ = new QPushButton(tr("Preview"), this);
  preview_->setObjectName("PreviewButton");
  auto* note = new QLabel(
      tr("This feature is under development! Use it to set the R value by ticking Activate and "
         "clicking Preview. No read back is currently available."),
      this);
  note->setWordWrap(true);

  // The label follows every move of the track bar.
  connect(trackBar_, &QSlider::valueChanged, this, [this](int position) {
    // setValue in ControlsChanged also emits valueChanged when the position differs, so this
    // handler then runs for a position the logic set itself.
    logic_.IRCompTrackBarChange(position);
    label_->setText(QtText::ToQString(logic_.Controls().IRCompLabel));
  });
  connect(activate_, &QCheckBox::toggled, this,
          [this](bool checked) { logic_.Controls().Activate = checked; });
  // After Preview, the whole window is refreshed from the controls, not just the label.
  connect(preview_, &QPushButton::clicked, this, [this] {
    logic_.PreviewButtonClick();
    ControlsChanged();
  });

  auto* bar = new QHBoxLayout;
  bar->addWidget(trackBar_);
  bar->addWidget(label_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(activate_);
  buttons->addStretch();
  buttons->addWidget(preview_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(buttons);
  layout->addWidget(note);
  // The note takes the lines it needs at the window's width; a window is never narrower than it
  // opens, so never lower than that either (a window's layout does not follow its text's height).
  const int width = std::max(360, layout->minimumSize().width());
  setMinimumSize(width, layout->totalHeightForWidth(width));
  // Opens at the minimum size found above, but never smaller than 360 by 150.
  resize(minimumSize().expandedTo(QSize(360, 150)));
}

void IRCompFormWindow::ControlsChanged() {
  const TIRCompForm::TControls& c = logic_.Controls();
  setWindowTitle(QtText::ToQString(c.Caption));
  trackBar_->setValue(c.Position);
  label_->setText(QtText::ToQString(c.IRCompLabel));
  activate_->setChecked(c.Activate);
  preview_->setEnabled(c.PreviewEnabled);
}

// show() alone can leave an already open window behind others; raise and activateWindow bring it
// forward with focus.
void IRCompFormWindow::ShowNonModal() {
  show();
  raise();
  activateWindow();
}

// FormActivate runs each time this window becomes the active one, before the base class handles
// the event. Losing activation calls nothing.
void IRCompFormWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    logic_.FormActivate();
  QWidget::changeEvent(event);
}
