#include "platform/ui/modal_end.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include "platform/program_end.h"

namespace {

// Closed as if cancelled, once control is back in the dialog's own loop: a dialog that is only
// being shown has no loop to end yet.
void Cancel(QDialog* dialog) {
  QMetaObject::invokeMethod(
      dialog,
      [guarded = QPointer<QDialog>(dialog)] {
        if (guarded != nullptr && guarded->isVisible())
          guarded->done(QDialog::Rejected);
      },
      Qt::QueuedConnection);
}

// Every dialog or pop-up menu that shows while the end is requested is ended.
class EndEveryDialog final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && ProgramEnd::Requested()) {
      if (auto* dialog = qobject_cast<QDialog*>(watched))
        Cancel(dialog);
      else if (auto* menu = qobject_cast<QMenu*>(watched))
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

namespace ModalEnd {

void EndAll() {
  static EndEveryDialog* filter = nullptr;
  if (filter == nullptr) {
    filter = new EndEveryDialog(qApp);
    qApp->installEventFilter(filter);
  }
  if (QWidget* popup = QApplication::activePopupWidget())
    popup->close();
  // Innermost first: each closed dialog's loop ends once control is back in it.
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto* dialog = qobject_cast<QDialog*>(*it); dialog != nullptr && dialog->isVisible())
      dialog->done(QDialog::Rejected);
}

}  // namespace ModalEnd
