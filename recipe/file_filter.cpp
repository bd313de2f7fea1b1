/*
 * Saves a recipe as a text file of bracketed sections and reads such a file back, handing a file
 * that does not start with "[Header]" to the binary reader. Saving writes the header, the
 * elements, the loops and the settings into a LineWriter that is committed only after all of them
 * are written. Reading cuts the lines into sections and gives them to a TTextReader in a fixed
 * order: the header, then the elements, which fill the slots that loops name by position, then the
 * loops, then the settings. Unknown element types, and loops lost with them, are gathered and
 * shown in one warning at the end.
 */
#include "recipe/file_filter.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "link/error_box.h"
#include "link/key_value_readers.h"
#include "link/quantity_texts.h"
#include "link/version_numbers.h"
#include "platform/ascii_text.h"
#include "platform/cp1252.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "platform/prompter.h"
#include "recipe/electrolytes.h"
#include "recipe/recipe.h"
#include "recipe/wf_link.h"

namespace {

using namespace SharedUtils;

// The length limit passed to every ReadStringValue call of the reader.
constexpr std::size_t MaxText = 255;

// The sections a recipe file has; any other bracketed line is not a section.
constexpr std::string_view SectionNames[] = {
    "[Header]",      "[Link]",      "[Loops]", "[RefElectrode]", "[Ohmic drop]", "[Rectifier]",
    "[Electrolyte]", "[Substrate]", "[XL]",    "[Scope]",        "[Misc]"};

// The files read a version below this with point times in the older time base.
constexpr char AbsoluteTimesVersion[] = "3.1.0.16";

std::string Bool(bool value) {
  return value ? "TRUE" : "FALSE";
}

// --- Writing

// Text values go on one line each: a description typed in a memo may hold line breaks, which
// would end the section early when the file is read back.
void WriteHeader(const TRecipe& recipe, LineWriter& file) {
  file.Line("[Header]");
  file.Line("Application=Kestrum");
  file.Line("Version=" + VersionText());
  file.Line("Description=" + AsciiText::OneLine(recipe.Description));
  file.Line("Creator=" + AsciiText::OneLine(recipe.Creator));
  file.Line("");
}

void WriteLinks(const TRecipe& recipe, LineWriter& file) {
  // Each element becomes its own [Link] block in chain order; the reader counts elements by their
  // Art lines in the same order when it resolves loops.
  for (const TStdLink* link = recipe.FirstLink(); link != nullptr; link = link->Next) {
    file.Line("[Link]");
    file.Line("Art=" + AsciiText::OneLine(link->Art));
    file.Line("Description=" + AsciiText::OneLine(link->Description));
    file.Line("Creator=" + AsciiText::OneLine(link->Creator));
    file.Line("BitmapFileName=" + AsciiText::OneLine(link->BitmapFileName));
    // The element's own lines follow the shared ones; an empty line among them would end the
    // section when the file is read back.
    link->SaveToText(file);
    file.Line("");
  }
}

void WriteLoops(const TRecipe& recipe, LineWriter& file) {
  file.Line("[Loops]");
  // Only an element with a LoopTarget gives a Loop line, as end, target, count: the order the
  // reader takes as first, second and third.
  for (const TStdLink* link = recipe.FirstLink(); link != nullptr; link = link->Next)
    if (link->LoopTarget != nullptr)
      file.Line("Loop=" + std::to_string(recipe.IndexOfLink(link)) + "," +
                std::to_string(recipe.IndexOfLink(link->LoopTarget)) + "," +
                std::to_string(link->LoopCount));
  file.Line("");
}

void WriteSettings(const TRecipe& recipe, LineWriter& file) {
  file.Line("[RefElectrode]");
  file.Line("Name=" + AsciiText::OneLine(recipe.RefElectrodeName));
  file.Line("Potential=" + std::to_string(recipe.RefElectrodePotential));
  file.Line("Voc=" + ScientificText(recipe.Voc));
  file.Line("");

  file.Line("[Ohmic drop]");
  file.Line("Ohms=" + FixedText(recipe.Ohms, 6));
  file.Line("Compensate=" + Bool(recipe.Compensate));
  file.Line("DigitalCompensation=" + std::to_string(recipe.DigitalCompensation));
  file.Line("");

  // The rectifier and electrolyte are written for reference; reading takes only their numbers.
  if (const TRectifier* rectifier = recipe.Rectifier) {
    file.Line("[Rectifier]");
    file.Line("Number=" + std::to_string(recipe.RectifierNumber));
    file.Line("Asymmetrical=" + Bool(rectifier->Asymmetrical));
    file.Line("MaxUc=" + std::to_string(rectifier->MaxUc));
    file.Line("MaxUa=" + std::to_string(rectifier->MaxUa));
    file.Line("UUnit=" + AsciiText::OneLine(rectifier->UUnit));
    file.Line("MaxIc=" + std::to_string(rectifier->MaxIc));
    file.Line("MaxIa=" + std::to_string(rectifier->MaxIa));
    file.Line("IUnit=" + AsciiText::OneLine(rectifier->IUnit));
    file.Line("");
  }
  // The section is written only when the number names an electrolyte of the tree; without it the
  // reader keeps the recipe's current electrolyte number.
  if (const TElectrolyte* electrolyte =
          Electrolytes::FindElectrolyte(recipe.Tree(), recipe.ElectrolyteNumber)) {
    file.Line("[Electrolyte]");
    file.Line("Number=" + std::to_string(recipe.ElectrolyteNumber));
    file.Line("Metal=" + AsciiText::OneLine(electrolyte->Metal));
    file.Line("Density=" + FixedText(electrolyte->Density, 3));
    file.Line("AtomicWeight=" + FixedText(electrolyte->AtomicWeight, 3));
    file.Line("OxidationState=" + std::to_string(electrolyte->OxidationState));
    file.Line("Efficiency=" + FixedText(electrolyte->Efficiency, 1));
    file.Line("");
  }

  file.Line("[Substrate]");
  file.Line("Area=" + FixedText(recipe.Area, 2));
  file.Line("");
  file.Line("[XL]");
  file.Line("SampleInterval=" + std::to_string(recipe.SampleInterval));
  file.Line("SampleMask=" + std::to_string(recipe.SampleMask));
  file.Line("");
  file.Line("[Scope]");
  file.Line("Channel=" + std::to_string(recipe.ScopeChannel));
  file.Line("TimeBase=" + std::to_string(recipe.TimeBase));
  file.Line("");
  file.Line("[Misc]");
  file.Line("RepeatForever=" + Bool(recipe.RepeatForever));
  file.Line("");
}

// --- Reading

struct TSection {
  std::string_view name;
  std::vector<std::string> lines;
};

// The match is exact: "[Header] " with a trailing space, or "[header]", is no section.
bool IsSectionName(std::string_view line) {
  for (std::string_view name : SectionNames)
    if (line == name)
      return true;
  return false;
}

// A section starts at a line that is exactly its name and runs to an empty line or the end; a
// section name inside a section is one of its lines. Lines outside sections are dropped.
std::vector<TSection> CutSections(std::vector<std::string>& lines) {
  std::vector<TSection> sections;
  bool inside = false;
  for (std::string& line : lines) {
    if (inside) {
      if (line.empty())
        inside = false;
      else
        sections.back().lines.push_back(std::move(line));
    } else if (IsSectionName(line)) {
      // The name is taken from SectionNames rather than from the line, so the string_view points
      // at static text and stays valid after the line is moved away.
      sections.push_back({*std::find(std::begin(SectionNames), std::end(SectionNames), line), {}});
      inside = true;
    }
  }
  return sections;
}

// True only when the line splits into a key and value and the key matches exactly; it lets a
// setter run only for the line that holds its key.
bool HasKey(std::string_view line, std::string_view key) {
  std::string lineKey;
  std::string value;
  return SplitKeyValue(line, lineKey, value) && lineKey == key;
}

// Keeps bits 0 to 7: 300 becomes 44, 256 becomes 0.
std::uint8_t LowByte(std::int64_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// Reads one file's sections into its recipe, keeping count of what had to be left out.
class TTextReader {
 public:
  explicit TTextReader(TRecipe& recipe) : recipe_(recipe) {}

  void Header(const TSection& section) {
    for (const std::string& line : section.lines) {
      std::string version;
      if (ReadStringValue("Version", line, version, MaxText)) {
        const std::uint32_t packed = DottedToPacked(version);
        for (std::size_t i = 0; i < recipe_.FileVersion.size(); ++i)
          recipe_.FileVersion[i] = LowByte(packed >> (8 * i));
        // A later Version line overwrites both fields; the file's version and AbsoluteTimesVersion
        // go through the same byte swap before the comparison.
        recipe_.OldPointTimes =
            SwapBytes32(packed) < SwapBytes32(DottedToPacked(AbsoluteTimesVersion));
      }
      ReadStringValue("Description", line, recipe_.Description, MaxText);
      ReadStringValue("Creator", line, recipe_.Creator, MaxText);
    }
  }

  // A [Link] section may hold more than one Art line: each starts a new element and closes the
  // previous one through EndLink.
  void Link(const TSection& section) {
    TStdLink* link = nullptr;
    for (const std::string& line : section.lines) {
      std::string art;
      if (ReadStringValue("Art", line, art, MaxText)) {
        EndLink(link);
        // A null element still takes a slot, so later positions keep counting the file's elements;
        // the third Art line of an unknown type is reported as Element 3.
        link = recipe_.AddLink(art, nullptr);
        slots_.push_back(link);
        if (link == nullptr)
          unknown_.push_back({slots_.size(), art});
        else if (auto* waveform = dynamic_cast<TWaveformLink*>(link))
          waveform->Waveform.Clear();
      }
      // Lines before the Art line, or of a type that made no element, reach no element.
      if (link == nullptr)
        continue;
      std::string description;
      if (ReadStringValue("Description", line, description, MaxText))
        link->SetDescription(description);
      ReadStringValue("Creator", line, link->Creator, MaxText);
      ReadStringValue("BitmapFileName", line, link->BitmapFileName, MaxText);
      // Every line, the shared keys and the Art line included, is offered to the element's own
      // reader as well.
      link->LoadTextLine(line);
    }
    EndLink(link);
  }

  // A loop joins two elements of the file, counted by their [Link] blocks, when its target stands
  // before its end and neither already bounds a loop.
  void Loops(const TSection& section) {
    for (const std::string& line : section.lines) {
      IntTriple loop;
      if (!ReadIntTriple("Loop", line, loop))
        continue;
      // Only loops lost with a left-out element are counted for the warning; a refused loop is
      // dropped silently.
      if (TFileFilter::JoinLoop(slots_, loop.first, loop.second, loop.third, recipe_) ==
          TFileFilter::TLoopJoin::LeftOut)
        ++loopsLeftOut_;
    }
  }

  void Settings(const TSection& section) {
    for (const std::string& line : section.lines) {
      if (section.name == "[Rectifier]") {
        // The setter runs only for a line with the key, on the current number unless ReadWordValue
        // gives another.
        std::uint16_t number = recipe_.RectifierNumber;
        if (HasKey(line, "Number")) {
          ReadWordValue("Number", line, number);
          recipe_.BindRectifier(number);
        }
      } else if (section.name == "[Electrolyte]") {
        std::uint16_t number = recipe_.ElectrolyteNumber;
        if (HasKey(line, "Number")) {
          ReadWordValue("Number", line, number);
          recipe_.BindElectrolyte(number);
        }
      } else if (section.name == "[RefElectrode]") {
        double voc = recipe_.Voc;
        if (HasKey(line, "Voc")) {
          ReadDoubleValue("Voc", line, voc);
          recipe_.SetVoc(voc);
        }
        ReadStringValue("Name", line, recipe_.RefElectrodeName, MaxText);
        ReadIntegerValue("Potential", line, recipe_.RefElectrodePotential);
      } else if (section.name == "[Ohmic drop]") {
        ReadDoubleValue("Ohms", line, recipe_.Ohms);
        ReadBoolValue("Compensate", line, recipe_.Compensate);
        ReadWordValue("DigitalCompensation", line, recipe_.DigitalCompensation);
      } else if (section.name == "[Substrate]") {
        float area = recipe_.Area;
        if (HasKey(line, "Area")) {
          ReadSingleValue("Area", line, area);
          recipe_.SetArea(area);
        }
      } else if (section.name == "[XL]") {
        std::int32_t interval = recipe_.SampleInterval;
        if (HasKey(line, "SampleInterval")) {
          ReadIntegerValue("SampleInterval", line, interval);
          // The interval is cut to its low byte before the setter: 300 becomes 44.
          recipe_.SetSampleInterval(LowByte(interval));
        }
        std::uint16_t mask = recipe_.SampleMask;
        if (HasKey(line, "SampleMask")) {
          ReadWordValue("SampleMask", line, mask);
          recipe_.SampleMask = LowByte(mask);
        }
      } else if (section.name == "[Scope]") {
        std::uint16_t channel = recipe_.ScopeChannel;
        if (HasKey(line, "Channel")) {
          ReadWordValue("Channel", line, channel);
          recipe_.ScopeChannel = LowByte(channel);
        }
        std::uint16_t timeBase = recipe_.TimeBase;
        if (HasKey(line, "TimeBase")) {
          ReadWordValue("TimeBase", line, timeBase);
          recipe_.SetTimeBase(LowByte(timeBase));
        }
      } else if (section.name == "[Misc]") {
        bool repeat = recipe_.RepeatForever;
        // The setter runs only when ReadBoolValue reports the value read.
        if (ReadBoolValue("RepeatForever", line, repeat))
          recipe_.SetRepeatForever(repeat);
      }
    }
  }

  // One box naming what the file held that could not be read.
  void WarnOfLeftOut(const std::string& fileName) const {
    // A left-out loop always comes with a left-out element, so a file whose elements were all made
    // shows no box.
    if (unknown_.empty())
      return;
    std::string text = "Parts of the recipe file " + fileName + " were left out:";
    for (const auto& [position, art] : unknown_)
      text += "\rElement " + std::to_string(position) + " of the unknown type \"" + art + "\"";
    if (loopsLeftOut_ > 0)
      text += "\r" + std::to_string(loopsLeftOut_) + (loopsLeftOut_ == 1 ? " loop" : " loops") +
              " joined to a left-out element";
    MessageRequest box;
    box.caption = "Warning";
    box.text = text;
    box.icon = MessageIcon::Exclamation;
    box.buttons = mbOk;
    Prompter::Current().Message(box);
  }

 private:
  // A waveform's track that the file gave no point keeps the one point a new element starts with.
  static void EndLink(TStdLink* link) {
    auto* waveform = dynamic_cast<TWaveformLink*>(link);
    if (waveform == nullptr)
      return;
    // Both tracks are checked; a track whose high index is below 0 has no point and gets its
    // single point back.
    for (TActiveParam track : {apVoltage, apCurrent})
      if (waveform->Waveform.TrackHigh(track) < 0)
        waveform->Waveform.SetTrackHigh(track, 0);
  }

  TRecipe& recipe_;
  std::vector<TStdLink*> slots_;  // per Art line of the file: its element, nullptr for none
  // Per unknown element: its 1-based position among the file's Art lines and the type name it
  // gave.
  std::vector<std::pair<std::size_t, std::string>> unknown_;
  int loopsLeftOut_ = 0;
};

}  // namespace

TFileFilter::TFileFilter(TRecipe& recipe, std::string fileName)
    : Recipe(recipe), FileName(std::move(fileName)) {}

std::filesystem::path TFileFilter::Path() const {
  // FileName is CP1252; the path is built from its UTF-8 form.
  return std::filesystem::path(Cp1252::ToUtf8(FileName));
}

bool TFileFilter::SaveToFile() {
  bool saved = false;
  try {
    LineWriter file;
    WriteHeader(Recipe, file);
    WriteLinks(Recipe, file);
    WriteLoops(Recipe, file);
    WriteSettings(Recipe, file);
    // An empty file name fails before Commit, so nothing is written; no file is touched until
    // every section is in the writer.
    saved = !FileName.empty() && file.Commit(Path()).ok;
  } catch (const std::exception&) {
    saved = false;
  }
  // Both a failed commit and any exception while writing end here, with error box 1.
  if (!saved)
    Error::ShowError(1, FileName);
  return saved;
}

std::uint8_t TFileFilter::ReadTextFile() {
  if (FileName.empty())
    return NotTextRecipe;
  LineReader::Lines file = LineReader::ReadAll(Path());
  // The first line must be exactly "[Header]"; anything else, a binary file included, goes to the
  // binary reader.
  if (file.lines.empty() || file.lines.front() != "[Header]")
    return NotTextRecipe;

  // Whatever order the sections come in, the header (its version decides how point times read)
  // goes first, then the elements in file order, then the loops between them, then the rest.
  std::vector<TSection> sections = CutSections(file.lines);
  TTextReader reader(Recipe);
  // Reset before the header is read, so a file without a Version line reads as current, with new
  // point times.
  Recipe.FileVersion = ProgramVersion;  // a file without a version counts as current
  Recipe.OldPointTimes = false;
  for (const TSection& section : sections)
    if (section.name == "[Header]")
      reader.Header(section);
  for (const TSection& section : sections)
    if (section.name == "[Link]")
      reader.Link(section);
  for (const TSection& section : sections)
    if (section.name == "[Loops]")
      reader.Loops(section);
  // The remaining sections run in file order; two sections of the same name both apply, the later
  // value winning.
  for (const TSection& section : sections)
    if (section.name != "[Header]" && section.name != "[Link]" && section.name != "[Loops]")
      reader.Settings(section);
  reader.WarnOfLeftOut(FileName);
  return TextRead;
}

bool TFileFilter::LoadFromFile() {
  // ReadTextFile has already shown its warning when it returns TextRead; a file that is not a text
  // recipe gets its messages from ReadBinaryFile.
  switch (ReadTextFile()) {
    case TextRead:
      return true;
    case NotTextRecipe:
      return ReadBinaryFile();
    default:
      return false;
  }
}

TFileFilter::TLoopJoin TFileFilter::JoinLoop(const std::vector<TStdLink*>& slots, std::int64_t end,
                                             std::int64_t target, std::int64_t count,
                                             TRecipe& recipe) {
  // Example with three slots: end 3, target 1, count 5 joins the third element back to the first
  // five times; target 3 with end 3, or end 4, is refused. The count must fit LoopCount's 32 bits.
  if (target < 1 || target >= end || end > static_cast<std::int64_t>(slots.size()) || count < 0 ||
      count > INT32_MAX)
    return TLoopJoin::Refused;
  TStdLink* endLink = slots[static_cast<std::size_t>(end - 1)];
  TStdLink* targetLink = slots[static_cast<std::size_t>(target - 1)];
  // Positions are known valid here; a loop naming a left-out element is reported as LeftOut before
  // any loop check.
  if (endLink == nullptr || targetLink == nullptr)
    return TLoopJoin::LeftOut;
  if (recipe.IsInLoop(endLink) || recipe.IsInLoop(targetLink))
    return TLoopJoin::Refused;
  // Only the end element is changed: it points back to the target and carries the count.
  endLink->LoopTarget = targetLink;
  endLink->LoopCount = static_cast<std::int32_t>(count);
  return TLoopJoin::Joined;
}
