// The port component on a fake device: what reaches the device and when, failures and what
// survives them.
#include "serial/com_port.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "serial/com_data_packet.h"
#include "serial/com_exception.h"
#include "serial/com_hooks.h"
#include "serial/communication_port.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/fake_serial_device.h"

namespace {

using Calls = std::vector<std::string>;

// The call text the fake records when every event is put in the mask; Open sends it last, or at
// once inside a batch.
const std::string AllEvents = "SetEventMask " + std::to_string(SerialEvent::All);

// Each test gets a fresh fake device owned by the port through the unique_ptr. device is declared
// before port, so it is set before port's initializer reads it.
class FakePort : public ::testing::Test {
 protected:
  FakePort() : device(new FakeDevice), port(std::unique_ptr<SerialDevice>(device)) {
    // This is set while the port is still closed, because changing the sync method on an open port
    // raises code 14 (see PropertyRefusals).
    port.SetSyncMethod(smNone);
  }

  // This pointer does not own the device. The port deletes it, so it is valid only as long as port
  // lives.
  FakeDevice* device;
  TComPort port;
};

}  // namespace

TEST_F(FakePort, SettingsReachTheDeviceOnlyWhileOpenAndOnceAtTheEndOfABatch) {
  port.SetBaudRate(br19200);
  port.Timeouts().SetReadTotalConstant(5);
  // While the port is closed, settings are only stored and nothing reaches the device.
  EXPECT_TRUE(device->Calls().empty());

  port.Open();
  // Open applies the groups in a fixed order: the device, then buffers, state, timeouts and last
  // the event mask.
  EXPECT_EQ(device->Calls(),
            (Calls{"Open COM1", "SetBuffers 1024 1024", "SetState", "SetTimeouts", AllEvents}));
  EXPECT_EQ(device->State().BaudRate, 19200);
  EXPECT_EQ(device->Timeouts().ReadTotalConstant, 5u);
  EXPECT_EQ(device->Timeouts().ReadInterval, 0xFFFFFFFFu);
  device->ClearCalls();
  // A second Open on an open port makes no device calls.
  port.Open();  // already open
  EXPECT_TRUE(device->Calls().empty());

  // Writing the value already held is no change and makes no call.
  port.SetBaudRate(br19200);  // unchanged
  port.SetBaudRate(br57600);
  port.Timeouts().SetWriteTotalConstant(7);
  // Odd sizes are stored one less, so 2049 becomes 2048 and the call reads "SetBuffers 2048 1024".
  port.Buffer().SetInputSize(2049);
  port.FlowControl().SetFlowControl(fcCustom);  // changes nothing, applies anyway
  EXPECT_EQ(device->Calls(),
            (Calls{"SetState", "SetTimeouts", "SetBuffers 2048 1024", "SetState"}));
  device->ClearCalls();

  // Batches nest on a counter, and only the EndUpdate that brings it back to zero applies
  // anything.
  port.BeginUpdate();
  port.BeginUpdate();
  port.SetBaudRate(br9600);
  port.Parity().SetBits(prEven);
  port.Timeouts().SetReadInterval(3);
  port.Buffer().SetOutputSize(512);
  port.EndUpdate();
  EXPECT_TRUE(device->Calls().empty());
  port.EndUpdate();
  // At the end of the batch each changed group is applied once in the fixed order buffers, state,
  // timeouts, whatever order the changes came in. Baud and parity share the one SetState.
  EXPECT_EQ(device->Calls(), (Calls{"SetBuffers 2048 512", "SetState", "SetTimeouts"}));
  // prEven is recorded by the device as 2.
  EXPECT_EQ(device->State().Parity, 2);
  device->ClearCalls();
  // An EndUpdate with no open batch neither raises nor applies anything.
  port.EndUpdate();  // at 0: nothing
  EXPECT_TRUE(device->Calls().empty());

  // A whole group re-applies even when equal; Assign never does.
  TComParity parity;
  parity.Assign(port.Parity());
  port.SetParity(parity);
  port.Parity().Assign(parity);
  TComTimeouts timeouts(port.Timeouts());
  port.SetTimeouts(timeouts);
  EXPECT_EQ(device->Calls(), (Calls{"SetState", "SetTimeouts"}));
}

