/*
 * Gives the recipe property dialogs a shared frame: a fixed-size window whose body layout sits
 * above a right-aligned row of OK, Cancel and Help buttons. Subclasses add their controls to
 * Body() and override OkQuery. OK calls OkQuery and accepts only on true, Cancel rejects, and Help
 * asks for the help file's contents. Each time the dialog is shown it is centred again on the
 * primary screen.
 */
#include "recipe/ui/property_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/help.h"
#include "recipe/ui/form_look.h"

PropertyDialog::PropertyDialog(const char* name, const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());
  auto* outer = new QVBoxLayout(this);
  // SetFixedSize makes the dialog take its layout's size hint, so its size follows whatever
  // subclasses add to the body.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  okBtn_ = new QPushButton(tr("OK"), this);
  okBtn_->setObjectName("OKBtn");
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(tr("Cancel"), this);
  cancelBtn_->setObjectName("CancelBtn");
  helpBtn_ = new QPushButton(tr("&Help"), this);
  helpBtn_->setObjectName("HelpBtn");
  for (QPushButton* button : {okBtn_, cancelBtn_, helpBtn_})
    buttons->addWidget(button);
  outer->addLayout(buttons);
  connect(okBtn_, &QPushButton::clicked, this, [this] {
    if (OkQuery())
      accept();
  });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, [] { HelpBtnClick(); });
}

void PropertyDialog::HelpBtnClick() {
  Help::Request(Help::ApplicationHelpFile(), Help::Contents, 0);
}

void PropertyDialog::CentreOnScreen(QWidget& dialog) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

void PropertyDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}
