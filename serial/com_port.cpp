/*
 * Drives one serial device: opening and closing it, applying buffer, line and timeout settings,
 * reading and writing, and telling registered links about traffic. Every public operation runs
 * through Guarded, which, when an OnException handler is set, turns a failure of the outermost
 * operation into a report instead of an exception. With keepLines_ and a device maker, renaming an
 * open port parks the old line with its event thread, so switching back can take it up without
 * reopening. The event thread delivers only while it is lineThread_, which is read and changed
 * under lineMutex_ together with dispatching_ and parking_.
 */
#include "serial/com_port.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "serial/com_dcb.h"
#include "serial/com_exception.h"
#include "serial/com_hooks.h"
#include "serial/com_thread.h"
#include "serial/main_thread_calls.h"

namespace {

// How many port operations are running on this thread: a failure goes to OnException only when
// the outermost one ends, after the operation has stopped where a raised error would stop it.
thread_local int operationDepth = 0;

// The destructor lowers the count as well, so an exception leaving an operation still restores the
// depth.
struct OperationScope {
  OperationScope() { ++operationDepth; }
  ~OperationScope() { --operationDepth; }
};

// After a hang-up or with the adapter unplugged every request fails this way; what it would
// have done is moot, so Close counts it as done.
bool LineGone(int error) {
  return error == EIO || error == ENODEV || error == ENXIO;
}

}  // namespace

// Without a given device the port makes its own and keeps the maker, which later supplies the
// extra devices that kept lines need.
TCustomComPort::TCustomComPort(std::unique_ptr<SerialDevice> device)
    : calls_(std::make_shared<MainThreadCalls>()) {
  if (device) {
    device_ = std::move(device);
  } else {
    makeDevice_ = &MakeSystemSerialDevice;
    device_ = makeDevice_();
  }
}

// The given device is used first, and moreDevices makes further ones when a line is kept; with an
// empty maker, SetPort never keeps lines.
TCustomComPort::TCustomComPort(std::unique_ptr<SerialDevice> device, DeviceMaker moreDevices)
    : device_(std::move(device)),
      makeDevice_(std::move(moreDevices)),
      calls_(std::make_shared<MainThreadCalls>()) {}

// Watchers are called from a copy of the map, and each one is skipped if an earlier callback
// removed it, so a callback that changes the map does not disturb the loop.
TCustomComPort::~TCustomComPort() {
  ShutDown();
  auto watchers = freeNotifications_;
  for (auto& [token, onDestroyed] : watchers)
    if (freeNotifications_.count(token))
      onDestroyed();
  calls_->Detach();
}

// CloseSteps runs inside an operation scope, so its failures are thrown rather than reported, and
// they are swallowed here. The steps after it then end the thread and close the handle and the
// kept lines, however far CloseSteps got.
void TCustomComPort::ShutDown() {
  try {
    OperationScope scope;
    CloseSteps();
  } catch (...) {
    // A port being destroyed still ends its threads and gives its devices back below.
  }
  StopThread();
  if (handleOpen_)
    DestroyHandle();
  CloseKeptLines();
  connected_ = false;
}

// Runs the shutdown while the derived object still exists; the base destructor's second ShutDown
// then finds the port closed and nothing left to do.
TComPort::~TComPort() {
  ShutDown();
}

template <typename Body>
auto TCustomComPort::Guarded(Body body) -> decltype(body()) {
  // Nested operations, and ports without OnException, let errors pass. The outermost operation
  // catches only EComPort, reports it, and returns a value-initialised result, such as 0 from
  // WriteStr.
  OperationScope scope;
  if (operationDepth > 1 || !OnException)
    return body();
  try {
    return body();
  } catch (const EComPort& error) {
    Report(error);
    if constexpr (!std::is_void_v<decltype(body())>)
      return decltype(body()){};
  }
}

