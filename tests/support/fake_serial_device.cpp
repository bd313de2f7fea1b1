/*
 * Every public call takes the one mutex, so the test thread and the port's event thread see one
 * consistent state. Each device operation logs a call string through Record and returns the error
 * number set by Fail for its operation name, or 0. ClearErrors and ModemStatus look up failures
 * without logging. Incoming bytes queue in input_, and events collect in history_ filtered by
 * mask_. Each change signals wake_, so WaitEvent, which blocks outside the lock, checks again.
 * Open resets the line state and the mask, and Close marks the device closed even when it reports
 * an error.
 */
#include "tests/support/fake_serial_device.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

std::vector<std::string> FakeDevice::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeDevice::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

SerialDcb FakeDevice::State() const {
  std::lock_guard lock(mutex_);
  return dcb_;
}

SerialTimeouts FakeDevice::Timeouts() const {
  std::lock_guard lock(mutex_);
  return timeouts_;
}

std::string FakeDevice::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

// Calling Fail with error 0 leaves the entry at 0, which Record returns as success.
void FakeDevice::Fail(const std::string& operation, int error) {
  std::lock_guard lock(mutex_);
  failures_[operation] = error;
}

void FakeDevice::LimitReads(int bytes) {
  std::lock_guard lock(mutex_);
  readLimit_ = bytes;
}

// The bytes are queued in any case, but RxChar is noted only if the current mask includes it.
void FakeDevice::Receive(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  input_.insert(input_.end(), bytes.begin(), bytes.end());
  NoteLocked(SerialEvent::RxChar);
}

void FakeDevice::Raise(std::uint32_t events, const std::string& bytes) {
  std::lock_guard lock(mutex_);
  input_.insert(input_.end(), bytes.begin(), bytes.end());
  NoteLocked(events);
}

void FakeDevice::SetModemLines(unsigned lines) {
  std::lock_guard lock(mutex_);
  modem_ = lines;
}

void FakeDevice::AddLineErrors(unsigned errors) {
  std::lock_guard lock(mutex_);
  errors_ |= errors;
}

// Setting wake_ makes a WaitEvent blocked in poll check again and return EIO.
void FakeDevice::HangUp() {
  std::lock_guard lock(mutex_);
  hungUp_ = true;
  wake_.Set();
}

void FakeDevice::NameMovedAway() {
  std::lock_guard lock(mutex_);
  nameMovedAway_ = true;
}

bool FakeDevice::ReportsTxEmpty() const {
  std::lock_guard lock(mutex_);
  return reportTxEmpty_;
}

void FakeDevice::ReportTxEmpty(bool on) {
  std::lock_guard lock(mutex_);
  reportTxEmpty_ = on;
}

// The name argument is ignored; the answer depends only on the open state and NameMovedAway.
bool FakeDevice::StillNamed(const std::string&) {
  std::lock_guard lock(mutex_);
  return open_ && !nameMovedAway_;
}

// Caller holds mutex_. Events outside the mask are dropped, not kept for a later mask.
void FakeDevice::NoteLocked(std::uint32_t events) {
  history_ |= events & mask_;
  wake_.Set();
}

// Caller holds mutex_. The call is logged even when it fails; for example, after Fail("Write", 5),
// a Write of 4 logs "Write 4" and returns 5.
int FakeDevice::Record(const std::string& call, const std::string& operation) {
  calls_.push_back(call);
  auto it = failures_.find(operation);
  return it == failures_.end() ? 0 : it->second;
}

int FakeDevice::Open(const std::string& portName) {
  std::lock_guard lock(mutex_);
  // When Open fails, the open state and the queued bytes stay as they were.
  if (int error = Record("Open " + portName, "Open"))
    return error;
  open_ = true;
  hungUp_ = false;
  nameMovedAway_ = false;
  reportTxEmpty_ = true;
  // The mask is cleared too, so no event is reported until SetEventMask is called again.
  history_ = mask_ = 0;
  input_.clear();  // opening empties both queues
  return 0;
}

bool FakeDevice::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int FakeDevice::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;  // given back even when closing reports an error
  return Record("Close", "Close");
}

int FakeDevice::SetBuffers(std::int32_t inputSize, std::int32_t outputSize) {
  std::lock_guard lock(mutex_);
  return Record("SetBuffers " + std::to_string(inputSize) + " " + std::to_string(outputSize),
                "SetBuffers");
}

