#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/listeners.h"
#include "link/net_monitor.h"
#include "link/net_settings.h"
#include "link/reply_queue.h"
#include "serial/com_data_packet.h"
#include "serial/com_port.h"

class INetListener;
class SerialDevice;
class TRectifier;

// The command/reply engine of the communication window ("ComDDE"): it owns the program's one
// serial port with its line cutter, the queue of reply lines and the monitor of all traffic. It
// frames request lines (net-address prefix, quick-command numbers), waits for replies, hands them
// out, and gives the port to one operation at a time. The program creates it once, before the
// main window, and hands it to everything that talks to a rectifier; it lives until exit.
// Everything runs on the main thread except the receive handlers, which run on the port's event
// thread and share only the reply queue with it.
class TNetForm {
 public:
  class PortHold;
  class SettingOverride;
  class NestedHoldsAllowed;
  class DeadLinesKept;

  // The registry key the port's start-up settings are kept under, and the one of the window's
  // Store and Load buttons.
  static constexpr char SettingsKey[] = "HKEY_LOCAL_MACHINE\\Software\\Kestrum";
  static constexpr char ManualSettingsKey[] = "HKEY_LOCAL_MACHINE\\Software\\ZVK";

  // Sets up the port as the window's layout does (closed), with its stop string of one carriage
  // return, and loads its stored start-up settings. `device` drives the line (default: this
  // machine's serial devices).
  explicit TNetForm(std::unique_ptr<SerialDevice> device = nullptr);
  // Saves the log when logging and stores the port's settings unless that was done, then closes
  // the port.
  ~TNetForm();
  TNetForm(const TNetForm&) = delete;
  TNetForm& operator=(const TNetForm&) = delete;

  // A second instance of the program never talks: at exit it leaves the log folder and the
  // stored port settings to the running one.
  void KeepNothingAtExit() { keepNothingAtExit_ = true; }
  // At exit, before the main window's logic writes the start log: saves the log when logging and
  // stores the port's settings; a failed store is shown and goes into the start log. Once.
  void SaveAtExit();

  // The settings the engine reads (not owned; nullptr: the defaults).
  void SetSettings(INetSettings* settings);
  // Who hears of the engine's sends (not owned); each is told in the order it was added.
  void AddListener(INetListener& listener);
  void RemoveListener(INetListener& listener);

  // --- The engine's state as the rest of the program reads it. Main thread.
  // The operation that holds the port or took it last; it names both sides of a refusal and the
  // operation a lost rectifier's box names.
  std::string ProcessName = "No process";
  // ProcessName as it was at the last granted open.
  std::string PrevProcessName;
  // An operation holds the port. The main window skips its rectifier actions while it is set,
  // and a recipe window asked to close tries again later.
  bool PortInUse = false;
  // A second open while the port is held is refused; cleared only around the poll's re-selection
  // of a running element (AllowNestedHolds), whose serial-device commands then go out inside the
  // poll's hold.
  bool ComplainOnReopen = true;
  // A wait for replies runs (a refusal then says "InEstab").
  bool WaitingForReply = false;
  // The last request line written, for the stale-reply report.
  std::string LastRequestLine;

  // The hold starts free and refusing a second open (the main window, when created).
  void ResetPortHold();
  // For the length of a scope, a second open while the port is held is granted without a word.
  [[nodiscard]] NestedHoldsAllowed AllowNestedHolds();

  // --- One exchange (see TExchange): name the operation in ProcessName, OpenPort, SendCommand, a
  // wait, PopReply or TakeAllReplies; the hold ends with the PortHold.

