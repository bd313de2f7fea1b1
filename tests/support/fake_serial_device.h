#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "platform/signal_event.h"

// A serial device for tests: records what the port asks of it, fails on request, and plays the
// line: bytes and events arrive when the test says so. Waits block until then, like the real
// device. Thread-safe (the port's event thread and the test thread use it at once).
class FakeDevice final : public SerialDevice {
 public:
  // --- What the port asked, one entry per call, e.g. "Open COM1", "SetBuffers 1024 1024",
  // "SetState", "SetTimeouts", "SetEventMask 5", "Purge 3", "Write 4", "Close".
  std::vector<std::string> Calls() const;
  void ClearCalls();
  SerialDcb State() const;
  SerialTimeouts Timeouts() const;
  std::string Written() const;

  // --- Failures: every later call of the operation (as named in Calls, e.g. "Open", "SetState",
  // "Purge", "Close", "Write", "Read", "ClearErrors", "ModemStatus") returns `error`; 0 clears.
  void Fail(const std::string& operation, int error);
  // Reads return at most this many bytes (-1: no limit).
  void LimitReads(int bytes);

  // --- The line
  // Bytes arrive: queued, with a receive-character event.
  void Receive(const std::string& bytes);
  // Events happen (SerialEvent bits), with `bytes` arriving at the same moment; kept until a
  // wait returns them, as the real device does.
  void Raise(std::uint32_t events, const std::string& bytes = {});
  void SetModemLines(unsigned lines);
  void AddLineErrors(unsigned errors);
  // The line hangs up: waits fail with EIO, as do writes.
  void HangUp();
  // The port's name no longer leads to this device (the name map was changed).
  void NameMovedAway();
  // Whether writes raise TxEmpty now (ReportTxEmpty).
  bool ReportsTxEmpty() const;

  // --- SerialDevice
  int Open(const std::string& portName) override;
  bool IsOpen() const override;
  int Close() override;
  int SetBuffers(std::int32_t inputSize, std::int32_t outputSize) override;
  int SetState(const SerialDcb& dcb) override;
  int SetTimeouts(const SerialTimeouts& timeouts) override;
  int SetEventMask(std::uint32_t mask) override;
  int WaitEvent(std::uint32_t& events, const SignalEvent& stop) override;
  int Write(const char* data, std::size_t size, std::size_t& written,
            const std::function<void()>& started) override;
  int Read(char* buffer, std::size_t size, std::size_t& read) override;
  int Purge(unsigned flags) override;
  int ClearErrors(unsigned& errors, std::size_t& inputCount) override;
  int ModemStatus(unsigned& lines) override;
  void ReportTxEmpty(bool on) override;
  bool StillNamed(const std::string& portName) override;

 private:
  int Record(const std::string& call, const std::string& operation);
  void NoteLocked(std::uint32_t events);

  mutable std::mutex mutex_;
  SignalEvent wake_;
  std::vector<std::string> calls_;
  std::map<std::string, int> failures_;
  bool open_ = false;
  SerialDcb dcb_;
  SerialTimeouts timeouts_;
  std::uint32_t mask_ = 0;
  std::uint32_t history_ = 0;
  std::deque<char> input_;
  std::string written_;
  unsigned modem_ = 0;
  unsigned errors_ = 0;
  int readLimit_ = -1;
  bool hungUp_ = false;
  bool reportTxEmpty_ = true;
  bool nameMovedAway_ = false;
};