void TCustomComPort::Report(const EComPort& error) {
  // The OS error is preferred. Without one, code 24 (Port Not Open) is reported as -24 and any
  // other code as 0. Codes arrive as enum value plus one, so Code - 1 gives the TComExceptions
  // member.
  std::int64_t winError = error.WinCode > 0 ? error.WinCode : error.Code == 24 ? -24 : 0;
  std::string text = error.Code >= 1 && error.Code <= 24 ? PortErrorTexts[error.Code] : "";
  OnException(*this, static_cast<TComExceptions>(error.Code - 1), text, winError,
              winError > 0 ? ComPortError::SystemMessage(winError) : std::string());
}

void TCustomComPort::CallException(int code, long long winError) {
  EComPort error = ComPortError::Make(code, winError);
  // A failure is reported at once only when no operation is running; inside an operation it is
  // thrown, so the operation stops where it is and the outermost Guarded reports it.
  if (OnException && operationDepth == 0) {
    Report(error);
    return;
  }
  throw error;
}

// --- Opening and closing

void TCustomComPort::Open() {
  Guarded([&] { OpenSteps(); });
}

void TCustomComPort::Close() {
  Guarded([&] { CloseSteps(); });
}

void TCustomComPort::SetConnected(bool value) {
  // While a stored layout is being loaded, only the wish is kept; Loaded opens the port
  // afterwards.
  if (loading_) {
    connectedWhenLoaded_ = value;
    return;
  }
  if (value)
    Open();
  else
    Close();
}

void TCustomComPort::Loaded() {
  loading_ = false;
  if (!connectedWhenLoaded_)
    return;
  connectedWhenLoaded_ = false;
  // Nothing up the call chain catches an open failure here, so it is shown through the
  // application's error display.
  try {
    Open();
  } catch (const std::exception& error) {
    ComPortHooks::ShowError(error);
  }
}

void TCustomComPort::OpenSteps() {
  // Opening an open port does nothing unless its event thread exists and has finished; a port with
  // no event thread stays open as it is.
  if (connected_) {
    // An open port whose event thread has died delivers nothing: close it fully and open again.
    if (!thread_ || !thread_->Finished())
      return;
    CloseSteps();
  }
  DoBeforeOpen();
  CreateHandle();
  connected_ = true;
  // If a setting fails, the opening is undone completely: the thread, the handle and connected_
  // are reset before the error goes on.
  try {
    SetupComPort();
  } catch (...) {
    StopThread();  // that of a kept line taken up
    DestroyHandle();
    connected_ = false;
    throw;
  }
  lastThreadFailure_.clear();
  // A thread is started only when events are wanted and no kept line brought its own thread along.
  if (!events_.Empty() && !thread_)
    StartThread();
  AfterOpenNotification();
}

void TCustomComPort::CloseSteps() {
  if (!connected_) {
    CloseKeptLines();
    return;
  }
  // The logic_error is not an EComPort, so Guarded lets it through even when OnException is set.
  if (thread_ && thread_->IsEventThread())
    throw std::logic_error("a port cannot close itself from its own event thread");
  BeforeCloseNotification();
  CloseLineInUse();
  CloseKeptLines();
  connected_ = false;
  AfterCloseNotification();
}

void TCustomComPort::CloseLineInUse() {
  // Abort pending transfers.
  int error = device_->Purge(SerialPurge::TxAbort | SerialPurge::RxAbort);
  // A purge error from a vanished line is ignored so the close goes on; any other purge error is
  // raised through CallException.
  if (error != 0 && !LineGone(error))
    CallException(CE_PurgeFailed + 1, error);
  StopThread();
  DestroyHandle();
}

// This is SetPort's path when lines are kept. The line in use is parked with its thread under its
// old name, then OpenSteps opens the new name, taking up a kept line of that name if there is one.
void TCustomComPort::ChangeLine() {
  if (thread_ && thread_->IsEventThread())
    throw std::logic_error("a port cannot close itself from its own event thread");
  BeforeCloseNotification();
  // A line whose thread has ended (it hung up) is not kept: it is opened afresh when used again.
  if (thread_ && thread_->Finished())
    CloseLineInUse();
  else
    KeepLineInUse();
  connected_ = false;
  AfterCloseNotification();
  OpenSteps();
}

