#include "link/net_form.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "link/com_setup.h"
#include "link/error_box.h"
#include "link/net_handshake.h"
#include "link/net_log.h"
#include "link/quick_commands.h"
#include "link/shared_texts.h"
#include "link/shared_utils.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "serial/com_hooks.h"
#include "serial/communication_port.h"

namespace NetMain {

std::string ProcessName = "No process";
std::string PrevProcessName;
bool PortInUse = false;
bool ComplainOnReopen = true;
bool WaitingForReply = false;
std::uint16_t ExpectedLines = 0;
std::atomic<bool> WaitEndOfInfo{false};
std::atomic<bool> EndOfInfoSeen{false};
std::string LastRequestLine;
TNetForm* NetForm = nullptr;

void Initialization() {
  ProcessName = "No process";
  PrevProcessName.clear();
  PortInUse = false;
  ComplainOnReopen = true;
  WaitingForReply = false;
  ExpectedLines = 0;
  WaitEndOfInfo = false;
  EndOfInfoSeen = false;
  LastRequestLine.clear();
}

void ResetPortHold() {
  PortInUse = false;
  ComplainOnReopen = true;
}

}  // namespace NetMain

namespace {

const std::string EndOfInfo = "EndOfInfo";

// A plain box: the program's name as caption, no icon, one OK button.
void ShowMessage(const std::string& text) {
  MessageRequest request;
  request.caption = SharedUtils::ProgramName;
  request.text = text;
  Prompter::Current().Message(request);
}

// Pauses the main window's task timer for the length of a send and puts it back as it was.
class TimerPause {
 public:
  explicit TimerPause(INetMainWindow& window)
      : window_(window), wasEnabled_(window.TaskTimerEnabled()) {
    window_.SetTaskTimerEnabled(false);
  }
  ~TimerPause() { window_.SetTaskTimerEnabled(wasEnabled_); }
  TimerPause(const TimerPause&) = delete;
  TimerPause& operator=(const TimerPause&) = delete;

 private:
  INetMainWindow& window_;
  bool wasEnabled_;
};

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
};

