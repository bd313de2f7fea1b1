/*
 * Sends a recipe window's chain to its rectifier as text lines through one TExchange. CheckRecipe
 * refuses what the rectifier cannot run before anything is sent; then the header, each element
 * with its reply, and the tail go out in that order, optionally followed by the stored recipe
 * file. The progress display stays up through all sending and comes down on every exit. Firmware
 * gates choose which header lines go out and whether older firmware gets pauses.
 */
#include "app/recipe_download.h"

#include <vector>

#include "app/stored_recipe_file.h"
#include "link/error_box.h"
#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/file_date.h"
#include "platform/prompter.h"
#include "recipe/sample_tables.h"
#include "recipe/wf_link.h"

namespace RecipeDownload {
namespace {

// Older firmware needs time to digest the chain's header lines.
constexpr std::int64_t OldFirmwarePauseMs = 1000;
constexpr std::uint16_t ElementTimeoutMs = 10000;

// Control mode bits the rectifier reports.
constexpr std::uint8_t ControlModeRef = 4;
// Without this bit in the control mode options, waveforms of current with voltage or with
// reference are refused.
constexpr std::uint8_t ControlModeBoth = 8;

// The word after "SetEndState"; none for a value the rectifier has no word for.
const char* EndStateWord(TEndMode mode) {
  switch (mode) {
    case emRemote:
      return "Remote";
    case emLocal:
      return "Local";
    case emIdle:
      return "Idle";
    case emZero:
      return "Zero";
  }
  // A value outside the four modes falls through to nullptr; SendTail then sends Idle and shows
  // error box 12.
  return nullptr;
}

// The file name without its folder, whichever separator the path uses.
std::string SimpleName(const std::string& fileName) {
  // Either separator counts: a path ending in "\a.rcp" or "/a.rcp" gives "a.rcp"; a name with
  // neither comes back whole.
  const std::size_t separator = fileName.find_last_of("\\/");
  return separator == std::string::npos ? fileName : fileName.substr(separator + 1);
}

std::uint16_t PositionOf(const TStdLink* first, const TStdLink* link) {
  // Positions count from 1 along Next: the first link is 1, the third 3; a link not found counts
  // one past the chain's end.
  std::uint16_t position = 1;
  for (const TStdLink* at = first; at != nullptr && at != link; at = at->Next)
    ++position;
  return position;
}

// The display of a download in progress, back to normal on every path.
class ProgressShown {
 public:
  // Begin runs at construction and End at destruction, so an early return from the sending scope
  // still restores the display.
  ProgressShown(IDownloadProgress& progress, int maximum) : progress_(progress) {
    progress_.Begin(maximum);
  }
  ~ProgressShown() { progress_.End(); }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