// Inside a batch, Open still opens the device and sets the event mask at once, but holds buffers,
// state and timeouts until the batch ends.
TEST_F(FakePort, AnOpenInsideABatchAppliesNothingUntilItsEnd) {
  port.BeginUpdate();
  port.Open();
  EXPECT_EQ(device->Calls(), (Calls{"Open COM1", AllEvents}));
  port.EndUpdate();
  EXPECT_EQ(device->Calls(),
            (Calls{"Open COM1", AllEvents, "SetBuffers 1024 1024", "SetState", "SetTimeouts"}));
}

TEST_F(FakePort, OpenFailures) {
  struct Case {
    const char* operation;
    int error;
    int code;
    const char* message;
    Calls calls;
  };
  // Each failing step gives its own error code. The errno becomes WinCode and appears in the text.
  // Once the device was opened, it is closed again before the error leaves Open.
  const Case cases[] = {
      {"Open", ENOENT, 1, "Unable to open com port (Error: 2)", {"Open COM1"}},
      {"Open", EBUSY, 1, "Unable to open com port (Error: 16)", {"Open COM1"}},
      {"SetBuffers",
       EINVAL,
       9,
       "SetupComm function failed (Error: 22)",
       {"Open COM1", "SetBuffers 1024 1024", "Close"}},
      {"SetState",
       EINVAL,
       7,
       "SetCommState function failed (Error: 22)",
       {"Open COM1", "SetBuffers 1024 1024", "SetState", "Close"}},
      {"SetTimeouts",
       EIO,
       8,
       "SetCommTimeouts failed (Error: 5)",
       {"Open COM1", "SetBuffers 1024 1024", "SetState", "SetTimeouts", "Close"}},
  };
  for (const Case& c : cases) {
    // A new fake for each case keeps the failure and the call log from carrying into the next
    // case. failing owns it.
    auto* fake = new FakeDevice;
    TComPort failing{std::unique_ptr<SerialDevice>(fake)};
    // A non-default rate is set so the test can see it survive the failed Open.
    failing.SetBaudRate(br115200);
    int opened = 0;
    failing.OnAfterOpen = [&](TCustomComPort&) { ++opened; };
    // From here on, the named device operation fails with the given errno.
    fake->Fail(c.operation, c.error);
    EComPort error = Raised([&] { failing.Open(); });
    EXPECT_EQ(error.Code, c.code) << c.operation;
    EXPECT_EQ(error.WinCode, c.error);
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_FALSE(failing.Connected());
    EXPECT_FALSE(fake->IsOpen());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(failing.BaudRate(), br115200);  // the settings stay as written
    // When Open itself fails, the log has no Close because there is nothing to close.
    EXPECT_EQ(fake->Calls(), c.calls) << c.operation;
  }
}

// A setting the device refuses is still kept. The error carries code 7, and the port stays
// connected.
TEST_F(FakePort, ARefusedSettingIsKeptAndThePortStaysOpen) {
  port.Open();
  device->Fail("SetState", EINVAL);
  EComPort error = Raised([&] { port.SetStopBits(sbOne5StopBits); });
  EXPECT_EQ(error.Code, 7);
  EXPECT_EQ(error.WinCode, EINVAL);
  EXPECT_EQ(port.StopBits(), sbOne5StopBits);
  EXPECT_TRUE(port.Connected());
}