TNetForm::TNetForm(std::unique_ptr<SerialDevice> device) : comPort_(std::move(device)) {
  CommunicationPort::LoadLayout(comPort_, comDataPacket1_);
  comDataPacket1_.SetStopString("\r");
  comDataPacket1_.OnPacket = [this](TComDataPacket&, const std::string& str) {
    ComDataPacket1Packet(str);
  };
  comDataPacket1_.OnChunkEnd = [this](TComDataPacket&) { ChunkReceived(); };
  // The port's start-up state; every exchange sets its own port and line settings anyway.
  try {
    comPort_.LoadSettings(ssRegistry, SettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
  if (!NetMain::NetForm)
    NetMain::NetForm = this;
}

TNetForm::~TNetForm() {
  if (Settings().LogAllCommunication())
    SaveLog();
  try {
    comPort_.StoreSettings(ssRegistry, SettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
  try {
    comPort_.Close();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
  if (NetMain::NetForm == this)
    NetMain::NetForm = nullptr;
}

void TNetForm::SetSettings(INetSettings* settings) {
  settings_ = settings;
}

void TNetForm::SetMainWindow(INetMainWindow* mainWindow) {
  mainWindow_ = mainWindow;
}

INetSettings& TNetForm::Settings() const {
  static TNetSettingDefaults defaults;
  return settings_ ? *settings_ : defaults;
}

INetMainWindow& TNetForm::MainWindow() const {
  static TNoMainWindow none;
  return mainWindow_ ? *mainWindow_ : none;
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
  if (NetMain::PortInUse && NetMain::ComplainOnReopen) {
    ShowRefusal();
    return PortHold();
  }

  const bool nested = NetMain::PortInUse && !holds_.empty();
  auto record = std::make_unique<HoldRecord>();
  record->id = nextHoldId_++;
  record->processName = NetMain::ProcessName;
  record->pcPort = pcPort;
  if (nested)
    record->outer = std::make_unique<PortState>(CurrentPortState());
  else
    holdErrorShown_ = false;

  NetMain::PortInUse = true;
  try {
    // A different name on an open port reopens it at once.
    comPort_.SetPort(pcPort);
    TComSetupForm::ApplyPortSettings(comPort_);
    comPort_.Open();
  } catch (const std::exception&) {
    ReportPortError("ComPort.Open error");
  }
  NetMain::PrevProcessName = NetMain::ProcessName;

  std::string prefix;
  if (!netAddress.empty() && netAddress != "00")
    prefix = ":" + netAddress;
  const std::uint64_t id = record->id;
  holds_.push_back(std::move(record));
  return PortHold(*this, id, std::move(prefix));
}

void TNetForm::ShowRefusal() {
  // The refused operation named itself before asking; the holder keeps its name.
  std::string text = NetMain::WaitingForReply ? "InEstab" : "Not InEstab";
  text +=
      "\rTried to reopen port\rby: " + NetMain::ProcessName + "\rold: " + NetMain::PrevProcessName;
  if (!holds_.empty())
    NetMain::ProcessName = holds_.back()->processName;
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
    else
      comPort_.SetPort(record->pcPort);
  } catch (const std::exception&) {
    ReportPortError("ComPort.Open error");
  }
  if (!record->outer)
    NetMain::PortInUse = false;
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
  if (holdErrorShown_)
    return;
  holdErrorShown_ = true;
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
  TimerPause pause(MainWindow());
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

    WriteRequest(request);
    NetMain::LastRequestLine = request;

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
  INetMainWindow& window = MainWindow();
  window.AddMessage("Last write:" + NetMain::LastRequestLine);
  window.AddMessage("Trying to send:" + request);
  for (const std::string& line : replyList_.Copy())
    window.AddMessage(line);
  MessageRequest box;
  box.caption = "Error";
  box.text = "Sending: " + request + "\rReceive buffer not empty.\rContinue?";
  box.icon = MessageIcon::Exclamation;
  Prompter::Current().Message(box);
  window.ClearMessages();
}

void TNetForm::WriteRequest(const std::string& request) {
  try {
    comPort_.WriteStr(request);
  } catch (const std::exception&) {
    ReportPortError("ComPort.Write error");
    return;
  }
  INetMainWindow& window = MainWindow();
  if (window.ProgressVisible())
    window.StepProgress();
}

// --- Waiting and taking replies

bool TNetForm::WaitForLines(std::uint16_t count, std::uint16_t timeout) {
  NetMain::ExpectedLines = count;
  NetMain::WaitingForReply = true;
  const bool endOfInfoMode = NetMain::WaitEndOfInfo;
  const auto deadline = TReplyQueue::Clock::now() + std::chrono::milliseconds(timeout + 1);
  std::vector<std::string> arrived;
  const bool done = replyList_.WaitUntil(
      [&](const TReplyQueue::Lines& lines) {
        // An end-of-info wait ends on its line alone, whenever it came; a count is exact.
        if (endOfInfoMode)
          return std::find(lines.begin(), lines.end(), EndOfInfo) != lines.end();
        return lines.size() == count;
      },
      deadline, arrived);
  NetMain::WaitingForReply = false;
  NetMain::WaitEndOfInfo = false;
  NetMain::EndOfInfoSeen = false;
  if (done)
    for (std::string& line : arrived)
      monitor_.AddReply(std::move(line));
  return done;
}

bool TNetForm::WaitForEndOfInfo(std::uint16_t timeout) {
  NetMain::WaitEndOfInfo = true;
  NetMain::EndOfInfoSeen = false;
  const bool done = WaitForLines(1000, timeout);
  if (done)
    replyList_.RemoveFirst(EndOfInfo);
  return done;
}

bool TNetForm::PopReply(std::string& line) {
  return replyList_.PopFront(line);
}

void TNetForm::TakeAllReplies(std::vector<std::string>& lines) {
  lines = replyList_.TakeAll();
}

void TNetForm::ComDataPacket1Packet(const std::string& str) {
  std::string line;
  line.reserve(str.size());
  for (char c : str)
    if (c != '\n' && c != '\x19' && c != '\x1A')
      line += c;
  replyList_.Stage(std::move(line));
}

void TNetForm::ChunkReceived() {
  if (replyList_.Publish(EndOfInfo) && NetMain::WaitEndOfInfo)
    NetMain::EndOfInfoSeen = true;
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

void TNetForm::Button_SendClick(const std::string& text, bool newLine) {
  try {
    comPort_.WriteStr(newLine ? text + "\r" : text);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::Button_OpenClick() {
  try {
    if (comPort_.Connected())
      comPort_.Close();
    else
      comPort_.Open();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::Button_SettingsClick() {
  try {
    comPort_.ShowSetupDialog();
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::Bt_StoreClick() {
  try {
    comPort_.StoreSettings(ssRegistry, ManualSettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::Bt_LoadClick() {
  try {
    comPort_.LoadSettings(ssRegistry, ManualSettingsKey);
  } catch (const std::exception& error) {
    ShowPortError(error);
  }
}

void TNetForm::Button1Click() {
  monitor_.Clear();
}
