/*
 * Builds the grid dialog's controls, sends their clicks to its logic (TGridDlg) and redraws them
 * from logic_.Shown in StateChanged. Each radio button carries its TGridStyle as its group id, so
 * clicks going to the logic and checks coming back use the same number.
 */
#include "designer/ui/grid_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

GridDialog::GridDialog(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("GridDlg");
  setWindowTitle(tr("Grid setup"));
  auto* layout = new QVBoxLayout(this);

  styles_ = new QButtonGroup(this);
  const std::pair<TGridStyle, const char*> buttons[] = {{gsSmall, "SmallRadioButton"},
                                                        {gsMedium, "MediumRadioButton"},
                                                        {gsLarge, "LargeRadioButton"}};
  // captions[style] needs gsSmall, gsMedium and gsLarge to be 0, 1 and 2, in that order, or the
  // captions go to the wrong buttons or out of range.
  const QString captions[] = {tr("Small"), tr("Medium"), tr("Large")};
  for (const auto& [style, name] : buttons) {
    auto* button = new QRadioButton(captions[style], this);
    button->setObjectName(name);
    styles_->addButton(button, style);
    layout->addWidget(button);
  }
  connect(styles_, &QButtonGroup::idClicked, this,
          [this](int id) { logic_.StyleClick(static_cast<TGridStyle>(id)); });
  showGridCheckBox_ = new QCheckBox(tr("Show grid"), this);
  showGridCheckBox_->setObjectName("ShowGridCheckBox");
  connect(showGridCheckBox_, &QCheckBox::clicked, this,
          [this](bool checked) { logic_.ShowGridCheckBoxClick(checked); });
  layout->addWidget(showGridCheckBox_);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  box->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  // The controls show the logic's starting state before the first showing.
  StateChanged();
}

// True only when the dialog closed through OK; Cancel, Esc and the close button give false.
bool GridDialog::ShowModal() {
  return exec() == QDialog::Accepted;
}

void GridDialog::StateChanged() {
  const TGridDlgShown& shown = logic_.Shown;
  const QSignalBlocker block(styles_);
  // An exclusive group cannot uncheck its last button: it lets go while none is to be checked.
  styles_->setExclusive(false);
  for (QAbstractButton* button : styles_->buttons())
    button->setChecked(shown.Checked && styles_->id(button) == *shown.Checked);
  styles_->setExclusive(true);
  // setChecked does not emit clicked, so this does not call ShowGridCheckBoxClick again.
  showGridCheckBox_->setChecked(shown.ShowGrid);
}
