/*
 * Builds the wizard dialog. A tab widget holds three blank pages above an OK/Cancel box, and those
 * buttons end the modal run with accept or reject.
 */
#include "app/ui/pages_dialog.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

PagesDialog::PagesDialog(QWidget* parent) : QDialog(parent), pages_(new QTabWidget(this)) {
  setObjectName("PagesDlg");
  setWindowTitle(tr("Wizard"));
  pages_->setObjectName("Pages");
  for (const QString& caption : {tr("Page 1"), tr("Page 2"), tr("Page 3")})
    pages_->addTab(new QWidget(pages_), caption);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addWidget(buttons);
  resize(360, 260);
}