void TCustomComPort::KeepLineInUse() {
  // The replacement is the spare closed device if there is one, else a new one from the maker.
  // ParkLine stops deliveries before the thread and device are moved into the kept list.
  std::unique_ptr<SerialDevice> next = spareDevice_ ? std::move(spareDevice_) : makeDevice_();
  ParkLine();
  KeptLine line;
  line.name = openedName_;
  // The event mask is recorded so that TakeUpKeptLine reuses the line only for the same events.
  line.mask = thread_ ? thread_->Mask() : 0;
  line.device = std::exchange(device_, std::move(next));
  line.thread = std::move(thread_);
  keptLines_.push_back(std::move(line));
  // device_ now holds the fresh, closed device, so no handle is open.
  handleOpen_ = false;
}

bool TCustomComPort::TakeUpKeptLine() {
  auto found = std::find_if(keptLines_.begin(), keptLines_.end(),
                            [&](const KeptLine& line) { return line.name == port_; });
  if (found == keptLines_.end())
    return false;
  KeptLine line = std::move(*found);
  keptLines_.erase(found);
  // Example: a line kept as "COM3" and taken up after the port's events changed has a different
  // mask, so it is closed and opened afresh.
  const std::uint32_t mask = events_.Empty() ? 0 : ComEventMask::FromEvents(events_);
  if (line.mask == mask && !(line.thread && line.thread->Finished()) &&
      line.device->StillNamed(port_)) {
    // Emptied of what came while it was not in use, as a fresh opening is; its wake-ups are
    // handed on from the same moment, so nothing that comes later passes unseen.
    std::lock_guard lock(lineMutex_);
    unsigned errors = 0;
    std::size_t count = 0;
    if (line.device->Purge(SerialPurge::TxClear | SerialPurge::RxClear) == 0 &&
        line.device->ClearErrors(errors, count) == 0) {
      // The closed device that was in device_ becomes the spare. The thread delivers again from
      // the moment it becomes lineThread_, under the same lock as the purge.
      spareDevice_ = std::exchange(device_, std::move(line.device));
      thread_ = std::move(line.thread);
      lineThread_ = thread_.get();
      openedName_ = port_;
      return true;
    }
  }
  // Hung up, gone or renamed: closed, and opened afresh by the name as it is now.
  CloseKeptLine(line);
  return false;
}

void TCustomComPort::CloseKeptLines() {
  // The list is moved out and then cleared, since a moved-from vector is left in an unspecified
  // state.
  std::vector<KeptLine> lines = std::move(keptLines_);
  keptLines_.clear();
  for (KeptLine& line : lines)
    CloseKeptLine(line);
}

// The thread is ended before its device is closed.
void TCustomComPort::CloseKeptLine(KeptLine& line) {
  line.thread.reset();  // stops it
  line.device->Close();
  // One closed device is kept for the next line opened afresh.
  if (!spareDevice_)
    spareDevice_ = std::move(line.device);
}

void TCustomComPort::SetKeepLines(bool value) {
  keepLines_ = value;
  // Turning keeping off gives every kept line back at once.
  if (!value)
    CloseKeptLines();
}

void TCustomComPort::StartThread() {
  // The thread's first wake-up is handed on: it is the line's from the start.
  std::lock_guard lock(lineMutex_);
  thread_ = std::make_unique<TComThread>(*this, *device_, calls_);
  lineThread_ = thread_.get();
}

// The failure text is saved before the thread is destroyed, for EventThreadFailure. lineThread_ is
// cleared only if it still names this thread.
void TCustomComPort::StopThread() {
  if (!thread_)
    return;
  thread_->Stop();
  lastThreadFailure_ = thread_->FailureText();
  {
    std::lock_guard lock(lineMutex_);
    if (lineThread_ == thread_.get())
      lineThread_ = nullptr;
  }
  thread_.reset();
}

