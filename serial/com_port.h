#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "serial/com_link.h"
#include "serial/com_options.h"
#include "serial/com_types.h"

class EComPort;
class IniFile;
class Registry;
class TComThread;
class MainThreadCalls;

class TCustomComPort;
using TNotifyEvent = std::function<void(TCustomComPort& sender)>;
using TRxCharEvent = std::function<void(TCustomComPort& sender, int count)>;
using TRxBufEvent = std::function<void(TCustomComPort& sender, const char* buffer, int count)>;
using TComSignalEvent = std::function<void(TCustomComPort& sender, bool onOff)>;
using TComErrorEvent = std::function<void(TCustomComPort& sender, TComErrors errors)>;
using TComExceptionEvent = std::function<void(
    TCustomComPort& sender, TComExceptions exception, const std::string& comportMessage,
    std::int64_t winError, const std::string& winMessage)>;

// One serial port: its line settings, exclusive opening, blocking writes, reads, and the event
// thread that delivers received bytes and line events to the handlers and registered links.
// Opening, closing, settings and writes run on the owner's thread (the main thread); events
// arrive on the event thread or, by SyncMethod, on the main thread. Failures raise EComPort, or
// go to OnException when it is assigned. The communication window owns the program's one port.
// The event thread calls the port's virtual handlers, so it must end before any part of the
// object goes: the most derived class's destructor calls ShutDown (TComPort does).
// A port may keep its lines (KeepLines): a change of Port on an open port then closes the line in
// use only as far as its handlers and links can tell, and keeps its device open and its event
// thread waiting, so that the next change back takes them up again.
class TCustomComPort {
 public:
  using DeviceMaker = std::function<std::unique_ptr<SerialDevice>()>;

  // `device` drives the line; the default is this machine's serial devices.
  explicit TCustomComPort(std::unique_ptr<SerialDevice> device = nullptr);
  // `device` drives the first line, `moreDevices` makes one for each further line kept open.
  TCustomComPort(std::unique_ptr<SerialDevice> device, DeviceMaker moreDevices);
  virtual ~TCustomComPort();
  TCustomComPort(const TCustomComPort&) = delete;
  TCustomComPort& operator=(const TCustomComPort&) = delete;

  // The component name ("ComPort" in the system); the settings storage names its key by it.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- Opening and closing
  void Open();
  void Close();
  bool Connected() const { return connected_; }
  void SetConnected(bool value);

  // Reading a stored layout: while loading, writes only store (Connected True is remembered);
  // Loaded opens a remembered port and shows a failure through the standard error display.
  void BeginLoading() { loading_ = true; }
  void Loaded();
  bool Loading() const { return loading_; }

  // --- Line settings (each write stores a changed value and applies it to an open port)
  TBaudRate BaudRate() const { return baudRate_; }
  void SetBaudRate(TBaudRate value);
  std::int32_t CustomBaudRate() const { return customBaudRate_; }
  void SetCustomBaudRate(std::int32_t value);
  // The device name. A different name (compared with case) reopens an open port at once.
  const std::string& Port() const { return port_; }
  void SetPort(const std::string& value);

  // Keeps every line the port was open on until the port closes: a change of Port on an open port
  // passes through closed and back as its handlers and links see it (the notifications of a
  // close and an open, the fragment of a packet thrown away, the settings applied), but the line
  // left keeps its device open, exclusively, with its event thread waiting, and a later change
  // back takes them up again, emptied of whatever came meanwhile, as a fresh opening would be.
  // A kept line whose event thread ended (a hang-up) or whose name now leads elsewhere is closed
  // and opened afresh. Close gives every kept line back. Only a port that can make devices (the
  // default one, or one given a DeviceMaker) keeps lines. Off by default.
  bool KeepLines() const { return keepLines_; }
  void SetKeepLines(bool value);
  TStopBits StopBits() const { return stopBits_; }
  void SetStopBits(TStopBits value);
  TDataBits DataBits() const { return dataBits_; }
  void SetDataBits(TDataBits value);
  bool DiscardNull() const { return discardNull_; }
  void SetDiscardNull(bool value);
  char16_t EventChar() const { return eventChar_; }
  void SetEventChar(char16_t value);
  // The events the event thread waits for; read when the port opens.
  TComEvents Events() const { return events_; }
  void SetEvents(TComEvents value) { events_ = value; }

