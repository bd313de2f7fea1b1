// Pure tables: the device-control record, the derived flow control, the error texts and the two
// reporting paths of a failure.
#include <gtest/gtest.h>

#include <functional>

#include "serial/com_data_packet.h"
#include "serial/com_dcb.h"
#include "serial/com_exception.h"
#include "serial/com_port.h"
#include "serial/communication_port.h"
#include "tests/support/fake_serial_device.h"

namespace {

std::unique_ptr<SerialDevice> Fake() {
  return std::make_unique<FakeDevice>();
}

// This is the record Build gives for a new port, and each case edits only the fields its settings
// change. XonLim and XoffLim are a quarter of the input size: 1024 / 4 = 256.
SerialDcb DefaultDcb() {
  SerialDcb dcb;
  dcb.DCBlength = 28;
  dcb.BaudRate = 9600;
  dcb.fBinary = true;
  dcb.XonLim = dcb.XoffLim = 256;
  dcb.ByteSize = 8;
  dcb.XonChar = 17;
  dcb.XoffChar = 19;
  return dcb;
}

// In each case, set changes the port and expect changes the default record to match.
struct DcbCase {
  const char* name;
  std::function<void(TComPort&)> set;
  std::function<void(SerialDcb&)> expect;
};

}  // namespace

TEST(ComDcb, BuildsTheRecordFromEverySetting) {
  const DcbCase cases[] = {
      {"defaults", [](TComPort&) {}, [](SerialDcb&) {}},
      {"110", [](TComPort& p) { p.SetBaudRate(br110); }, [](SerialDcb& d) { d.BaudRate = 110; }},
      {"14400", [](TComPort& p) { p.SetBaudRate(br14400); },
       [](SerialDcb& d) { d.BaudRate = 14400; }},
      {"256000", [](TComPort& p) { p.SetBaudRate(br256000); },
       [](SerialDcb& d) { d.BaudRate = 256000; }},
      {"custom",
       [](TComPort& p) {
         // The custom rate is used only when the rate is brCustom. Storing it alone leaves 9600,
         // as the next case shows.
         p.SetCustomBaudRate(31250);
         p.SetBaudRate(brCustom);
       },
       [](SerialDcb& d) { d.BaudRate = 31250; }},
      {"custom rate unused", [](TComPort& p) { p.SetCustomBaudRate(31250); }, [](SerialDcb&) {}},
      {"framing",
       [](TComPort& p) {
         p.SetDataBits(dbFive);
         p.SetStopBits(sbOne5StopBits);
         // Five data bits give a ByteSize of 5. sbOne5StopBits is written as 1 and prSpace as 4.
         p.Parity().SetBits(prSpace);
       },
       [](SerialDcb& d) {
         d.ByteSize = 5;
         d.StopBits = 1;
         d.Parity = 4;
       }},
      {"parity check and replace",
       [](TComPort& p) {
         p.Parity().SetCheck(true);
         p.Parity().SetReplace(true);
         // Only the low byte of the char16 is kept, 0x1F5 becoming 0xF5. fErrorChar is set only
         // with replace on, and a replace char alone changes nothing.
         p.Parity().SetReplaceChar(u'\x1F5');
       },
       [](SerialDcb& d) {
         d.fParity = d.fErrorChar = true;
         d.ErrorChar = static_cast<char>(0xF5);
       }},
      {"replace char without replace", [](TComPort& p) { p.Parity().SetReplaceChar(u'?'); },
       [](SerialDcb&) {}},
      {"null and event char",
       [](TComPort& p) {
         p.SetDiscardNull(true);
         // The event char keeps its low byte: u'\x10D' becomes 0x0D, '\r'.
         p.SetEventChar(u'\x10D');
       },
       [](SerialDcb& d) {
         d.fNull = true;
         d.EvtChar = '\r';
       }},
      {"flow flags",
       [](TComPort& p) {
         TComFlowControl& f = p.FlowControl();
         f.SetOutCTSFlow(true);
         f.SetOutDSRFlow(true);
         f.SetControlDTR(dtrHandshake);
         f.SetControlRTS(rtsToggle);
         f.SetXonXoffOut(true);
         f.SetXonXoffIn(true);
         f.SetDSRSensitivity(true);
         f.SetTxContinueOnXoff(true);
         // The low bytes are kept: 0x111 becomes 0x11 and 0x213 becomes 0x13.
         f.SetXonChar(u'\x111');
         f.SetXoffChar(u'\x213');
       },
       [](SerialDcb& d) {
         d.fOutxCtsFlow = d.fOutxDsrFlow = d.fOutX = d.fInX = true;
         d.fDsrSensitivity = d.fTXContinueOnXoff = true;
         d.fDtrControl = 2;
         d.fRtsControl = 3;
         d.XonChar = 0x11;
         d.XoffChar = 0x13;
       }},
      {"odd input size",
       [](TComPort& p) {
         // 4001 is stored as 4000, so each limit is 4000 / 4 = 1000. The output size plays no part
         // in them.
         p.Buffer().SetInputSize(4001);
         p.Buffer().SetOutputSize(1);
       },
       [](SerialDcb& d) { d.XonLim = d.XoffLim = 1000; }},
  };
  for (const DcbCase& c : cases) {
    // A fresh port for each case keeps earlier settings from leaking into the next case.
    TComPort port(Fake());
    c.set(port);
    SerialDcb expected = DefaultDcb();
    c.expect(expected);
    EXPECT_EQ(ComDcb::Build(port), expected) << c.name;
  }
}

