#include "platform/tty_serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/port_names.h"
#include "platform/serial_custom_rate.h"
#include "platform/serial_termios.h"

namespace {

constexpr std::uint32_t ModemEvents =
    SerialEvent::Cts | SerialEvent::Dsr | SerialEvent::Ring | SerialEvent::Rlsd;
constexpr std::uint32_t CounterEvents = SerialEvent::Err | SerialEvent::Break;
constexpr int LinePollMs = 10;
// A rate the driver cannot come within this many percent of garbles the line.
constexpr long long MaxRateDriftPercent = 3;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long Ms(std::uint64_t ms) {
  return static_cast<long long>(ms) * 1000000;
}

// A folder's time is a tick of a coarse clock: a change in the same tick as the time taken leaves
// it as it was. A time this much older than the moment it was taken has no such change after it.
constexpr long long SettledStampNs = 50 * 1000000LL;

bool Settled(const timespec& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long age = (static_cast<long long>(now.tv_sec) - stamp.tv_sec) * 1000000000LL +
                        (now.tv_nsec - stamp.tv_nsec);
  return age > SettledStampNs;
}

// What a device without modem lines or error counters (a pseudo-terminal, some USB adapters)
// answers: nothing to report rather than a failure.
bool NotSupported(int error) {
  return error == ENOTTY || error == EINVAL;
}

unsigned ModemLines(int bits) {
  unsigned lines = 0;
  if (bits & TIOCM_CTS)
    lines |= SerialModem::Cts;
  if (bits & TIOCM_DSR)
    lines |= SerialModem::Dsr;
  if (bits & TIOCM_RI)
    lines |= SerialModem::Ring;
  if (bits & TIOCM_CD)
    lines |= SerialModem::Rlsd;
  return lines;
}

}  // namespace

std::unique_ptr<SerialDevice> MakeSystemSerialDevice() {
  return std::make_unique<TtySerialDevice>();
}

TtySerialDevice::~TtySerialDevice() {
  Close();
}

