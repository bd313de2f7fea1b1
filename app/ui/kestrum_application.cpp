/*
 * Wraps each event delivery in GeneralError::Guard, which catches whatever a handler throws.
 */
#include "app/ui/kestrum_application.h"

#include "app/general_error.h"

KestrumApplication::KestrumApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KestrumApplication::notify(QObject* receiver, QEvent* event) {
  return GeneralError::Guard([&] { return QApplication::notify(receiver, event); });
}