TEST(ComDcb, OddBufferSizesAreStoredOneLess) {
  TComPort port(Fake());
  // Only positive odd sizes drop by one: 1025 becomes 1024 and 1 becomes 0. Zero, negative and
  // even sizes are kept as written.
  const std::pair<int, int> sizes[] = {{1025, 1024}, {1, 0}, {0, 0}, {-3, -3}, {2048, 2048}};
  for (auto [written, stored] : sizes) {
    port.Buffer().SetInputSize(written);
    EXPECT_EQ(port.Buffer().InputSize(), stored) << written;
  }
}

// LoadLayout sets the port and links the cutter, which is why TriggersOnRxChar reads false.
TEST(ComDcb, TheWindowsLayoutRunsAt19200WithNullsDiscarded) {
  TComPort port(Fake());
  TComDataPacket cutter;
  CommunicationPort::LoadLayout(port, cutter);
  SerialDcb expected = DefaultDcb();
  expected.BaudRate = 19200;
  expected.fNull = true;
  expected.fTXContinueOnXoff = true;
  EXPECT_EQ(ComDcb::Build(port), expected);
  EXPECT_EQ(port.Name(), "ComPort");
  EXPECT_EQ(port.Events(), (TComEvents{evRxChar, evTxEmpty}));
  EXPECT_EQ(port.SyncMethod(), smNone);
  EXPECT_FALSE(port.TriggersOnRxChar());
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.StoredProps(), TStoredProps{spBasic});
  EXPECT_EQ(port.Timeouts().ReadInterval(), -1);
  EXPECT_EQ(port.Buffer().InputSize(), 1024);
  EXPECT_EQ(cutter.ComPort(), &port);
  EXPECT_EQ(cutter.MaxBufferSize(), 2048);
  EXPECT_EQ(cutter.StopString(), "<CR>");
}

// The multiplier is the time of two frames in ms, rounded up, with a floor of 100. A frame is 1
// start bit, the data bits, 1 parity bit if any, and the stop bits. For 110 baud 8N1 that is 20
// bits / 110 = 181.8, so 182. For 8O2 it is 24 / 110 = 218.2, so 219. The constant is always 1000.
TEST(ComDcb, LineWriteTimeoutsCoverTwoFramesAndNeverLessThan100ms) {
  TComPort port(Fake());
  port.SetWriteTimeoutsFollowLine(true);
  const std::tuple<TBaudRate, TDataBits, TParityBits, TStopBits, int> cases[] = {
      {br19200, dbEight, prNone, sbOneStopBit, 100},
      {br300, dbEight, prEven, sbTwoStopBits, 100},  // 40 ms a frame
      {br110, dbEight, prNone, sbOneStopBit, 182},   // 10 bits at 110 baud, twice, rounded up
      {br110, dbEight, prOdd, sbTwoStopBits, 219},
  };
  for (auto [rate, data, parity, stop, multiplier] : cases) {
    port.SetBaudRate(rate);
    port.SetDataBits(data);
    port.Parity().SetBits(parity);
    port.SetStopBits(stop);
    // BaudRateTexts is indexed by the rate, so a failure message names the rate.
    EXPECT_EQ(port.Timeouts().WriteTotalMultiplier(), multiplier) << BaudRateTexts[rate];
    EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 1000);
  }
}

// Hardware needs RTS handshake with CTS and no XON/XOFF. Software needs RTS disabled, no CTS and
// XON/XOFF both ways. None needs all of them off. Every other mix is Custom, and DTR is not
// considered.
TEST(ComFlowControl, DerivedPresetFromTheFlags) {
  struct Case {
    TRTSFlowControl rts;
    bool cts, xonIn, xonOut;
    TFlowControl expected;
  };
  const Case cases[] = {
      {rtsHandshake, true, false, false, fcHardware}, {rtsHandshake, true, true, false, fcCustom},
      {rtsDisable, false, true, true, fcSoftware},    {rtsDisable, false, true, false, fcCustom},
      {rtsDisable, false, false, false, fcNone},      {rtsEnable, false, false, false, fcCustom},
      {rtsDisable, true, false, false, fcCustom},     {rtsHandshake, false, false, false, fcCustom},
  };
  for (const Case& c : cases) {
    TComFlowControl flow;
    flow.SetControlRTS(c.rts);
    flow.SetOutCTSFlow(c.cts);
    flow.SetXonXoffIn(c.xonIn);
    flow.SetXonXoffOut(c.xonOut);
    flow.SetControlDTR(dtrEnable);  // plays no part
    EXPECT_EQ(flow.FlowControl(), c.expected) << c.rts << c.cts << c.xonIn << c.xonOut;
  }
}

