/*
 * Builds the rectifier properties dialog and mirrors the TControls of the TRectifierParamsDlg
 * logic in it. Most widget events go through Run. Run has TakeControls copy every user-editable
 * widget into the controls, lets the logic's handler run, and has ShowControls copy everything
 * back, including enabled states, visibility and combo items. OK follows the same path by hand and
 * closes only when OkClick returns true. ShowModal refreshes and sizes the dialog before exec, and
 * FocusControl lets the logic move focus to one of the limit or speed fields.
 */
#include "link/ui/rectifier_params_dlg_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "link/ui/rect_files_dlg_window.h"
#include "platform/help.h"
#include "platform/ui/fitting_scroll_area.h"
#include "platform/ui/help_popups.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

namespace {

using TControls = TRectifierParamsDlg::TControls;
using TControl = TRectifierParamsDlg::TControl;

// Typing limits: up to 6 characters for a limit value, 5 for a unit, 13 for the serial number, and
// 20 for the applications and manufacturer texts.
constexpr int LimitLength = 6;
constexpr int UnitLength = 5;
constexpr int SerialNumberLength = 13;
constexpr int FlashTextLength = 20;

// The "Reported by rectifier" labels: object name, caption, and the text the logic gives it.
struct TReportedRow {
  const char* name;
  const char* caption;
  // TReported member the value label shows; ShowControls reads it through this pointer.
  std::string TRectifierParamsDlg::TReported::*text;
};
using TReported = TRectifierParamsDlg::TReported;
// Each name is the value label's object name, and its caption label takes the same name plus
// "Caption". ShowControls finds both labels by these names, so the names must stay unique within
// reportedGroup_.
constexpr TReportedRow ReportedRows[] = {
    {"ReportedSerialLabel", "Serial number:", &TReported::SerialNumber},
    {"TypeLabel", "Type:", &TReported::Type},
    {"VersionLabel", "Version:", &TReported::Version},
    {"DateLabel", "Date:", &TReported::Date},
    {"FlashPresentLabel", "Flash present:", &TReported::FlashPresent},
    {"ApplicationsLabel", "Applications:", &TReported::Applications},
    {"ManufacturerLabel", "Manufacturer:", &TReported::Manufacturer},
    {"MemoryLabel", "Memory:", &TReported::Memory},
    {"ExpPresentLabel", "Exp. present:", &TReported::ExpPresent},
    {"DacTypeLabel", "DAC type:", &TReported::DacType},
    {"CoulombMeterLabel", "Coulomb meter:", &TReported::CoulombMeter},
    {"DualShuntLabel", "Dual shunt:", &TReported::DualShunt},
};

// An edit; with a maximum length, a limit on what the user types (not on what the rectifier's
// configuration puts in).
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // A maxLength of 0 or less leaves the edit without a limit, as for NumberEdit, FlashCycleEdit
  // and the two speed edits.
  if (maxLength > 0)
    TypingLimit::Apply(edit, maxLength);
  return edit;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// Text and enabled state both come from the logic, so a disabled edit still shows its text.
void ShowEdit(QLineEdit* edit, const TRectifierParamsDlg::TEdit& control) {
  edit->setText(QtText::ToQString(control.Text));
  edit->setEnabled(control.Enabled);
}

// Takes QAbstractButton so that check boxes and radio buttons share one path. The earlier
// exclusiveness is restored afterwards, so check boxes stay non-exclusive.
void ShowCheck(QAbstractButton* box, const TRectifierParamsDlg::TCheck& control) {
  // A radio button is unchecked only with its group's exclusiveness lifted for a moment.
  const bool exclusive = box->autoExclusive();
  box->setAutoExclusive(false);
  box->setChecked(control.Checked);
  box->setAutoExclusive(exclusive);
  box->setEnabled(control.Enabled);
}

// The item list is rebuilt on every refresh before ItemIndex is selected, and an index of -1
// leaves no item current. No handler here listens to the combos' index signals, so the rebuild
// triggers no logic.
void ShowChoice(QComboBox* combo, const TRectifierParamsDlg::TChoice& choice) {
  combo->clear();
  for (const std::string& item : choice.Items)
    combo->addItem(QtText::ToQString(item));
  combo->setCurrentIndex(choice.ItemIndex);
}

std::string Text(const QLineEdit* edit) {
  return QtText::FromQString(edit->text());
}

}  // namespace

