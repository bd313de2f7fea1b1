/*
 * Puts the reference-electrode logic of TRefElectrodeDlg behind a PropertyDialog. The logic holds
 * the name, potential, electrode list and Remove state, and the window copies them into the
 * controls with ShowFields and out again with TakeFields around each logic handler. Execute
 * activates the logic on the recipe, stores into the recipe only on acceptance, and calls
 * FormClose either way. Both OK and Cancel run FormCloseQuery first and refuse to close while it
 * fails. Key presses in the name box and focus entering the potential edit reach the logic through
 * the event filter.
 */
#include "recipe/ui/ref_electrode_dlg_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

RefElectrodeDlgWindow::RefElectrodeDlgWindow(QWidget* parent)
    : PropertyDialog("RefElectrodeDlg", tr("Select reference electrode"), parent) {
  auto* grid = new QGridLayout;
  comboBox_ = new QComboBox(this);
  comboBox_->setObjectName("NameBox");
  comboBox_->setEditable(true);
  // NoInsert keeps typed names out of the combo's list, so the list comes only from the logic's
  // List.Names.
  comboBox_->setInsertPolicy(QComboBox::NoInsert);
  TypingLimit::Apply(comboBox_->lineEdit(), TRefElectrodeDlg::NameMaxLength);
  comboBox_->lineEdit()->installEventFilter(this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("PotentialEdit");
  edit_->installEventFilter(this);
  auto* electrodeCaption = new QLabel(tr("Electrode"), this);
  electrodeCaption->setObjectName("ElectrodeCaption");
  auto* potentialCaption = new QLabel(tr("Potential"), this);
  potentialCaption->setObjectName("PotentialCaption");
  auto* unitCaption = new QLabel(tr("mV"), this);
  unitCaption->setObjectName("UnitCaption");
  grid->addWidget(electrodeCaption, 0, 0);
  grid->addWidget(comboBox_, 0, 1);
  grid->addWidget(potentialCaption, 1, 0);
  grid->addWidget(edit_, 1, 1);
  grid->addWidget(unitCaption, 1, 2);
  removeBtn_ = new QPushButton(tr("&Remove from list"), this);
  removeBtn_->setObjectName("RemoveBtn");
  removeBtn_->setAutoDefault(false);
  grid->addWidget(removeBtn_, 2, 1);
  Body()->addLayout(grid);

  connect(comboBox_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // showing_ is set while ShowFields refills the box, so a refill is not passed to the logic as
    // typing.
    if (showing_)
      return;
    logic_.NameBox = QtText::FromQString(text);
    logic_.NameBoxChange();
    removeBtn_->setEnabled(logic_.RemoveBtnEnabled);
  });
  connect(comboBox_, &QComboBox::activated, this, [this](int index) {
    // When a name is picked from the list, the typed texts go to the logic first so NameBoxClick
    // sees the current potential. The whole form is then redrawn from the logic's answer.
    TakeFields();
    logic_.NameBoxClick(index);
    ShowFields();
  });
  connect(removeBtn_, &QPushButton::clicked, this, [this] {
    TakeFields();
    logic_.RemoveBtnClick();
    ShowFields();
  });
}

void RefElectrodeDlgWindow::ShowFields() {
  showing_ = true;
  // Blocks the box's own signals while it is cleared, refilled and given its edit text.
  const QSignalBlocker block(comboBox_);
  comboBox_->clear();
  for (const std::string& name : logic_.List.Names)
    comboBox_->addItem(QtText::ToQString(name));
  comboBox_->setEditText(QtText::ToQString(logic_.NameBox));
  edit_->setText(QtText::ToQString(logic_.PotentialEdit));
  removeBtn_->setEnabled(logic_.RemoveBtnEnabled);
  showing_ = false;
}

void RefElectrodeDlgWindow::TakeFields() {
  logic_.NameBox = QtText::FromQString(comboBox_->currentText());
  logic_.PotentialEdit = QtText::FromQString(edit_->text());
}

bool RefElectrodeDlgWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn)
    logic_.PotentialEditEnter();
  if (watched == comboBox_->lineEdit() && event->type() == QEvent::KeyPress) {
    logic_.NameBoxKeyDown();
    removeBtn_->setEnabled(logic_.RemoveBtnEnabled);
  }
  // The filter only observes events: it always hands them on to the base.
  return PropertyDialog::eventFilter(watched, event);
}

bool RefElectrodeDlgWindow::Execute(TRecipe& recipe) {
  logic_.FormActivate(recipe);
  ShowFields();
  OKBtn()->setFocus();
  const bool ok = exec() == QDialog::Accepted;
  if (ok)
    logic_.Store(recipe);
  logic_.FormClose();
  return ok;
}

bool RefElectrodeDlgWindow::OkQuery() {
  TakeFields();
  // A failed check keeps the dialog open with focus on the potential edit.
  if (!logic_.FormCloseQuery()) {
    edit_->setFocus();
    return false;
  }
  // OKBtnClick runs only after the check passes, and just before the dialog accepts.
  logic_.OKBtnClick();
  return true;
}

void RefElectrodeDlgWindow::reject() {
  // Even Cancel and Escape wait for a valid potential.
  TakeFields();
  if (!logic_.FormCloseQuery()) {
    edit_->setFocus();
    return;
  }
  PropertyDialog::reject();
}
