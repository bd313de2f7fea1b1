// The port with the system's values on a pseudo-terminal pair: what crosses the line, exclusive
// opening, flow control, hang-ups and the cutter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/pty_pair.h"
#include "serial/com_data_packet.h"
#include "serial/com_exception.h"
#include "serial/com_port.h"
#include "serial/communication_port.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::string>;

// Reads the terminal's exclusive-use flag with TIOCGEXCL: 1 when set, 0 when clear; the -1 stays
// if the ioctl fails.
int ExclusiveFlag(int fd) {
  int flag = -1;
  ioctl(fd, TIOCGEXCL, &flag);
  return flag;
}

// Every byte a link receives.
class ReceivedBytes {
 public:
  // The link's handler runs on the port's event thread, so bytes are appended under the mutex and
  // waiters are woken on each chunk.
  explicit ReceivedBytes(TCustomComPort& port) : port_(port) {
    link_.OnRxBuf = [this](TCustomComPort&, const char* b, int n) {
      std::lock_guard lock(mutex_);
      bytes_.append(b, static_cast<std::size_t>(n));
      changed_.notify_all();
    };
    port_.RegisterLink(&link_);
  }
  // Links leave a closed port only.
  ~ReceivedBytes() {
    port_.Close();
    port_.UnregisterLink(&link_);
  }
  // True once at least count bytes have arrived, false after ten seconds without.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return bytes_.size() >= count; });
  }
  // Hands back everything received so far and starts empty again.
  std::string Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(bytes_, std::string());
  }

 private:
  TCustomComPort& port_;
  TComLink link_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string bytes_;
};

// The port and cutter take the system's values through LoadLayout, and the port is pointed at the
// pair's name, COM7; the destructor closes the port before the members are destroyed.
class PtyPort : public ::testing::Test {
 protected:
  PtyPort() : pair("COM7") {
    CommunicationPort::LoadLayout(port, cutter);
    cutter.SetStopString("\r");
    cutter.OnPacket = [this](TComDataPacket&, const std::string& s) { log.Add("packet " + s); };
    cutter.OnDiscard = [this](TComDataPacket&, const std::string& s) { log.Add("discard " + s); };
    port.SetPort("COM7");
  }
  ~PtyPort() override { port.Close(); }

  TempProgramFolder folder;
  PtyPair pair;
  TComPort port;
  TComDataPacket cutter;
  EventLog log;
};

// All 256 byte values in order, starting with NUL.
std::string AllBytes() {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  return all;
}

}  // namespace

TEST_F(PtyPort, ARoundTripWithTheSystemsSettings) {
  port.Open();
  EXPECT_EQ(port.WriteStr("Ping\r"), 5);
  ASSERT_TRUE(pair.WaitFor(5));
  EXPECT_EQ(pair.Take(), "Ping\r");
  // The trailing 12 has no stop string yet, so only two packets come out.
  pair.Write("Ok\rEndOfInfo\r12");
  ASSERT_TRUE(log.WaitFor(2));
  EXPECT_EQ(log.Entries(), (Entries{"packet Ok", "packet EndOfInfo"}));
  EXPECT_EQ(port.Signals(), TComSignals{});  // a pseudo-terminal: all lines off, no errors
  EXPECT_TRUE(port.LastErrors().Empty());
}

// A second port opening the same device as com7 is refused with code 1 and EBUSY; after Close the
// flag is clear, and the second round shows the port can take the device again.
TEST_F(PtyPort, OpensExclusivelyTwiceInARowAndClearsTheFlagAtClose) {
  for (int round = 0; round < 2; ++round) {
    port.Open();
    EXPECT_EQ(ExclusiveFlag(pair.TerminalDescriptor()), 1);

    TComPort second;
    second.SetSyncMethod(smNone);
    second.SetPort("com7");  // the same device by another spelling
    EComPort error = Raised([&] { second.Open(); });
    EXPECT_EQ(error.Code, 1);
    EXPECT_EQ(error.WinCode, EBUSY);
    EXPECT_FALSE(second.Connected());
    if (geteuid() == 0) {
      // Root passes the exclusive flag; the lock alone keeps the second port out, as above.
      int fd = open(pair.TerminalPath().c_str(), O_RDWR | O_NOCTTY);
      EXPECT_GE(fd, 0);
      close(fd);
    }

    port.Close();
    EXPECT_EQ(ExclusiveFlag(pair.TerminalDescriptor()), 0);
  }
}

