// The flash procedure around the window: the loader's start and checks, the restart of the
// firmware, the window's activation and the loading of a HEX file.
#include "flash/flash_form.h"

#include <algorithm>
#include <memory>

#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/net_handshake.h"
#include "link/rectifier.h"
#include "link/reply_lines.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/file_date.h"
#include "platform/file_io.h"
#include "platform/program_end.h"
#include "platform/prompter.h"

namespace {

// The rectifier restarts into its loader meanwhile.
constexpr std::int64_t LoaderStartMs = 1000;
constexpr std::uint16_t LoaderReplyMs = 500;
// The loader answers "SysInfo" with the first three lines of the firmware's answer.
constexpr std::uint16_t LoaderInfoLines = 3;

constexpr char HexFilter[] = "Intel Hex files (.hex)|*.hex|All files (*.*)|*.*";
constexpr char HexDefaultExt[] = "*.hex";

// A path as the system's own texts (boxes, labels) hold it.
std::string PathText(const std::filesystem::path& path) {
  return Cp1252::FromUtf8(path.string());
}

// The line without its first `count` characters.
std::string After(const std::string& line, std::size_t count) {
  return line.substr(std::min(count, line.size()));
}

}  // namespace

TFlashForm::TFlashForm(TNetForm& net, IFlashFormView& view) : net_(net), view_(view) {
  FormCreate();
}

void TFlashForm::FormCreate() {
  FlashMain::ClearImage(FlashImage);
  CodeAreaStart = 0;
  CodeAreaEnd = 0;
}

// --- The procedure

void TFlashForm::Flash(TRectifier& rectifier) {
  Rectifier = &rectifier;
  // Every line goes out as written: no command is replaced by its table number.
  const TNetForm::SettingOverride quickCommands = net_.OverrideQuickCommands(false);
  bool flashable = false;
  {
    // Once restarted, the rectifier runs its loader until told otherwise: the program's end waits
    // until the loader has started and answered (a second and a half at most), so that RunFlash
    // below reaches it.
    const ProgramEnd::TFinishFirst restart;
    RunOnChip();
    flashable = EvalFlashability();
  }
  // The program's end closes the window like Exit.
  if (flashable)
    view_.ShowModal();
  // Also after a refused loader or a window closed without a transfer.
  RunFlash();
}

void TFlashForm::RunOnChip() {
  TExchange exchange(net_, "RunOnChip", *Rectifier);
  if (!exchange)
    return;
  exchange.Send("RunOnChip");
  Clock::Current().SleepMs(LoaderStartMs);
}

void TFlashForm::RunFlash() {
  TExchange exchange(net_, "RunFlash", *Rectifier);
  exchange.Send("RunFlash");
}

void TFlashForm::Refuse(const std::string& text) {
  MessageRequest box;
  box.caption = "Error";
  box.text = text;
  box.icon = MessageIcon::Exclamation;
  box.buttons = mbOk;
  Prompter::Current().Message(box);
}

bool TFlashForm::EvalFlashability() {
  TExchange exchange(net_, "EvalFlashability", *Rectifier);
  if (!exchange)
    return false;

  // An earlier loader's values never choose this one's format.
  LoaderName.clear();
  LoaderDate.clear();
  LoaderVersion = 0;
  LoaderVersionText.clear();
  FlashCount.clear();
  exchange.Send("SysInfo");
  const TExchangeOutcome outcome = exchange.WaitForLines(LoaderInfoLines, LoaderReplyMs);
  if (outcome == TExchangeOutcome::LineLost)
    return LineGone();
  if (outcome != TExchangeOutcome::Answered)
    return false;
  bool versionSeen = false;
  for (const std::string& line : exchange.TakeAllReplies()) {
    if (line.find("SysName:") != std::string::npos) {
      LoaderName = After(line, 8);
    } else if (line.find("SysVersion:") != std::string::npos) {
      LoaderVersionText = After(line, 11);
      LoaderVersion = ReplyLines::VersionValue(LoaderVersionText);
      versionSeen = true;
    } else if (line.find("SysDate:") != std::string::npos) {
      LoaderDate = After(line, 8);
    }
  }

  // A loader without a readable version cannot be told how to take the blocks.
  const bool readable = versionSeen && ReplyLines::VersionNumber(LoaderVersionText).has_value();
  if (LoaderName.find("Flash") == std::string::npos || !readable) {
    Refuse(
        "The rectifier is not flashable.\rIf updating is required, get an updated PROM from the "
        "supplier.");
    return false;
  }
  if (FirmwareGates::LoaderIsTooNew(LoaderVersion)) {
    Refuse(
        "The rectifiers on-chip flash loader is too new for this Kestrum version.\rGet the "
        "latest version of Kestrum from the supplier.");
    return false;
  }
  if (FirmwareGates::LoaderCountsFlashes(LoaderVersion)) {
    if (const TReply count = exchange.AskLine("GetFlashCount", LoaderReplyMs); count.line)
      FlashCount = *count.line;
    return true;
  }
  // The oldest loaders take no net address.
  if (!exchange.Prefix().empty()) {
    Refuse("The flash version " + LoaderVersionText +
           " doesn't work on the network.\rConnect directly to PC's COM-port and set net "
           "address to 00.");
    return false;
  }
  return true;
}