  // Option groups; writing a whole group copies it and re-applies its part.
  TComBuffer& Buffer() { return buffer_; }
  const TComBuffer& Buffer() const { return buffer_; }
  void SetBuffer(const TComBuffer& value);
  TComParity& Parity() { return parity_; }
  const TComParity& Parity() const { return parity_; }
  void SetParity(const TComParity& value);
  TComTimeouts& Timeouts() { return timeouts_; }
  const TComTimeouts& Timeouts() const { return timeouts_; }
  void SetTimeouts(const TComTimeouts& value);
  TComFlowControl& FlowControl() { return flowControl_; }
  const TComFlowControl& FlowControl() const { return flowControl_; }
  void SetFlowControl(const TComFlowControl& value);

  // Where events are delivered; a different value while open fails with error 14.
  TSyncMethod SyncMethod() const { return syncMethod_; }
  void SetSyncMethod(TSyncMethod value);
  TStoredProps StoredProps() const { return storedProps_; }
  void SetStoredProps(TStoredProps value) { storedProps_ = value; }
  // True only when set and no registered link takes received data; writing while such a link
  // is registered fails with error 22.
  bool TriggersOnRxChar() const { return triggersOnRxChar_ && !hasRxBufLink_; }
  void SetTriggersOnRxChar(bool value);

  // Keeps the write time-outs at values a healthy line never reaches: per byte the larger of
  // 100 ms and two character times at the line settings, plus 1000 ms; they follow every change
  // of the line settings. Off by default.
  bool WriteTimeoutsFollowLine() const { return writeTimeoutsFollowLine_; }
  void SetWriteTimeoutsFollowLine(bool value);

  // --- Batches: nothing is applied until the outermost EndUpdate, which applies all at once.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // Applies buffer sizes, line settings and time-outs, in this order.
  virtual void SetupComPort();

  // --- Transfers
  // Writes the bytes unchanged and returns when they are sent; returns the count.
  int WriteStr(const std::string& text);
  // Writes the low 8 bits of each character.
  int WriteStr(const std::u16string& text);
  int Read(char* buffer, int count);
  int InputCount();
  TComSignals Signals();
  // The line errors since the last call; reading clears them.
  TComErrors LastErrors();

  void ShowSetupDialog();

  // --- Stored settings: the StoredProps groups, one value each.
  // For ssRegistry, storeTo names a key: "HKEY_LOCAL_MACHINE\Software\Kestrum" keeps the values
  // in the key Software\Kestrum\<Name> under HKEY_LOCAL_MACHINE. Any other store type writes the
  // INI file storeTo (relative to the program folder), section <Name>. The file is saved once,
  // at the end. Failure: error 16.
  void StoreSettings(TSettingsStore storeType, const std::string& storeTo);
  // Reads them back inside one BeginUpdate/EndUpdate batch, so an open port takes them at once at
  // the end. Failure: error 17; what was read before it stays set and the batch is always ended.
  void LoadSettings(TSettingsStore storeType, const std::string& loadFrom);

  void RegisterLink(TComLink* link);
  void UnregisterLink(TComLink* link);

  // The one reporting path of every failure: raises EComPort, or calls OnException when it is
  // assigned and no operation of the port is running on this thread.
  void CallException(int code, long long winError = 0);

  // Watchers told when this port is destroyed (packet cutters, setting controls).
  int AddFreeNotification(std::function<void()> onDestroyed);
  void RemoveFreeNotification(int token);

  // What ended the event thread of an open port (a handler's error, a failed read, a hang-up);
  // empty while it runs. Such a port stays Connected but delivers nothing; Open closes it and
  // opens it again.
  std::string EventThreadFailure() const;

