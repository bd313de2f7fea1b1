/*
 * Reads and writes the general sections of the settings file. ReadOptions pulls lines from a
 * NextLine callback. When a line is one of the headers, ReaderFor returns that section's reader,
 * and each following non-empty line goes to it; the reader offers the line to every key of its
 * section. Load drives ReadOptions from a LineReader and marks the read whole or not.
 * GeneralSectionLines writes the same sections back in the order ReadOptions expects, and Save
 * hands the lines to ListFile.
 */
#include "app/config_file.h"

#include <exception>
#include <string_view>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/quantity_texts.h"
#include "platform/ascii_text.h"
#include "platform/line_reader.h"

namespace ConfigFile {
namespace {

using SharedUtils::ReadBoolValue;
using SharedUtils::ReadIntegerValue;
using SharedUtils::ReadSingleValue;
using SharedUtils::ReadStringValue;

// Both the length each section line is cut to before its reader sees it and the limit passed to
// every string key.
constexpr std::size_t MaxText = 255;

using SectionReader = void (*)(std::string_view line, TOptions& o);

// Every key test runs on every line, so a line that matches no key leaves o as it was. When a key
// appears twice in a section, the later line is the one that stays.
void ReadGeneral(std::string_view line, TOptions& o) {
  ReadBoolValue("AutoStartSampler", line, o.AutoStartSampler);
  ReadBoolValue("AutoStartQPT", line, o.AutoStartQPT);
  ReadBoolValue("IgnoreBufferChars", line, o.IgnoreBufferChars);
  ReadIntegerValue("TaskTimerInterval", line, o.TaskTimerInterval);
  ReadSingleValue("DefaultArea", line, o.DefaultArea);
  ReadStringValue("DefaultCreator", line, o.DefaultCreator, MaxText);
  ReadStringValue("RemotePanelRecipeDirectory", line, o.RemotePanelRecipeDirectory, MaxText);
}

void ReadEditor(std::string_view line, TOptions& o) {
  ReadBoolValue("ShowNumbers", line, o.ShowNumbers);
  ReadBoolValue("ViewDevices", line, o.ViewDevices);
  ReadIntegerValue("ViewDevicesWidth", line, o.ViewDevicesWidth);
  ReadBoolValue("FrameElements", line, o.FrameElements);
}

void ReadRectifiers(std::string_view line, TOptions& o) {
  ReadBoolValue("ConnectAtStartup", line, o.ConnectAtStartup);
  ReadBoolValue("ShowMaxRatingInTree", line, o.ShowMaxRatingInTree);
  ReadBoolValue("UseQuickCommands", line, o.UseQuickCommands);
  ReadBoolValue("MustDownloadAfterStop", line, o.MustDownloadAfterStop);
  ReadBoolValue("StartPowerUnitBeforeRun", line, o.StartPowerUnitBeforeRun);
  ReadBoolValue("AlwaysUseFlashParams", line, o.AlwaysUseFlashParams);
  ReadBoolValue("StoreExperimentWhenDownloading", line, o.StoreExperimentWhenDownloading);
}

void ReadReference(std::string_view line, TOptions& o) {
  ReadBoolValue("UseVoc", line, o.UseVoc);
}

void ReadExcel(std::string_view line, TOptions& o) {
  // Only a value that converts whole is taken, and of it only the low 8 bits.
  std::int32_t scratch = o.LinkMethod;
  // Scratch starts from the current value, so o changes only on a match. For example, 300 gives
  // 300 & 0xFF = 44, and -1 gives 255.
  if (ReadIntegerValue("LinkMethod", line, scratch))
    o.LinkMethod = static_cast<std::uint8_t>(static_cast<std::uint32_t>(scratch) & 0xFFu);
}

// The keys are built as OutBit0 up to OutBit(N-1), where N is the array's size. Each line is
// tested against every index.
void ReadImmediateOutputs(std::string_view line, TOptions& o) {
  for (std::size_t i = 0; i < o.OutBit.size(); ++i)
    ReadStringValue("OutBit" + std::to_string(i), line, o.OutBit[i], MaxText);
}

void ReadAlarms(std::string_view line, TOptions& o) {
  ReadBoolValue("AlarmIgnore", line, o.AlarmIgnore);
  ReadBoolValue("AlarmPause", line, o.AlarmPause);
  ReadBoolValue("AlarmBeep", line, o.AlarmBeep);
  ReadBoolValue("AlarmShowWarning", line, o.AlarmShowWarning);
  ReadBoolValue("AlarmSendEmail", line, o.AlarmSendEmail);
  ReadStringValue("AlarmServer", line, o.AlarmServer, MaxText);
  ReadStringValue("AlarmSender", line, o.AlarmSender, MaxText);
  ReadStringValue("AlarmRecipient", line, o.AlarmRecipient, MaxText);
  ReadStringValue("AlarmPassword", line, o.AlarmPassword, MaxText);
}

void ReadLogs(std::string_view line, TOptions& o) {
  ReadBoolValue("LogAllCommunication", line, o.LogAllCommunication);
}

// The reader of a section header (exact, case-sensitive); nullptr for any other line.
SectionReader ReaderFor(std::string_view header) {
  struct Section {
    std::string_view header;
    SectionReader reader;
  };
  // A header with other case or extra spaces matches no entry, so its lines are passed over like
  // any text outside a section.
  static constexpr Section Sections[] = {
      {"[General]", ReadGeneral},       {"[Editor]", ReadEditor},
      {"[Rectifiers]", ReadRectifiers}, {"[Reference]", ReadReference},
      {"[Excel]", ReadExcel},           {"[Immediate outputs]", ReadImmediateOutputs},
      {"[Alarms]", ReadAlarms},         {"[Logs]", ReadLogs},
  };
  for (const Section& section : Sections)
    if (section.header == header)
      return section.reader;
  return nullptr;
}

// The upper-case form written back for every flag.
std::string BoolText(bool value) {
  return value ? "TRUE" : "FALSE";
}

}  // namespace

// The outer loop only looks for headers. The inner loop treats every line as a key line until an
// empty line or the end, so a header inside a section goes to the current reader instead of
// starting a new section.
void ReadOptions(const NextLine& next, TOptions& options) {
  std::string line;
  while (next(line)) {
    const SectionReader reader = ReaderFor(line);
    if (reader == nullptr)
      continue;
    // The empty line that ends a section is consumed here. The next outer pass starts with the
    // line after it.
    while (next(line) && !line.empty()) {
      // A line longer than 255 characters is cut before the keys see it. For example, a
      // 300-character value line keeps its first 255 characters.
      if (line.size() > MaxText)
        line.resize(MaxText);
      reader(line, options);
    }
  }
}

// Options keep every value read before an exception or a read failure. whole stays false unless
// the reader finished with an ok status.
bool Load(const std::filesystem::path& file, TOptions& options) {
  bool whole = false;
  try {
    LineReader reader(file);
    bool damaged = false;
    ReadOptions(
        [&](std::string& line) {
          if (!reader.Next(line))
            return false;
          // Once set, damaged stays set. The damaged line is still delivered and read, so the file
          // is read to its end.
          damaged = damaged || AsciiText::HasControlByte(line);
          return true;
        },
        options);
    // ListFile learns of the outcome only when the read got this far without throwing.
    whole = reader.status().ok && !damaged;
    ListFile::ReadFinished(file, whole);
  } catch (const std::exception&) {
    whole = false;
  }
  return whole;
}

bool Save(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  return ListFile::Save(file, lines);
}

std::string AreaText(float area) {
  return SharedUtils::ScientificText(area);
}

// Every section ends with an empty line, because that is where ReadOptions stops a section.
// Without it, the next header would be read as a key line of the section before.
std::vector<std::string> GeneralSectionLines(const TOptions& o) {
  std::vector<std::string> lines = {
      "[General]",
      "AutoStartSampler=" + BoolText(o.AutoStartSampler),
      "AutoStartQPT=" + BoolText(o.AutoStartQPT),
      "IgnoreBufferChars=" + BoolText(o.IgnoreBufferChars),
      "TaskTimerInterval=" + std::to_string(o.TaskTimerInterval),
      "DefaultArea=" + AreaText(o.DefaultArea),
      "DefaultCreator=" + o.DefaultCreator,
      "RemotePanelRecipeDirectory=" + o.RemotePanelRecipeDirectory,
      "",
      "[Editor]",
      "ShowNumbers=" + BoolText(o.ShowNumbers),
      "ViewDevices=" + BoolText(o.ViewDevices),
      "ViewDevicesWidth=" + std::to_string(o.ViewDevicesWidth),
      "FrameElements=" + BoolText(o.FrameElements),
      "",
      "[Rectifiers]",
      "ConnectAtStartup=" + BoolText(o.ConnectAtStartup),
      "ShowMaxRatingInTree=" + BoolText(o.ShowMaxRatingInTree),
      "UseQuickCommands=" + BoolText(o.UseQuickCommands),
      "MustDownloadAfterStop=" + BoolText(o.MustDownloadAfterStop),
      "StartPowerUnitBeforeRun=" + BoolText(o.StartPowerUnitBeforeRun),
      "AlwaysUseFlashParams=" + BoolText(o.AlwaysUseFlashParams),
      "StoreExperimentWhenDownloading=" + BoolText(o.StoreExperimentWhenDownloading),
      "",
      "[Reference]",
      "UseVoc=" + BoolText(o.UseVoc),
      "",
      "[Excel]",
      "LinkMethod=" + std::to_string(o.LinkMethod),
      "",
      "[Immediate outputs]",
  };
  // One OutBit line per element, in index order, so ReadImmediateOutputs finds the same keys.
  for (std::size_t i = 0; i < o.OutBit.size(); ++i)
    lines.push_back("OutBit" + std::to_string(i) + "=" + o.OutBit[i]);
  const std::vector<std::string> rest = {
      "",
      "[Alarms]",
      "AlarmIgnore=" + BoolText(o.AlarmIgnore),
      "AlarmPause=" + BoolText(o.AlarmPause),
      "AlarmBeep=" + BoolText(o.AlarmBeep),
      "AlarmShowWarning=" + BoolText(o.AlarmShowWarning),
      "AlarmSendEmail=" + BoolText(o.AlarmSendEmail),
      "AlarmServer=" + o.AlarmServer,
      "AlarmSender=" + o.AlarmSender,
      "AlarmRecipient=" + o.AlarmRecipient,
      "AlarmPassword=" + o.AlarmPassword,
      "",
      "[Logs]",
      "LogAllCommunication=" + BoolText(o.LogAllCommunication),
      "",
  };
  // The trailing empty line after [Logs] closes the last section.
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

void ResetAlarmSettings(TOptions& options) {
  options.AlarmPause = false;
  options.AlarmShowWarning = false;
  options.AlarmSendEmail = false;
  // This flag belongs to the [Rectifiers] section but is reset here with the alarm settings.
  options.MustDownloadAfterStop = false;
  options.AlarmServer = "Server";
  options.AlarmSender = "Sender";
  options.AlarmRecipient = "Recipient";
  options.AlarmPassword = "Tulipfar";
}

}  // namespace ConfigFile