TEST_F(FakePort, ClosePurgeFailures) {
  port.Open();
  device->Fail("Purge", EPERM);
  // A purge refused with EPERM aborts Close with code 5 and leaves the port fully usable; the
  // write still sends its 10 bytes.
  EXPECT_EQ(Raised([&] { port.Close(); }).Code, 5);
  EXPECT_TRUE(port.Connected());
  EXPECT_TRUE(device->IsOpen());
  EXPECT_EQ(port.WriteStr("still open"), 10);

  // After a hang-up every request fails with EIO: the purge counts as done and Close completes.
  for (int gone : {EIO, ENODEV, ENXIO}) {
    device->Fail("Purge", gone);
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(device->IsOpen());
    // An errno of 0 clears the injected failure, so the reopen below succeeds and the next loop
    // starts from an open port.
    device->Fail("Purge", 0);
    port.Open();
  }
}

TEST_F(FakePort, AFailedCloseStillLeavesTheHandleInvalid) {
  port.Open();
  device->Fail("Close", EIO);
  // A failing device close is not raised. The port still ends up disconnected.
  port.Close();
  EXPECT_FALSE(port.Connected());
  EComPort error = Raised([&] { port.WriteStr("x"); });
  EXPECT_EQ(error.Code, 24);
  // When there is no system error, WinCode is -1 and the text has no "(Error: N)" suffix.
  EXPECT_EQ(error.WinCode, -1);
  EXPECT_STREQ(error.what(), "Port Not Open");
  port.Open();
  EXPECT_TRUE(port.Connected());
}

TEST_F(FakePort, ANewPortNameReopensAndAFailedReopenLeavesItClosed) {
  port.Open();
  device->ClearCalls();
  // Setting the same name makes no calls. The names are compared with case, so "com1" counts as a
  // new name.
  port.SetPort("COM1");
  EXPECT_TRUE(device->Calls().empty());
  port.SetPort("com1");  // compared with case
  Calls calls = device->Calls();
  ASSERT_FALSE(calls.empty());
  // A reopen starts with a purge, and the open then uses the new name exactly as written.
  EXPECT_EQ(calls.front(), "Purge 3");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Open com1"), calls.end());
  EXPECT_TRUE(port.Connected());

  device->Fail("Open", ENOENT);
  // A failed reopen raises code 1 and leaves the port closed, but keeps the new name.
  EXPECT_EQ(Raised([&] { port.SetPort("COM9"); }).Code, 1);
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.Port(), "COM9");
}

TEST_F(FakePort, PropertyRefusals) {
  port.SetSyncMethod(smWindowSync);  // closed: stored
  EXPECT_EQ(port.SyncMethod(), smWindowSync);
  port.SetSyncMethod(smNone);
  port.Open();
  // While open, a change of sync method is refused with code 14 and the old method is kept.
  EXPECT_EQ(Raised([&] { port.SetSyncMethod(smThreadSync); }).Code, 14);
  EXPECT_EQ(port.SyncMethod(), smNone);
  port.SetSyncMethod(smNone);  // the same value is no change
  port.Close();

  TComLink link;
  link.OnRxBuf = [](TCustomComPort&, const char*, int) {};
  EXPECT_TRUE(port.TriggersOnRxChar());
  port.RegisterLink(&link);
  // A registered link with an OnRxBuf handler turns TriggersOnRxChar off. Asking for false then
  // raises code 22, and registering the same link twice or unregistering an unknown one raises
  // code 18.
  EXPECT_FALSE(port.TriggersOnRxChar());
  EXPECT_EQ(Raised([&] { port.SetTriggersOnRxChar(false); }).Code, 22);
  EXPECT_EQ(Raised([&] { port.RegisterLink(&link); }).Code, 18);
  port.UnregisterLink(&link);
  EXPECT_TRUE(port.TriggersOnRxChar());
  EXPECT_EQ(Raised([&] { port.UnregisterLink(&link); }).Code, 18);
}

