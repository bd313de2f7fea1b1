#include "link/net_form.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "link/com_setup.h"
#include "link/error_box.h"
#include "link/log_list.h"
#include "link/net_handshake.h"
#include "link/net_listener.h"
#include "link/net_log.h"
#include "link/quick_commands.h"
#include "link/shared_texts.h"
#include "link/shared_utils.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "serial/com_hooks.h"
#include "serial/communication_port.h"

namespace {

const std::string EndOfInfo = "EndOfInfo";

// A write that fails on a line that hung up comes before the event thread has seen the hang-up;
// this long is given to it to tell.
constexpr auto LineLossNotice = std::chrono::milliseconds(200);

// A plain box: the program's name as caption, no icon, one OK button.
void ShowMessage(const std::string& text) {
  MessageRequest request;
  request.caption = SharedUtils::ProgramName;
  request.text = text;
  Prompter::Current().Message(request);
}

}  // namespace

// The port's name and line settings as one holder left them.
struct TNetForm::PortState {
  std::string port;
  TBaudRate baudRate;
  std::int32_t customBaudRate;
  TStopBits stopBits;
  TDataBits dataBits;
  TComParity parity;
  TComFlowControl flowControl;
};

// One granted open. A nested grant keeps the outer holder's port to give back on release.
struct TNetForm::HoldRecord {
  std::uint64_t id;
  std::string processName;
  std::string pcPort;
  std::unique_ptr<PortState> outer;  // nested grants only
  bool dead = false;                 // on a line known dead: the port was not touched
};

