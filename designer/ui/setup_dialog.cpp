/*
 * Builds the waveform-function dialog (time scale and unit, cycles, function, reference electrode
 * and two disabled showing groups), forwards the user's edits and clicks to its logic (TSetupDlg),
 * and sets every control from logic_.Shown in StateChanged. OK closes only when FormCloseQuery
 * agrees. F1 finds its topic through the help contexts SetHelpContexts attaches, walking up from
 * the focused control.
 */
#include "designer/ui/setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/help.h"
#include "platform/ui/help_popups.h"
#include "platform/ui/qt_text.h"

namespace {

// Checks the button with the id, or none (an exclusive group lets go of its last button only
// while it is not exclusive).
void CheckOnly(QButtonGroup* group, int id) {
  const QSignalBlocker block(group);
  group->setExclusive(false);
  // An id that no button has, such as -1, leaves every button unchecked.
  for (QAbstractButton* button : group->buttons())
    button->setChecked(group->id(button) == id);
  group->setExclusive(true);
}

void SetTextIfOther(QLineEdit* edit, const std::string& text) {
  // setText would move the cursor to the end; comparing first leaves an edit alone when the logic
  // shows the text it already has, as while the user types in it.
  const QString shown = QtText::ToQString(text);
  if (edit->text() != shown)
    edit->setText(shown);
}

}  // namespace

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("SetupDlg");
  setWindowTitle(tr("Waveform function"));
  // The title bar's "?" starts what's-this, which shows each control's help pop-up.
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildXAxisGroup());
  left->addWidget(BuildRepetitionGroup());
  auto* right = new QVBoxLayout;
  right->addWidget(BuildFunctionGroup());
  right->addWidget(
      BuildShowingGroup("ScaleRadioGroup", tr("Scale"), tr("Full scale"), tr("1/10"), scaleGroup_));
  right->addWidget(BuildShowingGroup("PrecisionRadioGroup", tr("Precision"), tr("Pulse"),
                                     tr("Ramp"), precisionGroup_));
  right->addStretch(1);
  top->addLayout(left);
  top->addLayout(right);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QDialogButtonBox::Ok);
  okButton_->setObjectName("OKBtn");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelBtn");
  QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  help->setObjectName("HelpBtn");
  // Not auto-default, so Help does not become the Enter button while it has the focus.
  help->setAutoDefault(false);
  // OK is checked before the dialog may close; Cancel is not.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (logic_.FormCloseQuery())
      accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // HelpBtnClick is called on the class, so the handler needs no state of the dialog.
  connect(help, &QPushButton::clicked, this, [] { TSetupDlg::HelpBtnClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Contexts and the first StateChanged need every control built, so both come last.
  SetHelpContexts();
  StateChanged();
}

QGroupBox* SetupDialog::BuildXAxisGroup() {
  auto* group = new QGroupBox(tr("X-axis"), this);
  group->setObjectName("XAxisGroupBox");
  auto* grid = new QGridLayout(group);
  scaleEdit_ = new QLineEdit(group);
  scaleEdit_->setObjectName("ScaleEdit");
  auto* caption = new QLabel(tr("Sca&le"), group);
  caption->setBuddy(scaleEdit_);
  grid->addWidget(caption, 0, 0);
  grid->addWidget(scaleEdit_, 0, 1);
  // textEdited fires only for the user's typing, not for setText, so StateChanged filling the edit
  // does not come back into ScaleEditChange.
  connect(scaleEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { logic_.ScaleEditChange(QtText::FromQString(text)); });

  units_ = new QButtonGroup(this);
  const std::pair<TTimeUnit, const char*> units[] = {{tuMicroseconds, "uSecondsRadioButton"},
                                                     {tuMilliseconds, "mSecondsRadioButton"},
                                                     {tuSeconds, "SecondsRadioButton"},
                                                     {tuMinutes, "MinutesRadioButton"},
                                                     {tuHours, "HrsRadioButton"},
                                                     {tuDays, "DaysRadioButton"}};
  // This caption goes through QtText::ToQString instead of tr, so it is not translated.
  const QString captions[] = {QtText::ToQString("\xB5S&econds"),
                              tr("mSeco&nds"),
                              tr("&Seconds"),
                              tr("&Minutes"),
                              tr("Hours"),
                              tr("Days")};
  int row = 1;
  for (const auto& [unit, name] : units) {
    // captions[unit] needs tuMicroseconds through tuDays to be 0 to 5 in this order; StateChanged
    // indexes UnitEnabled by the same ids.
    auto* button = new QRadioButton(captions[unit], group);
    button->setObjectName(name);
    units_->addButton(button, unit);
    grid->addWidget(button, row++, 0, 1, 2);
    // Hours and days are not offered.
    if (unit == tuHours || unit == tuDays)
      button->hide();
  }
  // Only the four visible units reach the logic; the hidden Hours and Days fall to default.
  connect(units_, &QButtonGroup::idClicked, this, [this](int id) {
    switch (id) {
      case tuMicroseconds:
        logic_.uSecondsRadioButtonClick();
        break;
      case tuMilliseconds:
        logic_.mSecondsRadioButtonClick();
        break;
      case tuSeconds:
        logic_.SecondsRadioButtonClick();
        break;
      case tuMinutes:
        logic_.MinutesRadioButtonClick();
        break;
      default:
        break;
    }
  });
  return group;
}

QGroupBox* SetupDialog::BuildRepetitionGroup() {
  auto* group = new QGroupBox(tr("Repetition"), this);
  group->setObjectName("RepetitionGroupBox");
  auto* row = new QHBoxLayout(group);
  cycleEdit_ = new QLineEdit(group);
  cycleEdit_->setObjectName("CycleEdit");
  auto* caption = new QLabel(tr("C&ycles"), group);
  caption->setBuddy(cycleEdit_);
  row->addWidget(caption);
  row->addWidget(cycleEdit_, 1);
  // Same as ScaleEdit: only typing reaches CycleEditChange.
  connect(cycleEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { logic_.CycleEditChange(QtText::FromQString(text)); });
  return group;
}

QGroupBox* SetupDialog::BuildFunctionGroup() {
  auto* group = new QGroupBox(tr("Function"), this);
  group->setObjectName("FunctionGroupBox");
  auto* column = new QVBoxLayout(group);
  functions_ = new QButtonGroup(this);
  const std::pair<TSetupFunction, const char*> functions[] = {
      {TSetupFunction::Current, "CurrentRadioButton"},
      {TSetupFunction::Voltage, "VoltageRadioButton"},
      {TSetupFunction::Both, "BothRadioButton"}};
  const QString captions[] = {tr("Current"), tr("Voltage"), tr("Both")};
  int i = 0;
  for (const auto& [function, name] : functions) {
    // Captions here go by position, not by the TSetupFunction value, so the values need not be 0
    // to 2.
    auto* button = new QRadioButton(captions[i++], group);
    button->setObjectName(name);
    // The TSetupFunction value as id is how FunctionClick, StateChanged and SetHelpContexts find
    // the button.
    functions_->addButton(button, static_cast<int>(function));
    column->addWidget(button);
  }
  connect(functions_, &QButtonGroup::idClicked, this,
          [this](int id) { logic_.FunctionClick(static_cast<TSetupFunction>(id)); });
  refElecCheckBox_ = new QCheckBox(tr("Ref. electrode"), group);
  refElecCheckBox_->setObjectName("RefElecCheckBox");
  connect(refElecCheckBox_, &QCheckBox::clicked, this,
          [this](bool checked) { logic_.RefElecCheckBoxClick(checked); });
  column->addWidget(refElecCheckBox_);
  return group;
}

// Makes a titled box of two radio buttons with ids 0 and 1 and stores its new group through the
// reference, e.g. in scaleGroup_, which StateChanged checks by those ids.
QGroupBox* SetupDialog::BuildShowingGroup(const char* name, const QString& title,
                                          const QString& first, const QString& second,
                                          QButtonGroup*& group) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(name);
  auto* row = new QHBoxLayout(box);
  // The box's object name, not the group, is what SetHelpContexts looks up later.
  group = new QButtonGroup(this);
  int id = 0;
  for (const QString& caption : {first, second}) {
    auto* button = new QRadioButton(caption, box);
    group->addButton(button, id++);
    row->addWidget(button);
  }
  // It shows the waveform's value and hands it back unchanged.
  box->setEnabled(false);
  return box;
}