// The event thread calls this before handling a wake-up. It is refused once that thread is no
// longer the line's, and the dispatching_ flag lets ParkLine wait until the handling ends.
bool TCustomComPort::BeginDispatch(const TComThread& thread) {
  std::lock_guard lock(lineMutex_);
  if (lineThread_ != &thread)
    return false;
  dispatching_ = true;
  return true;
}

// The main thread is woken only when ParkLine is waiting, and the wake-up is sent outside the
// lock.
void TCustomComPort::EndDispatch() {
  bool parking;
  {
    std::lock_guard lock(lineMutex_);
    dispatching_ = false;
    parking = parking_;
  }
  if (parking)
    calls_->Wake();
}

// Clearing lineThread_ refuses every later BeginDispatch; parking_ tells EndDispatch to wake the
// main thread when the handling in progress ends.
void TCustomComPort::ParkLine() {
  {
    std::lock_guard lock(lineMutex_);
    lineThread_ = nullptr;
    if (!dispatching_)
      return;
    parking_ = true;
  }
  // A wake-up being handled is finished first; its handlers may need the main thread meanwhile.
  calls_->ServeUntil([this] {
    std::lock_guard lock(lineMutex_);
    return !dispatching_;
  });
  std::lock_guard lock(lineMutex_);
  parking_ = false;
}

// True only while the line's current thread carries this serial; a parked or stopped line has no
// current thread, so it answers false.
bool TCustomComPort::DeliversFor(std::uint64_t serial) const {
  std::lock_guard lock(lineMutex_);
  return lineThread_ != nullptr && lineThread_->Serial() == serial;
}

void TCustomComPort::LineFailed(const TComThread& thread) {
  // A kept line not in use that dies is found dead when it is taken up again, and opened afresh.
  std::lock_guard lock(lineMutex_);
  if (lineThread_ == &thread)
    CallLineLost();
}

// An open first tries to take up a kept line of the same name, which needs no new open.
void TCustomComPort::CreateHandle() {
  if (TakeUpKeptLine()) {
    handleOpen_ = true;
    return;
  }
  int error = device_->Open(port_);
  if (error == EBUSY && !keptLines_.empty()) {
    // A kept line may hold the device under another name ("com1" for "COM1", or a second link to
    // the same adapter): the kept lines are given back and the open tried again.
    CloseKeptLines();
    error = device_->Open(port_);
  }
  // CreateHandle runs inside OpenSteps, so this throws, and openedName_ and handleOpen_ are left
  // unchanged.
  if (error)
    CallException(CE_OpenFailed + 1, error);
  openedName_ = port_;
  handleOpen_ = true;
}

void TCustomComPort::DestroyHandle() {
  // The descriptor is given back even when closing reports an error, so the handle is invalid
  // from here on in every case.
  device_->Close();
  handleOpen_ = false;
}

// A finished thread gives its own failure text and a live one gives none. With no thread, the text
// saved by the last StopThread is returned; a successful open clears it.
std::string TCustomComPort::EventThreadFailure() const {
  if (thread_ && thread_->Finished())
    return thread_->FailureText();
  return thread_ ? std::string() : lastThreadFailure_;
}

// --- Settings

template <typename T>
void TCustomComPort::SetLineValue(T& field, T value) {
  // Line settings re-apply the device-control record only when the value changes.
  if (field == value)
    return;
  field = value;
  ApplyDCBGuarded();
}

void TCustomComPort::SetBaudRate(TBaudRate value) {
  SetLineValue(baudRate_, value);
}
void TCustomComPort::SetCustomBaudRate(std::int32_t value) {
  SetLineValue(customBaudRate_, value);
}
void TCustomComPort::SetStopBits(TStopBits value) {
  SetLineValue(stopBits_, value);
}
void TCustomComPort::SetDataBits(TDataBits value) {
  SetLineValue(dataBits_, value);
}
void TCustomComPort::SetDiscardNull(bool value) {
  SetLineValue(discardNull_, value);
}
void TCustomComPort::SetEventChar(char16_t value) {
  SetLineValue(eventChar_, value);
}