// rectFiles_ is held by reference; the files dialog must outlive this one.
RectifierParamsDlgWindow::RectifierParamsDlgWindow(TNetForm& net,
                                                   TRectifierParamsDlg::IActions& actions,
                                                   RectFilesDlgWindow& rectFiles, QWidget* parent)
    : QDialog(parent), logic_(net, *this, actions), rectFiles_(rectFiles) {
  setObjectName("RectifierParamsDlg");
  setWindowTitle(tr("Rectifier properties"));
  // The title bar's "?" starts what's-this, which shows each control's help pop-up; so does
  // "What's This" on the menu a right click opens on a control.
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  // Build creates every widget, so it runs before any help context is attached below.
  Build();

  // Help contexts of the application help file for the pop-ups. Widgets that share a number share
  // a pop-up, as the cathodic and anodic edits of one limit do below.
  HelpPopups::SetHelpContext(defaultCheckBox_, 60);
  HelpPopups::SetHelpContext(connectButton_, 76);
  HelpPopups::SetHelpContext(pcPortComboBox_, 80);
  HelpPopups::SetHelpContext(numberEdit_, 44);
  HelpPopups::SetHelpContext(noteEdit_, 45);
  HelpPopups::SetHelpContext(serialNumberEdit_, 46);
  HelpPopups::SetHelpContext(useSerialNumberCheckBox_, 47);
  HelpPopups::SetHelpContext(addressEdit_, 48);
  HelpPopups::SetHelpContext(reportedGroup_, 49);
  for (QWidget* edit : {maxIcEdit_, maxIaEdit_})
    HelpPopups::SetHelpContext(edit, 50);
  for (QWidget* edit : {maxUcEdit_, maxUaEdit_})
    HelpPopups::SetHelpContext(edit, 51);
  for (QWidget* edit : {maxRefcEdit_, maxRefaEdit_})
    HelpPopups::SetHelpContext(edit, 52);
  HelpPopups::SetHelpContext(currentCheckBox_, 53);
  HelpPopups::SetHelpContext(voltageCheckBox_, 54);
  HelpPopups::SetHelpContext(refCheckBox_, 55);
  // The polarity group frame and both of its buttons take one context, so what's-this on the frame
  // shows the same help as on a button.
  for (QWidget* button :
       {static_cast<QWidget*>(unipolarRadioButton_->parentWidget()),
        static_cast<QWidget*>(unipolarRadioButton_), static_cast<QWidget*>(bipolarRadioButton_)})
    HelpPopups::SetHelpContext(button, 56);
  // The end-mode group frame and its four radios likewise share one context.
  HelpPopups::SetHelpContext(endModeRadioButtons_[0]->parentWidget(), 57);
  for (QWidget* button : endModeRadioButtons_)
    HelpPopups::SetHelpContext(button, 57);
  HelpPopups::SetHelpContext(minTimeScaleEdit_, 58);
  HelpPopups::SetHelpContext(minTimeUnitComboBox_, 58);
  HelpPopups::SetHelpContext(reversePauseEdit_, 59);
  HelpPopups::SetHelpContext(asymmetricalCheckBox_, 61);
  HelpPopups::SetHelpContext(bothCheckBox_, 85);
  HelpPopups::GiveWhatsThisMenus(this);
  // Fills the widgets from the logic's initial controls; ShowModal refreshes them again each time
  // the dialog opens.
  ShowControls();
}