int TtySerialDevice::Open(const std::string& portName) {
  if (fd_ >= 0)
    return EBUSY;
  std::filesystem::path entry;
  struct stat folder {};
  try {
    const PortNames::Roots roots = PortNames::SystemRoots();
    // The map's time is taken before the look, so that a change after it shows in StillNamed.
    if (stat(roots.ports.c_str(), &folder) != 0)
      folder = {};
    if (int error = PortNames::Resolve(portName, entry, roots))
      return error;
    portsFolder_ = roots.ports;
  } catch (const std::exception&) {
    return ENOENT;
  }
  int fd = open(entry.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno;
  auto fail = [fd](int error) {
    close(fd);
    return error;
  };
  struct stat terminal {};
  if (!isatty(fd) || fstat(fd, &terminal) != 0)
    return fail(ENOTTY);
  // The lock keeps out every other user, root included (root passes TIOCEXCL); it goes first so
  // that a refused open never touches the holder's exclusive flag.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail(errno == EWOULDBLOCK ? EBUSY : errno);
  if (ioctl(fd, TIOCEXCL) != 0)
    return fail(errno);
  // A new pseudo-terminal starts cooked with echo, and an open inside a settings batch applies
  // nothing: go raw and empty both queues at once.
  termios settings;
  if (tcgetattr(fd, &settings) != 0) {
    int error = errno;
    ioctl(fd, TIOCNXCL);
    return fail(error);
  }
  SerialTermios::MakeRaw(settings);
  if (tcsetattr(fd, TCSANOW, &settings) != 0 || tcflush(fd, TCIOFLUSH) != 0) {
    int error = errno;
    ioctl(fd, TIOCNXCL);
    return fail(error);
  }

  std::lock_guard lock(mutex_);
  fd_ = fd;
  portsStamp_ = folder.st_mtim;
  portsStampSettled_ = Settled(folder.st_mtim);
  terminal_ = terminal.st_rdev;
  input_.Clear();
  input_.SetCapacity(0);
  input_.SetRules({});
  dcb_ = {};
  stateApplied_ = false;
  timeouts_ = {};
  mask_ = history_ = 0;
  errors_ = 0;
  failure_ = 0;
  rs485_ = softwareToggle_ = false;
  waiter_ = {};
  waiterDrained_ = false;
  wake_.Reset();
  txCancel_.Reset();
  rxCancel_.Reset();
  txCancelSet_ = rxCancelSet_ = false;
  reportTxEmpty_ = true;
  int bits;
  modemLines_ = ioctl(fd_, TIOCMGET, &bits) == 0;
  modemLinesMissing_ = !modemLines_ && NotSupported(errno);
  lastModem_ = modemLines_ ? ModemLines(bits) : 0;
  LineCounters counters;
  lineCounters_ = ReadCountersLocked(counters);
  lastCounters_ = counters;
  return 0;
}

int TtySerialDevice::Close() {
  if (fd_ < 0)
    return 0;
  int result = 0;
  // The exclusive flag stays on the terminal while any descriptor of it is open (the emulator
  // keeps one), so it must be cleared or the next open by a normal user fails with EBUSY. After
  // a hang-up every ioctl fails; the flag went with the line then.
  if (ioctl(fd_, TIOCNXCL) != 0 && errno != EIO && errno != ENODEV && errno != ENXIO)
    result = errno;
  if (rs485_) {
    serial_rs485 off{};
    ioctl(fd_, TIOCSRS485, &off);
  }
  // close() gives the descriptor back even when it reports an error.
  if (close(fd_) != 0 && result == 0)
    result = errno;
  std::lock_guard lock(mutex_);
  fd_ = -1;
  input_.Clear();
  waiter_ = {};
  return result;
}

bool TtySerialDevice::StillNamed(const std::string& portName) {
  if (fd_ < 0)
    return false;
  struct stat folder {};
  if (stat(portsFolder_.c_str(), &folder) != 0)
    return false;
  if (portsStampSettled_ && folder.st_mtim.tv_sec == portsStamp_.tv_sec &&
      folder.st_mtim.tv_nsec == portsStamp_.tv_nsec)
    return true;
  // The map was changed, or may have been: the name must still lead to this terminal.
  PortNames::Roots roots;
  roots.ports = portsFolder_;
  std::filesystem::path entry;
  struct stat target {};
  try {
    if (PortNames::Resolve(portName, entry, roots) != 0 || stat(entry.c_str(), &target) != 0)
      return false;
  } catch (const std::exception&) {
    return false;
  }
  if (!S_ISCHR(target.st_mode) || target.st_rdev != terminal_)
    return false;
  portsStamp_ = folder.st_mtim;
  portsStampSettled_ = Settled(folder.st_mtim);
  return true;
}

int TtySerialDevice::SetBuffers(std::int32_t inputSize, std::int32_t outputSize) {
  if (fd_ < 0)
    return EBADF;
  if (inputSize < 0 || outputSize < 0)
    return EINVAL;
  std::lock_guard lock(mutex_);
  const bool wasFull = input_.Space() == 0;
  input_.SetCapacity(static_cast<std::size_t>(inputSize));
  if (wasFull && input_.Space() > 0)
    WakeWaiterLocked();  // it may take bytes again
  return 0;
}

int TtySerialDevice::SetState(const SerialDcb& dcb) {
  if (fd_ < 0)
    return EBADF;
  {
    // A kept line taken up again gets the settings it has already.
    std::lock_guard lock(mutex_);
    if (stateApplied_ && dcb == dcb_)
      return 0;
  }
  TermiosPlan plan;
  if (int error = SerialTermios::Build(dcb, plan))
    return error;
  if (tcsetattr(fd_, TCSANOW, &plan.settings) != 0)
    return errno;
  int actual = 0;
  int error = plan.customRate ? SerialCustomRate::Set(fd_, plan.rate, actual)
                              : SerialCustomRate::Get(fd_, actual);
  if (error)
    return error;
  if (std::llabs(static_cast<long long>(actual) - plan.rate) * 100 >
      static_cast<long long>(plan.rate) * MaxRateDriftPercent)
    return EINVAL;
  {
    std::lock_guard lock(mutex_);
    dcb_ = dcb;
    stateApplied_ = true;
    input_.SetRules({.markedErrors = dcb.fParity,
                     .replaceErrors = dcb.fErrorChar,
                     .replaceChar = dcb.ErrorChar,
                     .discardNull = dcb.fNull,
                     .eventChar = dcb.EvtChar});
  }
  DriveLines(dcb);
  return 0;
}

void TtySerialDevice::DriveLines(const SerialDcb& dcb) {
  // Errors are ignored: a pseudo-terminal has no modem lines to drive.
  int dtr = TIOCM_DTR;
  ioctl(fd_, dcb.fDtrControl == 1 ? TIOCMBIS : TIOCMBIC, &dtr);
  if (dcb.fRtsControl == 3) {
    // RTS up only while sending: the driver's RS-485 mode does it exactly; otherwise the writer
    // raises it around each write.
    serial_rs485 rs485{};
    rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    rs485_ = ioctl(fd_, TIOCSRS485, &rs485) == 0;
    softwareToggle_ = !rs485_;
    if (softwareToggle_)
      SetRts(false);
    return;
  }
  if (rs485_) {
    serial_rs485 off{};
    ioctl(fd_, TIOCSRS485, &off);
    rs485_ = false;
  }
  softwareToggle_ = false;
  SetRts(dcb.fRtsControl != 0);  // with the handshake the driver drops it when full
}

void TtySerialDevice::SetRts(bool on) {
  int rts = TIOCM_RTS;
  ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &rts);
}

int TtySerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
  if (fd_ < 0)
    return EBADF;
  std::lock_guard lock(mutex_);
  timeouts_ = timeouts;
  return 0;
}

int TtySerialDevice::SetEventMask(std::uint32_t mask) {
  if (fd_ < 0)
    return EBADF;
  std::lock_guard lock(mutex_);
  mask_ = mask;
  history_ &= mask;
  int bits;
  if (modemLines_ && ioctl(fd_, TIOCMGET, &bits) == 0)
    lastModem_ = ModemLines(bits);
  // A waiter picks up the new mask; a thread that has not waited yet reads it when it does.
  if (waiter_ != std::thread::id())
    WakeWaiterLocked();
  return 0;
}

int TtySerialDevice::WaitEvent(std::uint32_t& events, const SignalEvent& stop) {
  events = 0;
  for (;;) {
    bool takeInput;
    bool pollLines;
    {
      std::lock_guard lock(mutex_);
      if (fd_ < 0)
        return EBADF;
      waiter_ = std::this_thread::get_id();
      if (std::uint32_t ready = history_ & mask_) {
        history_ &= ~ready;
        events = ready;
        return 0;
      }
      if (failure_)
        return failure_;
      takeInput = input_.Space() > 0;
      pollLines = LinePollingLocked();
      waiterDrained_ = false;  // what comes from now on, the poll shows
    }
    pollfd entries[3] = {{stop.Descriptor(), POLLIN, 0},
                         {wake_.Descriptor(), POLLIN, 0},
                         {fd_, static_cast<short>(takeInput ? POLLIN : 0), 0}};
    if (poll(entries, 3, pollLines ? LinePollMs : -1) < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (entries[0].revents)
      return ECANCELED;
    if (entries[1].revents)
      wake_.Reset();
    std::lock_guard lock(mutex_);
    short line = entries[2].revents;
    if (line & (POLLIN | POLLHUP | POLLERR))
      DrainLocked();
    // A hang-up fails the wait, so the event thread ends instead of spinning on it.
    if ((line & (POLLHUP | POLLERR | POLLNVAL)) && !failure_)
      failure_ = EIO;
    if (pollLines)
      PollLinesLocked();
  }
}

void TtySerialDevice::DrainLocked() {
  if (fd_ < 0 || failure_)
    return;
  // The waiting thread read the terminal empty before its handlers ran; what came since makes
  // its next poll return at once.
  const bool waiter = OnWaiterLocked();
  if (waiter && waiterDrained_)
    return;
  char chunk[4096];
  std::uint32_t events = 0;
  bool emptied = false;
  while (input_.Space() > 0) {
    const std::size_t wanted = std::min(sizeof chunk, input_.Space());
    ssize_t n = ::read(fd_, chunk, wanted);
    if (n > 0) {
      events |= input_.Add(chunk, static_cast<std::size_t>(n), errors_);
      // A terminal's read hands over all it holds: a shorter one has emptied it.
      if (static_cast<std::size_t>(n) < wanted) {
        emptied = true;
        break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      emptied = true;
      break;
    }
    failure_ = n == 0 ? EIO : errno;  // the line hung up
    break;
  }
  if (waiter && emptied)
    waiterDrained_ = true;
  NoteEventsLocked(events);
}

void TtySerialDevice::NoteEventsLocked(std::uint32_t events) {
  std::uint32_t wanted = events & mask_;
  if (wanted & ~history_) {
    history_ |= wanted;
    WakeWaiterLocked();
  }
}

void TtySerialDevice::WakeWaiterLocked() {
  // The waiting thread looks at the event history before each poll: it never needs waking by
  // itself.
  if (!OnWaiterLocked())
    wake_.Set();
}

bool TtySerialDevice::LinePollingLocked() const {
  return (modemLines_ && (mask_ & ModemEvents)) || (lineCounters_ && (mask_ & CounterEvents));
}

void TtySerialDevice::PollLinesLocked() {
  std::uint32_t events = 0;
  int bits;
  if (modemLines_ && (mask_ & ModemEvents) && ioctl(fd_, TIOCMGET, &bits) == 0) {
    unsigned lines = ModemLines(bits);
    unsigned changed = lines ^ lastModem_;
    if (changed & SerialModem::Cts)
      events |= SerialEvent::Cts;
    if (changed & SerialModem::Dsr)
      events |= SerialEvent::Dsr;
    if (changed & SerialModem::Rlsd)
      events |= SerialEvent::Rlsd;
    if (changed & lines & SerialModem::Ring)
      events |= SerialEvent::Ring;
    lastModem_ = lines;
  }
  unsigned before = errors_;
  LineCounters counters;
  if (lineCounters_ && (mask_ & CounterEvents) && ReadCountersLocked(counters)) {
    if (counters.breaks != lastCounters_.breaks)
      events |= SerialEvent::Break;
    NoteCountersLocked(counters);
    if (errors_ & ~before & ~SerialLineError::Break)
      events |= SerialEvent::Err;
  }
  NoteEventsLocked(events);
}

bool TtySerialDevice::ReadCountersLocked(LineCounters& counters) {
  serial_icounter_struct raw{};
  if (ioctl(fd_, TIOCGICOUNT, &raw) != 0)
    return false;
  counters = {raw.frame, raw.parity, raw.overrun, raw.buf_overrun, raw.brk};
  return true;
}

void TtySerialDevice::NoteCountersLocked(const LineCounters& counters) {
  if (counters.frame != lastCounters_.frame)
    errors_ |= SerialLineError::Frame;
  if (counters.parity != lastCounters_.parity)
    errors_ |= SerialLineError::RxParity;
  if (counters.overrun != lastCounters_.overrun)
    errors_ |= SerialLineError::Overrun;
  if (counters.bufferOverrun != lastCounters_.bufferOverrun)
    errors_ |= SerialLineError::RxOver;
  if (counters.breaks != lastCounters_.breaks)
    errors_ |= SerialLineError::Break;
  lastCounters_ = counters;
}

long long TtySerialDevice::CharacterTimeNs() const {
  SerialDcb dcb = dcb_;
  long long halfBits = 2 * (1 + (dcb.ByteSize ? dcb.ByteSize : 8) + (dcb.Parity ? 1 : 0)) +
                       (dcb.StopBits == 0   ? 2
                        : dcb.StopBits == 1 ? 3
                                            : 4);
  long long rate = dcb.BaudRate > 0 ? dcb.BaudRate : 9600;
  return std::max(halfBits * 500000000LL / rate, 20000LL);
}

int TtySerialDevice::WaitCancellable(SignalEvent& cancel, std::atomic<bool>& cancelSet,
                                     const std::atomic<unsigned>& generation, unsigned started,
                                     int fd, short fdEvents, long long timeoutNs, bool& cancelled) {
  cancelled = false;
  pollfd entries[2] = {{cancel.Descriptor(), POLLIN, 0}, {fd, fdEvents, 0}};
  timespec timeout{static_cast<time_t>(timeoutNs / 1000000000),
                   static_cast<long>(timeoutNs % 1000000000)};
  if (ppoll(entries, fd >= 0 ? 2 : 1, timeoutNs < 0 ? nullptr : &timeout, nullptr) < 0)
    return errno == EINTR ? 0 : errno;
  if (entries[0].revents) {
    if (generation.load() != started) {
      cancelled = true;
      return ECANCELED;
    }
    // Left from a purge before this transfer began.
    cancelSet = false;
    cancel.Reset();
  }
  return 0;
}

int TtySerialDevice::Write(const char* data, std::size_t size, std::size_t& written,
                           const std::function<void()>& started) {
  std::lock_guard writer(writeMutex_);
  written = 0;
  if (fd_ < 0)
    return EBADF;
  // A purge before this write must not cancel it.
  if (txCancelSet_.exchange(false))
    txCancel_.Reset();
  unsigned generation = txGeneration_.load();
  SerialTimeouts timeouts;
  bool toggle;
  {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    toggle = softwareToggle_;
  }
  long long deadline = -1;
  if (timeouts.WriteTotalMultiplier != 0 || timeouts.WriteTotalConstant != 0)
    deadline = NowNs() + Ms(std::uint64_t{timeouts.WriteTotalMultiplier} * size) +
               Ms(timeouts.WriteTotalConstant);

  bool notified = false;
  auto notify = [&] {
    if (!notified && started)
      started();
    notified = true;
  };
  if (toggle)
    SetRts(true);
  int result = 0;
  while (written < size) {
    ssize_t n = ::write(fd_, data + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      notify();
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      notify();
      if ((result = WaitWrite(deadline, generation)) != 0)
        break;
      continue;
    }
    result = n < 0 ? errno : EIO;
    break;
  }
  // Complete only when the device has sent everything: the event thread's end discards the
  // output queue, and a command still queued at Close would be lost.
  if (result == 0)
    result = WaitSent(deadline, generation);
  if (toggle)
    SetRts(false);
  if (result == 0 && size > 0 && reportTxEmpty_) {
    std::lock_guard lock(mutex_);
    NoteEventsLocked(SerialEvent::TxEmpty);
  }
  return result;
}

int TtySerialDevice::WaitWrite(long long deadline, unsigned generation) {
  long long timeout = -1;
  if (deadline >= 0) {
    timeout = deadline - NowNs();
    if (timeout <= 0)
      return ETIMEDOUT;
  }
  bool cancelled;
  return WaitCancellable(txCancel_, txCancelSet_, txGeneration_, generation, fd_, POLLOUT, timeout,
                         cancelled);
}

int TtySerialDevice::WaitSent(long long deadline, unsigned generation) {
  long long characterTime;
  bool toggle;
  {
    std::lock_guard lock(mutex_);
    characterTime = CharacterTimeNs();
    toggle = softwareToggle_;
  }
  for (;;) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
      if (!NotSupported(errno))
        return errno;
      queued = 0;
    }
    if (queued == 0 && toggle) {
      // RTS may only drop when the last stop bit has left the shift register.
      unsigned int status = 0;
      if (ioctl(fd_, TIOCSERGETLSR, &status) == 0 && !(status & TIOCSER_TEMT))
        queued = 1;
    }
    if (queued == 0)
      return 0;
    // The queued bytes take this long to leave: one sleep for them, not one per character.
    long long wait = characterTime * queued;
    if (deadline >= 0) {
      long long left = deadline - NowNs();
      if (left <= 0)
        return ETIMEDOUT;
      wait = std::min(wait, left);
    }
    bool cancelled;
    if (int error = WaitCancellable(txCancel_, txCancelSet_, txGeneration_, generation, -1, 0, wait,
                                    cancelled))
      return error;
  }
}

