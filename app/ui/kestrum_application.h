#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is shown in the general
// error box and the event loop goes on with the next event.
class KestrumApplication final : public QApplication {
  Q_OBJECT

 public:
  KestrumApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
