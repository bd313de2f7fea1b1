// A port that keeps its lines: a change of line closes and opens as handlers and links see it, but
// the line left keeps its device and event thread until it is used again, and is taken up emptied
// of what came meanwhile; a line that hung up or was renamed meanwhile is opened afresh; Close
// gives every line back. On fake devices and on pseudo-terminals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/pty_pair.h"
#include "serial/com_data_packet.h"
#include "serial/com_port.h"
#include "serial/communication_port.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Entries = std::vector<std::string>;

bool Has(const Entries& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A port on fake devices, one made for each line it opens, keeping its lines; what its handlers,
// a link and its cutter see goes to `log`.
class FakeLines : public ::testing::Test {
 protected:
  FakeLines() : port(MakeDevice(), [this] { return MakeDevice(); }) {
    port.SetSyncMethod(smNone);
    port.SetEvents({evRxChar});
    port.SetKeepLines(true);
    port.OnBeforeClose = [this](TCustomComPort&) { log.Add("beforeclose"); };
    port.OnAfterClose = [this](TCustomComPort&) { log.Add("afterclose"); };
    port.OnBeforeOpen = [this](TCustomComPort&) { log.Add("beforeopen"); };
    port.OnAfterOpen = [this](TCustomComPort&) { log.Add("afteropen"); };
    port.OnLineLost = [this](TCustomComPort&) { log.Add("lost"); };
    link.OnConnection = [this](TCustomComPort&, bool on) { log.Add(on ? "link on" : "link off"); };
    port.RegisterLink(&link);
    cutter.SetStopString("\r");
    cutter.OnPacket = [this](TComDataPacket&, const std::string& s) { log.Add("packet " + s); };
    cutter.OnDiscard = [this](TComDataPacket&, const std::string& s) { log.Add("discard " + s); };
    cutter.SetComPort(&port);
  }
  ~FakeLines() override {
    port.Close();
    port.UnregisterLink(&link);
  }

  std::unique_ptr<SerialDevice> MakeDevice() {
    auto device = std::make_unique<FakeDevice>();
    devices.push_back(device.get());
    return device;
  }
  // The device that `name` was opened on since the calls were last cleared.
  FakeDevice* DeviceOf(const std::string& name) {
    for (FakeDevice* device : devices)
      if (Has(device->Calls(), "Open " + name))
        return device;
    return nullptr;
  }
  void ClearCalls() {
    for (FakeDevice* device : devices)
      device->ClearCalls();
  }
  // Waits until the event thread of `device` has ended.
  static bool ThreadEnded(FakeDevice* device) {
    return Eventually([&] { return Has(device->Calls(), "SetEventMask 0"); });
  }

  std::vector<FakeDevice*> devices;  // made by the port, which owns them
  EventLog log;
  TComPort port;
  TComLink link;
  TComDataPacket cutter;
};

}  // namespace

TEST_F(FakeLines, AChangeOfLineKeepsTheLineLeftAndTakesItUpAgain) {
  port.SetPort("COM1");
  port.Open();
  FakeDevice* com1 = DeviceOf("COM1");
  ASSERT_NE(com1, nullptr);
  com1->Raise(SerialEvent::RxChar, "Ok\rRunSt");
  ASSERT_TRUE(log.WaitFor(4));  // beforeopen, link on, afteropen, packet Ok
  log.Clear();
  ClearCalls();

  port.SetPort("COM2");
  EXPECT_TRUE(port.Connected());
  EXPECT_TRUE(com1->Calls().empty()) << "no purge, no end of its thread, no close";
  FakeDevice* com2 = DeviceOf("COM2");
  ASSERT_NE(com2, nullptr);
  EXPECT_EQ(com2->Calls(), (Entries{"Open COM2", "SetBuffers 1024 1024", "SetState", "SetTimeouts",
                                    "SetEventMask 1"}));
  // As a close and an open, to everyone listening: the fragment goes.
  EXPECT_EQ(log.Entries(), (Entries{"beforeclose", "link off", "discard RunSt", "afterclose",
                                    "beforeopen", "link on", "afteropen"}));

  // What comes on the line left is for no one, and is gone when it is taken up again.
  com1->Raise(SerialEvent::RxChar, "late\r");
  com2->Raise(SerialEvent::RxChar, "Idle\r");
  ASSERT_TRUE(log.WaitFor(8));
  EXPECT_EQ(log.Entries().back(), "packet Idle");
  log.Clear();
  ClearCalls();

  port.SetPort("COM1");
  EXPECT_EQ(com1->Calls(), (Entries{"Purge 12", "SetBuffers 1024 1024", "SetState", "SetTimeouts"}))
      << "taken up: emptied and set, neither opened nor given a new thread";
  EXPECT_TRUE(com2->Calls().empty());
  com1->Raise(SerialEvent::RxChar, "Stopped\r");
  ASSERT_TRUE(log.WaitFor(7));
  EXPECT_EQ(log.Entries(), (Entries{"beforeclose", "link off", "afterclose", "beforeopen",
                                    "link on", "afteropen", "packet Stopped"}));

  // Going back and forth makes no more devices.
  const std::size_t made = devices.size();
  for (int i = 0; i < 3; ++i) {
    port.SetPort("COM2");
    port.SetPort("COM1");
  }
  EXPECT_EQ(devices.size(), made);
  EXPECT_EQ(port.WriteStr("Info\r"), 5);
  EXPECT_EQ(com1->Written(), "Info\r");
}