void RectifierParamsDlgWindow::Build() {
  numberEdit_ = NewEdit(this, "NumberEdit");
  // Only the logic sets the number; TakeControls never reads it back.
  numberEdit_->setReadOnly(true);
  noteEdit_ = NewEdit(this, "NoteEdit", 255);
  defaultCheckBox_ = NewCheckBox(this, "DefaultCheckBox", tr("Default rectifier"));

  auto* identity = new QGridLayout;
  identity->addWidget(new QLabel(tr("Number"), this), 0, 0);
  identity->addWidget(numberEdit_, 0, 1);
  identity->addWidget(new QLabel(tr("Note"), this), 1, 0);
  identity->addWidget(noteEdit_, 1, 1);
  identity->addWidget(defaultCheckBox_, 2, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(identity);
  left->addWidget(BuildLimits());
  left->addWidget(BuildModes());
  left->addWidget(BuildConnection());
  left->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(BuildReported());
  right->addWidget(BuildFlashData());
  right->addStretch();

  // The two columns scroll when the screen is too small for them in the desktop's font.
  auto* body = new QWidget;
  auto* columns = new QHBoxLayout(body);
  // No extra margins, so the scrolled columns line up with the dialog's own layout.
  columns->setContentsMargins(0, 0, 0, 0);
  columns->addLayout(left);
  columns->addLayout(right);
  bodyScroll_ = new FittingScrollArea(this);
  bodyScroll_->setObjectName("BodyScrollBox");
  bodyScroll_->setWidget(body);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QDialogButtonBox::Cancel);
  QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  help->setObjectName("HelpBtn");
  // OK is not tied to the box's accepted signal. The click copies the widgets into the logic and
  // closes only if OkClick returns true; otherwise the dialog stays open with the user's input.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    TakeControls();
    if (logic_.OkClick())
      accept();
  });
  // Cancel, Escape and the close button reject without TakeControls, so unsaved edits never reach
  // the logic.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] {
    Help::Request(Help::ApplicationHelpFile(), Help::Context, TRectifierParamsDlg::HelpContext);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bodyScroll_, 1);
  layout->addWidget(buttons);
}

QWidget* RectifierParamsDlgWindow::BuildLimits() {
  auto* group = new QGroupBox(tr("Limits"), this);
  group->setObjectName("LimitsGroup");
  currentCheckBox_ = NewCheckBox(group, "CurrentCheckBox", tr("Current"));
  voltageCheckBox_ = NewCheckBox(group, "VoltageCheckBox", tr("Voltage"));
  refCheckBox_ = NewCheckBox(group, "RefCheckBox", tr("Reference"));
  maxIcEdit_ = NewEdit(group, "MaxIcEdit", LimitLength);
  maxIaEdit_ = NewEdit(group, "MaxIaEdit", LimitLength);
  currentUnitEdit_ = NewEdit(group, "CurrentUnitEdit", UnitLength);
  maxUcEdit_ = NewEdit(group, "MaxUcEdit", LimitLength);
  maxUaEdit_ = NewEdit(group, "MaxUaEdit", LimitLength);
  voltageUnitEdit_ = NewEdit(group, "VoltageUnitEdit", UnitLength);
  maxRefcEdit_ = NewEdit(group, "MaxRefcEdit", LimitLength);
  maxRefaEdit_ = NewEdit(group, "MaxRefaEdit", LimitLength);
  refUnitEdit_ = NewEdit(group, "RefUnitEdit", UnitLength);
  asymmetricalCheckBox_ = NewCheckBox(group, "AsymmetricalCheckBox", tr("Asymmetrical"));
  bothCheckBox_ = NewCheckBox(group, "BothCheckBox", tr("Simultaneous U && I"));

  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("Cathodic"), group), 0, 1);
  grid->addWidget(new QLabel(tr("Anodic"), group), 0, 2);
  grid->addWidget(new QLabel(tr("Unit"), group), 0, 3);
  // Rows are current, voltage and reference; columns are mode box, cathodic, anodic and unit. Row
  // 0 holds the headers, so grid rows are shifted down by one.
  const std::array<std::array<QWidget*, 4>, 3> rows = {{
      {currentCheckBox_, maxIcEdit_, maxIaEdit_, currentUnitEdit_},
      {voltageCheckBox_, maxUcEdit_, maxUaEdit_, voltageUnitEdit_},
      {refCheckBox_, maxRefcEdit_, maxRefaEdit_, refUnitEdit_},
  }};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      grid->addWidget(rows[row][column], row + 1, column);
  // Row 4 puts Asymmetrical under the first two columns and the simultaneous box under the last
  // two.
  grid->addWidget(asymmetricalCheckBox_, 4, 0, 1, 2);
  grid->addWidget(bothCheckBox_, 4, 2, 1, 2);

  // The mode boxes and the asymmetry decide which edits are free.
  for (QCheckBox* box :
       {currentCheckBox_, voltageCheckBox_, refCheckBox_, bothCheckBox_, asymmetricalCheckBox_})
    connect(box, &QCheckBox::clicked, this,
            [this] { Run([this] { logic_.CurrentCheckBoxMouseUp(); }); });
  // Leaving a cathodic limit of a symmetrical rectifier repeats it as the anodic one.
  connect(maxUcEdit_, &QLineEdit::editingFinished, this,
          [this] { Run([this] { logic_.MaxUcEditExit(); }); });
  // editingFinished comes on Return or when focus leaves the edit. The refresh in Run then shows
  // whatever the logic put in the anodic edit.
  connect(maxIcEdit_, &QLineEdit::editingFinished, this,
          [this] { Run([this] { logic_.MaxIcEditExit(); }); });
  connect(maxRefcEdit_, &QLineEdit::editingFinished, this,
          [this] { Run([this] { logic_.MaxRefcEditExit(); }); });
  return group;
}