// The hidden Hours and Days buttons get TimeUnitHelp like the others. The showing groups are found
// by object name, so the names must match those given to BuildShowingGroup.
void SetupDialog::SetHelpContexts() {
  HelpPopups::SetHelpContext(scaleEdit_, TSetupDlg::ScaleEditHelp);
  for (QAbstractButton* button : units_->buttons())
    HelpPopups::SetHelpContext(button, TSetupDlg::TimeUnitHelp);
  HelpPopups::SetHelpContext(functions_->button(static_cast<int>(TSetupFunction::Current)),
                             TSetupDlg::CurrentHelp);
  HelpPopups::SetHelpContext(functions_->button(static_cast<int>(TSetupFunction::Voltage)),
                             TSetupDlg::VoltageHelp);
  HelpPopups::SetHelpContext(functions_->button(static_cast<int>(TSetupFunction::Both)),
                             TSetupDlg::BothHelp);
  HelpPopups::SetHelpContext(refElecCheckBox_, TSetupDlg::RefElecHelp);
  HelpPopups::SetHelpContext(findChild<QWidget*>("ScaleRadioGroup"), TSetupDlg::ScaleGroupHelp);
  HelpPopups::SetHelpContext(findChild<QWidget*>("PrecisionRadioGroup"),
                             TSetupDlg::PrecisionGroupHelp);
  HelpPopups::SetHelpContext(cycleEdit_, TSetupDlg::CycleEditHelp);
}