TNetForm::TNetForm(std::unique_ptr<SerialDevice> device) : comPort_(std::move(device)) {
  CommunicationPort::LoadLayout(comPort_, lineCutter_);
  lineCutter_.SetStopString("\r");
  lineCutter_.OnPacket = [this](TComDataPacket&, const std::string& str) { LineCutterPacket(str); };
  lineCutter_.OnChunkEnd = [this](TComDataPacket&) { ChunkReceived(); };
  // A dead line ends the wait in progress at once instead of after its time-out.
  comPort_.OnLineLost = [this](TCustomComPort&) { replyList_.MarkLineLost(); };
  // Each line used stays open until the program ends, so a change of line opens no terminal and
  // starts no thread, and no other program can take a port the station polls meanwhile.
  comPort_.SetKeepLines(true);
  // The port's start-up state; every exchange sets its own port and line settings anyway.
  try {
    comPort_.LoadSettings(ssRegistry, SettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

TNetForm::~TNetForm() {
  SaveAtExit();
  try {
    comPort_.Close();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::SaveAtExit() {
  if (keepNothingAtExit_ || savedAtExit_)
    return;
  savedAtExit_ = true;
  if (Settings().LogAllCommunication())
    SaveLog();
  try {
    comPort_.StoreSettings(ssRegistry, SettingsKey);
  } catch (const std::exception& error) {
    // The box may stay unanswered for a while: the start log hears of it first.
    SharedUtils::LogList.push_back("StorePortSettings" + SharedUtils::SuccessText(false));
    ShowPortError(error);
  }
}

void TNetForm::SetSettings(INetSettings* settings) {
  settings_ = settings;
}

INetSettings& TNetForm::Settings() const {
  static TNetSettingDefaults defaults;
  return settings_ ? *settings_ : defaults;
}

void TNetForm::AddListener(INetListener& listener) {
  listeners_.Add(listener);
}

void TNetForm::RemoveListener(INetListener& listener) {
  listeners_.Remove(listener);
}

template <class Notice>
void TNetForm::Announce(Notice notice) {
  listeners_.Announce(notice);
}

// --- The engine's state

void TNetForm::ResetPortHold() {
  PortInUse = false;
  ComplainOnReopen = true;
}

TNetForm::NestedHoldsAllowed TNetForm::AllowNestedHolds() {
  return NestedHoldsAllowed(*this);
}

TNetForm::NestedHoldsAllowed::NestedHoldsAllowed(TNetForm& form)
    : form_(&form), previous_(form.ComplainOnReopen) {
  form.ComplainOnReopen = false;
}

TNetForm::NestedHoldsAllowed::NestedHoldsAllowed(NestedHoldsAllowed&& other) noexcept
    : form_(std::exchange(other.form_, nullptr)), previous_(other.previous_) {}

TNetForm::NestedHoldsAllowed::~NestedHoldsAllowed() {
  if (form_)
    form_->ComplainOnReopen = previous_;
}

// --- Settings

bool TNetForm::UseQuickCommands() const {
  return quickCommandsOverride_.value_or(Settings().UseQuickCommands());
}

bool TNetForm::IgnoreBufferChars() const {
  return ignoreBufferCharsOverride_.value_or(Settings().IgnoreBufferChars());
}

TNetForm::SettingOverride TNetForm::OverrideQuickCommands(bool value) {
  return SettingOverride(quickCommandsOverride_, value);
}

TNetForm::SettingOverride TNetForm::OverrideIgnoreBufferChars(bool value) {
  return SettingOverride(ignoreBufferCharsOverride_, value);
}

TNetForm::SettingOverride::SettingOverride(std::optional<bool>& slot, bool value)
    : slot_(&slot), previous_(slot) {
  slot = value;
}

TNetForm::SettingOverride::SettingOverride(SettingOverride&& other) noexcept
    : slot_(std::exchange(other.slot_, nullptr)), previous_(other.previous_) {}

void TNetForm::SettingOverride::Restore() {
  if (slot_)
    *std::exchange(slot_, nullptr) = previous_;
}

// --- The hold

TNetForm::PortHold TNetForm::OpenPort(const std::string& pcPort, const std::string& netAddress) {
  if (PortInUse && ComplainOnReopen) {
    ShowRefusal();
    return PortHold();
  }

  const bool nested = PortInUse && !holds_.empty();
  auto record = std::make_unique<HoldRecord>();
  record->id = nextHoldId_++;
  record->processName = ProcessName;
  record->pcPort = pcPort;
  if (nested)
    record->outer = std::make_unique<PortState>(CurrentPortState());
  else
    portFailedInHold_ = false;

  PortInUse = true;
  // A line that died since the last hold is known dead from now on, and its terminal is closed.
  if (replyList_.LineLost())
    MarkDead(comPort_.Port());
  replyList_.ClearLineLost();
  if (!nested)
    lineLostInHold_ = false;
  if (LineDead(pcPort)) {
    // Nothing of the port is touched, and nothing is said: the operation tells the loss.
    record->dead = true;
    lineLostInHold_ = true;
  } else {
    try {
      // A different name on an open port reopens it at once.
      comPort_.SetPort(pcPort);
      TComSetupForm::ApplyPortSettings(comPort_);
      comPort_.Open();
    } catch (const std::exception&) {
      ReportPortError("ComPort.Open error");
    }
  }
  PrevProcessName = ProcessName;

  std::string prefix;
  if (!netAddress.empty() && netAddress != "00")
    prefix = ":" + netAddress;
  const std::uint64_t id = record->id;
  holds_.push_back(std::move(record));
  return PortHold(*this, id, std::move(prefix));
}

bool TNetForm::LineKnownLost(const std::string& pcPort) const {
  if (LineDead(pcPort))
    return true;
  if (comPort_.Port() != pcPort)
    return false;
  return replyList_.LineLost() || (PortInUse && (portFailedInHold_ || lineLostInHold_));
}

void TNetForm::ShowRefusal() {
  // The refused operation named itself before asking; the holder keeps its name.
  std::string text = WaitingForReply ? "InEstab" : "Not InEstab";
  text += "\rTried to reopen port\rby: " + ProcessName + "\rold: " + PrevProcessName;
  if (!holds_.empty())
    ProcessName = holds_.back()->processName;
  ShowMessage(text);
}

void TNetForm::ReleasePort(PortHold& hold) {
  hold.Release();
}

void TNetForm::Release(std::uint64_t holdId) {
  auto found = std::find_if(holds_.begin(), holds_.end(),
                            [&](const auto& record) { return record->id == holdId; });
  if (found == holds_.end())
    return;
  std::unique_ptr<HoldRecord> record = std::move(*found);
  holds_.erase(found);
  try {
    if (record->outer)
      Restore(*record->outer);
    else if (!record->dead)
      comPort_.SetPort(record->pcPort);
  } catch (const std::exception&) {
    ReportPortError("ComPort.Open error");
  }
  if (!record->outer)
    PortInUse = false;
}

TNetForm::PortState TNetForm::CurrentPortState() const {
  return {comPort_.Port(),
          comPort_.BaudRate(),
          comPort_.CustomBaudRate(),
          comPort_.StopBits(),
          comPort_.DataBits(),
          TComParity(comPort_.Parity()),
          TComFlowControl(comPort_.FlowControl())};
}

void TNetForm::Restore(const PortState& state) {
  comPort_.SetPort(state.port);
  comPort_.SetBaudRate(state.baudRate);
  comPort_.SetCustomBaudRate(state.customBaudRate);
  comPort_.SetDataBits(state.dataBits);
  comPort_.SetStopBits(state.stopBits);
  comPort_.SetParity(state.parity);
  comPort_.SetFlowControl(state.flowControl);
}

void TNetForm::ReportPortError(const char* text) {
  if (portFailedInHold_)
    return;
  portFailedInHold_ = true;
  ShowMessage(text);
}

TNetForm::PortHold::PortHold(PortHold&& other) noexcept
    : form_(std::exchange(other.form_, nullptr)),
      id_(other.id_),
      prefix_(std::move(other.prefix_)) {}

TNetForm::PortHold& TNetForm::PortHold::operator=(PortHold&& other) noexcept {
  if (this != &other) {
    Release();
    form_ = std::exchange(other.form_, nullptr);
    id_ = other.id_;
    prefix_ = std::move(other.prefix_);
  }
  return *this;
}

void TNetForm::PortHold::Release() {
  if (TNetForm* form = std::exchange(form_, nullptr))
    form->Release(id_);
}

// --- Sending

void TNetForm::SendCommand(const std::string& prefix, const std::string& command,
                           const std::string& suffix) {
  // The listeners hear of the end on every path.
  Announce([](INetListener& listener) { listener.SendStarting(); });
  struct Finish {
    TNetForm& form;
    ~Finish() {
      form.Announce([](INetListener& listener) { listener.SendFinished(); });
    }
  } finish{*this};
  try {
    // The quick number replaces a table name; the monitor shows both.
    std::string sent = command;
    std::string logText;
    if (UseQuickCommands()) {
      if (std::optional<int> index = QuickCommands::IndexOf(command)) {
        sent = "*" + std::to_string(*index);
        logText = prefix + sent + " (" + command + ")";
      }
    }
    if (logText.empty())
      logText = prefix + command + suffix;
    const std::string request = prefix + sent + suffix;

    // Replies nobody took belong to an earlier exchange.
    if (replyList_.Count() > 0) {
      if (!IgnoreBufferChars())
        ReportStaleReplies(request);
      replyList_.Clear();
    }

    // Nothing reaches a dead line.
    if (!CurrentHoldDead())
      WriteRequest(request);
    LastRequestLine = request;

    // A long monitor goes to a log file (when logging) and starts afresh.
    if (monitor_.LineCount() > TNetMonitor::MaxLines) {
      if (Settings().LogAllCommunication())
        SaveLog();
      monitor_.Clear();
    }
    monitor_.AddRequest(logText);
  } catch (const std::exception&) {
    ReportPortError("ComPort.Write error");
  }
}

void TNetForm::ReportStaleReplies(const std::string& request) {
  std::vector<std::string> lines = {"Last write:" + LastRequestLine, "Trying to send:" + request};
  for (std::string& line : replyList_.Copy())
    lines.push_back(std::move(line));
  Announce([&](INetListener& listener) { listener.StaleRepliesShown(lines); });
  MessageRequest box;
  box.caption = "Error";
  box.text = "Sending: " + request + "\rReceive buffer not empty.\rContinue?";
  box.icon = MessageIcon::Exclamation;
  Prompter::Current().Message(box);
  Announce([](INetListener& listener) { listener.StaleRepliesDismissed(); });
}

void TNetForm::WriteRequest(const std::string& request) {
  const bool open = comPort_.Connected();
  try {
    comPort_.WriteStr(request);
  } catch (const std::exception&) {
    // A line that hung up is no port error: it is dead, and the operation tells it.
    if (open && replyList_.WaitLineLost(TReplyQueue::Clock::now() + LineLossNotice)) {
      DropLostLine();
      return;
    }
    ReportPortError("ComPort.Write error");
    return;
  }
  Announce([](INetListener& listener) { listener.RequestWritten(); });
}

// --- Waiting and taking replies

bool TNetForm::WaitForLines(std::uint16_t count, std::uint16_t timeout) {
  return Wait(count, timeout, false);
}

bool TNetForm::WaitForEndOfInfo(std::uint16_t timeout) {
  const bool done = Wait(1000, timeout, true);
  if (done)
    replyList_.RemoveFirst(EndOfInfo);
  return done;
}

bool TNetForm::Wait(std::uint16_t count, std::uint16_t timeout, bool endOfInfo) {
  // Nothing comes from a dead line.
  if (CurrentHoldDead())
    return false;
  WaitingForReply = true;
  // A port that is not open (it failed to open, or its line died) brings nothing: the wait
  // judges what is queued and ends.
  const auto deadline =
      TReplyQueue::Clock::now() + std::chrono::milliseconds(comPort_.Connected() ? timeout + 1 : 0);
  std::vector<std::string> arrived;
  const bool done = replyList_.WaitUntil(
      [&](const TReplyQueue::Lines& lines) {
        // An end-of-info wait ends on its line alone, whenever it came; a count is exact.
        if (endOfInfo)
          return std::find(lines.begin(), lines.end(), EndOfInfo) != lines.end();
        return lines.size() == count;
      },
      deadline, arrived);
  WaitingForReply = false;
  if (done)
    for (std::string& line : arrived)
      monitor_.AddReply(std::move(line));
  else if (replyList_.LineLost())
    DropLostLine();
  return done;
}

void TNetForm::DropLostLine() {
  lineLostInHold_ = true;
  if (!holds_.empty())
    holds_.back()->dead = true;
  MarkDead(comPort_.Port());
  // Noted: a later connect that forgets the line must not find it dead again by this mark.
  replyList_.ClearLineLost();
}

void TNetForm::MarkDead(const std::string& pcPort) {
  deadLines_.try_emplace(pcPort, false);
  CloseDeadLine();
}

bool TNetForm::CurrentHoldDead() const {
  return !holds_.empty() && holds_.back()->dead;
}

bool TNetForm::LineDead(const std::string& pcPort) const {
  return deadLines_.count(pcPort) != 0;
}

bool TNetForm::TellLineLoss(const std::string& pcPort) {
  const auto found = deadLines_.find(pcPort);
  if (found == deadLines_.end() || found->second)
    return false;
  found->second = true;
  return true;
}

void TNetForm::ForgetDeadLine(const std::string& pcPort) {
  if (deadLinesKept_ != 0)
    return;
  deadLines_.erase(pcPort);
  // A death of that line not yet noticed by a hold is forgotten with it.
  if (comPort_.Port() == pcPort && replyList_.LineLost()) {
    CloseDeadLine();
    replyList_.ClearLineLost();
  }
}

TNetForm::DeadLinesKept TNetForm::KeepDeadLines() {
  return DeadLinesKept(*this);
}

TNetForm::DeadLinesKept::DeadLinesKept(TNetForm& form) : form_(&form) {
  ++form.deadLinesKept_;
}

TNetForm::DeadLinesKept::DeadLinesKept(DeadLinesKept&& other) noexcept
    : form_(std::exchange(other.form_, nullptr)) {}

TNetForm::DeadLinesKept::~DeadLinesKept() {
  if (form_)
    --form_->deadLinesKept_;
}

void TNetForm::CloseDeadLine() {
  // The dead terminal goes now; the next open resolves the port's name again, so a rectifier
  // that comes back (an adapter plugged in again, an emulator restarted) is reached.
  try {
    comPort_.Close();
  } catch (const std::exception&) {
    // A line that is gone cannot fail its close in any way that matters.
  }
}

bool TNetForm::PopReply(std::string& line) {
  return replyList_.PopFront(line);
}

void TNetForm::TakeAllReplies(std::vector<std::string>& lines) {
  lines = replyList_.TakeAll();
}

void TNetForm::LineCutterPacket(const std::string& str) {
  std::string line;
  line.reserve(str.size());
  for (char c : str)
    if (c != '\n' && c != '\x19' && c != '\x1A')
      line += c;
  replyList_.Stage(std::move(line));
}

void TNetForm::ChunkReceived() {
  replyList_.Publish();
}

// --- Logs

void TNetForm::SaveLog() {
  NetLog::SaveResult result =
      NetLog::Save(monitor_, SharedUtils::LogFolder, Clock::Current().Now());
  if (result.outcome == NetLog::SaveOutcome::Failed)
    Error::ShowError(1, result.file.string());
}

// --- The handshake

bool TNetForm::EstablishComm(TRectifier& rectifier) {
  return NetHandshake::EstablishComm(*this, rectifier);
}

bool TNetForm::CheckFirmware(const TRectifier& rectifier) {
  return NetHandshake::CheckFirmware(rectifier);
}

// --- The window's controls

void TNetForm::ShowPortError(const std::exception& error) {
  ComPortHooks::ShowError(error);
}

void TNetForm::SendButtonClick(const std::string& text, bool newLine) {
  try {
    comPort_.WriteStr(newLine ? text + "\r" : text);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::OpenButtonClick() {
  try {
    if (comPort_.Connected())
      comPort_.Close();
    else
      comPort_.Open();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::SettingsButtonClick() {
  try {
    comPort_.ShowSetupDialog();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::StoreButtonClick() {
  try {
    comPort_.StoreSettings(ssRegistry, ManualSettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::LoadButtonClick() {
  try {
    comPort_.LoadSettings(ssRegistry, ManualSettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::ClearMemoClick() {
  monitor_.Clear();
}
