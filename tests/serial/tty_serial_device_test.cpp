// The Linux serial device on a pseudo-terminal: time-outs, cancellation, rates, the bounded input
// queue and the event history.
#include "platform/tty_serial_device.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/pty_pair.h"
#include "platform/serial_custom_rate.h"
#include "platform/signal_event.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr std::uint32_t Max = 0xFFFFFFFF;

SerialDcb Dcb(std::int32_t rate = 19200) {
  SerialDcb dcb;
  dcb.DCBlength = 28;
  dcb.BaudRate = rate;
  dcb.fBinary = true;
  dcb.ByteSize = 8;
  dcb.XonChar = 17;
  dcb.XoffChar = 19;
  return dcb;
}

class PtyDevice : public ::testing::Test {
 protected:
  PtyDevice() : pair("COM3") {
    EXPECT_EQ(device.Open("COM3"), 0);
    EXPECT_EQ(device.SetState(Dcb()), 0);
  }

  // Waits until the terminal holds `count` received bytes.
  bool Waiting(int count) {
    for (int i = 0; i < 10000; ++i) {
      int waiting = 0;
      ioctl(pair.TerminalDescriptor(), FIONREAD, &waiting);
      if (waiting >= count)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Runs `transfer` on another thread and purges with `flags` until it returns.
  int PurgeUntilDone(std::function<int()> transfer, unsigned flags) {
    std::future<int> result = std::async(std::launch::async, std::move(transfer));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
      device.Purge(flags);
    return result.get();
  }

  TempProgramFolder folder;
  PtyPair pair;
  TtySerialDevice device;
};

}  // namespace

TEST_F(PtyDevice, ReadTimeoutsFollowTheirRules) {
  char buffer[16];
  std::size_t read = 99;
  ASSERT_EQ(device.SetTimeouts({Max, 0, 0, 0, 0}), 0);  // what is waiting, at once
  EXPECT_EQ(device.Read(buffer, sizeof buffer, read), 0);
  EXPECT_EQ(read, 0u);

  pair.Write("ab");
  ASSERT_TRUE(Waiting(2));
  ASSERT_EQ(device.SetTimeouts({0, 0, 30, 0, 0}), 0);  // a total time-out: returns what came
  EXPECT_EQ(device.Read(buffer, sizeof buffer, read), 0);
  EXPECT_EQ(std::string(buffer, read), "ab");

  ASSERT_EQ(device.SetTimeouts({Max, Max, 30, 0, 0}), 0);  // the first byte, within 30 ms
  EXPECT_EQ(device.Read(buffer, sizeof buffer, read), 0);
  EXPECT_EQ(read, 0u);
  pair.Write("cd");
  ASSERT_TRUE(Waiting(2));
  EXPECT_EQ(device.Read(buffer, sizeof buffer, read), 0);
  EXPECT_EQ(std::string(buffer, read), "cd");
}

TEST_F(PtyDevice, APurgeCancelsAReadAndAWrite) {
  ASSERT_EQ(device.SetTimeouts({0, 0, 0, 0, 0}), 0);  // no time-outs at all
  char buffer[4];
  std::size_t read = 0;
  EXPECT_EQ(PurgeUntilDone([&] { return device.Read(buffer, sizeof buffer, read); },
                           SerialPurge::RxAbort),
            ECANCELED);

  SerialDcb dcb = Dcb();
  dcb.fOutX = true;
  ASSERT_EQ(device.SetState(dcb), 0);
  pair.Write("\x13");  // XOFF
  std::size_t written = 0;
  int result = PurgeUntilDone(
      [&] {
        // Keep writing until the line has stopped; then the write blocks until the purge.
        for (;;) {
          int error = device.Write("x", 1, written, {});
          if (error)
            return error;
        }
      },
      SerialPurge::TxAbort);
  EXPECT_EQ(result, ECANCELED);
}

TEST_F(PtyDevice, RatesWithoutAConstantAreSetAndReadBack) {
  for (int rate : {14400, 56000, 128000, 256000, 31250, 110, 115200}) {
    EXPECT_EQ(device.SetState(Dcb(rate)), 0) << rate;
    int actual = 0;
    ASSERT_EQ(SerialCustomRate::Get(pair.TerminalDescriptor(), actual), 0);
    EXPECT_EQ(actual, rate);
  }
  EXPECT_EQ(device.SetState(Dcb(0)), EINVAL);
  EXPECT_EQ(device.SetState(Dcb(-1)), EINVAL);
  SerialDcb dsr = Dcb();
  dsr.fOutxDsrFlow = true;
  EXPECT_EQ(device.SetState(dsr), EINVAL);
}

TEST_F(PtyDevice, APseudoTerminalReportsNoErrorsAndAllLinesOff) {
  unsigned lines = 99, errors = 99;
  std::size_t count = 99;
  EXPECT_EQ(device.ModemStatus(lines), 0);
  EXPECT_EQ(lines, 0u);
  EXPECT_EQ(device.ClearErrors(errors, count), 0);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(count, 0u);
}

TEST_F(PtyDevice, AFullQueueStopsTakingBytesAndDropsNone) {
  EXPECT_EQ(device.SetBuffers(-2, 0), EINVAL);
  ASSERT_EQ(device.SetBuffers(1024, 1024), 0);  // the queue holds at least 4096
  ASSERT_EQ(device.SetTimeouts({Max, 0, 0, 0, 0}), 0);
  std::string sent;
  for (int i = 0; i < 10000; ++i)
    sent.push_back(static_cast<char>('a' + i % 26));
  ASSERT_TRUE(pair.Write(sent));

  // The queue takes what the terminal passes on until it is full, and no more; the terminal
  // passes bytes on as fast as the machine lets it, so the queue is given time to fill.
  std::size_t most = 0;
  for (int round = 0; round < 10000 && most < 4096u; ++round) {
    unsigned errors = 0;
    ASSERT_EQ(device.ClearErrors(errors, most), 0);
    if (most < 4096u)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(most, 4096u);

  std::string received;
  for (int round = 0; round < 10000 && received.size() < sent.size(); ++round) {
    unsigned errors = 0;
    std::size_t count = 0;
    ASSERT_EQ(device.ClearErrors(errors, count), 0);
    EXPECT_LE(count, 4096u);
    std::string chunk(count, '\0');
    std::size_t read = 0;
    ASSERT_EQ(device.Read(chunk.data(), chunk.size(), read), 0);
    received.append(chunk, 0, read);
    if (count == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(received, sent);
}

TEST_F(PtyDevice, EventsThatCameWithoutAWaitAreReturnedAtOnce) {
  SignalEvent stop;
  std::uint32_t events = 0;
  ASSERT_EQ(device.SetEventMask(SerialEvent::RxChar | SerialEvent::TxEmpty), 0);
  std::size_t written = 0;
  ASSERT_EQ(device.Write("x", 1, written, {}), 0);
  EXPECT_EQ(device.WaitEvent(events, stop), 0);
  EXPECT_EQ(events, SerialEvent::TxEmpty);

  // Bytes a read drained beyond what it took still wake the next wait.
  pair.Write("abc");
  ASSERT_TRUE(Waiting(3));
  char one;
  std::size_t read = 0;
  ASSERT_EQ(device.SetTimeouts({Max, 0, 0, 0, 0}), 0);
  ASSERT_EQ(device.Read(&one, 1, read), 0);
  EXPECT_EQ(device.WaitEvent(events, stop), 0);
  EXPECT_EQ(events, SerialEvent::RxChar);

  stop.Set();
  EXPECT_EQ(device.WaitEvent(events, stop), ECANCELED);
}

TEST_F(PtyDevice, TransmitEmptyComesOnlyWhenAskedFor) {
  SignalEvent stop;
  std::uint32_t events = 0;
  std::size_t written = 0;
  ASSERT_EQ(device.SetEventMask(SerialEvent::RxChar | SerialEvent::TxEmpty), 0);
  device.ReportTxEmpty(false);
  ASSERT_EQ(device.Write("x", 1, written, {}), 0);
  pair.Write("a");
  EXPECT_EQ(device.WaitEvent(events, stop), 0);
  EXPECT_EQ(events, SerialEvent::RxChar);

  device.ReportTxEmpty(true);
  ASSERT_EQ(device.Write("y", 1, written, {}), 0);
  EXPECT_EQ(device.WaitEvent(events, stop), 0);
  EXPECT_EQ(events, SerialEvent::TxEmpty);
  ASSERT_TRUE(pair.WaitFor(2));
  EXPECT_EQ(pair.Take(), "xy");
}

TEST_F(PtyDevice, BytesThatComeWhileTheWaiterHandlesAWakeUpWakeItsNextWait) {
  SignalEvent stop;
  std::uint32_t events = 0;
  unsigned errors = 0;
  std::size_t count = 0;
  ASSERT_EQ(device.SetEventMask(SerialEvent::RxChar), 0);
  pair.Write("ab");
  ASSERT_EQ(device.WaitEvent(events, stop), 0);
  EXPECT_EQ(events, SerialEvent::RxChar);

  // The waiting thread has read the terminal empty: until it waits again, it counts what it took,
  // and what came meanwhile ends its next wait at once.
  pair.Write("cd");
  ASSERT_TRUE(Waiting(2));
  ASSERT_EQ(device.ClearErrors(errors, count), 0);
  EXPECT_EQ(count, 2u);
  SignalEvent watchdogDone;
  std::thread watchdog([&] {
    pollfd entry{watchdogDone.Descriptor(), POLLIN, 0};
    if (poll(&entry, 1, 5000) == 0)
      stop.Set();
  });
  EXPECT_EQ(device.WaitEvent(events, stop), 0) << "the bytes that came did not end the wait";
  watchdogDone.Set();
  watchdog.join();
  EXPECT_EQ(events, SerialEvent::RxChar);

  // Any other thread counts what the terminal holds.
  pair.Write("e");
  ASSERT_TRUE(Waiting(1));
  std::thread([&] { device.ClearErrors(errors, count); }).join();
  EXPECT_EQ(count, 5u);
  char bytes[8] = {};
  std::size_t read = 0;
  ASSERT_EQ(device.SetTimeouts({Max, 0, 0, 0, 0}), 0);
  ASSERT_EQ(device.Read(bytes, sizeof bytes, read), 0);
  EXPECT_EQ(std::string(bytes, read), "abcde");
}

TEST_F(PtyDevice, StillNamedWhileItsNameLeadsToIt) {
  EXPECT_TRUE(device.StillNamed("COM3"));
  PtyPair other("COM4");
  const std::filesystem::path link = folder / "ports" / "COM3";
  const std::filesystem::path terminal = std::filesystem::read_symlink(link);
  std::filesystem::remove(link);
  std::filesystem::create_symlink(other.TerminalPath(), link);
  EXPECT_FALSE(device.StillNamed("COM3"));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(terminal, link);
  EXPECT_TRUE(device.StillNamed("COM3"));
  EXPECT_FALSE(device.StillNamed("COM4"));
}
