/*
 * Shows a TInfoForm's caption and text in a read-only memo and turns the close box into the
 * CloseRequested signal. Only CloseWindow, which sets closing_ around its close(), actually closes
 * the window.
 */
#include "app/ui/info_form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

InfoFormWindow::InfoFormWindow(TInfoForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      form_(form) {
  setObjectName("InfoForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("InfoMemo");
  memo_->setReadOnly(true);
  layout->addWidget(memo_);
  resize(320, 200);
  // With no primary screen the window stays wherever the window system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  Refresh();
}

void InfoFormWindow::Refresh() {
  setWindowTitle(QtText::ToQString(form_.Caption()));
  memo_->setPlainText(QtText::ToQString(form_.Text()));
}

void InfoFormWindow::CloseWindow() {
  // closeEvent runs inside close(), and this flag tells it that the close is the command's own.
  closing_ = true;
  close();
  closing_ = false;
}

void InfoFormWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // The close box runs the menu's command, which closes the window itself.
  event->ignore();
  emit CloseRequested();
}