// Walks from the focused widget up through its parents, stopping before the dialog, and returns
// the first non-zero context, so a control without one takes that of a box holding it; 0 means
// none was found.
std::uint32_t SetupDialog::FocusedHelpContext() const {
  for (const QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget())
    if (const std::uint32_t context = HelpPopups::HelpContext(w))
      return context;
  return 0;
}

void SetupDialog::keyPressEvent(QKeyEvent* event) {
  // F1: the focused control's topic, the usual way a request takes.
  if (event->key() == Qt::Key_F1) {
    event->accept();
    const std::uint32_t context = FocusedHelpContext();
    // The key is already taken, so with no topic F1 does nothing.
    if (context == 0)
      return;
    bool callHelp = false;
    // FormHelp decides through callHelp whether the request goes on to the application's help
    // file.
    TSetupDlg::FormHelp(Help::Context, context, callHelp);
    if (callHelp)
      Help::Request(Help::ApplicationHelpFile(), Help::Context, context);
    return;
  }
  // Other keys keep QDialog's handling, such as Enter for the default button and Esc for reject.
  QDialog::keyPressEvent(event);
}

// --- TSetupDlg::IView

bool SetupDialog::ShowModal() {
  // OK has the focus at each showing, so Enter goes through its FormCloseQuery check.
  okButton_->setFocus();
  return exec() == QDialog::Accepted;
}

void SetupDialog::StateChanged() {
  const TSetupDlgShown& shown = logic_.Shown;
  auto* current = functions_->button(static_cast<int>(TSetupFunction::Current));
  auto* voltage = functions_->button(static_cast<int>(TSetupFunction::Voltage));
  auto* both = functions_->button(static_cast<int>(TSetupFunction::Both));
  current->setEnabled(shown.CurrentEnabled);
  voltage->setEnabled(shown.VoltageEnabled);
  both->setEnabled(shown.BothEnabled);
  refElecCheckBox_->setEnabled(shown.RefElecEnabled);
  for (QAbstractButton* button : units_->buttons())
    button->setEnabled(shown.UnitEnabled[static_cast<std::size_t>(units_->id(button))]);
  SetTextIfOther(scaleEdit_, shown.ScaleText);
  SetTextIfOther(cycleEdit_, shown.CycleText);
  // With no checked unit, -1 matches no button and every unit ends unchecked.
  CheckOnly(units_, shown.CheckedUnit ? static_cast<int>(*shown.CheckedUnit) : -1);
  CheckOnly(functions_, static_cast<int>(shown.Function));
  {
    const QSignalBlocker block(refElecCheckBox_);
    refElecCheckBox_->setChecked(shown.RefElecChecked);
  }
  // ScaleIndex and PrecisionIndex are the 0 or 1 ids set in BuildShowingGroup; any other value
  // unchecks both buttons.
  CheckOnly(scaleGroup_, shown.ScaleIndex);
  CheckOnly(precisionGroup_, shown.PrecisionIndex);
}

void SetupDialog::Focus(TSetupControl control) {
  // ScaleEdit and CycleEdit get their edits; any other control sends the focus to OK.
  QWidget* target = control == TSetupControl::ScaleEdit   ? static_cast<QWidget*>(scaleEdit_)
                    : control == TSetupControl::CycleEdit ? static_cast<QWidget*>(cycleEdit_)
                                                          : static_cast<QWidget*>(okButton_);
  target->setFocus();
  // An edit also gets its whole text selected, so typing replaces the value the logic rejected or
  // pointed to.
  if (auto* edit = qobject_cast<QLineEdit*>(target))
    edit->selectAll();
}
