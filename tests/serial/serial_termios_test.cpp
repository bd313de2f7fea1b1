// The terminal settings a device-control record becomes, and what the terminal layer refuses.
#include "platform/serial_termios.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/serial_input_queue.h"

namespace {

// A baseline record: 19200 baud, binary, 8 data bits, XON 17 and XOFF 19; the other fields keep
// their defaults, and change, if given, edits the record last.
SerialDcb Dcb(std::function<void(SerialDcb&)> change = {}) {
  SerialDcb dcb;
  dcb.DCBlength = 28;
  dcb.BaudRate = 19200;
  dcb.fBinary = true;
  dcb.ByteSize = 8;
  dcb.XonChar = 17;
  dcb.XoffChar = 19;
  if (change)
    change(dcb);
  return dcb;
}

}  // namespace

// The baseline becomes a raw terminal: no echo, line editing, signals, output processing or input
// translation, 8 data bits without parity, stop-bit or hardware-flow flags, receiver on, modem
// lines ignored, 19200 by constant.
TEST(SerialTermios, RawWithoutEchoTranslationOrSignals) {
  TermiosPlan plan;
  ASSERT_EQ(SerialTermios::Build(Dcb(), plan), 0);
  const termios& t = plan.settings;
  EXPECT_EQ(t.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | INPCK | PARMRK), 0u);
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_EQ(cfgetospeed(&t), speed_t{B19200});
  EXPECT_FALSE(plan.customRate);
}

// Each case compares only the flag bits in its masks, so it checks just what its change should
// touch.
TEST(SerialTermios, SettingsTable) {
  struct Case {
    const char* name;
    std::function<void(SerialDcb&)> change;
    tcflag_t cflagMask, cflag;
    tcflag_t iflagMask, iflag;
  };
  const tcflag_t Framing = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
  // Parity 1 to 4 map to odd, even, mark and space, mark and space through CMSPAR; StopBits 1 with
  // 5 data bits sets CSTOPB like 2 does. RTS handshake (2) sets CRTSCTS like CTS flow, RTS on (1)
  // does not; fParity gives INPCK and PARMRK with IGNPAR off; the last case's fields change
  // nothing.
  const Case cases[] = {
      {"7 odd", [](SerialDcb& d) { d.ByteSize = 7, d.Parity = 1; }, Framing, CS7 | PARENB | PARODD,
       0, 0},
      {"even", [](SerialDcb& d) { d.Parity = 2; }, Framing, CS8 | PARENB, 0, 0},
      {"mark", [](SerialDcb& d) { d.Parity = 3; }, Framing, CS8 | PARENB | PARODD | CMSPAR, 0, 0},
      {"space", [](SerialDcb& d) { d.Parity = 4; }, Framing, CS8 | PARENB | CMSPAR, 0, 0},
      {"two stop", [](SerialDcb& d) { d.StopBits = 2; }, Framing, CS8 | CSTOPB, 0, 0},
      {"5 data, 1.5 stop", [](SerialDcb& d) { d.ByteSize = 5, d.StopBits = 1; }, Framing,
       CS5 | CSTOPB, 0, 0},
      {"6 data", [](SerialDcb& d) { d.ByteSize = 6; }, Framing, CS6, 0, 0},
      {"CTS flow", [](SerialDcb& d) { d.fOutxCtsFlow = true; }, CRTSCTS, CRTSCTS, 0, 0},
      {"RTS handshake", [](SerialDcb& d) { d.fRtsControl = 2; }, CRTSCTS, CRTSCTS, 0, 0},
      {"RTS on", [](SerialDcb& d) { d.fRtsControl = 1; }, CRTSCTS, 0, 0, 0},
      {"XON out", [](SerialDcb& d) { d.fOutX = true; }, 0, 0, IXON | IXOFF, IXON},
      {"XON in", [](SerialDcb& d) { d.fInX = true; }, 0, 0, IXON | IXOFF, IXOFF},
      {"parity check", [](SerialDcb& d) { d.fParity = true; }, 0, 0, INPCK | PARMRK | IGNPAR,
       INPCK | PARMRK},
      {"ignored: continue on XOFF, limits",
       [](SerialDcb& d) { d.fTXContinueOnXoff = true, d.XonLim = 7, d.XoffLim = -3; }, Framing, CS8,
       IXON | IXOFF, 0},
  };
  for (const Case& c : cases) {
    TermiosPlan plan;
    ASSERT_EQ(SerialTermios::Build(Dcb(c.change), plan), 0) << c.name;
    EXPECT_EQ(plan.settings.c_cflag & c.cflagMask, c.cflag) << c.name;
    EXPECT_EQ(plan.settings.c_iflag & c.iflagMask, c.iflag) << c.name;
  }
}