  // Points the port at `pcPort` with that port's line settings from the port table, takes the
  // hold and opens the port. Refused while another operation holds the port (and
  // ComplainOnReopen is set): the refusal box, and nothing of the holder changes. A port that
  // fails to open is reported once and the hold is still granted; its writes fail and waits time
  // out.
  [[nodiscard]] PortHold OpenPort(const std::string& pcPort, const std::string& netAddress);
  // Ends a hold before its scope does. Releasing a refused or released hold does nothing.
  void ReleasePort(PortHold& hold);
  // The port failed to open or to write during the current hold (reported once, by a box).
  bool PortFailedInHold() const { return portFailedInHold_; }
  // A wait or write of the current hold found the line dead (hung up, device gone), or the hold
  // is on a line known dead; the port has been closed.
  bool LineLostInHold() const { return lineLostInHold_; }
  // The line of pcPort is known to be lost: it is known dead, it died since it was last opened,
  // or the hold under way on it failed to open or write it (whose box may be open now).
  bool LineKnownLost(const std::string& pcPort) const;

  // --- Lines known dead, by PC port name. A line that died under the program stays dead: a hold
  // on it is granted without touching the port, its sends reach nothing, its waits end at once,
  // and no port error is shown for it, until a connect tries it afresh (ForgetDeadLine). The
  // operation that finds it tells the user once (TellLineLoss).
  bool LineDead(const std::string& pcPort) const;
  // True the first time it is asked for a dead line: the caller then tells the loss.
  bool TellLineLoss(const std::string& pcPort);
  // A connect tries the line afresh: the next hold opens it, and reports what fails. Nothing
  // while a DeadLinesKept lives.
  void ForgetDeadLine(const std::string& pcPort);
  // For the length of a scope, connects leave dead lines dead (the reconnect after a flash).
  [[nodiscard]] DeadLinesKept KeepDeadLines();

  // Writes one request line, prefix + command (or "*" and its quick-command number) + suffix,
  // and logs it in the monitor. Errors are reported, never passed on.
  void SendCommand(const std::string& prefix, const std::string& command,
                   const std::string& suffix);
  // True when the queue holds exactly `count` lines within `timeout` + 1 ms. The lines stay
  // queued; on success they are copied to the monitor. A line that dies ends the wait at once
  // (false, LineLostInHold) and closes the port.
  bool WaitForLines(std::uint16_t count, std::uint16_t timeout);
  // True when an "EndOfInfo" line is queued (also one that came before the wait) within
  // `timeout` + 1 ms; that line is then taken out and the lines before and after it stay.
  bool WaitForEndOfInfo(std::uint16_t timeout);
  // The oldest queued line; false with `line` untouched when there is none.
  bool PopReply(std::string& line);
  // Every queued line, in order, in place of `lines`' contents; the queue is then empty.
  void TakeAllReplies(std::vector<std::string>& lines);

  // Saves the monitor as a log file when the disk has room; a failed write is reported.
  void SaveLog();

  // The connection handshake and its firmware check.
  bool EstablishComm(TRectifier& rectifier);
  bool CheckFirmware(const TRectifier& rectifier);

  // The two settings as the engine uses them now, and switches of them for the length of a
  // scope that never touch the stored setting.
  bool UseQuickCommands() const;
  bool IgnoreBufferChars() const;
  [[nodiscard]] SettingOverride OverrideQuickCommands(bool value);
  [[nodiscard]] SettingOverride OverrideIgnoreBufferChars(bool value);

  // --- The window's controls
  // "Send": the text as it is, then a carriage return when `newLine` is set (no prefix, no
  // quick command, no log).
  void SendButtonClick(const std::string& text, bool newLine);
  // "Open": opens a closed port, closes an open one.
  void OpenButtonClick();
  // "Settings": the port's own setup dialog.
  void SettingsButtonClick();
  // "Store" and "Load": the port's settings under ManualSettingsKey.
  void StoreButtonClick();
  void LoadButtonClick();
  // "Clear Memo".
  void ClearMemoClick();

  TComPort& ComPort() { return comPort_; }
  TComDataPacket& LineCutter() { return lineCutter_; }
  TNetMonitor& Monitor() { return monitor_; }
  const TNetMonitor& Monitor() const { return monitor_; }
  std::size_t QueuedReplies() const { return replyList_.Count(); }

 private:
  struct PortState;
  struct HoldRecord;

  // Event thread: one line cut from the received bytes.
  void LineCutterPacket(const std::string& str);
  // Event thread: every line of the received chunk is cut; the waiting thread may judge them.
  void ChunkReceived();

