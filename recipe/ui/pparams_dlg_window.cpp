/*
 * Builds the process-parameters window on top of PropertyDialog and moves values between its
 * controls and a TPParamsDlg. Execute loads params into the logic's text fields, copies those into
 * the edits and the checkbox, and runs the dialog modally. Pressing OK calls OkQuery, which copies
 * the controls back into the logic and lets GetFields convert them into edited_. Only when that
 * succeeds does the dialog close and Execute write edited_ over params, so Cancel leaves params as
 * they were.
 */
#include "recipe/ui/pparams_dlg_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

PParamsDlgWindow::PParamsDlgWindow(QWidget* parent)
    : PropertyDialog("PParamsDlg", tr("PMF Process Parameters"), parent) {
  auto* grid = new QGridLayout;
  recipeEdit_ = new QLineEdit(this);
  recipeEdit_->setObjectName("RecipeEdit");
  TypingLimit::Apply(recipeEdit_, TPParamsDlg::RecipeNameMaxLength);
  recipeEdit_->setToolTip(TPParamsDlg::RecipeEditHint);
  grid->addWidget(new QLabel(tr("Name"), this), 0, 0);
  grid->addWidget(recipeEdit_, 0, 1, 1, 2);
  // There is one row per entry of numberEdits_, starting under the name row (i 0 is row 1). Each
  // row reads NumberControls at the same index, so that table needs at least 5 entries.
  for (std::size_t i = 0; i < numberEdits_.size(); ++i) {
    const TPParamsDlg::TNumberControl& control = TPParamsDlg::NumberControls[i];
    const int row = static_cast<int>(i) + 1;
    numberEdits_[i] = new QLineEdit(this);
    // OkQuery looks up this object name with findChild to focus a field that fails. A control's
    // Name must therefore match the name GetFields reports for it.
    numberEdits_[i]->setObjectName(control.Name);
    numberEdits_[i]->setToolTip(control.Hint);
    grid->addWidget(new QLabel(tr(control.Caption), this), row, 0);
    grid->addWidget(numberEdits_[i], row, 1);
    grid->addWidget(new QLabel(tr(control.Unit), this), row, 2);
  }
  clamp_ = new QCheckBox(tr("Clamp"), this);
  clamp_->setObjectName("ClampCheckBox");
  clamp_->setToolTip(TPParamsDlg::ClampCheckBoxHint);
  // The checkbox goes below the last number row. With 5 edits that is row 6, in the middle column.
  grid->addWidget(clamp_, static_cast<int>(numberEdits_.size()) + 1, 1);
  Body()->addLayout(grid);
  HelpBtn()->hide();  // the process parameters have no help page
}

bool PParamsDlgWindow::Execute(TProcessParams& params, const std::string& fileName) {
  (void)fileName;  // the record is the window's; the file does not keep it
  logic_.SetFields(params);
  recipeEdit_->setText(QtText::ToQString(logic_.RecipeEdit));
  for (std::size_t i = 0; i < numberEdits_.size(); ++i)
    numberEdits_[i]->setText(QtText::ToQString(logic_.NumberEdits[i]));
  clamp_->setChecked(logic_.ClampCheckBox);
  // edited_ starts as params. On OK it holds what GetFields wrote into it, and it reaches the
  // caller only after acceptance.
  edited_ = params;
  if (exec() != QDialog::Accepted)
    return false;
  params = edited_;
  return true;
}

bool PParamsDlgWindow::OkQuery() {
  logic_.RecipeEdit = QtText::FromQString(recipeEdit_->text());
  for (std::size_t i = 0; i < numberEdits_.size(); ++i)
    logic_.NumberEdits[i] = QtText::FromQString(numberEdits_[i]->text());
  logic_.ClampCheckBox = clamp_->isChecked();
  // A non-null answer names the control that failed to convert. Returning false then keeps the
  // dialog open.
  const char* bad = logic_.GetFields(edited_);
  if (bad == nullptr)
    return true;
  // If no child has that name, no field gets focus, but the dialog still stays open.
  if (auto* edit = findChild<QLineEdit*>(bad))
    edit->setFocus();
  return false;
}
