// kestrum_bare_window: the anchor of the start benchmark, a Qt Widgets program that shows one
// plain main window and, as soon as its event loop runs, writes "up" to standard output and ends.
// What the program's own start adds shows against it.
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  QTimer::singleShot(0, &window, [&application] {
    if (write(STDOUT_FILENO, "up\n", 3) != 3)
      application.exit(1);
    else
      application.quit();
  });
  return application.exec();
}