TEST_F(FakePort, WritesSendEveryByteUnchanged) {
  // An empty write returns 0 even on a closed port, while any non-empty write to a closed port
  // raises code 24.
  EXPECT_EQ(port.WriteStr(""), 0);
  EXPECT_EQ(Raised([&] { port.WriteStr("x"); }).Code, 24);
  port.Open();
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  EXPECT_EQ(port.WriteStr(all), 256);
  // Only the low byte of each UTF-16 unit is sent: u'\x141' keeps 0x41, 'A', and u'\x100' keeps 0.
  EXPECT_EQ(port.WriteStr(u"A\x141\xFF\x100"), 4);  // low 8 bits of each character
  EXPECT_EQ(port.WriteStr(""), 0);
  // The length of 4 makes the string keep its trailing NUL byte.
  EXPECT_EQ(device->Written(), all + std::string("AA\xFF\0", 4));

  device->Fail("Write", ETIMEDOUT);
  EComPort error = Raised([&] { port.WriteStr("Run\r"); });
  EXPECT_EQ(error.Code, 2);
  // A failed write raises code 2, with the errno in the text, and the port stays connected.
  EXPECT_STREQ(error.what(), "WriteFile function failed (Error: 110)");
  EXPECT_TRUE(port.Connected());
}

TEST_F(FakePort, LinksSeeTransmission) {
  std::vector<std::string> seen;
  TComLink link;
  link.OnTx = [&](TCustomComPort&, bool on) { seen.push_back(on ? "tx on" : "tx off"); };
  link.OnTxBuf = [&](TCustomComPort&, const char* b, int n) { seen.push_back(std::string(b, n)); };
  port.RegisterLink(&link);
  // With no events watched, the expected log holds a "tx on" entry and the bytes, but no "tx off"
  // entry.
  port.SetEvents({});
  port.Open();
  port.WriteStr("Info\r");
  EXPECT_EQ(seen, (Calls{"tx on", "Info\r"}));
  port.Close();
  port.UnregisterLink(&link);
}

TEST_F(FakePort, LineStateAndErrors) {
  port.Open();
  device->SetModemLines(SerialModem::Cts | SerialModem::Rlsd);
  // With Cts and Rlsd set, the first and last of the four signal flags are true.
  EXPECT_EQ(port.Signals(), (TComSignals{true, false, false, true}));
  device->AddLineErrors(SerialLineError::Frame | SerialLineError::RxParity |
                        SerialLineError::Break);
  // A parity error is reported only when the parity check is on. Reading the errors also clears
  // them.
  EXPECT_EQ(port.LastErrors(), (TComErrors{ceFrame, ceBreak}));  // parity only when checked
  EXPECT_TRUE(port.LastErrors().Empty());                        // reading cleared them
  port.Parity().SetCheck(true);
  device->AddLineErrors(SerialLineError::RxParity | SerialLineError::Overrun);
  EXPECT_EQ(port.LastErrors(), (TComErrors{ceRxParity, ceOverrun}));

  device->Fail("ModemStatus", EIO);
  EXPECT_EQ(Raised([&] { port.Signals(); }).Code, 11);
  device->Fail("ClearErrors", EIO);
  // InputCount goes through the same ClearErrors request as LastErrors, so both fail with code 10.
  EXPECT_EQ(Raised([&] { port.InputCount(); }).Code, 10);
  EXPECT_EQ(Raised([&] { port.LastErrors(); }).Code, 10);
}

TEST_F(FakePort, WithAnExceptionHandlerAnOperationEndsAsARaiseWouldLeaveIt) {
  std::vector<TComExceptions> reported;
  port.OnException = [&](TCustomComPort&, TComExceptions e, const std::string&, std::int64_t,
                         const std::string&) { reported.push_back(e); };

  // With an OnException handler, a failure is reported instead of raised. The port is left as a
  // raise would leave it.
  device->Fail("SetState", EINVAL);
  port.Open();  // no raise; never left open on a closed handle
  EXPECT_FALSE(port.Connected());
  EXPECT_FALSE(device->IsOpen());
  // This write reports CEPortNotOpen instead of raising, and returns 0.
  EXPECT_EQ(port.WriteStr("x"), 0);

  device->Fail("SetState", 0);
  port.Open();
  device->Fail("Purge", EPERM);
  port.Close();  // stays open with its thread, as a raised purge failure leaves it
  EXPECT_TRUE(port.Connected());
  EXPECT_TRUE(device->IsOpen());
  EXPECT_EQ(reported,
            (std::vector<TComExceptions>{CE_SetStateFailed, CEPortNotOpen, CE_PurgeFailed}));
  // The failure is cleared before the still-open port is destroyed.
  device->Fail("Purge", 0);
}