int FakeDevice::SetState(const SerialDcb& dcb) {
  std::lock_guard lock(mutex_);
  if (int error = Record("SetState", "SetState"))
    return error;
  dcb_ = dcb;
  return 0;
}

int FakeDevice::SetTimeouts(const SerialTimeouts& timeouts) {
  std::lock_guard lock(mutex_);
  if (int error = Record("SetTimeouts", "SetTimeouts"))
    return error;
  timeouts_ = timeouts;
  return 0;
}

int FakeDevice::SetEventMask(std::uint32_t mask) {
  std::lock_guard lock(mutex_);
  if (int error = Record("SetEventMask " + std::to_string(mask), "SetEventMask"))
    return error;
  mask_ = mask;
  // Narrowing the mask drops pending events outside it. Bytes already queued raise RxChar again
  // when the new mask includes it, so data that came before the mask was set is still announced.
  history_ &= mask;
  if (!input_.empty())
    history_ |= mask & SerialEvent::RxChar;
  wake_.Set();
  return 0;
}

int FakeDevice::WaitEvent(std::uint32_t& events, const SignalEvent& stop) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // Pending events are taken and cleared in one step under the lock, and they are returned
      // ahead of a hang-up.
      if (std::uint32_t ready = history_ & mask_) {
        history_ &= ~ready;
        events = ready;
        return 0;
      }
      if (hungUp_)
        return EIO;
    }
    // Waits outside the lock for either the stop event or wake_, and stop wins when both are
    // signalled. A Set that lands between unlocking and poll leaves wake_ signalled, so it is not
    // lost.
    pollfd entries[2] = {{stop.Descriptor(), POLLIN, 0}, {wake_.Descriptor(), POLLIN, 0}};
    poll(entries, 2, -1);
    if (entries[0].revents)
      return ECANCELED;
    wake_.Reset();
  }
}

int FakeDevice::Write(const char* data, std::size_t size, std::size_t& written,
                      const std::function<void()>& started) {
  {
    std::lock_guard lock(mutex_);
    written = 0;
    if (int error = Record("Write " + std::to_string(size), "Write"))
      return error;
    // The hang-up check comes before started, which runs without the lock so it can call back into
    // the device.
    if (hungUp_)
      return EIO;
  }
  if (started)
    started();
  std::lock_guard lock(mutex_);
  written_.append(data, size);
  written = size;
  // TxEmpty reaches history_ only when reporting is on and the mask includes it.
  if (reportTxEmpty_)
    NoteLocked(SerialEvent::TxEmpty);
  return 0;
}

int FakeDevice::Read(char* buffer, std::size_t size, std::size_t& read) {
  std::lock_guard lock(mutex_);
  read = 0;
  if (int error = Record("Read " + std::to_string(size), "Read"))
    return error;
  // Example: with 10 bytes queued, size 8 and a limit of 3, the read returns 3 bytes and leaves 7
  // queued.
  std::size_t count = std::min(size, input_.size());
  if (readLimit_ >= 0)
    count = std::min(count, static_cast<std::size_t>(readLimit_));
  std::copy_n(input_.begin(), count, buffer);
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(count));
  read = count;
  return 0;
}

int FakeDevice::Purge(unsigned flags) {
  std::lock_guard lock(mutex_);
  if (int error = Record("Purge " + std::to_string(flags), "Purge"))
    return error;
  // Only the RxClear flag empties anything; other flags are only logged.
  if (flags & SerialPurge::RxClear)
    input_.clear();
  return 0;
}

int FakeDevice::ClearErrors(unsigned& errors, std::size_t& inputCount) {
  std::lock_guard lock(mutex_);
  // Unlike the other operations, this one is not logged in Calls. The line errors are reported
  // once and then cleared.
  auto it = failures_.find("ClearErrors");
  if (it != failures_.end() && it->second)
    return it->second;
  errors = errors_;
  errors_ = 0;
  inputCount = input_.size();
  return 0;
}

int FakeDevice::ModemStatus(unsigned& lines) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find("ModemStatus");
  if (it != failures_.end() && it->second)
    return it->second;
  lines = modem_;
  return 0;
}