int TtySerialDevice::Read(char* buffer, std::size_t size, std::size_t& read) {
  std::lock_guard reader(readMutex_);
  read = 0;
  if (fd_ < 0)
    return EBADF;
  if (size == 0)
    return 0;
  // A purge before this read must not cancel it.
  if (rxCancelSet_.exchange(false))
    rxCancel_.Reset();
  unsigned generation = rxGeneration_.load();
  SerialTimeouts t;
  {
    std::lock_guard lock(mutex_);
    t = timeouts_;
  }
  constexpr std::uint32_t Max = 0xFFFFFFFF;
  // The read rules of the time-outs: interval "max" with no totals returns what is waiting;
  // interval and multiplier "max" with a constant waits that long for the first byte; otherwise
  // a total time-out (multiplier per byte plus constant, none when both are 0) and an interval
  // time-out between bytes once the first has come (none when 0).
  bool immediate = t.ReadInterval == Max && t.ReadTotalMultiplier == 0 && t.ReadTotalConstant == 0;
  bool firstByte = t.ReadInterval == Max && t.ReadTotalMultiplier == Max &&
                   t.ReadTotalConstant > 0 && t.ReadTotalConstant < Max;
  long long start = NowNs();
  long long totalDeadline = -1;
  if (firstByte)
    totalDeadline = start + Ms(t.ReadTotalConstant);
  else if (!immediate && (t.ReadTotalMultiplier != 0 || t.ReadTotalConstant != 0))
    totalDeadline =
        start + Ms(std::uint64_t{t.ReadTotalMultiplier} * size) + Ms(t.ReadTotalConstant);
  long long interval = (!immediate && !firstByte && t.ReadInterval != 0 && t.ReadInterval != Max)
                           ? Ms(t.ReadInterval)
                           : -1;
  long long lastByte = -1;
  for (;;) {
    bool space;
    {
      std::lock_guard lock(mutex_);
      DrainLocked();
      bool wasFull = input_.Space() == 0;
      std::size_t got = input_.Take(buffer + read, size - read);
      if (got) {
        read += got;
        lastByte = NowNs();
      }
      if (wasFull && got)
        WakeWaiterLocked();  // a waiter that stopped taking bytes may take them again
      if (read == size || immediate || (firstByte && read > 0))
        return 0;
      if (failure_)
        return read > 0 ? 0 : failure_;
      space = input_.Space() > 0;
    }
    long long now = NowNs();
    long long wait = -1;
    if (totalDeadline >= 0) {
      if (now >= totalDeadline)
        return 0;
      wait = totalDeadline - now;
    }
    if (interval >= 0 && lastByte >= 0) {
      long long end = lastByte + interval;
      if (now >= end)
        return 0;
      wait = wait < 0 ? end - now : std::min(wait, end - now);
    }
    bool cancelled;
    if (int error = WaitCancellable(rxCancel_, rxCancelSet_, rxGeneration_, generation, fd_,
                                    static_cast<short>(space ? POLLIN : 0), wait, cancelled))
      return error;
    std::lock_guard lock(mutex_);
    waiterDrained_ = false;  // this read's own poll looked at the terminal again
  }
}