  // The event thread's dispatch: every present event in this order.
  static constexpr std::array<TComEvent, 10> DispatchOrder = {
      evError, evRxChar, evTxEmpty, evBreak, evRing, evCTS, evDSR, evRxFlag, evRLSD, evRx80Full};

  // --- Handlers (each may be unassigned)
  TNotifyEvent OnAfterOpen;
  TNotifyEvent OnAfterClose;
  TNotifyEvent OnBeforeOpen;
  TNotifyEvent OnBeforeClose;
  TRxCharEvent OnRxChar;
  TRxBufEvent OnRxBuf;
  TNotifyEvent OnTxEmpty;
  TNotifyEvent OnBreak;
  TNotifyEvent OnRing;
  TComSignalEvent OnCTSChange;
  TComSignalEvent OnDSRChange;
  TComSignalEvent OnRLSDChange;
  TNotifyEvent OnRxFlag;
  TComErrorEvent OnError;
  TNotifyEvent OnRx80Full;
  TComExceptionEvent OnException;
  // The event thread ended on a failure (the line hung up, the device went away, a read or a
  // handler failed): nothing more arrives until the port is opened again. Called on the event
  // thread as it ends, whatever SyncMethod says, so a waiting owner hears of it at once.
  TNotifyEvent OnLineLost;

 protected:
  // Closes the port, ending the event thread, and gives the device back; errors are dropped.
  // Called first by the destructor of the most derived class, again (doing nothing) by this one.
  void ShutDown();

  // The halves of storing and loading that write or read the values on an open key or INI file;
  // a failure of any kind may leave them.
  virtual void StoreRegistry(Registry& registry);
  virtual void StoreIniFile(IniFile& iniFile);
  virtual void LoadRegistry(Registry& registry);
  virtual void LoadIniFile(IniFile& iniFile);
  virtual void CreateHandle();
  virtual void DestroyHandle();
  virtual void DoAfterClose();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoBeforeOpen();
  virtual void DoRxChar(int count);
  virtual void DoRxBuf(const char* buffer, int count);
  virtual void DoTxEmpty();
  virtual void DoBreak();
  virtual void DoRing();
  virtual void DoRxFlag();
  virtual void DoCTSChange(bool onOff);
  virtual void DoDSRChange(bool onOff);
  virtual void DoError(TComErrors errors);
  virtual void DoRLSDChange(bool onOff);
  virtual void DoRx80Full();
  virtual void ApplyDCB();
  virtual void ApplyTimeouts();
  virtual void ApplyBuffer();

 private:
  friend class TComThread;
  friend class TComTimeouts;
  friend class TComFlowControl;
  friend class TComParity;
  friend class TComBuffer;

  template <typename Body>
  auto Guarded(Body body) -> decltype(body());
  void Report(const EComPort& error);

  // A kept line: its device, open, and its event thread, waiting.
  struct KeptLine {
    std::string name;
    std::unique_ptr<SerialDevice> device;
    std::unique_ptr<TComThread> thread;
    std::uint32_t mask = 0;  // the event mask its thread set; 0 without one
  };

