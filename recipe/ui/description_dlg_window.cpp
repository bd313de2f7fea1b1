/*
 * Shows the description dialog's memo and creator box, filled from TDescriptionDlg and written
 * back to it only when the dialog is accepted.
 */
#include "recipe/ui/description_dlg_window.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/ui/qt_text.h"

DescriptionDlgWindow::DescriptionDlgWindow(QWidget* parent)
    : PropertyDialog("DescriptionDlg", tr("Description"), parent) {
  auto* form = new QFormLayout;
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("DescriptionMemo");
  memo_->setFixedSize(280, 90);
  // The memo keeps at most its maximum, as typed or pasted.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = memo_->toPlainText();
    // Longer text is cut to its first MemoMaxLength QString units; the cut fires textChanged
    // again, which then finds the text within bounds.
    if (text.size() > static_cast<int>(TDescriptionDlg::MemoMaxLength))
      memo_->setPlainText(text.left(TDescriptionDlg::MemoMaxLength));
  });
  creator_ = new QLineEdit(this);
  creator_->setObjectName("CreatorEdit");
  form->addRow(tr("Description"), memo_);
  form->addRow(tr("Creator"), creator_);
  Body()->addLayout(form);
}

bool DescriptionDlgWindow::Execute(TDescriptionDlg& dialog) {
  memo_->setPlainText(QtText::ToQString(dialog.DescriptionMemo));
  creator_->setText(QtText::ToQString(dialog.CreatorEdit));
  memo_->setFocus();
  // A cancelled dialog leaves the TDescriptionDlg fields as they were.
  if (exec() != QDialog::Accepted)
    return false;
  dialog.DescriptionMemo = QtText::FromQString(memo_->toPlainText());
  dialog.CreatorEdit = QtText::FromQString(creator_->text());
  return true;
}
