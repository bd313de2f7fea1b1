/*
 * Builds the electrolyte setup window and serves its logic as the IView. The constructor makes the
 * edits, gives each editable control a help context for the title bar's what's-this, and lays them
 * out in a grid of caption, field and unit. ShowModal loads the logic's fields, runs the dialog
 * and on accept writes every edited field back, while the Key-ID number is only shown. Density,
 * atomic weight and efficiency travel as text both ways; this window neither parses nor checks
 * them.
 */
#include "recipe/ui/electrolyte_params_dlg_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/help_popups.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

namespace {

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

ElectrolyteParamsDlgWindow::ElectrolyteParamsDlgWindow(QWidget* parent)
    : QDialog(parent), logic_(*this) {
  setObjectName("ElectrolyteParamsDlg");
  setWindowTitle(tr("Electrolyte setup"));
  // The title bar's "?" starts what's-this, which shows each control's help pop-up.
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);

  auto* keyCaption = new QLabel(tr("Key-ID:"), this);
  // The Key-ID caption is disabled, so it draws greyed.
  keyCaption->setEnabled(false);
  numberLabel_ = new QLabel(this);
  numberLabel_->setObjectName("NumberLabel");
  noteEdit_ = NewEdit(this, "NoteEdit");
  TypingLimit::Apply(noteEdit_, 255);
  metalEdit_ = NewEdit(this, "MetalEdit");
  TypingLimit::Apply(metalEdit_, 255);
  densityEdit_ = NewEdit(this, "DensityEdit");
  atomicWeightEdit_ = NewEdit(this, "AtomicWeightEdit");
  oxidationComboBox_ = new QComboBox(this);
  oxidationComboBox_->setObjectName("OxidationComboBox");
  // Editable with NoInsert: the user may type a state not in the list, and Enter doesn't add it to
  // the items.
  oxidationComboBox_->setEditable(true);
  oxidationComboBox_->setInsertPolicy(QComboBox::NoInsert);
  efficiencyEdit_ = NewEdit(this, "EfficiencyEdit");
  defaultCheckBox_ = new QCheckBox(tr("Default electrolyte"), this);
  defaultCheckBox_->setObjectName("DefaultCheckBox");

  // Each control gets its own help context; the Key-ID number gets none.
  HelpPopups::SetHelpContext(noteEdit_, 97);
  HelpPopups::SetHelpContext(metalEdit_, 77);
  HelpPopups::SetHelpContext(atomicWeightEdit_, 13);
  HelpPopups::SetHelpContext(densityEdit_, 79);
  HelpPopups::SetHelpContext(oxidationComboBox_, 78);
  HelpPopups::SetHelpContext(efficiencyEdit_, 81);
  HelpPopups::SetHelpContext(defaultCheckBox_, 98);

  auto* grid = new QGridLayout;
  int row = 0;
  // Each call fills the next grid row and advances row; an empty unit leaves column 2 of that row
  // empty.
  auto addRow = [&](const QString& caption, QWidget* field, const QString& unit) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(field, row, 1);
    if (!unit.isEmpty())
      grid->addWidget(new QLabel(unit, this), row, 2);
    ++row;
  };
  // Key-ID takes the first row by hand because its caption is the disabled label made above, not a
  // new one.
  grid->addWidget(keyCaption, row, 0);
  grid->addWidget(numberLabel_, row, 1);
  ++row;
  addRow(tr("Name"), noteEdit_, QString());
  addRow(tr("Metal"), metalEdit_, QString());
  addRow(tr("Density"), densityEdit_, tr("g/cm3"));
  addRow(tr("Atomic weight"), atomicWeightEdit_, tr("g/mol"));
  addRow(tr("Oxidation state"), oxidationComboBox_, QString());
  addRow(tr("Efficiency"), efficiencyEdit_, tr("%"));
  // The check box sits in the row after Efficiency, spanning the field and unit columns.
  grid->addWidget(defaultCheckBox_, row, 1, 1, 2);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  setMinimumWidth(320);
}

bool ElectrolyteParamsDlgWindow::ShowModal(TElectrolyteParamsDlg::TFields& fields) {
  numberLabel_->setText(QtText::ToQString(fields.Number));
  noteEdit_->setText(QtText::ToQString(fields.Note));
  metalEdit_->setText(QtText::ToQString(fields.Metal));
  densityEdit_->setText(QtText::ToQString(fields.Density));
  atomicWeightEdit_->setText(QtText::ToQString(fields.AtomicWeight));
  // The list is rebuilt on each call, then the index is set to -1 so no item is picked, and the
  // saved state is written as edit text, so a state not among the items still shows.
  oxidationComboBox_->clear();
  for (const std::string& item : fields.OxidationStates)
    oxidationComboBox_->addItem(QtText::ToQString(item));
  oxidationComboBox_->setCurrentIndex(-1);
  oxidationComboBox_->setEditText(QtText::ToQString(fields.OxidationState));
  efficiencyEdit_->setText(QtText::ToQString(fields.Efficiency));
  defaultCheckBox_->setChecked(fields.DefaultElectrolyte);
  noteEdit_->setFocus();

  if (exec() != QDialog::Accepted)
    return false;
  // The number is not read back.
  fields.Note = QtText::FromQString(noteEdit_->text());
  fields.Metal = QtText::FromQString(metalEdit_->text());
  fields.Density = QtText::FromQString(densityEdit_->text());
  fields.AtomicWeight = QtText::FromQString(atomicWeightEdit_->text());
  // For an editable box currentText is the typed text, whether or not it matches an item.
  fields.OxidationState = QtText::FromQString(oxidationComboBox_->currentText());
  fields.Efficiency = QtText::FromQString(efficiencyEdit_->text());
  fields.DefaultElectrolyte = defaultCheckBox_->isChecked();
  return true;
}
