// The main of every test program: a QApplication first (widget tests need one; tests run with
// QT_QPA_PLATFORM=offscreen), then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
