/*
 * Builds the Flash Data Dialog's widgets from a table of edits and from polarity, end-mode,
 * control-mode and speed groups, and moves values between those widgets and the TFields held by
 * TFlashDataDialog. ShowFields copies the logic's fields into the widgets, and TakeFields copies
 * them back. Read runs TakeFields, ReadFlashData and ShowFields in that order; Write runs
 * TakeFields and then WriteControlModes. The logic reaches the window through ShowModal, which
 * refreshes the widgets before exec, and through FieldsChanged. Edits are found again by object
 * name, so every name must stay unique among the dialog's QLineEdit children.
 */
#include "link/ui/flash_data_dialog_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

namespace {

using TFields = TFlashDataDialog::TFields;

// The edits: object name, caption, maximum length and the field they show.
struct TEditRow {
  // Object name given to the edit; Edit() later finds the widget by this name in ShowFields and
  // TakeFields.
  const char* name;
  const char* caption;
  // Passed to TypingLimit::Apply for the edit.
  int maxLength;
  // TFields string member the edit shows. ShowFields reads through this pointer and TakeFields
  // writes through it, so one new row here wires a new text field both ways.
  std::string TFields::*field;
};
// The order decides the layout. Entry i goes to grid row i/2, with its label in column 2*(i%2) and
// its edit in the next column. For example, MaxIc (index 2) lands in row 1, columns 0 and 1, and
// MaxIa (index 3) lands beside it in columns 2 and 3.
constexpr TEditRow EditRows[] = {
    {"SerialNumberEdit", "Serial number", 13, &TFields::SerialNumber},
    {"FlashCycleEdit", "Flash cycles", 5, &TFields::FlashCycle},
    {"MaxIcEdit", "Max Ic", 20, &TFields::MaxIc},
    {"MaxIaEdit", "Max Ia", 20, &TFields::MaxIa},
    {"MaxUcEdit", "Max Uc", 20, &TFields::MaxUc},
    {"MaxUaEdit", "Max Ua", 20, &TFields::MaxUa},
    {"MaxRefcEdit", "Max Refc", 20, &TFields::MaxRefc},
    {"MaxRefaEdit", "Max Refa", 20, &TFields::MaxRefa},
    {"ApplicationsEdit", "Applications", 20, &TFields::Applications},
    {"ManufacturerEdit", "Manufacturer", 20, &TFields::Manufacturer},
};

// An auto-exclusive button that is checked cannot be unchecked by setChecked(false). Exclusiveness
// is therefore lifted around the call, which lets ShowFields clear both polarity buttons.
void SetRadio(QRadioButton* button, bool checked) {
  button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(true);
}

}  // namespace