void TCustomComPort::SetPort(const std::string& value) {
  // Renaming a closed port only stores the name. An open port moves to the new name at once, and
  // keeps the old line only with keepLines_ and a device maker.
  if (value == port_)
    return;
  port_ = value;
  if (connected_) {
    Guarded([&] {
      if (keepLines_ && makeDevice_) {
        ChangeLine();
      } else {
        CloseSteps();
        OpenSteps();
      }
    });
  }
}

void TCustomComPort::SetBuffer(const TComBuffer& value) {
  buffer_.Assign(value);
  ApplyBufferGuarded();
}

void TCustomComPort::SetParity(const TComParity& value) {
  parity_.Assign(value);
  ApplyDCBGuarded();
}

void TCustomComPort::SetTimeouts(const TComTimeouts& value) {
  timeouts_.Assign(value);
  ApplyTimeoutsGuarded();
}

void TCustomComPort::SetFlowControl(const TComFlowControl& value) {
  flowControl_.Assign(value);
  ApplyDCBGuarded();
}

void TCustomComPort::SetSyncMethod(TSyncMethod value) {
  Guarded([&] {
    // An equal value passes even while connected; a different one on an open port fails with
    // CE_ConnChangeProp and leaves the method unchanged.
    if (value == syncMethod_)
      return;
    if (connected_)
      CallException(CE_ConnChangeProp + 1);
    syncMethod_ = value;
  });
}

void TCustomComPort::SetTriggersOnRxChar(bool value) {
  Guarded([&] {
    // Refused while any registered link has an OnRxBuf handler, as recorded at the last
    // registration change.
    if (hasRxBufLink_)
      CallException(CE_HasLink + 1);
    triggersOnRxChar_ = value;
  });
}

void TCustomComPort::SetWriteTimeoutsFollowLine(bool value) {
  writeTimeoutsFollowLine_ = value;
  // Turning the option on derives the write time-outs from the line at once; turning it off leaves
  // the last derived values in place.
  if (value && UpdateLineWriteTimeouts())
    ApplyTimeoutsGuarded();
}

bool TCustomComPort::UpdateLineWriteTimeouts() {
  // The fields are written directly rather than through their setters, so the caller decides when
  // to apply them. At 9600 baud with ten-bit characters the result is a multiplier of 100 and a
  // constant of 1000.
  std::int32_t multiplier = ComDcb::LineWriteMultiplier(*this);
  if (timeouts_.writeTotalMultiplier_ == multiplier &&
      timeouts_.writeTotalConstant_ == ComDcb::LineWriteConstant)
    return false;
  timeouts_.writeTotalMultiplier_ = multiplier;
  timeouts_.writeTotalConstant_ = ComDcb::LineWriteConstant;
  return true;
}

void TCustomComPort::EndUpdate() {
  Guarded([&] {
    // An EndUpdate with no update pending is ignored; only the call that brings the count to zero
    // applies all settings.
    if (updateCount_ <= 0)
      return;
    if (--updateCount_ == 0)
      SetupComPort();
  });
}

void TCustomComPort::SetupComPort() {
  ApplyBuffer();
  ApplyDCB();
  ApplyTimeouts();
}

void TCustomComPort::ApplyDCBGuarded() {
  Guarded([&] { ApplyDCB(); });
}

void TCustomComPort::ApplyTimeoutsGuarded() {
  Guarded([&] { ApplyTimeouts(); });
}

void TCustomComPort::ApplyBufferGuarded() {
  Guarded([&] { ApplyBuffer(); });
}

void TCustomComPort::ApplyDCB() {
  // The write time-outs follow the line even while nothing can be applied, so they are already
  // right when the port opens. They are sent after the new line state, and only if they changed.
  bool timeoutsChanged = writeTimeoutsFollowLine_ && UpdateLineWriteTimeouts();
  if (!CanApply())
    return;
  if (int error = device_->SetState(ComDcb::Build(*this)))
    CallException(CE_SetStateFailed + 1, error);
  if (timeoutsChanged)
    ApplyTimeouts();
}

