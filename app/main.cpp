#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <exception>

#include "link/shared_utils.h"

int main(int argc, char** argv) {
  try {
    SharedUtils::Initialization();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrum: %s\n", error.what());
    return 1;
  }
  int status = 0;
  {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kestrum");
    window.resize(800, 600);
    window.show();
    status = application.exec();
  }
  SharedUtils::Finalization();
  return status;
}
