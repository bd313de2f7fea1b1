/*
 * Qt face of TLoopDlg: Execute loads the count into the logic and the edit, runs the dialog
 * modally and reads the count back on accept. OkQuery hands the typed text to the logic and
 * returns FormCloseQuery's verdict, refocusing the edit when it refuses.
 */
#include "recipe/ui/loop_dlg_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/qt_text.h"
#include "platform/ui/typing_limit.h"

LoopDlgWindow::LoopDlgWindow(QWidget* parent)
    : PropertyDialog("LoopDlg", tr("Define loop cycle"), parent) {
  auto* grid = new QGridLayout;
  edit_ = new QLineEdit(this);
  edit_->setObjectName("CountEdit");
  TypingLimit::Apply(edit_, TLoopDlg::MaxLength);
  auto* caption = new QLabel(tr("&Cycles"), this);
  caption->setBuddy(edit_);
  grid->addWidget(caption, 0, 0);
  grid->addWidget(edit_, 0, 1);
  grid->addWidget(new QLabel(tr("Enter 0 to remove loop"), this), 1, 1);
  Body()->addLayout(grid);
  OKBtn()->setText(tr("Ok"));
  HelpBtn()->setText(tr("Help"));
  HelpBtn()->setEnabled(false);
}

bool LoopDlgWindow::Execute(std::int32_t& count) {
  logic_.SetFields(count);
  edit_->setText(QtText::ToQString(logic_.CountEdit));
  if (exec() == QDialog::Accepted)
    count = logic_.Count();
  // On Cancel the count is unchanged, so the result reflects the count passed in; an accepted 0
  // returns false.
  return count > 0;
}

bool LoopDlgWindow::OkQuery() {
  logic_.CountEdit = QtText::FromQString(edit_->text());
  if (logic_.FormCloseQuery())
    return true;
  edit_->setFocus();
  return false;
}