TEST(SerialTermios, XonAndXoffCharacters) {
  TermiosPlan plan;
  ASSERT_EQ(
      SerialTermios::Build(Dcb([](SerialDcb& d) { d.XonChar = 'Q', d.XoffChar = 'S'; }), plan), 0);
  EXPECT_EQ(plan.settings.c_cc[VSTART], 'Q');
  EXPECT_EQ(plan.settings.c_cc[VSTOP], 'S');
}

// Rates with a termios constant come out with customRate false, the rest with customRate true;
// either way plan.rate holds the requested rate and the output speed is not B0.
TEST(SerialTermios, RatesWithoutAConstantGoThroughTermios2) {
  const std::tuple<int, bool> rates[] = {{110, false},    {9600, false},  {57600, false},
                                         {115200, false}, {14400, true},  {56000, true},
                                         {128000, true},  {256000, true}, {31250, true}};
  for (const auto& [rateValue, custom] : rates) {
    // A plain copy of the binding for the lambda to capture.
    const int rate = rateValue;
    TermiosPlan plan;
    ASSERT_EQ(SerialTermios::Build(Dcb([rate](SerialDcb& d) { d.BaudRate = rate; }), plan), 0);
    EXPECT_EQ(plan.customRate, custom) << rate;
    EXPECT_EQ(plan.rate, rate);
    EXPECT_NE(cfgetospeed(&plan.settings), speed_t{B0}) << rate;
  }
}

// Each refused record gives EINVAL: rates of 0 or below, 1.5 stop bits with 8 data bits, 2 stop
// bits with 5, 4 data bits, parity code 5, DTR handshake and either DSR option.
TEST(SerialTermios, Refusals) {
  const std::pair<const char*, std::function<void(SerialDcb&)>> cases[] = {
      {"rate 0", [](SerialDcb& d) { d.BaudRate = 0; }},
      {"negative rate", [](SerialDcb& d) { d.BaudRate = -9600; }},
      {"1.5 stop with 8 data", [](SerialDcb& d) { d.StopBits = 1; }},
      {"2 stop with 5 data", [](SerialDcb& d) { d.ByteSize = 5, d.StopBits = 2; }},
      {"4 data bits", [](SerialDcb& d) { d.ByteSize = 4; }},
      {"parity 5", [](SerialDcb& d) { d.Parity = 5; }},
      {"DTR handshake", [](SerialDcb& d) { d.fDtrControl = 2; }},
      {"DSR flow", [](SerialDcb& d) { d.fOutxDsrFlow = true; }},
      {"DSR sensitivity", [](SerialDcb& d) { d.fDsrSensitivity = true; }},
  };
  for (const auto& [name, change] : cases) {
    TermiosPlan plan;
    EXPECT_EQ(SerialTermios::Build(Dcb(change), plan), EINVAL) << name;
  }
}