void TCustomComPort::ApplyTimeouts() {
  if (!CanApply())
    return;
  SerialTimeouts timeouts;
  // A stored -1 becomes the largest 32-bit unsigned value through this cast; other non-negative
  // values pass unchanged.
  timeouts.ReadInterval = static_cast<std::uint32_t>(timeouts_.ReadInterval());
  timeouts.ReadTotalMultiplier = static_cast<std::uint32_t>(timeouts_.ReadTotalMultiplier());
  timeouts.ReadTotalConstant = static_cast<std::uint32_t>(timeouts_.ReadTotalConstant());
  timeouts.WriteTotalMultiplier = static_cast<std::uint32_t>(timeouts_.WriteTotalMultiplier());
  timeouts.WriteTotalConstant = static_cast<std::uint32_t>(timeouts_.WriteTotalConstant());
  if (int error = device_->SetTimeouts(timeouts))
    CallException(CE_TimeoutsFailed + 1, error);
}

void TCustomComPort::ApplyBuffer() {
  if (!CanApply())
    return;
  if (int error = device_->SetBuffers(buffer_.InputSize(), buffer_.OutputSize()))
    CallException(CE_SetupComFailed + 1, error);
}

// --- Transfers

int TCustomComPort::WriteStr(const std::string& text) {
  return Guarded([&] { return WriteBytes(text); });
}

int TCustomComPort::WriteStr(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t c : text)
    bytes.push_back(static_cast<char>(c & 0xFF));
  return WriteStr(bytes);
}

int TCustomComPort::WriteBytes(const std::string& text) {
  // Empty text returns 0, even on a closed port.
  if (text.empty())
    return 0;
  if (!handleOpen_)
    CallException(CEPortNotOpen + 1, -24);
  // With nobody to hear of it, the transmitter running empty wakes no thread.
  device_->ReportTxEmpty(TxEmptyHeard());
  const std::string copy = text;
  std::size_t written = 0;
  // The device raises OnTx(true) from inside the write. OnTxBuf follows with the whole text, even
  // when fewer bytes were written.
  int error = device_->Write(copy.data(), copy.size(), written,
                             [&] { NotifyLinks(&TComLink::OnTx, true); });
  if (error)
    CallException(CE_WriteFailed + 1, error);
  NotifyLinks(&TComLink::OnTxBuf, copy.data(), static_cast<int>(copy.size()));
  return static_cast<int>(written);
}

int TCustomComPort::Read(char* buffer, int count) {
  return Guarded([&] { return ReadBytes(buffer, count); });
}

int TCustomComPort::ReadBytes(char* buffer, int count) {
  if (!handleOpen_)
    CallException(CEPortNotOpen + 1, -24);
  std::size_t read = 0;
  // A count of 0 or less reads nothing but still checks the queue, so OnRx(false) goes out
  // whenever the input queue is empty after the call.
  if (count > 0) {
    if (int error = device_->Read(buffer, static_cast<std::size_t>(count), read))
      CallException(CE_ReadFailed + 1, error);
  }
  if (QueuedBytes() == 0)
    NotifyLinks(&TComLink::OnRx, false);
  return static_cast<int>(read);
}

int TCustomComPort::InputCount() {
  return Guarded([&] { return QueuedBytes(); });
}

int TCustomComPort::QueuedBytes() {
  unsigned errors = 0;
  std::size_t count = 0;
  // The queued byte count comes from the same call that collects the line error flags; the flags
  // are not used here.
  if (int error = device_->ClearErrors(errors, count))
    CallException(CE_ClearComFailed + 1, error);
  return static_cast<int>(count);
}

TComSignals TCustomComPort::Signals() {
  return Guarded([&] { return ReadSignals(); });
}

