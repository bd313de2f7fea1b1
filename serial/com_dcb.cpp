/*
 * Turns a port's settings into the device-control record and into line timings. RateOf maps a
 * baud-rate setting to bits per second. Build copies the line, parity and flow settings into a
 * SerialDcb. FrameMs and LineWriteMultiplier derive the character time and the write time-outs
 * from rate, data bits, parity and stop bits; every function only reads the port.
 */
#include "serial/com_dcb.h"

#include <algorithm>
#include <cmath>

#include "serial/com_port.h"

namespace ComDcb {

// brCustom returns the port's own rate; any other setting indexes the table by its enum value, so
// the table must follow the TBaudRate order.
std::int32_t RateOf(TBaudRate rate, std::int32_t custom) {
  static constexpr std::int32_t Rates[] = {0,     110,    300,    600,   1200,  2400,
                                           4800,  9600,   14400,  19200, 38400, 56000,
                                           57600, 115200, 128000, 256000};
  return rate == brCustom ? custom : Rates[rate];
}

SerialDcb Build(const TCustomComPort& port) {
  const TComFlowControl& flow = port.FlowControl();
  const TComParity& parity = port.Parity();
  SerialDcb dcb;
  dcb.DCBlength = 28;
  dcb.BaudRate = RateOf(port.BaudRate(), port.CustomBaudRate());
  dcb.fBinary = true;
  dcb.fParity = parity.Check();
  dcb.fOutxCtsFlow = flow.OutCTSFlow();
  dcb.fOutxDsrFlow = flow.OutDSRFlow();
  dcb.fDtrControl = static_cast<std::uint8_t>(flow.ControlDTR());
  dcb.fDsrSensitivity = flow.DSRSensitivity();
  dcb.fTXContinueOnXoff = flow.TxContinueOnXoff();
  dcb.fOutX = flow.XonXoffOut();
  dcb.fInX = flow.XonXoffIn();
  dcb.fErrorChar = parity.Replace();
  if (dcb.fErrorChar)
    dcb.ErrorChar = static_cast<char>(parity.ReplaceChar() & 0xFF);
  dcb.fNull = port.DiscardNull();
  dcb.fRtsControl = static_cast<std::uint8_t>(flow.ControlRTS());
  // Both flow limits are a quarter of the input buffer: with the default 1024 bytes, XonLim and
  // XoffLim are 256.
  dcb.XonLim = port.Buffer().InputSize() / 4;
  dcb.XoffLim = port.Buffer().InputSize() / 4;
  // The data-bits setting counts from five: a DataBits value of 3 gives a byte size of 8.
  dcb.ByteSize = static_cast<std::uint8_t>(5 + port.DataBits());
  dcb.Parity = static_cast<std::uint8_t>(parity.Bits());
  dcb.StopBits = static_cast<std::uint8_t>(port.StopBits());
  dcb.XonChar = static_cast<char>(flow.XonChar() & 0xFF);
  dcb.XoffChar = static_cast<char>(flow.XoffChar() & 0xFF);
  dcb.EvtChar = static_cast<char>(port.EventChar() & 0xFF);
  return dcb;
}

double FrameMs(const TCustomComPort& port) {
  std::int32_t rate = RateOf(port.BaudRate(), port.CustomBaudRate());
  if (rate <= 0)
    return 0;
  // Example: 9600 baud, DataBits 3, no parity and one stop bit give 1 + 8 + 0 + 1 = 10 bits, about
  // 1.04 ms per character.
  double stop = port.StopBits() == sbOneStopBit ? 1 : port.StopBits() == sbOne5StopBits ? 1.5 : 2;
  double bits = 1 + (5 + port.DataBits()) + (port.Parity().Bits() == prNone ? 0 : 1) + stop;
  return bits * 1000.0 / rate;
}

std::int32_t LineWriteMultiplier(const TCustomComPort& port) {
  // At 9600 baud two character times round up to 3 ms, so the 100 ms floor wins; at 110 baud they
  // are about 181.8 ms, giving 182.
  return std::max<std::int32_t>(100, static_cast<std::int32_t>(std::ceil(2 * FrameMs(port))));
}

}  // namespace ComDcb