  INetSettings& Settings() const;
  template <class Notice>
  void Announce(Notice notice);
  // Exactly `count` lines queued, or (endOfInfo) an "EndOfInfo" line among them.
  bool Wait(std::uint16_t count, std::uint16_t timeout, bool endOfInfo);
  void ShowRefusal();
  // The line open now died: it is known dead from now on and its terminal is closed.
  void DropLostLine();
  void MarkDead(const std::string& pcPort);
  bool CurrentHoldDead() const;
  void CloseDeadLine();
  // A box for the first port failure of a hold; later ones pass silently.
  void ReportPortError(const char* text);
  void Release(std::uint64_t holdId);
  PortState CurrentPortState() const;
  void Restore(const PortState& state);
  void ReportStaleReplies(const std::string& request);
  void WriteRequest(const std::string& request);
  void ShowPortError(const std::exception& error);

  // Declared in this order: the port stops its event thread before the queue goes.
  TReplyQueue replyList_;
  TComPort comPort_;
  TComDataPacket lineCutter_;
  TNetMonitor monitor_;
  INetSettings* settings_ = nullptr;
  TListeners<INetListener> listeners_;
  std::optional<bool> quickCommandsOverride_;
  std::optional<bool> ignoreBufferCharsOverride_;
  std::vector<std::unique_ptr<HoldRecord>> holds_;
  std::uint64_t nextHoldId_ = 1;
  bool portFailedInHold_ = false;
  bool lineLostInHold_ = false;
  bool keepNothingAtExit_ = false;
  bool savedAtExit_ = false;
  // The dead lines, and whether their loss has been told.
  std::map<std::string, bool> deadLines_;
  int deadLinesKept_ = 0;
};

// A granted or refused hold of the shared port; a granted one ends (ReleasePort) when it goes
// out of scope. Move only.
class TNetForm::PortHold {
 public:
  PortHold() = default;
  PortHold(PortHold&& other) noexcept;
  PortHold& operator=(PortHold&& other) noexcept;
  ~PortHold() { Release(); }

  bool Granted() const { return form_ != nullptr; }
  explicit operator bool() const { return Granted(); }
  // The line prefix of the net address: empty for none or "00", else ":" and the address.
  const std::string& Prefix() const { return prefix_; }
  void Release();

 private:
  friend class TNetForm;
  PortHold(TNetForm& form, std::uint64_t id, std::string prefix)
      : form_(&form), id_(id), prefix_(std::move(prefix)) {}

  TNetForm* form_ = nullptr;
  std::uint64_t id_ = 0;
  std::string prefix_;
};

// A setting switched for the length of a scope; the switch before it comes back at its end.
class TNetForm::SettingOverride {
 public:
  SettingOverride(SettingOverride&& other) noexcept;
  SettingOverride& operator=(SettingOverride&&) = delete;
  ~SettingOverride() { Restore(); }
  // Ends the switch before the scope does; once only.
  void Restore();

 private:
  friend class TNetForm;
  SettingOverride(std::optional<bool>& slot, bool value);

  std::optional<bool>* slot_;
  std::optional<bool> previous_;
};

// The engine's refusal of a second open lifted for the length of a scope; it is back as it was
// at the scope's end. Move only.
class TNetForm::NestedHoldsAllowed {
 public:
  NestedHoldsAllowed(NestedHoldsAllowed&& other) noexcept;
  NestedHoldsAllowed& operator=(NestedHoldsAllowed&&) = delete;
  ~NestedHoldsAllowed();

 private:
  friend class TNetForm;
  explicit NestedHoldsAllowed(TNetForm& form);

  TNetForm* form_;
  bool previous_;
};

// Connects leave dead lines dead while it lives. Move only.
class TNetForm::DeadLinesKept {
 public:
  DeadLinesKept(DeadLinesKept&& other) noexcept;
  DeadLinesKept& operator=(DeadLinesKept&&) = delete;
  ~DeadLinesKept();

 private:
  friend class TNetForm;
  explicit DeadLinesKept(TNetForm& form);

  TNetForm* form_;
};