TComSignals TCustomComPort::ReadSignals() {
  unsigned lines = 0;
  if (int error = device_->ModemStatus(lines))
    CallException(CE_ModemStatFailed + 1, error);
  // Each modem line maps to one flag, in the order CTS, DSR, ring, RLSD.
  return {(lines & SerialModem::Cts) != 0, (lines & SerialModem::Dsr) != 0,
          (lines & SerialModem::Ring) != 0, (lines & SerialModem::Rlsd) != 0};
}

TComErrors TCustomComPort::LastErrors() {
  return Guarded([&] { return ReadErrors(); });
}

TComErrors TCustomComPort::ReadErrors() {
  unsigned errors = 0;
  std::size_t count = 0;
  if (int error = device_->ClearErrors(errors, count))
    CallException(CE_ClearComFailed + 1, error);
  TComErrors result;
  if (errors & SerialLineError::Frame)
    result.Include(ceFrame);
  // A parity error counts only while parity checking is on.
  if ((errors & SerialLineError::RxParity) && parity_.Check())
    result.Include(ceRxParity);
  if (errors & SerialLineError::Overrun)
    result.Include(ceOverrun);
  if (errors & SerialLineError::Break)
    result.Include(ceBreak);
  if (errors & SerialLineError::IoError)
    result.Include(ceIO);
  if (errors & SerialLineError::Mode)
    result.Include(ceMode);
  if (errors & SerialLineError::RxOver)
    result.Include(ceRxOver);
  if (errors & SerialLineError::TxFull)
    result.Include(ceTxFull);
  return result;
}

void TCustomComPort::ShowSetupDialog() {
  ComPortHooks::ShowSetupDialog(*this);
}

// --- Stored settings (com_port_settings.cpp)

void TCustomComPort::StoreSettings(TSettingsStore storeType, const std::string& storeTo) {
  Guarded([&] { StoreSettingsSteps(storeType, storeTo); });
}

void TCustomComPort::LoadSettings(TSettingsStore storeType, const std::string& loadFrom) {
  Guarded([&] { LoadSettingsSteps(storeType, loadFrom); });
}

// --- Links and watchers

void TCustomComPort::RegisterLink(TComLink* link) {
  Guarded([&] {
    // Registering the same link twice fails with CE_RegFailed, as does unregistering a link that
    // is not registered.
    if (std::find(links_.begin(), links_.end(), link) != links_.end())
      CallException(CE_RegFailed + 1);
    links_.push_back(link);
    // hasRxBufLink_ is recomputed only when registrations change, so an OnRxBuf handler assigned
    // to a link later is not seen until the next change.
    UpdateRxBufLink();
  });
}

void TCustomComPort::UnregisterLink(TComLink* link) {
  Guarded([&] {
    auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end())
      CallException(CE_RegFailed + 1);
    links_.erase(it);
    UpdateRxBufLink();
  });
}

bool TCustomComPort::TxEmptyHeard() const {
  // The transmitter-empty event is wanted when the port handles OnTxEmpty, or when any link
  // handles OnTx or OnTxEmpty.
  return OnTxEmpty || std::any_of(links_.begin(), links_.end(), [](const TComLink* link) {
           return bool(link->OnTx) || bool(link->OnTxEmpty);
         });
}

void TCustomComPort::UpdateRxBufLink() {
  hasRxBufLink_ = std::any_of(links_.begin(), links_.end(),
                              [](const TComLink* link) { return bool(link->OnRxBuf); });
}

int TCustomComPort::AddFreeNotification(std::function<void()> onDestroyed) {
  // Tokens count up and are not handed out again, so removing an old token cannot remove a later
  // watcher.
  int token = nextFreeNotification_++;
  freeNotifications_[token] = std::move(onDestroyed);
  return token;
}

void TCustomComPort::RemoveFreeNotification(int token) {
  // An unknown token is ignored; the callbacks that remain run when the port is destroyed.
  freeNotifications_.erase(token);
}