FlashDataDialogWindow::FlashDataDialogWindow(TNetForm& net, QWidget* parent)
    : QDialog(parent), logic_(net, *this) {
  setObjectName("FlashDataDialog");
  setWindowTitle(tr("Flash Data Dialog"));

  // The edits two by two, the cathodic limit beside the anodic one: the dialog fits a small
  // (scaled) screen.
  auto* edits = new QGridLayout;
  int index = 0;
  for (const TEditRow& line : EditRows) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(line.name);
    TypingLimit::Apply(edit, line.maxLength);
    // Two pairs per row. For example, index 5 (MaxUa) gives row 2 and column 2, so its edit goes
    // in column 3.
    const int row = index / 2;
    const int column = 2 * (index % 2);
    edits->addWidget(new QLabel(tr(line.caption), this), row, column);
    edits->addWidget(edit, row, column + 1);
    ++index;
  }

  auto* polarity = new QGroupBox(tr("Polarity"), this);
  polarity->setObjectName("PolarityRadioGroup");
  auto* polarityLayout = new QVBoxLayout(polarity);
  // polarity_ has two slots, one for each PolarityItems caption in order. TakeFields relies on
  // that order to turn the checked button back into index 0 or 1.
  for (std::size_t i = 0; i < polarity_.size(); ++i) {
    polarity_[i] = new QRadioButton(TFlashDataDialog::PolarityItems[i], polarity);
    polarityLayout->addWidget(polarity_[i]);
  }

  auto* endMode = new QGroupBox(tr("End modes"), this);
  auto* endModeLayout = new QVBoxLayout(endMode);
  // Both arrays run parallel to endModes_, whose index i matches TFields::EndModes[i] in
  // ShowFields and TakeFields.
  const char* endModeNames[] = {"RemoteCheckBox", "LocalCheckBox", "IdleCheckBox", "ZeroCheckBox"};
  const char* endModeCaptions[] = {"Remote", "Local", "Idle", "Zero"};
  for (std::size_t i = 0; i < endModes_.size(); ++i) {
    endModes_[i] = new QCheckBox(tr(endModeCaptions[i]), endMode);
    endModes_[i]->setObjectName(endModeNames[i]);
    endModeLayout->addWidget(endModes_[i]);
  }

  auto* control = new QGroupBox(tr("Control modes"), this);
  auto* controlLayout = new QVBoxLayout(control);
  current_ = new QCheckBox(tr("Current"), control);
  current_->setObjectName("CurrentCheckBox");
  voltage_ = new QCheckBox(tr("Voltage"), control);
  voltage_->setObjectName("VoltageCheckBox");
  ref_ = new QCheckBox(tr("Ref"), control);
  ref_->setObjectName("RefCheckBox");
  // Shown from and read back into TFields::Ref, but the user cannot change it.
  ref_->setEnabled(false);
  for (QCheckBox* box : {current_, voltage_, ref_})
    controlLayout->addWidget(box);

  auto* speed = new QGroupBox(tr("Speed"), this);
  auto* speedLayout = new QGridLayout(speed);
  auto* minTimeScale = new QLineEdit(speed);
  minTimeScale->setObjectName("MinTimeScaleEdit");
  minTimeUnitComboBox_ = new QComboBox(speed);
  minTimeUnitComboBox_->setObjectName("MinTimeUnitComboBox");
  // The combo's index is TFields::MinTimeUnitIndex, so the items keep the order of TimeUnitItems.
  for (const char* unit : TFlashDataDialog::TimeUnitItems)
    minTimeUnitComboBox_->addItem(QtText::ToQString(unit));
  auto* reversePause = new QLineEdit(speed);
  reversePause->setObjectName("ReversePauseEdit");
  // Read back by TakeFields like the others, though the user cannot edit it.
  reversePause->setEnabled(false);
  speedLayout->addWidget(new QLabel(tr("Min. time scale"), speed), 0, 0);
  speedLayout->addWidget(minTimeScale, 0, 1);
  speedLayout->addWidget(minTimeUnitComboBox_, 0, 2);
  speedLayout->addWidget(new QLabel(tr("Reverse pause"), speed), 1, 0);
  speedLayout->addWidget(reversePause, 1, 1);

  auto* groups = new QHBoxLayout;
  for (QWidget* group : {static_cast<QWidget*>(polarity), static_cast<QWidget*>(endMode),
                         static_cast<QWidget*>(control)})
    groups->addWidget(group);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* read = buttons->addButton(tr("Read"), QDialogButtonBox::ActionRole);
  read->setObjectName("ReadButton");
  QPushButton* write = buttons->addButton(tr("Write"), QDialogButtonBox::ActionRole);
  write->setObjectName("WriteButton");
  // RejectRole makes the box emit rejected, which closes the dialog through reject().
  QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
  close->setObjectName("CloseButton");
  // The user's edits are copied into the logic before the read, so it starts from what is on
  // screen. The logic's fields are then shown again.
  connect(read, &QPushButton::clicked, this, [this] {
    TakeFields();
    logic_.ReadFlashData();
    ShowFields();
  });
  // The write works from the logic's fields, so the widgets are copied into them first.
  connect(write, &QPushButton::clicked, this, [this] {
    TakeFields();
    logic_.WriteControlModes();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(edits);
  layout->addLayout(groups);
  layout->addWidget(speed);
  layout->addWidget(buttons);
}

// Called before the dialog opens, after Read, and whenever the logic reports FieldsChanged.
void FlashDataDialogWindow::ShowFields() {
  const TFields& f = logic_.Fields();
  for (const TEditRow& line : EditRows)
    Edit(line.name)->setText(QtText::ToQString(f.*line.field));
  for (std::size_t i = 0; i < polarity_.size(); ++i)
    SetRadio(polarity_[i], f.PolarityIndex == static_cast<int>(i));
  for (std::size_t i = 0; i < endModes_.size(); ++i)
    endModes_[i]->setChecked(f.EndModes[i]);
  current_->setChecked(f.Current);
  voltage_->setChecked(f.Voltage);
  ref_->setChecked(f.Ref);
  Edit("MinTimeScaleEdit")->setText(QtText::ToQString(f.MinTimeScale));
  minTimeUnitComboBox_->setCurrentIndex(f.MinTimeUnitIndex);
  Edit("ReversePauseEdit")->setText(QtText::ToQString(f.ReversePause));
}

void FlashDataDialogWindow::TakeFields() {
  TFields& f = logic_.Fields();
  for (const TEditRow& line : EditRows)
    f.*line.field = QtText::FromQString(Edit(line.name)->text());
  // With neither button checked the index becomes -1.
  f.PolarityIndex = polarity_[0]->isChecked() ? 0 : polarity_[1]->isChecked() ? 1 : -1;
  for (std::size_t i = 0; i < endModes_.size(); ++i)
    f.EndModes[i] = endModes_[i]->isChecked();
  f.Current = current_->isChecked();
  f.Voltage = voltage_->isChecked();
  f.Ref = ref_->isChecked();
  f.MinTimeScale = QtText::FromQString(Edit("MinTimeScaleEdit")->text());
  f.MinTimeUnitIndex = minTimeUnitComboBox_->currentIndex();
  f.ReversePause = QtText::FromQString(Edit("ReversePauseEdit")->text());
}

// Widgets are refreshed first, because the logic's fields may have changed while the dialog was
// closed. The exec() result is not used.
void FlashDataDialogWindow::ShowModal() {
  ShowFields();
  exec();
}

// findChild searches every descendant and returns null for an unknown name. The calls above depend
// on each EditRows name and the two speed-edit names existing.
QLineEdit* FlashDataDialogWindow::Edit(const char* name) const {
  return findChild<QLineEdit*>(name);
}

// Finds the end-mode and control-mode boxes by object name for callers outside the window.
QCheckBox* FlashDataDialogWindow::CheckBox(const char* name) const {
  return findChild<QCheckBox*>(name);
}
