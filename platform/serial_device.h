#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SignalEvent;

// The device-control record a port hands to its device: line speed, framing, flow control and
// the special characters, one field per setting of the port.
struct SerialDcb {
  std::uint32_t DCBlength = 0;
  std::int32_t BaudRate = 0;  // signed: a rate of 0 or less is refused, never taken as "hang up"
  bool fBinary = false;
  bool fParity = false;
  bool fOutxCtsFlow = false;
  bool fOutxDsrFlow = false;
  std::uint8_t fDtrControl = 0;  // 0 off, 1 on, 2 handshake
  bool fDsrSensitivity = false;
  bool fTXContinueOnXoff = false;
  bool fOutX = false;
  bool fInX = false;
  bool fErrorChar = false;
  bool fNull = false;
  std::uint8_t fRtsControl = 0;  // 0 off, 1 on, 2 handshake, 3 toggle
  bool fAbortOnError = false;
  std::int32_t XonLim = 0;
  std::int32_t XoffLim = 0;
  std::uint8_t ByteSize = 0;
  std::uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
  char XonChar = 0;
  char XoffChar = 0;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;

  bool operator==(const SerialDcb&) const = default;
};

// Read and write time-outs in milliseconds. A read with ReadInterval 0xFFFFFFFF and both read
// totals 0 returns at once with what is waiting; write totals of 0 mean no write time-out.
struct SerialTimeouts {
  std::uint32_t ReadInterval = 0;
  std::uint32_t ReadTotalMultiplier = 0;
  std::uint32_t ReadTotalConstant = 0;
  std::uint32_t WriteTotalMultiplier = 0;
  std::uint32_t WriteTotalConstant = 0;

  bool operator==(const SerialTimeouts&) const = default;
};

// Event bits of a device's event mask, as waits report them.
namespace SerialEvent {
inline constexpr std::uint32_t RxChar = 0x0001;
inline constexpr std::uint32_t RxFlag = 0x0002;
inline constexpr std::uint32_t TxEmpty = 0x0004;
inline constexpr std::uint32_t Cts = 0x0008;
inline constexpr std::uint32_t Dsr = 0x0010;
inline constexpr std::uint32_t Rlsd = 0x0020;
inline constexpr std::uint32_t Break = 0x0040;
inline constexpr std::uint32_t Err = 0x0080;
inline constexpr std::uint32_t Ring = 0x0100;
inline constexpr std::uint32_t Rx80Full = 0x0400;
inline constexpr std::uint32_t All = 0x05FF;
}  // namespace SerialEvent

// Line errors a device records until they are cleared.
namespace SerialLineError {
inline constexpr unsigned Frame = 1u << 0;
inline constexpr unsigned RxParity = 1u << 1;
inline constexpr unsigned Overrun = 1u << 2;
inline constexpr unsigned Break = 1u << 3;
inline constexpr unsigned IoError = 1u << 4;
inline constexpr unsigned Mode = 1u << 5;
inline constexpr unsigned RxOver = 1u << 6;
inline constexpr unsigned TxFull = 1u << 7;
}  // namespace SerialLineError

// Modem input lines.
namespace SerialModem {
inline constexpr unsigned Cts = 1u << 0;
inline constexpr unsigned Dsr = 1u << 1;
inline constexpr unsigned Ring = 1u << 2;
inline constexpr unsigned Rlsd = 1u << 3;
}  // namespace SerialModem

// What a purge does: abort the transfer in progress (it fails with ECANCELED) and/or discard a
// queue.
namespace SerialPurge {
inline constexpr unsigned TxAbort = 1u << 0;
inline constexpr unsigned RxAbort = 1u << 1;
inline constexpr unsigned TxClear = 1u << 2;
inline constexpr unsigned RxClear = 1u << 3;
}  // namespace SerialPurge

// One serial device as the port component drives it: exclusive open by port name ("COM3"),
// line settings, time-outs, event waits, reads, writes, purge, error clearing and modem status.
// Every operation returns 0 or an errno value. One thread may write while the port's event
// thread waits and reads; everything else runs on the thread that owns the port.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Opens the device that the port name stands for, exclusively, in raw mode with both queues
  // empty. EBUSY when another program holds it, ENOTTY when it is no serial device.
  virtual int Open(const std::string& portName) = 0;
  virtual bool IsOpen() const = 0;
  // Gives the device back. The descriptor is released even when the result is an error.
  virtual int Close() = 0;

  // Input and output queue sizes in bytes.
  virtual int SetBuffers(std::int32_t inputSize, std::int32_t outputSize) = 0;
  virtual int SetState(const SerialDcb& dcb) = 0;
  virtual int SetTimeouts(const SerialTimeouts& timeouts) = 0;

  // Events a wait returns. Events of the mask that happen while no wait is pending are kept and
  // returned by the next wait at once.
  virtual int SetEventMask(std::uint32_t mask) = 0;
  // Waits until an event of the mask happens (0, events set), `stop` is signalled (ECANCELED)
  // or the device fails, for instance after a hang-up (EIO).
  virtual int WaitEvent(std::uint32_t& events, const SignalEvent& stop) = 0;

  // Writes all bytes within the write time-out and returns when the device has sent them.
  // `started` runs once the transfer is under way. ETIMEDOUT when the time-out passes with bytes
  // unsent, ECANCELED when a purge aborts it.
  virtual int Write(const char* data, std::size_t size, std::size_t& written,
                    const std::function<void()>& started) = 0;
  // Reads up to `size` bytes under the read time-outs.
  virtual int Read(char* buffer, std::size_t size, std::size_t& read) = 0;

  virtual int Purge(unsigned flags) = 0;
  // Returns and clears the line errors recorded since the last call, and the input queue length.
  virtual int ClearErrors(unsigned& errors, std::size_t& inputCount) = 0;
  virtual int ModemStatus(unsigned& lines) = 0;

  // Whether a finished write raises TxEmpty when the mask has it (the default). The port turns it
  // off while nobody hears of the transmitter running empty, so that a write does not wake the
  // waiting thread for nothing. Any thread.
  virtual void ReportTxEmpty(bool on) = 0;
  // Whether `portName` still stands for the open device: a device kept open for a line is used
  // again only while its name leads to it (the name map may have been changed meanwhile).
  virtual bool StillNamed(const std::string& portName) = 0;
};

// The device for this machine's serial ports (terminal devices named through ports/).
std::unique_ptr<SerialDevice> MakeSystemSerialDevice();