QWidget* RectifierParamsDlgWindow::BuildModes() {
  auto* box = new QWidget(this);
  auto* polarity = new QGroupBox(tr("Polarity"), box);
  polarity->setObjectName("PolarityGroup");
  unipolarRadioButton_ = NewRadio(polarity, "UnipolarRadioButton", tr("Unipolar"));
  bipolarRadioButton_ = NewRadio(polarity, "BipolarRadioButton", tr("Bipolar"));
  auto* polarityLayout = new QVBoxLayout(polarity);
  polarityLayout->addWidget(unipolarRadioButton_);
  polarityLayout->addWidget(bipolarRadioButton_);
  // Polarity clicks run the same handler as the limit mode boxes.
  for (QRadioButton* button : {unipolarRadioButton_, bipolarRadioButton_})
    connect(button, &QRadioButton::clicked, this,
            [this] { Run([this] { logic_.CurrentCheckBoxMouseUp(); }); });

  auto* endMode = new QGroupBox(tr("End mode"), box);
  endMode->setObjectName("EndModeGroup");
  auto* endModeLayout = new QVBoxLayout(endMode);
  const std::array<std::pair<const char*, QString>, 4> modes = {{
      {"RemoteRadioButton", tr("Remote")},
      {"LocalRadioButton", tr("Local")},
      {"IdleRadioButton", tr("Idle")},
      {"ZeroRadioButton", tr("Zero")},
  }};
  // The four radios share one group box and are therefore exclusive among themselves. Index mode
  // matches EndModeRadioButtons[mode] in ShowControls and TakeControls.
  for (std::size_t mode = 0; mode < modes.size(); ++mode) {
    endModeRadioButtons_[mode] = NewRadio(endMode, modes[mode].first, modes[mode].second);
    endModeLayout->addWidget(endModeRadioButtons_[mode]);
  }

  auto* layout = new QHBoxLayout(box);
  // No margins, so the two groups line up with the groups above them.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(polarity);
  layout->addWidget(endMode);
  return box;
}

QWidget* RectifierParamsDlgWindow::BuildConnection() {
  auto* group = new QGroupBox(tr("Connection"), this);
  group->setObjectName("ConnectionGroup");
  pcPortComboBox_ = new QComboBox(group);
  pcPortComboBox_->setObjectName("PCPortComboBox");
  // The address takes at most 2 typed characters.
  addressEdit_ = NewEdit(group, "AddressEdit", 2);
  useSerialNumberCheckBox_ =
      NewCheckBox(group, "UseSerialNumberCheckBox", tr("Match serial numbers"));
  serialNumberLabel_ = new QLabel(group);
  serialNumberLabel_->setObjectName("SerialNumberLabel");
  // A 16 by 16 label that ShowControls colours with a style sheet; the 8 px border radius there
  // makes it round.
  connectedLamp_ = new QLabel(group);
  connectedLamp_->setObjectName("ConnectedLamp");
  connectedLamp_->setFixedSize(16, 16);
  connectButton_ = new QPushButton(tr("Connect"), group);
  connectButton_->setObjectName("ConnectButton");
  connect(connectButton_, &QPushButton::clicked, this,
          [this] { Run([this] { logic_.ConnectButtonClick(); }); });

  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("PC port"), group), 0, 0);
  grid->addWidget(pcPortComboBox_, 0, 1);
  grid->addWidget(new QLabel(tr("Address"), group), 1, 0);
  grid->addWidget(addressEdit_, 1, 1);
  grid->addWidget(useSerialNumberCheckBox_, 2, 0);
  grid->addWidget(serialNumberLabel_, 2, 1);
  auto* lamp = new QHBoxLayout;
  lamp->addWidget(connectedLamp_);
  lamp->addWidget(connectButton_);
  lamp->addStretch();
  grid->addLayout(lamp, 3, 0, 1, 2);
  return group;
}