// --- The window

void TFlashForm::FormActivate() {
  // A file must be loaded in this showing before a transfer.
  Shown.NewProductLabel = {"Not loaded", false};
  Shown.NewVersionLabel = {"Unknown", false};
  Shown.NewDateLabel = {"Unknown", false};
  Shown.UpdateButtonEnabled = false;
  Shown.ProgressGaugeVisible = false;
  Shown.ProgressGaugePosition = 0;
  Shown.FinishedLabelVisible = false;

  // The installed firmware, as the rectifier's last handshake reported it.
  if (Rectifier != nullptr) {
    Shown.FirmwareNameLabel = Rectifier->SysName;
    Shown.FirmwareTypeLabel = std::to_string(Rectifier->SysArt);
    Shown.FirmwareVersionLabel = NetHandshake::TwoDecimals(Rectifier->SysVersion);
    Shown.FirmwareDateLabel = Rectifier->SysDate;
  }
  Shown.OnChipNameLabel = LoaderName;
  Shown.OnChipVersionLabel = LoaderVersionText;
  Shown.OnChipDateLabel = LoaderDate;
  Shown.FlashCycleLabel = FlashCount;
}

void TFlashForm::OpenFirmwareClick() {
  OpenFileRequest request;
  request.filter = HexFilter;
  request.defaultExt = HexDefaultExt;
  const std::optional<std::filesystem::path> chosen = Prompter::Current().OpenFileName(request);
  if (!chosen)
    return;

  Shown.UpdateButtonEnabled = false;
  Shown.NewProductLabel.Caption = PathText(chosen->filename());
  const THexLoad load = LoadHexFile(*chosen);
  if (!load.Loaded) {
    MessageRequest box;
    box.caption = "File error";
    box.text = load.Error;
    box.icon = MessageIcon::Error;
    Prompter::Current().Message(box);
    return;
  }

  Shown.UpdateButtonEnabled = true;
  Shown.NewProductLabel.Enabled = true;
  Shown.NewVersionLabel.Enabled = true;
  if (const auto written = FileDate::LastWriteTime(*chosen))
    Shown.NewDateLabel.Caption = FlashMain::DateLabelText(*written);
  Shown.NewDateLabel.Enabled = true;
  Shown.ProgressGaugeVisible = false;
  Shown.ProgressGaugePosition = 0;
  Shown.FinishedLabelVisible = false;
}

TFlashForm::THexLoad TFlashForm::LoadHexFile(const std::filesystem::path& fileName) {
  THexLoad load;
  const std::string name = PathText(fileName);
  std::string text;
  std::unique_ptr<FlashMain::TFlashImage> image;
  FlashMain::THexFile file;
  if (const IoStatus status = FileIo::ReadAll(fileName, text); !status) {
    load.Error = name + "\r" + status.error;
  } else {
    // Read beside the image, so that a refused file leaves nothing of itself.
    image = std::make_unique<FlashMain::TFlashImage>();
    file = FlashMain::ReadHexText(text, *image);
    if (!file.Read())
      load.Error = name + "\rLine " + std::to_string(file.FaultLine) + ": " + file.Fault + ".";
  }
  if (!load.Error.empty()) {
    // Nothing of another file may seem to be loaded.
    Shown.NewVersionLabel = {"Unknown", false};
    Shown.NewDateLabel = {"Unknown", false};
    Shown.NewProductLabel.Enabled = false;
    Shown.StatusLabel.clear();
    return load;
  }

  FlashImage = *image;
  CodeAreaStart = file.CodeAreaStart;
  CodeAreaEnd = file.CodeAreaEnd;
  Shown.NewVersionLabel.Caption = file.Version.value_or("Unknown");
  if (file.Product)
    Shown.NewProductLabel.Caption = *file.Product;
  Shown.StatusLabel = FlashMain::CodeAreaText(CodeAreaStart, CodeAreaEnd);
  load.Loaded = true;
  return load;
}

void TFlashForm::ExitButtonClick() {
  if (CanClose())
    view_.CloseWindow();
}

void TFlashForm::ExitClick() {
  ExitButtonClick();
}