// Add returns the events the bytes raise and ORs line errors into errors; Size and Take show what
// was queued.
TEST(SerialInputQueue, MarkedErrorsReplacementNullsAndEventChar) {
  struct Case {
    const char* name;
    SerialInputQueue::Rules rules;
    std::string raw;
    std::string queued;
    std::uint32_t events;
    unsigned errors;
  };
  const std::uint32_t Rx = SerialEvent::RxChar;
  const Case cases[] = {
      // The event character defaults to NUL.
      {"plain",
       {},
       std::string("a\0\xFF", 3),
       std::string("a\0\xFF", 3),
       Rx | SerialEvent::RxFlag,
       0},
      {"nulls dropped", {.discardNull = true}, std::string("\0a\0b", 4), "ab", Rx, 0},
      {"only nulls", {.discardNull = true}, std::string("\0\0", 2), "", 0, 0},
      {"event char", {.eventChar = '\r'}, "ok\r", "ok\r", Rx | SerialEvent::RxFlag, 0},
      {"doubled FF", {.markedErrors = true}, "\xFF\xFF", "\xFF", Rx, 0},
      {"bad byte kept",
       {.markedErrors = true},
       std::string("\xFF\0x", 3),
       "x",
       Rx | SerialEvent::Err,
       SerialLineError::RxParity},
      {"bad byte replaced",
       {.markedErrors = true, .replaceErrors = true, .replaceChar = '?'},
       std::string("a\xFF\0xb", 5),
       "a?b",
       Rx | SerialEvent::Err,
       SerialLineError::RxParity},
      {"replaced by NUL, discarded",
       {.markedErrors = true, .replaceErrors = true, .replaceChar = 0, .discardNull = true},
       std::string("\xFF\0x", 3),
       "",
       SerialEvent::Err,
       SerialLineError::RxParity},
  };
  // With marked errors, FF FF stands for one FF and FF 00 x marks x as received with a parity
  // error: x is kept, replaced by replaceChar, or, when that is NUL with discardNull, dropped,
  // leaving Err without RxChar. Only nulls discarded raises no event at all.
  for (const Case& c : cases) {
    SerialInputQueue queue;
    queue.SetRules(c.rules);
    unsigned errors = 0;
    EXPECT_EQ(queue.Add(c.raw.data(), c.raw.size(), errors), c.events) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
    std::string out(queue.Size(), '\0');
    queue.Take(out.data(), out.size());
    EXPECT_EQ(out, c.queued) << c.name;
  }
}

// A mark split over three calls, FF then 00 then z, is still recognised: z becomes the replacement
// #, the only byte queued.
TEST(SerialInputQueue, AMarkSplitAcrossReadsAndThe80PercentMark) {
  SerialInputQueue queue;
  queue.SetRules({.markedErrors = true, .replaceErrors = true, .replaceChar = '#'});
  unsigned errors = 0;
  queue.Add("\xFF", 1, errors);
  queue.Add(std::string("\0", 1).data(), 1, errors);
  queue.Add("z", 1, errors);
  char out[4] = {};
  EXPECT_EQ(queue.Take(out, 4), 1u);
  EXPECT_EQ(out[0], '#');

  SerialInputQueue bounded;
  bounded.SetCapacity(10);  // the least is 4096
  EXPECT_EQ(bounded.Capacity(), 4096u);
  // 80 percent of 4096 is 3276.8, so 3276 bytes stay below the mark, the 3277th crosses it and
  // raises Rx80Full, and the next byte, already above, does not raise it again.
  std::string block(3276, 'a');
  EXPECT_EQ(bounded.Add(block.data(), block.size(), errors) & SerialEvent::Rx80Full, 0u);
  EXPECT_NE(bounded.Add("b", 1, errors) & SerialEvent::Rx80Full, 0u);
  EXPECT_EQ(bounded.Add("c", 1, errors) & SerialEvent::Rx80Full, 0u);
  // 3278 bytes are queued, leaving 818.
  EXPECT_EQ(bounded.Space(), 4096u - 3278u);
}
