/*
 * Builds the flash programmer's modal Qt dialog and copies the state held by the logic object,
 * form_.Shown, onto its widgets. Each control gets an object name so ShowFields and Label can find
 * it later by findChild. ShowFields runs after each button or menu action, when the dialog is
 * shown, and on every Repaint the logic asks for. Escape (through reject) and a window-manager
 * close (through closeEvent) both ask the logic's CanClose first. BuildMenus must run before
 * BuildGroups, because BuildGroups adds to the vertical layout that BuildMenus installs.
 */
#include "flash/ui/flash_form_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace {

// A value label of a group, named as the logic names it, under its caption.
QLabel* AddRow(QFormLayout* form, const char* caption, const char* captionName, const char* name) {
  auto* captionLabel = new QLabel(caption);
  captionLabel->setObjectName(captionName);
  auto* value = new QLabel;
  // This name is the key that Show and Label look the label up by; if ShowFields uses a different
  // string, the label stays blank and no error is raised.
  value->setObjectName(name);
  value->setMinimumWidth(160);
  // Plain text, so markup characters in a value are shown literally.
  value->setTextFormat(Qt::PlainText);
  captionLabel->setBuddy(value);
  form->addRow(captionLabel, value);
  return value;
}

// Hidden without giving up its place: showing it again needs no new layout, which a transfer,
// letting no events through, would not get.
void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

void Show(QWidget* parent, const char* name, const std::string& caption) {
  // findChild returns null for an unknown name, and the text is then skipped.
  if (auto* label = parent->findChild<QLabel*>(name))
    label->setText(QtText::ToQString(caption));
}

// Only this overload greys the caption along with the value. ShowFields uses it for the three
// new-firmware rows.
void Show(QWidget* parent, const char* name, const char* captionName, const TFlashLabel& value) {
  Show(parent, name, value.Caption);
  if (auto* label = parent->findChild<QLabel*>(name))
    label->setEnabled(value.Enabled);
  if (auto* caption = parent->findChild<QLabel*>(captionName))
    caption->setEnabled(value.Enabled);
}

}  // namespace

// form_ is a member taking *this as its view, so it is constructed before the body builds any
// widget.
FlashFormWindow::FlashFormWindow(TNetForm& net, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(net, *this) {
  setObjectName("FlashForm");
  setWindowTitle("Flash Programmer");
  setModal(true);
  BuildMenus();
  BuildGroups();
  // ShowFields dereferences the button, menu and gauge pointers, so it must come after both
  // builds.
  ShowFields();
}

FlashFormWindow::~FlashFormWindow() = default;

void FlashFormWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  fileMenu_ = bar->addMenu("&File");
  fileMenu_->setObjectName("FileMenu");
  openItem_ = fileMenu_->addAction("&Open");
  openItem_->setObjectName("OpenItem");
  exitItem_ = fileMenu_->addAction("E&xit");
  exitItem_->setObjectName("ExitItem");
  helpMenu_ = bar->addMenu("&Help");
  helpMenu_->setObjectName("HelpMenu");
  QAction* help = helpMenu_->addAction("&Help");
  help->setObjectName("HelpContents");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  // No help system to open.
  help->setEnabled(false);

  // The logic only sets Shown, so every handler that changes state calls ShowFields afterwards.
  connect(openItem_, &QAction::triggered, this, [this] {
    form_.OpenFirmwareClick();
    ShowFields();
  });
  // No ShowFields here, unlike Open and Update.
  connect(exitItem_, &QAction::triggered, this, [this] { form_.ExitClick(); });

  // Constructing the layout with this installs it as the dialog's layout; BuildGroups fetches it
  // again through layout().
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
}