TEST_F(PtyPort, NamesThatOpenNothing) {
  fs::create_symlink("/dev/kestrum-no-such-device", folder / "ports" / "COM5");
  std::ofstream(folder / "ports" / "COM6") << "not a device";
  // COM9 has no entry and COM5's link dangles, both ENOENT; COM6 is a plain file, ENOTTY; the
  // empty name, dots and a path out of ports/ give ENOENT.
  const std::pair<std::string, int> cases[] = {
      {"COM9", ENOENT}, {"COM5", ENOENT}, {"COM6", ENOTTY},          {"", ENOENT},
      {".", ENOENT},    {"..", ENOENT},   {"../ports/COM7", ENOENT},
  };
  for (const auto& [name, winCode] : cases) {
    port.SetPort(name);
    EComPort error = Raised([&] { port.Open(); });
    EXPECT_EQ(error.Code, 1) << name;
    EXPECT_EQ(error.WinCode, winCode) << name;
    EXPECT_FALSE(port.Connected());
  }
  port.SetPort("COM9");
  // The message carries the errno, 2 being ENOENT.
  EXPECT_STREQ(Raised([&] { port.Open(); }).what(), "Unable to open com port (Error: 2)");
}

TEST_F(PtyPort, SettingsLinuxCannotDoAreRefusedAndKept) {
  port.Open();
  // Each change is refused with code 7 and EINVAL while the open port stays connected; the
  // custom-rate case makes both calls through the comma operator.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"DTR handshake", [&] { port.FlowControl().SetControlDTR(dtrHandshake); }},
      {"DSR output flow", [&] { port.FlowControl().SetOutDSRFlow(true); }},
      {"DSR sensitivity", [&] { port.FlowControl().SetDSRSensitivity(true); }},
      {"1.5 stop bits with 8 data bits", [&] { port.SetStopBits(sbOne5StopBits); }},
      {"custom rate 0", [&] { port.SetBaudRate(brCustom), port.SetCustomBaudRate(0); }},
  };
  for (const auto& [name, change] : cases) {
    EComPort error = Raised(change);
    EXPECT_EQ(error.Code, 7) << name;
    EXPECT_EQ(error.WinCode, EINVAL) << name;
    EXPECT_TRUE(port.Connected()) << name;
    // Kept although the device did not take it; an opening with it closes again.
    port.Close();
    EXPECT_EQ(Raised([&] { port.Open(); }).Code, 7) << name;
    EXPECT_FALSE(port.Connected());
    // Back to values Linux accepts, so the next case starts on an open port.
    port.SetFlowControl(TComFlowControl());
    port.SetStopBits(sbOneStopBit);
    port.SetBaudRate(br19200);
    port.Open();
  }
}

TEST_F(PtyPort, EveryByteValueCrossesUnchangedBothWays) {
  ReceivedBytes received(port);
  for (bool discardNull : {false, true}) {
    port.SetDiscardNull(discardNull);
    port.Open();
    EXPECT_EQ(port.WriteStr(AllBytes()), 256);
    ASSERT_TRUE(pair.WaitFor(256));
    EXPECT_EQ(pair.Take(), AllBytes());

    pair.Write(AllBytes());
    // With discardNull only byte 0 is dropped, and it comes first, so 255 bytes are expected.
    std::string expected = discardNull ? AllBytes().substr(1) : AllBytes();
    ASSERT_TRUE(received.WaitFor(expected.size()));
    EXPECT_EQ(received.Take(), expected);
    // Nothing was echoed back: the next bytes the far end sees are the port's next write.
    port.WriteStr("E");
    ASSERT_TRUE(pair.WaitFor(1));
    EXPECT_EQ(pair.Take(), "E");
    port.Close();
  }
}

// Output flow control with a fixed 200 ms write deadline: the multiplier is 0, so the deadline
// does not grow with the length written.
TEST_F(PtyPort, AWriteStoppedByXoffFailsAtItsDeadline) {
  ReceivedBytes received(port);
  port.FlowControl().SetXonXoffOut(true);
  port.SetWriteTimeoutsFollowLine(false);
  port.Timeouts().SetWriteTotalMultiplier(0);
  port.Timeouts().SetWriteTotalConstant(200);
  port.Open();
  pair.Write(
      "\x13"
      "m");  // XOFF, then a byte that shows it has been taken
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.Take(), "m");

  // After XOFF the write cannot finish; it fails with code 2 and ETIMEDOUT, yet the port stays
  // connected, and after XON the same write goes through.
  EComPort error = Raised([&] { port.WriteStr("Info\r"); });
  EXPECT_EQ(error.Code, 2);
  EXPECT_EQ(error.WinCode, ETIMEDOUT);
  EXPECT_TRUE(port.Connected());

  pair.Write("\x11");  // XON
  EXPECT_EQ(port.WriteStr("Info\r"), 5);
  ASSERT_TRUE(pair.WaitFor(5));
  EXPECT_EQ(pair.Take(), "Info\r");
}

