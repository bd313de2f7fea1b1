// Ports that deliver on the main thread, with the program's poster on Qt's event loop: received
// bytes reach the handler on the main thread while the loop runs, chunk after chunk.
#include "serial/ui/main_thread_poster.h"

#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "platform/pty_pair.h"
#include "serial/com_hooks.h"
#include "serial/com_port.h"
#include "tests/support/temp_program_folder.h"

namespace {

// The poster installed for one test.
struct InstalledPoster {
  InstalledPoster() { MainThreadPoster::Install(); }
  ~InstalledPoster() { ComPortHooks::SetMainThreadPoster(nullptr); }
};

class MainThreadDelivery : public ::testing::TestWithParam<TSyncMethod> {
 protected:
  MainThreadDelivery() : pair("COM4") {
    port.SetSyncMethod(GetParam());
    port.SetEvents({evRxChar});
    port.SetTriggersOnRxChar(false);  // the bytes themselves, to OnRxBuf
    port.OnRxBuf = [this](TCustomComPort&, const char* bytes, int count) {
      received.append(bytes, static_cast<std::size_t>(count));
      if (std::this_thread::get_id() != mainThread)
        ++offMainThread;
    };
    port.SetPort("COM4");
  }
  ~MainThreadDelivery() override { port.Close(); }

  TempProgramFolder folder;
  InstalledPoster poster;
  PtyPair pair;
  TComPort port;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::string received;  // main thread only
  int offMainThread = 0;
};

}  // namespace

TEST_P(MainThreadDelivery, ReceivedChunksReachTheHandlerOnTheMainThread) {
  port.Open();
  std::string sent;
  for (const char* chunk : {"RunStatus\r", "Stopped\r", "Info\r", "EndOfInfo\r"}) {
    ASSERT_TRUE(pair.Write(chunk));
    sent += chunk;
    // Each chunk only once the previous one was handled: the event thread must have gone on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == sent; }, 5000)) << received;
  }
  EXPECT_EQ(offMainThread, 0);
  EXPECT_EQ(port.EventThreadFailure(), "");
}

INSTANTIATE_TEST_SUITE_P(SyncMethods, MainThreadDelivery,
                         ::testing::Values(smThreadSync, smWindowSync),
                         [](const ::testing::TestParamInfo<TSyncMethod>& info) {
                           return info.param == smThreadSync ? "ThreadSync" : "WindowSync";
                         });