TEST_F(FakeLines, AKeptLineThatHungUpOrWasRenamedIsOpenedAfreshAndTellsNoOne) {
  port.SetPort("COM1");
  port.Open();
  FakeDevice* com1 = DeviceOf("COM1");
  port.SetPort("COM2");
  FakeDevice* com2 = DeviceOf("COM2");
  com1->HangUp();
  ASSERT_TRUE(ThreadEnded(com1));
  EXPECT_FALSE(Has(log.Entries(), "lost")) << "a line not in use dies quietly";

  ClearCalls();
  port.SetPort("COM1");
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.EventThreadFailure(), "");
  FakeDevice* fresh = DeviceOf("COM1");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, com1);
  fresh->Raise(SerialEvent::RxChar, "Ok\r");
  ASSERT_TRUE(Eventually([&] { return Has(log.Entries(), "packet Ok"); }));

  // A name that leads elsewhere now: the kept device is not used again.
  com2->NameMovedAway();
  ClearCalls();
  port.SetPort("COM2");
  ASSERT_NE(DeviceOf("COM2"), nullptr);
  EXPECT_NE(DeviceOf("COM2"), com2);

  // The line in use that hangs up is told, as always.
  DeviceOf("COM2")->HangUp();
  ASSERT_TRUE(Eventually([&] { return Has(log.Entries(), "lost"); }));
}

TEST_F(FakeLines, EventsChangedMeanwhileOpenTheLineAfresh) {
  port.SetPort("COM1");
  port.Open();
  FakeDevice* com1 = DeviceOf("COM1");
  port.SetPort("COM2");
  port.SetEvents({evRxChar, evTxEmpty});  // read when a port opens
  ClearCalls();
  port.SetPort("COM1");
  FakeDevice* now = DeviceOf("COM1");
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, com1);
  EXPECT_TRUE(Has(now->Calls(), "SetEventMask 5"));
}

TEST(KeptLinesOff, APortWithOneDeviceClosesAndReopens) {
  auto* device = new FakeDevice;
  TComPort port{std::unique_ptr<SerialDevice>(device)};
  port.SetSyncMethod(smNone);
  port.SetKeepLines(true);  // it cannot: it has no more devices
  port.SetPort("COM1");
  port.Open();
  device->ClearCalls();
  port.SetPort("COM2");
  Entries calls = device->Calls();
  EXPECT_TRUE(Has(calls, "Close"));
  EXPECT_TRUE(Has(calls, "Open COM2"));
}

namespace {

// Two lines on pseudo-terminals with the system's port and cutter, keeping lines.
class PtyLines : public ::testing::Test {
 protected:
  PtyLines() {
    CommunicationPort::LoadLayout(port, cutter);
    cutter.SetStopString("\r");
    cutter.OnPacket = [this](TComDataPacket&, const std::string& s) { log.Add("packet " + s); };
    port.SetKeepLines(true);
  }
  ~PtyLines() override { port.Close(); }

  // Whether another port can open `name` now.
  static bool Free(const std::string& name) {
    TComPort other;
    other.SetSyncMethod(smNone);
    other.SetEvents({});
    other.SetPort(name);
    try {
      other.Open();
    } catch (const EComPort& error) {
      EXPECT_EQ(error.WinCode, EBUSY);
      return false;
    }
    return true;
  }

  TempProgramFolder folder;
  PtyPair com1{"COM1"};
  PtyPair com2{"COM2"};
  TComPort port;
  TComDataPacket cutter;
  EventLog log;
};

}  // namespace

TEST_F(PtyLines, AKeptLineStaysExclusiveUntilThePortCloses) {
  port.SetPort("COM1");
  port.Open();
  port.SetPort("COM2");
  EXPECT_FALSE(Free("COM1")) << "no other program takes a line the port keeps";
  EXPECT_FALSE(Free("COM2"));

  // Bytes that came while the line was not in use are gone; the next answer arrives whole.
  com1.Write("late\r");
  port.WriteStr("Ping\r");
  ASSERT_TRUE(com2.WaitFor(5));
  com2.Write("Ok\r");
  ASSERT_TRUE(log.WaitFor(1));
  port.SetPort("COM1");
  port.WriteStr("Info\r");
  ASSERT_TRUE(com1.WaitFor(5));
  EXPECT_EQ(com1.Take(), "Info\r");
  com1.Write("Stopped\r");
  ASSERT_TRUE(log.WaitFor(2));
  EXPECT_EQ(log.Entries(), (Entries{"packet Ok", "packet Stopped"}));

  port.Close();
  EXPECT_TRUE(Free("COM1"));
  EXPECT_TRUE(Free("COM2"));
}

TEST_F(PtyLines, AnAdapterPluggedInAgainWhileItsLineIsKeptIsFound) {
  port.SetPort("COM1");
  port.Open();
  port.SetPort("COM2");
  com1.HangUp();  // unplugged, and plugged in again as a new terminal under the same name
  port.SetPort("COM1");
  EXPECT_EQ(port.EventThreadFailure(), "");
  port.WriteStr("Ping\r");
  ASSERT_TRUE(com1.WaitFor(5));
  EXPECT_EQ(com1.Take(), "Ping\r");
  com1.Write("Ok\r");
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_EQ(log.Entries(), Entries{"packet Ok"});
}

TEST_F(PtyLines, AnotherSpellingOfAKeptLinesNameOpensIt) {
  port.SetPort("COM1");
  port.Open();
  port.SetPort("COM2");
  port.SetPort("com1");  // the kept COM1 holds the device: it is given back and opened again
  EXPECT_TRUE(port.Connected());
  port.WriteStr("Ping\r");
  ASSERT_TRUE(com1.WaitFor(5));
  EXPECT_EQ(com1.Take(), "Ping\r");
}