TEST_F(FakePort, LoadingOnlyStoresAndLoadedOpensARememberedPort) {
  // While loading, settings and Connected are only stored. Loaded then opens the port with every
  // stored setting.
  port.BeginLoading();
  port.SetBaudRate(br38400);
  port.SetConnected(true);
  EXPECT_FALSE(port.Connected());
  EXPECT_TRUE(device->Calls().empty());
  port.Loaded();
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(device->State().BaudRate, 38400);
  port.Close();

  std::vector<std::string> shown;
  // The hook is global, so it is reset to nullptr afterwards. A failed open during Loaded is not
  // raised; it goes to this display and leaves the port closed.
  ComPortHooks::SetErrorDisplay([&](const std::exception& e) { shown.push_back(e.what()); });
  device->Fail("Open", ENOENT);
  port.BeginLoading();
  port.SetConnected(true);
  port.Loaded();
  ComPortHooks::SetErrorDisplay(nullptr);
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(shown, (Calls{"Unable to open com port (Error: 2)"}));
}

TEST_F(FakePort, TheWindowsPortWritesWithTimeoutsThatFollowTheLine) {
  TComDataPacket cutter;
  CommunicationPort::LoadLayout(port, cutter);
  port.Open();
  // The layout makes write timeouts follow the line: at 19200 the multiplier sits at its 100
  // floor. A baud change recomputes the timeouts together with the state.
  EXPECT_EQ(device->Timeouts().WriteTotalMultiplier, 100u);
  EXPECT_EQ(device->Timeouts().WriteTotalConstant, 1000u);
  device->ClearCalls();
  port.SetBaudRate(br110);
  EXPECT_EQ(device->Calls(), (Calls{"SetState", "SetTimeouts"}));
  EXPECT_EQ(device->Timeouts().WriteTotalMultiplier, 182u);
  port.Close();
}

TEST_F(FakePort, WatchersLearnOfThePortsEnd) {
  TComDataPacket cutter;
  int told = 0;
  {
    TComPort other{std::make_unique<FakeDevice>()};
    cutter.SetComPort(&other);
    // Attaching the cutter turns TriggersOnRxChar off, as an OnRxBuf link does.
    EXPECT_FALSE(other.TriggersOnRxChar());
    other.AddFreeNotification([&] { ++told; });
  }
  // Destroying a port clears the cutter's pointer to it and calls each free notification once.
  EXPECT_EQ(cutter.ComPort(), nullptr);
  EXPECT_EQ(told, 1);

  cutter.SetComPort(&port);
  TComPort second{std::make_unique<FakeDevice>()};
  // Moving the cutter unlinks it from the first port, which triggers on received characters again
  // and takes links normally.
  cutter.SetComPort(&second);  // leaves the first port
  EXPECT_TRUE(port.TriggersOnRxChar());
  TComLink link;
  port.RegisterLink(&link);
  port.UnregisterLink(&link);
}

TEST_F(FakePort, SetupDialogThroughItsHook) {
  // With no setup dialog hook installed, the call does nothing. Otherwise the hook gets the port
  // itself.
  port.ShowSetupDialog();  // none installed: nothing
  TCustomComPort* shownFor = nullptr;
  ComPortHooks::SetSetupDialog([&](TCustomComPort& p) { shownFor = &p; });
  port.ShowSetupDialog();
  ComPortHooks::SetSetupDialog(nullptr);
  EXPECT_EQ(shownFor, &port);
}
