#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs what waits in the event loop (a window's fields shown again once for all the changes
// since, queued calls), as the program's loop does before the user sees the window again.
inline void LetEventsRun() {
  QCoreApplication::processEvents();
}

// Runs a real event loop, which waits for events (and so goes idle, where the main window runs
// its deferred start-up and its idle update), until done() holds or timeoutMs pass; done()'s
// last answer.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done())
      loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  check.start(5);
  loop.exec();
  return done();
}

// Runs act once the (modal) window shows; its exec() runs the event loop that gets there.
inline void WhenShown(QWidget& window, std::function<void()> act) {
  QTimer::singleShot(0, &window, [&window, act] {
    if (!window.isVisible()) {
      WhenShown(window, act);
      return;
    }
    act();
  });
}

// Saves a picture of the widget into the folder KESTRUM_SNAPSHOTS names, for a person to look
// at; nothing without it.
inline void Snapshot(QWidget& widget, const char* name) {
  const QString folder = qEnvironmentVariable("KESTRUM_SNAPSHOTS");
  if (!folder.isEmpty())
    widget.grab().save(QString("%1/%2.png").arg(folder, name));
}