// A preset sets RTS, CTS and both XON/XOFF flags, clearing XonXoffIn here. DSR flow is left alone
// and plays no part in the derived preset, and fcCustom writes no flag.
TEST(ComFlowControl, WritingAPresetSetsItsFlagsAndCustomChangesNone) {
  TComFlowControl flow;
  flow.SetXonXoffIn(true);
  flow.SetFlowControl(fcHardware);
  EXPECT_FALSE(flow.XonXoffIn());
  EXPECT_EQ(flow.ControlRTS(), rtsHandshake);
  EXPECT_TRUE(flow.OutCTSFlow());
  EXPECT_EQ(flow.FlowControl(), fcHardware);
  flow.SetOutDSRFlow(true);
  EXPECT_EQ(flow.FlowControl(), fcHardware);

  flow.SetFlowControl(fcSoftware);
  EXPECT_EQ(flow.ControlRTS(), rtsDisable);
  EXPECT_FALSE(flow.OutCTSFlow());
  EXPECT_TRUE(flow.XonXoffIn() && flow.XonXoffOut());
  flow.SetFlowControl(fcCustom);
  EXPECT_EQ(flow.FlowControl(), fcSoftware);
  flow.SetFlowControl(fcNone);
  EXPECT_EQ(flow.FlowControl(), fcNone);
  EXPECT_TRUE(flow.OutDSRFlow());
}

// WinCode is the system error when it is positive and -1 otherwise, as with 0 and -24. The
// "(Error: N)" suffix appears only for a positive error.
TEST(ComPortError, TextsAndCodes) {
  const std::tuple<int, long long, const char*, int> cases[] = {
      {1, 2, "Unable to open com port (Error: 2)", 2},
      {2, 110, "WriteFile function failed (Error: 110)", 110},
      {5, 0, "PurgeComm function failed", -1},
      {7, 22, "SetCommState function failed (Error: 22)", 22},
      {8, 0, "SetCommTimeouts failed", -1},
      {9, 0, "SetupComm function failed", -1},
      {14, 0, "Cannot set property while connected", -1},
      {18, 0, "Link (un)registration failed", -1},
      {19, 0, "Cannot change led state if ComPort is selected", -1},
      {22, 0, "A component is linked to OnRxBuf event", -1},
      {24, -24, "Port Not Open", -1},
  };
  for (auto [code, winError, message, winCode] : cases) {
    EComPort error = ComPortError::Make(code, winError);
    EXPECT_STREQ(error.what(), message);
    EXPECT_EQ(error.Code, code);
    EXPECT_EQ(error.WinCode, winCode);
  }
  // PortErrorTexts is indexed by error code, and that includes codes the table above leaves out.
  EXPECT_STREQ(PortErrorTexts[11], "GetCommModemStatus function failed");
  EXPECT_STREQ(PortErrorTexts[20], "Cannot wait for event if event thread is created");
}

// With no handler, CallException throws. With a handler it passes the kind, the text without the
// suffix, the raw error (-24 stays -24) and the system message, which is empty for a negative
// error.
TEST(ComPortError, CallExceptionRaisesOrGoesToTheHandler) {
  TComPort port(Fake());
  try {
    port.CallException(1, 2);
    FAIL() << "no exception";
  } catch (const EComPort& error) {
    EXPECT_EQ(error.Code, 1);
    EXPECT_EQ(error.WinCode, 2);
  }

  std::vector<std::tuple<TComExceptions, std::string, std::int64_t, std::string>> seen;
  port.OnException = [&](TCustomComPort&, TComExceptions e, const std::string& text,
                         std::int64_t winError, const std::string& winMessage) {
    seen.emplace_back(e, text, winError, winMessage);
  };
  port.CallException(1, 2);
  port.CallException(24, -24);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_tuple(CE_OpenFailed, std::string("Unable to open com port"),
                                     std::int64_t{2}, ComPortError::SystemMessage(2)));
  EXPECT_EQ(seen[1], std::make_tuple(CEPortNotOpen, std::string("Port Not Open"), std::int64_t{-24},
                                     std::string()));
}
