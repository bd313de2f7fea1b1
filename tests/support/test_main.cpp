// The main of every test program: a QApplication first (widget tests need one), then GoogleTest.
// Tests are headless: without QT_QPA_PLATFORM they use the offscreen platform, so a test program
// run by hand, or listed by CTest, needs no display. The offscreen screen is 1024 x 768 pixels,
// the smallest desktop the program's windows are made for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The offscreen platform with its screen described in a file of its own; the file is read while
// the application starts and removed after. Another platform, or offscreen with options of its
// own, is left as it is.
std::string OffscreenScreenFile() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::strcmp(platform, "offscreen") != 0)
    return {};
  char name[] = "/tmp/kestrum-test-screen-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0)
    return {};
  const char json[] =
      R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const bool written = write(fd, json, sizeof json - 1) == static_cast<ssize_t>(sizeof json - 1);
  close(fd);
  if (!written) {
    unlink(name);
    return {};
  }
  setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + name).c_str(), 1);
  return name;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// As scripts/test.sh sets it, for a test program run by hand: LeakSanitizer's tracer faults on
// the thread-local block of a library loaded later (libjpeg) unless __tls_get_addr is left alone.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
  const std::string screenFile = OffscreenScreenFile();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  if (!screenFile.empty()) {
    unlink(screenFile.c_str());
    // Programs the tests start see the plain platform, not a file that is gone.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
