// The main of every test program: a QApplication first (widget tests need one), then GoogleTest.
// Tests are headless: without QT_QPA_PLATFORM they use the offscreen platform, so a test program
// run by hand, or listed by CTest, needs no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
