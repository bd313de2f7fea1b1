#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/serial_device.h"
#include "platform/serial_input_queue.h"
#include "platform/signal_event.h"

// A serial device on a terminal (USB adapter, UART or pseudo-terminal) found through ports/.
// Opened non-blocking and exclusive (TIOCEXCL for other users, flock for everyone, root
// included). Received bytes are drained into the device's own bounded queue, where the input
// rules apply; waits poll the terminal, the stop event and a wake descriptor, and poll the modem
// lines only when the event mask asks for them. One thread may write while another waits and
// reads; the queue, the event history and the settings are guarded by one mutex.
// The waiting thread (the port's event thread) is never woken by itself, and between two of its
// waits it does not read the terminal again once it has read it empty: bytes that come meanwhile
// make its next poll return at once.
class TtySerialDevice final : public SerialDevice {
 public:
  TtySerialDevice() = default;
  ~TtySerialDevice() override;

  int Open(const std::string& portName) override;
  bool IsOpen() const override { return fd_ >= 0; }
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

  void ReportTxEmpty(bool on) override { reportTxEmpty_ = on; }
  bool StillNamed(const std::string& portName) override;

 private:
  struct LineCounters {
    int frame = 0, parity = 0, overrun = 0, bufferOverrun = 0, breaks = 0;
  };

  // Each of these runs with mutex_ held.
  void DrainLocked();
  void NoteEventsLocked(std::uint32_t events);
  void WakeWaiterLocked();
  bool OnWaiterLocked() const { return waiter_ == std::this_thread::get_id(); }
  void PollLinesLocked();
  bool ReadCountersLocked(LineCounters& counters);
  void NoteCountersLocked(const LineCounters& counters);
  bool LinePollingLocked() const;

  int WaitWrite(long long deadlineNs, unsigned generation);
  int WaitSent(long long deadlineNs, unsigned generation);
  int WaitCancellable(SignalEvent& cancel, std::atomic<bool>& cancelSet,
                      const std::atomic<unsigned>& generation, unsigned started, int fd,
                      short fdEvents, long long timeoutNs, bool& cancelled);
  void DriveLines(const SerialDcb& dcb);
  void SetRts(bool on);
  long long CharacterTimeNs() const;

  int fd_ = -1;
  std::mutex mutex_;
  std::mutex writeMutex_;
  std::mutex readMutex_;
  SignalEvent wake_;      // a waiter re-checks the event history
  SignalEvent txCancel_;  // a purge aborted the write in progress
  SignalEvent rxCancel_;  // a purge aborted the read in progress
  // The cancel events may be set: a transfer resets one only then.
  std::atomic<bool> txCancelSet_{false};
  std::atomic<bool> rxCancelSet_{false};
  std::atomic<unsigned> txGeneration_{0};
  std::atomic<unsigned> rxGeneration_{0};
  std::atomic<bool> reportTxEmpty_{true};

  SerialInputQueue input_;
  SerialDcb dcb_;
  SerialTimeouts timeouts_;
  std::uint32_t mask_ = 0;
  std::uint32_t history_ = 0;
  unsigned errors_ = 0;
  int failure_ = 0;  // set by a hang-up: waits fail with it
  bool modemLines_ = false;
  bool lineCounters_ = false;
  unsigned lastModem_ = 0;
  LineCounters lastCounters_;
  bool rs485_ = false;
  bool softwareToggle_ = false;
  bool stateApplied_ = false;
  bool modemLinesMissing_ = false;  // the terminal has no modem lines (a pseudo-terminal)
  // The thread in WaitEvent, or the one that waited last; it read the terminal empty since it
  // last polled.
  std::thread::id waiter_;
  bool waiterDrained_ = false;
  // What the port name led to at the open: the name map's folder as it was then, and the device.
  std::filesystem::path portsFolder_;
  timespec portsStamp_{};
  bool portsStampSettled_ = false;  // no change can hide in the tick of portsStamp_
  dev_t terminal_ = 0;
};
