#include "app/ui/kestrum_application.h"

#include <exception>

#include "app/general_error.h"

KestrumApplication::KestrumApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KestrumApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    GeneralError::Show(error);
  } catch (...) {
    GeneralError::ShowUnknown();
  }
  return false;
}