 private:
  IDownloadProgress& progress_;
};

// The chain's header and settings, before the elements.
void SendHeader(TExchange& exchange, const TRectifier& rectifier, const TRecipeToSend& recipe) {
  auto send = [&](const std::string& line) { exchange.Send(line); };
  const bool newer = FirmwareGates::G1(rectifier.SysVersion);
  // Firmware failing the G1 gate gets a pause before the name, after the date and after the
  // settings.
  if (!newer)
    Clock::Current().SleepMs(OldFirmwarePauseMs);
  send("SetChainName");
  send(recipe.FileName);
  send("SetChainDateTime");
  send(ChainDateTime(recipe.FileName));
  if (!newer)
    Clock::Current().SleepMs(OldFirmwarePauseMs);
  if (FirmwareGates::G2(rectifier.SysVersion)) {
    send("SetChainSimpleName");
    send(SimpleName(recipe.FileName));
    if (!recipe.Description.empty()) {
      send("SetDescription");
      send(recipe.Description);
    }
    const auto seconds = static_cast<std::uint32_t>(recipe.DurationSeconds);
    send("SetExpDuration");
    // The duration goes low 16 bits first: 70000 seconds sends 4464, then 1.
    send(std::to_string(seconds & 0xFFFF));
    send(std::to_string(seconds >> 16));
  }
  send(rectifier.Polarity == polBipolar ? "SetBipolar" : "SetUnipolar");
  if (rectifier.FlashData.ControlModeOptions & ControlModeRef) {
    send("SetIRComp");
    send("128");
  }
  send("SetYaxisTicks");
  send("2000");
  if (!newer)
    Clock::Current().SleepMs(OldFirmwarePauseMs);
}

enum class ElementOutcome { Acknowledged, Lost, Refused };

// One element and its acknowledgement.
ElementOutcome SendElement(TNetForm& net, TExchange& exchange, TRectifier& rectifier,
                           const TStdLink& link) {
  exchange.Send("LoadLink");
  std::vector<std::string> lines;
  link.AddDownloadLines(lines);
  for (const std::string& line : lines)
    exchange.Send(line);
  // All of an element's lines go out before a single reply is read for it.
  const TReply reply = exchange.ReadLine(ElementTimeoutMs);
  if (reply.NoAnswer()) {
    rectifier.CommunicationLost(net);
    return ElementOutcome::Lost;
  }
  // An answer carrying no line only beeps and counts as acknowledged, so sending goes on.
  if (!reply.line) {
    Prompter::Current().Beep();
    return ElementOutcome::Acknowledged;
  }
  if (*reply.line != "Ok") {
    Error::ShowError(10, " Result=" + *reply.line);
    return ElementOutcome::Refused;
  }
  return ElementOutcome::Acknowledged;
}

// The chain's tail: loops, end state, repetition and scope.
void SendTail(TExchange& exchange, const TRectifier& rectifier, const TRecipeToSend& recipe) {
  auto send = [&](const std::string& line) { exchange.Send(line); };
  for (const TStdLink* link = recipe.FirstLink; link != nullptr; link = link->Next) {
    if (link->LoopTarget == nullptr)
      continue;
    const auto count = static_cast<std::uint32_t>(link->LoopCount);
    send("LoadLoop");
    send(std::to_string(PositionOf(recipe.FirstLink, link)));
    send(std::to_string(PositionOf(recipe.FirstLink, link->LoopTarget)));
    // A loop sends its element's position, its target's position, then the count high 16 bits
    // first, the reverse of the duration's order: 70000 sends 1, then 4464.
    send(std::to_string(count >> 16));
    send(std::to_string(count & 0xFFFF));
  }
  send("SetEndState");
  if (const char* word = EndStateWord(rectifier.EndMode)) {
    send(word);
  } else {
    send("Idle");
    Error::ShowError(12, "TMainForm.SaveToRectifier");
  }
  if (recipe.RepeatForever)
    send("RepeatForever");
  if (rectifier.HasScope) {
    send("SetScopeByte");
    send(std::to_string(recipe.ScopeChannel));
    send("SetScopeTime");
    send(SampleTables::ScopeTimeValue(recipe.TimeBase));
  }
}

}  // namespace

std::uint16_t RecipeSize(const TStdLink* first) {
  // Two elements of 5 lines each, one of them looping, give 11 + 10 + 4 + 2 = 27.
  std::uint16_t size = 11;
  for (const TStdLink* link = first; link != nullptr; link = link->Next) {
    size = static_cast<std::uint16_t>(size + link->DownloadLineCount());
    if (link->LoopTarget != nullptr)
      size = static_cast<std::uint16_t>(size + 4);
  }
  return static_cast<std::uint16_t>(size + 2);
}

std::string ChainDateTime(const std::string& fileName) {
  // The name is converted to UTF-8 only to read the file's date; SetChainName still sends it as
  // CP1252.
  if (std::optional<std::string> text = FileDate::FileDateText(Cp1252::ToUtf8(fileName)))
    return *text;
  return FileDate::DateTimeText(Clock::Current().Now());
}

// The mode check covers the whole chain before any compile check, so a mode refusal wins even when
// a later waveform would also fail to compile.
bool CheckRecipe(const TRectifier& rectifier, const TRecipeToSend& recipe) {
  // Current and voltage (or reference) at once needs the rectifier's mode Both.
  if (!(rectifier.FlashData.ControlModeOptions & ControlModeBoth))
    for (const TStdLink* link = recipe.FirstLink; link != nullptr; link = link->Next)
      if (const auto* waveform = dynamic_cast<const TWaveformLink*>(link);
          waveform != nullptr && (waveform->Waveform.FuncType == ftCurrentVoltage ||
                                  waveform->Waveform.FuncType == ftCurrentRef)) {
        Error::ShowError(15, std::to_string(recipe.RectifierNumber));
        return false;
      }
  for (const TStdLink* link = recipe.FirstLink; link != nullptr; link = link->Next)
    if (const auto* waveform = dynamic_cast<const TWaveformLink*>(link))
      if (const std::string problem = waveform->DownloadProblem(); !problem.empty()) {
        Error::ShowError(10, problem);
        return false;
      }
  return true;
}

bool SaveToRectifier(TNetForm& net, TRectifier& rectifier, const TRecipeToSend& recipe,
                     IDownloadProgress& progress) {
  TExchange exchange(net, "SaveToRectifier", rectifier);
  // A refused port returns before CheckRecipe, so no check runs and no progress is shown.
  if (!exchange)
    return false;
  if (!CheckRecipe(rectifier, recipe))
    return false;

  {
    const ProgressShown shown(progress, RecipeSize(recipe.FirstLink));
    SendHeader(exchange, rectifier, recipe);
    for (const TStdLink* link = recipe.FirstLink; link != nullptr; link = link->Next)
      if (SendElement(net, exchange, rectifier, *link) != ElementOutcome::Acknowledged)
        return false;
    SendTail(exchange, rectifier, recipe);
    // The stored recipe file goes last, only with the option on and firmware passing G3.
    if (Options.StoreExperimentWhenDownloading && FirmwareGates::G3(rectifier.SysVersion))
      StoredRecipeFile::Store(exchange, recipe.FileName);
    // Only a complete download gets here, so a failed one leaves the run state as it was.
    rectifier.SetRunState(Stopped);
  }
  return true;
}

}  // namespace RecipeDownload