QWidget* RectifierParamsDlgWindow::BuildReported() {
  reportedGroup_ = new QGroupBox(tr("Reported by rectifier"), this);
  reportedGroup_->setObjectName("ReportedGroup");
  auto* grid = new QGridLayout(reportedGroup_);
  int row = 0;
  for (const TReportedRow& line : ReportedRows) {
    auto* caption = new QLabel(tr(line.caption), reportedGroup_);
    // For example, "TypeLabel" gets the caption label "TypeLabelCaption", which ShowControls
    // enables and disables together with its value.
    caption->setObjectName(QString(line.name) + "Caption");
    auto* value = new QLabel(reportedGroup_);
    value->setObjectName(line.name);
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
  // Placed in the value column of the row after the last reported label, with a range of 0 to 100.
  memoryGauge_ = new QProgressBar(reportedGroup_);
  memoryGauge_->setObjectName("MemoryGauge");
  memoryGauge_->setRange(0, 100);
  grid->addWidget(memoryGauge_, row, 1);
  return reportedGroup_;
}

QWidget* RectifierParamsDlgWindow::BuildFlashData() {
  flashDataGroup_ = new QGroupBox(tr("Flash data"), this);
  flashDataGroup_->setObjectName("FlashDataGroup");
  // No typing limit; TakeControls does not read this edit back.
  flashCycleEdit_ = NewEdit(flashDataGroup_, "FlashCycleEdit");
  serialNumberEdit_ = NewEdit(flashDataGroup_, "SerialNumberEdit", SerialNumberLength);
  applicationsEdit_ = NewEdit(flashDataGroup_, "ApplicationsEdit", FlashTextLength);
  manufacturerEdit_ = NewEdit(flashDataGroup_, "ManufacturerEdit", FlashTextLength);
  const std::array<std::pair<const char*, QString>, 4> modes = {{
      {"RemoteCheckBox", tr("Remote")},
      {"LocalCheckBox", tr("Local")},
      {"IdleCheckBox", tr("Idle")},
      {"ZeroCheckBox", tr("Zero")},
  }};
  auto* endModes = new QHBoxLayout;
  for (std::size_t mode = 0; mode < modes.size(); ++mode) {
    // Unlike the end-mode radios, these check boxes are independent, so any number can be ticked.
    // The index matches EndModeCheckBoxes[mode].
    endModeCheckBoxes_[mode] = NewCheckBox(flashDataGroup_, modes[mode].first, modes[mode].second);
    endModes->addWidget(endModeCheckBoxes_[mode]);
  }
  diskMemo_ = new QPlainTextEdit(flashDataGroup_);
  diskMemo_->setObjectName("DiskMemo");
  // Read-only; ShowControls fills it from DiskMemo, one file per line.
  diskMemo_->setReadOnly(true);
  diskMemo_->setMaximumHeight(80);

  // ShowControls enables or disables the whole speed group through SpeedEnabled.
  speedGroup_ = new QGroupBox(tr("Speed"), flashDataGroup_);
  speedGroup_->setObjectName("SpeedGroup");
  minTimeScaleEdit_ = NewEdit(speedGroup_, "MinTimeScaleEdit");
  minTimeUnitComboBox_ = new QComboBox(speedGroup_);
  minTimeUnitComboBox_->setObjectName("MinTimeUnitComboBox");
  reversePauseEdit_ = NewEdit(speedGroup_, "ReversePauseEdit");
  auto* speed = new QGridLayout(speedGroup_);
  speed->addWidget(new QLabel(tr("Min. time scale"), speedGroup_), 0, 0);
  speed->addWidget(minTimeScaleEdit_, 0, 1);
  speed->addWidget(minTimeUnitComboBox_, 0, 2);
  speed->addWidget(new QLabel(tr("Reverse pause"), speedGroup_), 1, 0);
  speed->addWidget(reversePauseEdit_, 1, 1);

  readDataButton_ = new QPushButton(tr("Read data"), flashDataGroup_);
  readDataButton_->setObjectName("ReadDataButton");
  writeDataButton_ = new QPushButton(tr("Write data"), flashDataGroup_);
  writeDataButton_->setObjectName("WriteDataButton");
  auto* fDir = new QPushButton(tr("FDir"), flashDataGroup_);
  fDir->setObjectName("FlashDirectoryButton");
  connect(readDataButton_, &QPushButton::clicked, this,
          [this] { Run([this] { logic_.ReadDataClick(); }); });
  connect(writeDataButton_, &QPushButton::clicked, this,
          [this] { Run([this] { logic_.WriteDataClick(); }); });
  // FDir opens the files dialog modally without Run, so controls are neither taken nor shown
  // around it.
  connect(fDir, &QPushButton::clicked, this, [this] { rectFiles_.exec(); });

  auto* grid = new QGridLayout(flashDataGroup_);
  grid->addWidget(new QLabel(tr("Flash cycles"), flashDataGroup_), 0, 0);
  grid->addWidget(flashCycleEdit_, 0, 1);
  grid->addWidget(new QLabel(tr("Serial number"), flashDataGroup_), 1, 0);
  grid->addWidget(serialNumberEdit_, 1, 1);
  grid->addWidget(new QLabel(tr("Applications"), flashDataGroup_), 2, 0);
  grid->addWidget(applicationsEdit_, 2, 1);
  grid->addWidget(new QLabel(tr("Manufacturer"), flashDataGroup_), 3, 0);
  grid->addWidget(manufacturerEdit_, 3, 1);
  grid->addLayout(endModes, 4, 0, 1, 2);
  grid->addWidget(diskMemo_, 5, 0, 1, 2);
  grid->addWidget(speedGroup_, 6, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(readDataButton_);
  buttons->addWidget(writeDataButton_);
  buttons->addWidget(fDir);
  grid->addLayout(buttons, 7, 0, 1, 2);
  return flashDataGroup_;
}

template <class Handler>
void RectifierParamsDlgWindow::Run(Handler handler) {
  // The order is fixed. The logic must see the current input before its handler runs, or the
  // handler would work on stale values. The widgets must show the handler's results afterwards, or
  // its changes would stay unseen.
  TakeControls();
  handler();
  ShowControls();
}

// Writes every control of the logic into its widget, including state that TakeControls never reads
// back: enabled flags, visibility, combo items, reported texts, the disk memo, the lamp and
// Connect's caption.
void RectifierParamsDlgWindow::ShowControls() {
  // Setting a widget's contents emits none of the signals the handlers hang on.
  const TControls& c = logic_.Controls();
  ShowEdit(numberEdit_, c.NumberEdit);
  ShowEdit(noteEdit_, c.NoteEdit);
  ShowEdit(maxUcEdit_, c.MaxUcEdit);
  ShowEdit(maxUaEdit_, c.MaxUaEdit);
  ShowEdit(voltageUnitEdit_, c.VoltageUnitEdit);
  ShowEdit(maxIcEdit_, c.MaxIcEdit);
  ShowEdit(maxIaEdit_, c.MaxIaEdit);
  ShowEdit(currentUnitEdit_, c.CurrentUnitEdit);
  ShowEdit(maxRefcEdit_, c.MaxRefcEdit);
  ShowEdit(maxRefaEdit_, c.MaxRefaEdit);
  ShowEdit(refUnitEdit_, c.RefUnitEdit);
  ShowCheck(asymmetricalCheckBox_, c.AsymmetricalCheckBox);
  ShowCheck(currentCheckBox_, c.CurrentCheckBox);
  ShowCheck(voltageCheckBox_, c.VoltageCheckBox);
  ShowCheck(refCheckBox_, c.RefCheckBox);
  ShowCheck(bothCheckBox_, c.BothCheckBox);
  ShowCheck(unipolarRadioButton_, c.UnipolarRadioButton);
  ShowCheck(bipolarRadioButton_, c.BipolarRadioButton);
  for (std::size_t mode = 0; mode < endModeRadioButtons_.size(); ++mode)
    ShowCheck(endModeRadioButtons_[mode], c.EndModeRadioButtons[mode]);
  ShowEdit(minTimeScaleEdit_, c.MinTimeScaleEdit);
  ShowChoice(minTimeUnitComboBox_, c.MinTimeUnitComboBox);
  minTimeUnitComboBox_->setEnabled(c.MinTimeUnitEnabled);
  ShowEdit(reversePauseEdit_, c.ReversePauseEdit);
  ShowChoice(pcPortComboBox_, c.PCPortComboBox);
  pcPortComboBox_->setEnabled(c.PCPortEnabled);
  ShowEdit(addressEdit_, c.AddressEdit);
  ShowCheck(useSerialNumberCheckBox_, c.UseSerialNumberCheckBox);
  serialNumberLabel_->setText(QtText::ToQString(c.SerialNumberLabel));
  ShowCheck(defaultCheckBox_, c.DefaultCheckBox);

  // The value label and its caption label both follow Reported.Enabled.
  for (const TReportedRow& line : ReportedRows) {
    QLabel* value = ReportedLabel(line.name);
    value->setText(QtText::ToQString(c.Reported.*line.text));
    value->setEnabled(c.Reported.Enabled);
    ReportedLabel((std::string(line.name) + "Caption").c_str())->setEnabled(c.Reported.Enabled);
  }
  memoryGauge_->setValue(c.Reported.MemoryGauge);
  memoryGauge_->setVisible(c.Reported.MemoryGaugeVisible);

  // A hidden group leaves the layout, which is one reason ShowModal resizes after ShowControls.
  flashDataGroup_->setVisible(c.FlashDataVisible);
  speedGroup_->setEnabled(c.SpeedEnabled);
  ShowEdit(flashCycleEdit_, c.FlashCycleEdit);
  ShowEdit(serialNumberEdit_, c.SerialNumberEdit);
  ShowEdit(applicationsEdit_, c.ApplicationsEdit);
  ShowEdit(manufacturerEdit_, c.ManufacturerEdit);
  for (std::size_t mode = 0; mode < endModeCheckBoxes_.size(); ++mode)
    ShowCheck(endModeCheckBoxes_[mode], c.EndModeCheckBoxes[mode]);
  QStringList files;
  for (const std::string& file : c.DiskMemo)
    files << QtText::ToQString(file);
  // One file per line; an empty list empties the memo.
  diskMemo_->setPlainText(files.join('\n'));
  writeDataButton_->setEnabled(c.WriteDataEnabled);

  // Lime when the logic reports a connection, red otherwise.
  connectedLamp_->setStyleSheet(
      QString("background-color: %1; border: 1px solid black; border-radius: 8px;")
          .arg(c.ConnectedLamp ? "lime" : "red"));
  connectButton_->setText(QtText::ToQString(c.ConnectCaption));
}

// Copies back only what the user can change: texts, check states and combo indexes. NumberEdit,
// FlashCycleEdit, the labels and the disk memo stay as the logic set them.
void RectifierParamsDlgWindow::TakeControls() {
  TControls& c = logic_.Controls();
  c.NoteEdit.Text = Text(noteEdit_);
  c.MaxUcEdit.Text = Text(maxUcEdit_);
  c.MaxUaEdit.Text = Text(maxUaEdit_);
  c.VoltageUnitEdit.Text = Text(voltageUnitEdit_);
  c.MaxIcEdit.Text = Text(maxIcEdit_);
  c.MaxIaEdit.Text = Text(maxIaEdit_);
  c.CurrentUnitEdit.Text = Text(currentUnitEdit_);
  c.MaxRefcEdit.Text = Text(maxRefcEdit_);
  c.MaxRefaEdit.Text = Text(maxRefaEdit_);
  c.RefUnitEdit.Text = Text(refUnitEdit_);
  c.AsymmetricalCheckBox.Checked = asymmetricalCheckBox_->isChecked();
  c.CurrentCheckBox.Checked = currentCheckBox_->isChecked();
  c.VoltageCheckBox.Checked = voltageCheckBox_->isChecked();
  c.RefCheckBox.Checked = refCheckBox_->isChecked();
  c.BothCheckBox.Checked = bothCheckBox_->isChecked();
  c.UnipolarRadioButton.Checked = unipolarRadioButton_->isChecked();
  c.BipolarRadioButton.Checked = bipolarRadioButton_->isChecked();
  for (std::size_t mode = 0; mode < endModeRadioButtons_.size(); ++mode)
    c.EndModeRadioButtons[mode].Checked = endModeRadioButtons_[mode]->isChecked();
  c.MinTimeScaleEdit.Text = Text(minTimeScaleEdit_);
  c.MinTimeUnitComboBox.ItemIndex = minTimeUnitComboBox_->currentIndex();
  c.ReversePauseEdit.Text = Text(reversePauseEdit_);
  c.PCPortComboBox.ItemIndex = pcPortComboBox_->currentIndex();
  c.AddressEdit.Text = Text(addressEdit_);
  c.UseSerialNumberCheckBox.Checked = useSerialNumberCheckBox_->isChecked();
  c.DefaultCheckBox.Checked = defaultCheckBox_->isChecked();
  c.SerialNumberEdit.Text = Text(serialNumberEdit_);
  c.ApplicationsEdit.Text = Text(applicationsEdit_);
  c.ManufacturerEdit.Text = Text(manufacturerEdit_);
  for (std::size_t mode = 0; mode < endModeCheckBoxes_.size(); ++mode)
    c.EndModeCheckBoxes[mode].Checked = endModeCheckBoxes_[mode]->isChecked();
}

bool RectifierParamsDlgWindow::ShowModal() {
  ShowControls();
  // As large as the controls shown now want (the service view's are more); a screen too small
  // for that fits the dialog onto it.
  bodyScroll_->ContentsChanged();
  // Invalidating first makes sizeHint count the groups ShowControls has just shown or hidden.
  layout()->invalidate();
  resize(sizeHint());
  // Focus starts in the note edit each time the dialog opens.
  noteEdit_->setFocus();
  // True only when OK passed OkClick. Cancel, Escape and the close button give false.
  return exec() == QDialog::Accepted;
}

// Maps a control named by the logic to its widget, covering the six limit edits and the three
// speed controls.
void RectifierParamsDlgWindow::FocusControl(TControl control) {
  QWidget* target = nullptr;
  switch (control) {
    case TControl::MaxUcEdit:
      target = maxUcEdit_;
      break;
    case TControl::MaxUaEdit:
      target = maxUaEdit_;
      break;
    case TControl::MaxIcEdit:
      target = maxIcEdit_;
      break;
    case TControl::MaxIaEdit:
      target = maxIaEdit_;
      break;
    case TControl::MaxRefcEdit:
      target = maxRefcEdit_;
      break;
    case TControl::MaxRefaEdit:
      target = maxRefaEdit_;
      break;
    case TControl::MinTimeScaleEdit:
      target = minTimeScaleEdit_;
      break;
    case TControl::ReversePauseEdit:
      target = reversePauseEdit_;
      break;
    case TControl::MinTimeUnitComboBox:
      target = minTimeUnitComboBox_;
      break;
  }
  target->setFocus();
}

QLineEdit* RectifierParamsDlgWindow::Edit(const char* name) const {
  return findChild<QLineEdit*>(name);
}

QCheckBox* RectifierParamsDlgWindow::CheckBox(const char* name) const {
  return findChild<QCheckBox*>(name);
}

QRadioButton* RectifierParamsDlgWindow::RadioButton(const char* name) const {
  return findChild<QRadioButton*>(name);
}

// Searching only reportedGroup_ keeps these names apart from labels elsewhere, such as
// SerialNumberLabel in the connection group.
QLabel* RectifierParamsDlgWindow::ReportedLabel(const char* name) const {
  return reportedGroup_->findChild<QLabel*>(name);
}