void FlashFormWindow::BuildGroups() {
  auto* installed = new QGroupBox("Currently installed firmware");
  auto* installedRows = new QFormLayout(installed);
  AddRow(installedRows, "Name:", "FirmwareNameCaption", "FirmwareNameLabel");
  AddRow(installedRows, "Type:", "FirmwareTypeCaption", "FirmwareTypeLabel");
  AddRow(installedRows, "Version:", "FirmwareVersionCaption", "FirmwareVersionLabel");
  AddRow(installedRows, "Date:", "FirmwareDateCaption", "FirmwareDateLabel");

  auto* loader = new QGroupBox("Flash system");
  auto* loaderRows = new QFormLayout(loader);
  AddRow(loaderRows, "Name:", "OnChipNameCaption", "OnChipNameLabel");
  AddRow(loaderRows, "Version:", "OnChipVersionCaption", "OnChipVersionLabel");
  AddRow(loaderRows, "Date:", "OnChipDateCaption", "OnChipDateLabel");
  AddRow(loaderRows, "Flash cycles:", "FlashCycleCaption", "FlashCycleLabel");

  auto* fresh = new QGroupBox("New firmware to be installed");
  auto* freshRows = new QFormLayout(fresh);
  AddRow(freshRows, "Product:", "NewProductCaption", "NewProductLabel");
  AddRow(freshRows, "Version:", "NewVersionCaption", "NewVersionLabel");
  AddRow(freshRows, "Date:", "NewDateCaption", "NewDateLabel");

  finishedLabel_ = new QLabel("Finished");
  finishedLabel_->setObjectName("FinishedLabel");
  QFont large = finishedLabel_->font();
  large.setPointSize(large.pointSize() * 2);
  large.setBold(true);
  finishedLabel_->setFont(large);
  finishedLabel_->setAlignment(Qt::AlignCenter);
  KeepPlaceWhenHidden(finishedLabel_);

  updateButton_ = new QPushButton("&Update");
  updateButton_->setObjectName("UpdateButton");
  // Enter presses Update. Exit has autoDefault off, so giving it focus does not make Enter press
  // it.
  updateButton_->setDefault(true);
  updateButton_->setAutoDefault(true);
  exitButton_ = new QPushButton("&Exit");
  exitButton_->setObjectName("ExitButton");
  exitButton_->setAutoDefault(false);
  connect(updateButton_, &QPushButton::clicked, this, [this] {
    form_.UpdateButtonClick();
    ShowFields();
  });
  connect(exitButton_, &QPushButton::clicked, this, [this] { form_.ExitButtonClick(); });

  auto* statusBar = new QStatusBar;
  statusBar->setSizeGripEnabled(false);
  statusLabel_ = new QLabel;
  statusLabel_->setObjectName("StatusLabel");
  statusLabel_->setTextFormat(Qt::PlainText);
  progressGauge_ = new QProgressBar;
  progressGauge_->setObjectName("ProgressGauge");
  // ProgressGaugePosition is read as 0..100; QProgressBar leaves its current value unchanged when
  // given a value outside this range.
  progressGauge_->setRange(0, 100);
  progressGauge_->setTextVisible(false);
  progressGauge_->setFixedWidth(180);
  progressGauge_->setStyleSheet("QProgressBar::chunk { background-color: blue; }");
  KeepPlaceWhenHidden(progressGauge_);
  // Stretch 1 lets the status text take all the width left of the fixed 180-pixel gauge.
  statusBar->addWidget(statusLabel_, 1);
  statusBar->addPermanentWidget(progressGauge_);

  auto* grid = new QGridLayout;
  grid->addWidget(installed, 0, 0);
  grid->addWidget(loader, 0, 1);
  grid->addWidget(fresh, 1, 0);
  grid->addWidget(finishedLabel_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(updateButton_);
  buttons->addWidget(exitButton_);

  // This static_cast holds only because BuildMenus installed a QVBoxLayout on the dialog.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(statusBar);
}

QLabel* FlashFormWindow::Label(const char* name) const {
  return findChild<QLabel*>(name);
}

// Every call rewrites every widget from Shown, so the order of calls does not matter.
void FlashFormWindow::ShowFields() {
  const TFlashShown& s = form_.Shown;
  Show(this, "FirmwareNameLabel", s.FirmwareNameLabel);
  Show(this, "FirmwareTypeLabel", s.FirmwareTypeLabel);
  Show(this, "FirmwareVersionLabel", s.FirmwareVersionLabel);
  Show(this, "FirmwareDateLabel", s.FirmwareDateLabel);
  Show(this, "OnChipNameLabel", s.OnChipNameLabel);
  Show(this, "OnChipVersionLabel", s.OnChipVersionLabel);
  Show(this, "OnChipDateLabel", s.OnChipDateLabel);
  Show(this, "FlashCycleLabel", s.FlashCycleLabel);
  Show(this, "NewProductLabel", "NewProductCaption", s.NewProductLabel);
  Show(this, "NewVersionLabel", "NewVersionCaption", s.NewVersionLabel);
  Show(this, "NewDateLabel", "NewDateCaption", s.NewDateLabel);
  updateButton_->setEnabled(s.UpdateButtonEnabled);
  exitButton_->setEnabled(s.ExitButtonEnabled);
  // Disabling menuAction greys the menu's title, so none of its items can be reached.
  fileMenu_->menuAction()->setEnabled(s.FileMenuEnabled);
  helpMenu_->menuAction()->setEnabled(s.HelpMenuEnabled);
  statusLabel_->setText(QtText::ToQString(s.StatusLabel));
  progressGauge_->setVisible(s.ProgressGaugeVisible);
  progressGauge_->setValue(s.ProgressGaugePosition);
  finishedLabel_->setText(QtText::ToQString(s.FinishedLabelCaption));
  finishedLabel_->setVisible(s.FinishedLabelVisible);
}

void FlashFormWindow::ShowModal() {
  exec();
}

// Calls QDialog::reject directly, bypassing the CanClose check in the override below, so the logic
// can close the dialog itself.
void FlashFormWindow::CloseWindow() {
  QDialog::reject();
}

// repaint() paints at once rather than queueing an update, so the fields change during a transfer
// that lets no events through. repaints_ counts these calls for tests.
void FlashFormWindow::Repaint() {
  ShowFields();
  repaint();
  ++repaints_;
}

void FlashFormWindow::reject() {
  // Escape: not while the loader is being written.
  if (form_.CanClose())
    QDialog::reject();
}

void FlashFormWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on each show, after the base handler. The fields are refreshed afterwards because
  // FormActivate may change Shown.
  form_.FormActivate();
  ShowFields();
  // No control has the focus until the user gives it one.
  if (QWidget* focused = focusWidget())
    focused->clearFocus();
}

void FlashFormWindow::closeEvent(QCloseEvent* event) {
  if (!form_.CanClose()) {
    // Ignoring the event keeps the window open while the logic refuses to close.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
