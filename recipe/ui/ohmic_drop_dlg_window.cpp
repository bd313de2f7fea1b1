/*
 * Shows a recipe's ohmic drop in milliohms and its compensate flag through the fields of
 * TOhmicDropDlg. Execute loads the logic from the recipe, copies its fields into the widgets, runs
 * the dialog and, only when accepted, has the logic apply them to the recipe. OkQuery,
 * PropertyDialog's hook for OK, copies the widgets back and lets FormCloseQuery decide.
 */
#include "recipe/ui/ohmic_drop_dlg_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/qt_text.h"

OhmicDropDlgWindow::OhmicDropDlgWindow(QWidget* parent)
    : PropertyDialog("OhmicDropDlg", tr("Ohmic drop compensation"), parent) {
  auto* row = new QHBoxLayout;
  edit_ = new QLineEdit(this);
  edit_->setObjectName("mOhmsEdit");
  auto* caption = new QLabel(tr("m&Ohms"), this);
  caption->setBuddy(edit_);
  row->addWidget(edit_);
  row->addWidget(caption);
  Body()->addLayout(row);
  compensate_ = new QCheckBox(tr("&Compensate"), this);
  compensate_->setObjectName("CompensateCheckBox");
  Body()->addWidget(compensate_);
}

bool OhmicDropDlgWindow::Execute(TRecipe& recipe) {
  logic_.SetFields(recipe);
  edit_->setText(QtText::ToQString(logic_.mOhmsEdit));
  compensate_->setChecked(logic_.CompensateCheckBox);
  // A cancelled dialog leaves the recipe untouched.
  if (exec() != QDialog::Accepted)
    return false;
  logic_.Apply(recipe);
  return true;
}

bool OhmicDropDlgWindow::OkQuery() {
  logic_.mOhmsEdit = QtText::FromQString(edit_->text());
  logic_.CompensateCheckBox = compensate_->isChecked();
  if (logic_.FormCloseQuery())
    return true;
  // A refused value keeps the dialog open with the focus on the edit.
  edit_->setFocus();
  return false;
}
