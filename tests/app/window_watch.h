#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <set>

// Watches the windows the program shows: each top-level window (not a menu or a tool tip) that
// shows is handed to Shown once it has laid itself out, and then closed, a dialog as Cancel
// closes it; what Shown does in a modal dialog runs inside its loop, so the dialogs it opens
// are handed on in turn. A window named in KeepOpen stays. Main thread only.
class WindowWatch final : public QObject {
 public:
  explicit WindowWatch(std::function<void(QWidget& window)> shown) : shown_(std::move(shown)) {
    qApp->installEventFilter(this);
  }
  ~WindowWatch() override { qApp->removeEventFilter(this); }

  std::set<const QWidget*> KeepOpen;

  // No window waits to be handed on.
  bool Idle() const { return pending_.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && window != nullptr && window->isWindow() &&
        !qobject_cast<QMenu*>(window) && window->windowType() != Qt::ToolTip &&
        window->windowType() != Qt::Popup && !window->inherits("QTipLabel") &&
        pending_.insert(window).second)
      Settle(window, SettlingRounds);
    return false;
  }

 private:
  // A window has laid itself out after this many rounds of the event loop.
  static constexpr int SettlingRounds = 4;

  void Settle(QWidget* window, int rounds) {
    QPointer<QWidget> guard(window);
    QTimer::singleShot(0, this, [this, guard, window, rounds] {
      if (!guard || !guard->isVisible()) {
        pending_.erase(window);
        return;
      }
      if (rounds > 0) {
        Settle(window, rounds - 1);
        return;
      }
      shown_(*guard);
      pending_.erase(window);
      if (!guard || KeepOpen.count(guard) != 0)
        return;
      if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
        dialog->reject();
      else
        guard->close();
    });
  }

  std::function<void(QWidget& window)> shown_;
  std::set<const QWidget*> pending_;
};
