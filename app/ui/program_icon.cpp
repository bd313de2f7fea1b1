/*
 * Loads the program's icon from the Qt resource and sets it as the application's window icon.
 */
#include "app/ui/program_icon.h"

#include <QApplication>

namespace ProgramIcon {

QIcon Icon() {
  return QIcon(QStringLiteral(":/kestrum.png"));
}

void Install() {
  QApplication::setWindowIcon(Icon());
}

}  // namespace ProgramIcon
