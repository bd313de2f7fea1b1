#include "serial/com_thread.h"

#include <cerrno>

#include "platform/serial_device.h"
#include "serial/com_exception.h"
#include "serial/com_hooks.h"
#include "serial/com_port.h"
#include "serial/main_thread_calls.h"

namespace ComEventMask {
namespace {

constexpr std::pair<TComEvent, std::uint32_t> Bits[] = {
    {evRxChar, SerialEvent::RxChar}, {evTxEmpty, SerialEvent::TxEmpty},
    {evRxFlag, SerialEvent::RxFlag}, {evRing, SerialEvent::Ring},
    {evBreak, SerialEvent::Break},   {evCTS, SerialEvent::Cts},
    {evDSR, SerialEvent::Dsr},       {evError, SerialEvent::Err},
    {evRLSD, SerialEvent::Rlsd},     {evRx80Full, SerialEvent::Rx80Full},
};

}  // namespace

std::uint32_t FromEvents(TComEvents events) {
  std::uint32_t mask = 0;
  for (const auto& [event, bit] : Bits)
    if (events.Contains(event))
      mask |= bit;
  return mask;
}

TComEvents ToEvents(std::uint32_t mask) {
  TComEvents events;
  for (const auto& [event, bit] : Bits)
    if (mask & bit)
      events.Include(event);
  return events;
}

}  // namespace ComEventMask

namespace {

std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

TComThread::TComThread(TCustomComPort& port, SerialDevice& device,
                       std::shared_ptr<MainThreadCalls> calls)
    : port_(port),
      device_(device),
      calls_(std::move(calls)),
      mask_(ComEventMask::FromEvents(port.Events())),
      serial_(nextSerial++) {
  // The result is not examined: a device that cannot take the mask fails its first wait.
  device_.SetEventMask(mask_);
  thread_ = std::thread([this] { Execute(); });
}

TComThread::~TComThread() {
  Stop();
}

void TComThread::Stop() {
  if (!thread_.joinable())
    return;
  stopping_ = true;
  stop_.Set();
  std::this_thread::yield();
  calls_->ServeUntil([this] { return finished_.load(); });
  thread_.join();
}

void TComThread::Execute() {
  bool failed = false;
  try {
    while (!stopping_) {
      std::uint32_t mask = 0;
      int error = device_.WaitEvent(mask, stop_);
      if (error == ECANCELED && stopping_)
        break;
      if (error != 0)
        throw ComPortError::Make(CE_WaitFailed + 1, error);
      // A kept line not in use lets its events pass; taken up again, it starts afresh.
      if (!port_.BeginDispatch(*this))
        continue;
      struct Done {
        TCustomComPort& port;
        ~Done() { port.EndDispatch(); }
      } done{port_};
      TComEvents events = ComEventMask::ToEvents(mask);
      lastEvents_ = events.ToBits();
      Dispatch(events);
    }
  } catch (...) {
    std::lock_guard lock(failureMutex_);
    failure_ = std::current_exception();
    failed = true;
  }
  // Clean up on every end: no events wanted, both queues discarded.
  device_.SetEventMask(0);
  device_.Purge(SerialPurge::TxClear | SerialPurge::RxClear);
  // Whoever waits for the line in use hears at once that nothing more will come.
  if (failed)
    port_.LineFailed(*this);
  finished_ = true;
  calls_->Wake();
}

void TComThread::Dispatch(TComEvents events) {
  switch (port_.SyncMethod()) {
    case smNone:
      port_.HandleEvents(events);
      break;
    case smThreadSync:
      calls_->RunAndWait([this, events] { port_.HandleEvents(events); });
      break;
    case smWindowSync:
      // One message per event, in the dispatch order; each is answered as soon as the main
      // thread takes it, and handled there only while the port is open.
      for (TComEvent event : TCustomComPort::DispatchOrder) {
        if (!events.Contains(event))
          continue;
        TCustomComPort* port = &port_;
        calls_->PostAndWaitTaken([port, event, serial = serial_] {
          if (!port->Connected() || !port->DeliversFor(serial))
            return;
          try {
            port->HandleEvents(TComEvents{event});
          } catch (const std::exception& error) {
            ComPortHooks::ShowError(error);
          }
        });
      }
      break;
  }
}

std::exception_ptr TComThread::Failure() const {
  std::lock_guard lock(failureMutex_);
  return failure_;
}

std::string TComThread::FailureText() const {
  std::exception_ptr failure = Failure();
  if (!failure)
    return {};
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

TComEvents TComThread::LastEvents() const {
  return TComEvents::FromBits(lastEvents_.load());
}
