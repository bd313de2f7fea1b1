/*
 * Puts a Qt face on TPrintDialog. The constructor builds the what-to-print group, the size group
 * and the Print, Cancel and Help buttons, and wires the width and height edits so that each
 * keystroke, focus entry and focus exit reaches the logic. Execute loads the logic from a choice,
 * shows the texts the logic derives and runs the dialog modally against a working copy. Print
 * copies the check boxes into the logic and closes only when the logic accepts that copy, which
 * Execute then writes back. ShowEdits pushes the logic's texts back into both edits after each
 * change.
 */
#include "app/ui/print_dialog_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

PrintDialogWindow::PrintDialogWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintDialog");
  setWindowTitle(tr("Print"));
  auto* layout = new QVBoxLayout(this);

  auto* what = new QGroupBox(this);
  auto* whatLayout = new QVBoxLayout(what);
  selectedElement_ = new QRadioButton(tr("&Selected element"), what);
  selectedElement_->setObjectName("SelectedElement");
  selectedElement_->setEnabled(false);
  experiment_ = new QRadioButton(tr("&Experiment"), what);
  experiment_->setObjectName("Experiment");
  experiment_->setChecked(true);
  information_ = new QCheckBox(tr("&Information"), what);
  information_->setObjectName("Information");
  whatLayout->addWidget(selectedElement_);
  whatLayout->addWidget(experiment_);
  whatLayout->addWidget(information_);
  layout->addWidget(what);

  auto* size = new QGroupBox(tr("Size (cm)"), this);
  auto* sizeLayout = new QFormLayout(size);
  xEdit_ = new QLineEdit(size);
  xEdit_->setObjectName("XEdit");
  yEdit_ = new QLineEdit(size);
  yEdit_->setObjectName("YEdit");
  sizeLayout->addRow(tr("Width"), xEdit_);
  sizeLayout->addRow(tr("Height"), yEdit_);
  scaleEqually_ = new QCheckBox(tr("S&cale Equally"), size);
  scaleEqually_->setObjectName("ScaleEqually");
  scaleEqually_->setChecked(true);
  centerHorizontally_ = new QCheckBox(tr("Center &Horizontally"), size);
  centerHorizontally_->setObjectName("CenterHorizontally");
  centerVertically_ = new QCheckBox(tr("Center &Vertically"), size);
  centerVertically_->setObjectName("CenterVertically");
  centerVertically_->setEnabled(false);
  sizeLayout->addRow(scaleEqually_);
  sizeLayout->addRow(centerHorizontally_);
  sizeLayout->addRow(centerVertically_);
  layout->addWidget(size);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("&Print"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("PrintButton");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelButton");
  QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
  help->setObjectName("HelpButton");
  help->setEnabled(false);
  layout->addWidget(buttons);
  // Print goes to OkClick rather than straight to accept, so the logic can keep the dialog open;
  // Cancel rejects directly.
  connect(ok, &QPushButton::clicked, this, &PrintDialogWindow::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The typing rules are the logic's: it knows which edit the user is in.
  xEdit_->installEventFilter(this);
  yEdit_->installEventFilter(this);
  // Scale Equally reaches the logic as soon as it is toggled, not only at Print, so the logic
  // holds the current setting while the user types.
  connect(scaleEqually_, &QCheckBox::toggled, this, [this](bool on) { dialog_.ScaleEqually = on; });
  // Each keystroke stores the text and lets the logic react. It then shows whatever texts the
  // logic now holds for both edits, so the other edit can change too.
  connect(xEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    dialog_.XEdit = QtText::FromQString(text);
    dialog_.XEditChange();
    ShowEdits();
  });
  connect(yEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    dialog_.YEdit = QtText::FromQString(text);
    dialog_.YEditChange();
    ShowEdits();
  });
}

bool PrintDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn;
  const bool out = event->type() == QEvent::FocusOut;
  // Only focus in and focus out on the two edits reach the logic; every event is then passed on to
  // QDialog's own filter.
  if (watched == xEdit_ && (in || out))
    in ? dialog_.XEditEnter() : dialog_.XEditExit();
  if (watched == yEdit_ && (in || out))
    in ? dialog_.YEditEnter() : dialog_.YEditExit();
  return QDialog::eventFilter(watched, event);
}

void PrintDialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormActivate runs once the window is shown, and then the Experiment radio is set from the
  // logic.
  dialog_.FormActivate();
  experiment_->setChecked(dialog_.Experiment);
}

void PrintDialogWindow::ShowEdits() {
  // The logic's texts, set without announcing: only typing is a change.
  for (auto [edit, text] : {std::pair{xEdit_, &dialog_.XEdit}, std::pair{yEdit_, &dialog_.YEdit}}) {
    const QString shown = QtText::ToQString(*text);
    if (edit->text() != shown) {
      // Blocking signals stops setText from firing textChanged, which would run the change
      // handlers again and call ShowEdits from inside itself.
      const QSignalBlocker blocker(edit);
      edit->setText(shown);
    }
  }
}

void PrintDialogWindow::OkClick() {
  // The check boxes are copied into the logic only here. Accept is given the working copy and
  // decides whether the dialog closes; while it returns false the dialog stays open.
  dialog_.Information = information_->isChecked();
  dialog_.ScaleEqually = scaleEqually_->isChecked();
  dialog_.CenterHorizontally = centerHorizontally_->isChecked();
  dialog_.CenterVertically = centerVertically_->isChecked();
  // choice_ is null outside Execute, so Print does nothing then.
  if (choice_ != nullptr && dialog_.Accept(*choice_))
    accept();
}

bool PrintDialogWindow::Execute(TPrintChoice& choice, double ratio) {
  // The caller's choice changes only on OK: the dialog works on a copy, which is written back
  // after an accepted exec.
  TPrintChoice working = choice;
  dialog_.Prepare(choice, ratio);
  ShowEdits();
  // choice_ points into this stack frame only while exec runs, and it is cleared before returning.
  choice_ = &working;
  const bool ok = exec() == QDialog::Accepted;
  choice_ = nullptr;
  if (ok)
    choice = working;
  return ok;
}