int TtySerialDevice::Purge(unsigned flags) {
  if (fd_ < 0)
    return EBADF;
  if (flags & SerialPurge::TxAbort) {
    ++txGeneration_;
    txCancelSet_ = true;
    txCancel_.Set();
  }
  if (flags & SerialPurge::RxAbort) {
    ++rxGeneration_;
    rxCancelSet_ = true;
    rxCancel_.Set();
  }
  int result = 0;
  const unsigned clear = flags & (SerialPurge::TxClear | SerialPurge::RxClear);
  const int queues = clear == (SerialPurge::TxClear | SerialPurge::RxClear) ? TCIOFLUSH
                     : clear == SerialPurge::TxClear                        ? TCOFLUSH
                                                                            : TCIFLUSH;
  if (clear != 0 && tcflush(fd_, queues) != 0)
    result = errno;
  if (flags & SerialPurge::RxClear) {
    std::lock_guard lock(mutex_);
    const bool wasFull = input_.Space() == 0;
    input_.Clear();
    if (wasFull)
      WakeWaiterLocked();  // it may take bytes again
  }
  return result;
}

int TtySerialDevice::ClearErrors(unsigned& errors, std::size_t& inputCount) {
  if (fd_ < 0)
    return EBADF;
  std::lock_guard lock(mutex_);
  DrainLocked();
  LineCounters counters;
  if (lineCounters_ && ReadCountersLocked(counters))
    NoteCountersLocked(counters);
  errors = errors_;
  errors_ = 0;
  inputCount = input_.Size();
  return 0;
}

int TtySerialDevice::ModemStatus(unsigned& lines) {
  lines = 0;
  if (fd_ < 0)
    return EBADF;
  if (modemLinesMissing_)
    return 0;
  int bits;
  if (ioctl(fd_, TIOCMGET, &bits) != 0)
    return NotSupported(errno) ? 0 : errno;
  lines = ModemLines(bits);
  return 0;
}