  void OpenSteps();
  void CloseSteps();
  // A change of Port on an open port that keeps the line left.
  void ChangeLine();
  void CloseLineInUse();
  void KeepLineInUse();
  bool TakeUpKeptLine();
  void CloseKeptLines();
  void CloseKeptLine(KeptLine& line);
  void StartThread();
  void StopThread();
  // The event threads ask whether their wake-ups are handed on (the line is in use), and say
  // when one has been handled; the main thread parks a line only between two.
  bool BeginDispatch(const TComThread& thread);
  void EndDispatch();
  void ParkLine();
  // Wake-ups of the thread with this serial number are handed on.
  bool DeliversFor(std::uint64_t serial) const;
  // The event thread ended on a failure: OnLineLost when its line is in use.
  void LineFailed(const TComThread& thread);
  // Someone hears of the transmitter running empty.
  bool TxEmptyHeard() const;
  void StoreSettingsSteps(TSettingsStore storeType, const std::string& storeTo);
  void LoadSettingsSteps(TSettingsStore storeType, const std::string& loadFrom);
  int WriteBytes(const std::string& bytes);
  int ReadBytes(char* buffer, int count);
  int QueuedBytes();
  TComSignals ReadSignals();
  TComErrors ReadErrors();
  bool CanApply() const { return connected_ && updateCount_ == 0 && !loading_; }
  bool UpdateLineWriteTimeouts();
  void ApplyDCBGuarded();
  void ApplyTimeoutsGuarded();
  void ApplyBufferGuarded();
  template <typename T>
  void SetLineValue(T& field, T value);

  // Notifications and event handling (dispatch order above).
  void AfterOpenNotification();
  void BeforeCloseNotification();
  void AfterCloseNotification();
  void HandleEvents(TComEvents events);
  void CallError();
  void CallRxChar();
  void CallTxEmpty();
  void CallBreak();
  void CallRing();
  void CallCTSChange();
  void CallDSRChange();
  void CallRxFlag();
  void CallRLSDChange();
  void CallRx80Full();
  void CallLineLost();
  void CallSignalChange(bool TComSignals::*line, TComSignalEvent TComLink::*linkHandler,
                        void (TCustomComPort::*portHandler)(bool));
  void UpdateRxBufLink();

  // Calls one handler of every registered link that has it assigned, in registration order.
  template <typename Handler, typename... Args>
  void NotifyLinks(Handler TComLink::*handler, Args... args) {
    for (TComLink* link : links_)
      if (link->*handler)
        (link->*handler)(*this, args...);
  }

  std::unique_ptr<SerialDevice> device_;
  DeviceMaker makeDevice_;  // empty: one device only
  std::shared_ptr<MainThreadCalls> calls_;
  std::unique_ptr<TComThread> thread_;
  bool handleOpen_ = false;
  bool keepLines_ = false;
  std::string openedName_;  // the name device_ was opened by
  std::vector<KeptLine> keptLines_;
  std::unique_ptr<SerialDevice> spareDevice_;  // closed, for the next line opened afresh
  // Shared with the event threads, guarded by lineMutex_: the thread whose wake-ups are handed on
  // (that of the line in use), whether one is being handled, and whether the main thread waits
  // for it to end.
  mutable std::mutex lineMutex_;
  const TComThread* lineThread_ = nullptr;
  bool dispatching_ = false;
  bool parking_ = false;
  int updateCount_ = 0;
  std::vector<TComLink*> links_;
  bool triggersOnRxChar_ = true;
  bool hasRxBufLink_ = false;
  bool connected_ = false;
  bool loading_ = false;
  bool connectedWhenLoaded_ = false;
  std::string name_;
  TBaudRate baudRate_ = br9600;
  std::int32_t customBaudRate_ = 9600;
  std::string port_ = "COM1";
  TStopBits stopBits_ = sbOneStopBit;
  TDataBits dataBits_ = dbEight;
  bool discardNull_ = false;
  char16_t eventChar_ = 0;
  TComEvents events_ = AllComEvents;
  TComParity parity_{this};
  TComFlowControl flowControl_{this};
  TComTimeouts timeouts_{this};
  TComBuffer buffer_{this};
  TSyncMethod syncMethod_ = smThreadSync;
  TStoredProps storedProps_{spBasic};
  bool writeTimeoutsFollowLine_ = false;
  std::string lastThreadFailure_;
  std::map<int, std::function<void()>> freeNotifications_;
  int nextFreeNotification_ = 1;
};

// The port as a window's stored layout sets it: every setting published. Its destructor ends
// the event thread while the whole object still stands.
class TComPort final : public TCustomComPort {
 public:
  using TCustomComPort::TCustomComPort;
  ~TComPort() override;
};
