/*
 * Builds the "Rectifier action" window, with a read-only memo above four buttons, and answers a
 * question by showing its text in a modal run. Stop and Keep active store their button in pressed_
 * and accept. Cancel rejects. Help opens the application help at its context and leaves the window
 * open.
 */
#include "link/ui/stop_rect_dialog_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/help.h"
#include "platform/ui/help_popups.h"
#include "platform/ui/qt_text.h"

namespace {

// The button gets its object name, its hint as a tooltip and its help context for the right-click
// pop-up.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint, int helpContext) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  HelpPopups::SetHelpContext(button, static_cast<std::uint32_t>(helpContext));
  return button;
}

}  // namespace

StopRectDialogWindow::StopRectDialogWindow(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("StopRectDialog");
  setWindowTitle(tr("Rectifier action"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("MessageMemo");
  memo_->setReadOnly(true);
  stop_ = NewButton(this, "StopButton", tr("Stop"), tr("Stop experiment as window closes"),
                    TStopRectDialog::StopHelp);
  keepActive_ =
      NewButton(this, "KeepActiveButton", tr("Keep active"),
                tr("Leaves experiment running and closes window"), TStopRectDialog::KeepActiveHelp);
  cancel_ =
      NewButton(this, "CancelButton", tr("Cancel"), tr("Do nothing"), TStopRectDialog::CancelHelp);
  auto* help = new QPushButton(tr("&Help"), this);
  help->setObjectName("HelpButton");
  // Stop is the default button, so Enter presses it.
  stop_->setDefault(true);
  stop_->setAutoDefault(true);

  using TButton = TStopRectDialog::TButton;
  connect(stop_, &QPushButton::clicked, this, [this] {
    pressed_ = TButton::Stop;
    accept();
  });
  connect(keepActive_, &QPushButton::clicked, this, [this] {
    pressed_ = TButton::KeepActive;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] {
    Help::Request(Help::ApplicationHelpFile(), Help::Context, TStopRectDialog::HelpBtnHelp);
  });

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {stop_, keepActive_, cancel_, help})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_);
  layout->addLayout(buttons);
  resize(380, 200);
}

TStopRectDialog::TButton StopRectDialogWindow::ShowModal(const std::string& text) {
  // Each CR becomes a line break, so a CR LF line end shows as two breaks.
  memo_->setPlainText(QtText::ToQString(text).replace('\r', '\n'));
  // Reset on every call so that an earlier answer cannot carry over into this one.
  pressed_ = TStopRectDialog::TButton::Cancel;
  stop_->setFocus();
  // Any rejection (Cancel, Escape or closing the window) answers Cancel, whatever pressed_ holds.
  if (exec() != QDialog::Accepted)
    return TStopRectDialog::TButton::Cancel;
  return pressed_;
}