TEST_F(PtyPort, ASlowHandlerLosesNoWakeUp) {
  // The first reply's handler is held until the second line has reached the terminal, so the
  // read that follows takes both lines off the line at once.
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false, released = false;
  TComLink gate;
  // The gate blocks only the first call with on set, until the test releases it; later calls
  // return at once.
  gate.OnRx = [&](TCustomComPort&, bool on) {
    std::unique_lock lock(mutex);
    if (!on || entered)
      return;
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  };
  port.RegisterLink(&gate);
  port.Open();
  pair.Write("first\r");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
  }
  pair.Write("second\r");
  // 7 bytes waiting is all of second\r, still unread while the event thread is held.
  EXPECT_TRUE(Eventually([&] {
    int waiting = 0;
    ioctl(pair.TerminalDescriptor(), FIONREAD, &waiting);
    return waiting >= 7;
  }));
  {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  // Both lines must come out as packets, in order, once the handler is released.
  ASSERT_TRUE(log.WaitFor(2));
  EXPECT_EQ(log.Entries(), (Entries{"packet first", "packet second"}));
  port.Close();
  port.UnregisterLink(&gate);
}

TEST_F(PtyPort, AHangUpEndsTheThreadAndThePortOpensAgain) {
  port.Open();
  pair.HangUp();
  // After the hang-up the event thread ends with error 5, and a write raises code 2 with EIO.
  ASSERT_TRUE(Eventually([&] { return !port.EventThreadFailure().empty(); }));
  EXPECT_EQ(port.EventThreadFailure(), "WaitForEvent method failed (Error: 5)");
  EComPort error = Raised([&] { port.WriteStr("Ping\r"); });
  EXPECT_EQ(error.Code, 2);
  EXPECT_EQ(error.WinCode, EIO);
  port.Close();
  EXPECT_FALSE(port.Connected());

  // Close then Open reaches the same pair again.
  port.Open();
  port.WriteStr("Ping\r");
  ASSERT_TRUE(pair.WaitFor(5));
  EXPECT_EQ(pair.Take(), "Ping\r");

  // A dead port reopens on Open alone.
  pair.HangUp();
  ASSERT_TRUE(Eventually([&] { return !port.EventThreadFailure().empty(); }));
  port.Open();
  EXPECT_EQ(port.EventThreadFailure(), "");
  pair.Write("Ok\r");
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_EQ(log.Entries(), Entries{"packet Ok"});
}

// Ok\rRunSt is 8 bytes; waiting for all of them makes sure the cutter holds the fragment RunSt
// when Close discards it, so opped\r later forms a packet alone.
TEST_F(PtyPort, AFragmentIsDroppedAtClose) {
  ReceivedBytes received(port);
  port.Open();
  pair.Write("Ok\rRunSt");
  ASSERT_TRUE(received.WaitFor(8));
  port.Close();
  port.Open();
  pair.Write("opped\r");
  ASSERT_TRUE(log.WaitFor(3));
  EXPECT_EQ(log.Entries(), (Entries{"packet Ok", "discard RunSt", "packet opped"}));
}

// The pair echoes every byte back, so 300 lines written from another thread meet the event thread
// reading their echoes; each must come back once and in order.
TEST_F(PtyPort, AWriterAndTheEventThreadAtOnce) {
  pair.SetOnReceive([this](std::string_view bytes) { pair.Write(bytes); });  // an echo peer
  port.Open();
  std::thread writer([this] {
    for (int i = 0; i < 300; ++i)
      port.WriteStr("line " + std::to_string(i) + "\r");
  });
  writer.join();
  ASSERT_TRUE(log.WaitFor(300));
  Entries entries = log.Entries();
  ASSERT_EQ(entries.size(), 300u);
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(entries[static_cast<std::size_t>(i)], "packet line " + std::to_string(i));
}
