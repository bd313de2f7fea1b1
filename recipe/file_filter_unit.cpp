// The experiment file, in file order: a 9-byte header, the file version as an 8-byte double, the
// description and creator text blocks, the items (a kind byte, a payload whose size the kind
// decides, three text blocks), the loops, the reference electrode, the ohmic drop, one spare byte
// and the PMF process parameters. All numbers little-endian, texts in 256-byte blocks.
#include "recipe/file_filter_unit.h"

#include <array>
#include <exception>
#include <filesystem>
#include <sstream>
#include <vector>

#include "link/error_box.h"
#include "link/objects_tree.h"
#include "link/rounding.h"
#include "link/shared_texts.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/prompter.h"
#include "recipe/binary_records.h"
#include "recipe/file_filter.h"
#include "recipe/file_repairs.h"
#include "recipe/recipe.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/sample_tables.h"
#include "recipe/wf_link.h"

namespace FileFilterUnit {
namespace {

constexpr std::size_t HeaderSize = 9;
constexpr std::size_t ProcessParamsSize = 364;
// Files of versions before 2.26 were written by programs whose layout may differ.
constexpr double FirstCurrentVersion = 226;

// The kinds of items; only a waveform has an element in a recipe.
constexpr std::uint8_t WaveformKind = 0;
constexpr std::size_t WaveformPayloadSize = 1636;
// A waveform item's payload: where its fields are, and its points k = 1..count at 24 + 8k.
constexpr std::size_t XScaleAt = 0;
constexpr std::size_t YScaleAt = 12;
constexpr std::size_t CyclesAt = 14;
constexpr std::size_t PointCountAt = 16;
constexpr std::size_t PrecisionAt = 20;
constexpr std::size_t PointsAt = 24;
constexpr std::size_t PointSize = 8;
// The current track holds a point at 0 and then the item's points.
constexpr std::uint16_t MaxPoints = WaveformTrackSize - 1;

// The payload sizes of the other kinds; a kind not listed has none.
std::size_t PayloadSize(std::uint8_t kind) {
  switch (kind) {
    case WaveformKind:
      return WaveformPayloadSize;
    case 1:
    case 2:
      return 8;
    case 3:
      return 2;
    case 5:
      return 4;
    case 6:
      return 16;
    default:
      return 0;
  }
}

// The little-endian number of size bytes at a position of a payload.
std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at,
                           std::size_t size) {
  return TBinaryRecordReader::LittleEndian(bytes.data() + at, size);
}

void Tell(const std::string& caption, const std::string& text, MessageIcon icon) {
  MessageRequest box;
  box.caption = caption;
  box.text = text;
  box.icon = icon;
  box.buttons = mbOk;
  Prompter::Current().Message(box);
}

// Converts one experiment file: reads it into a recipe of its own, then writes the recipe.
class TConverter {
 public:
  TConverter(const std::string& fileName, std::string bytes)
      : fileName_(fileName),
        target_(ConvertedFileName(fileName)),
        in_(std::move(bytes)),
        file_(in_),
        recipe_(tree_, nullptr, dialogs_) {
    // The values a new recipe window opens with, so the file reads back as it is written; the
    // window's creation also samples every minute.
    recipe_.NewRecipe();
    recipe_.SetSampleInterval(SampleTables::NewRecipeXLInterval);
  }

  bool Convert() {
    if (!ReadBody())
      return false;
    ReadTail();
    repairs_.Show("the experiment file " + fileName_);
    if (leftOut_ > 0)
      Tell("Information",
           std::to_string(leftOut_) + (leftOut_ == 1 ? " item" : " items") +
               " of the experiment file " + fileName_ +
               " could not be converted: only waveforms have elements in a recipe.",
           MessageIcon::Information);
    return TFileFilter(recipe_, target_).SaveToFile();
  }

 private:
  // The header, the names and every item; a short read ends the conversion.
  bool ReadBody() {
    try {
      std::array<char, HeaderSize> header{};
      file_.ReadBytes(header.data(), header.size());
      WarnOfOldVersion(file_.ReadDouble());
      recipe_.Description = repairs_.OneLine(file_.ReadTextBlock(), "The recipe's description");
      recipe_.Creator = repairs_.OneLine(file_.ReadTextBlock(), "The recipe's creator");
      const std::uint16_t count = file_.ReadUInt16();
      for (std::uint16_t i = 0; i < count; ++i)
        if (!ReadItem())
          return false;
      loops_ = file_.ReadUInt16();
      return true;
    } catch (const EFileRead&) {
      ShowShortRead();
      return false;
    }
  }

  static void WarnOfOldVersion(double version) {
    // Rounded to the nearest hundredth, halves to even.
    if (Rounding::Round(100.0 * version) < FirstCurrentVersion) {
      Prompter::Current().Beep();
      Tell("Information", "Obsolete Kestrum file.\rTrying to convert file (no guarantee).",
           MessageIcon::Information);
    }
  }

  bool ReadItem() {
    const std::uint8_t kind = file_.ReadByte();
    std::vector<std::uint8_t> payload(PayloadSize(kind));
    file_.ReadBytes(payload.data(), payload.size());
    TStdLink* link = nullptr;
    if (kind == WaveformKind) {
      link = AddWaveform(payload);
      if (link == nullptr)
        return false;
    } else {
      ++leftOut_;
    }
    slots_.push_back(link);
    const std::string description = file_.ReadTextBlock();
    const std::string creator = file_.ReadTextBlock();
    const std::string picture = file_.ReadTextBlock();
    if (link != nullptr) {
      const std::string element = Element();
      link->SetDescription(repairs_.OneLine(description, element + "'s description"));
      link->UpdateHint();
      link->Creator = repairs_.OneLine(creator, element + "'s creator");
      link->BitmapFileName = repairs_.OneLine(picture, element + "'s picture file");
    }
    return true;
  }

  // The waveform of an item: its scale, cycles and precision, and its points after one at 0 in
  // the current track, in milliseconds on the large grid.
  TStdLink* AddWaveform(const std::vector<std::uint8_t>& payload) {
    const auto count = static_cast<std::uint16_t>(LittleEndian(payload, PointCountAt, 2));
    if (count > MaxPoints) {
      Tell("Error",
           "The experiment file " + fileName_ + " holds a waveform of " + std::to_string(count) +
               " points.\rAt most " + std::to_string(MaxPoints) +
               " can be converted; the file was not converted.",
           MessageIcon::Error);
      return nullptr;
    }
    auto* link = dynamic_cast<TWaveformLink*>(recipe_.AddLink("Waveform", nullptr));
    if (link == nullptr) {
      Error::ShowError(0, target_);
      return nullptr;
    }
    TWaveform& w = link->Waveform;
    w.XScale = static_cast<std::int32_t>(LittleEndian(payload, XScaleAt, 2));
    w.XUnit = tuMilliseconds;
    w.FuncType = ftCurrent;
    w.ActiveParam = apCurrent;
    // A recipe file plays every waveform at full scale: amplitudes at one tenth become a tenth
    // of the amplitude at full scale.
    const bool tenth = payload[YScaleAt] == ysDecimal;
    w.YScale = ysFull;
    w.Cycles = static_cast<std::int32_t>(LittleEndian(payload, CyclesAt, 2));
    w.Precision =
        payload[PrecisionAt] <= prRamp ? static_cast<TPrecision>(payload[PrecisionAt]) : prPulse;
    w.GridStyle = gsLarge;
    w.GridEnable = true;
    // The points in time order, as a recipe file reads them, after the one at time 0.
    w.SetTrackHigh(apCurrent, -1);
    w.InsertPoint({0, 0});
    bool ordered = true;
    std::int32_t lastX = 0;
    for (std::uint16_t k = 1; k <= count; ++k) {
      const std::size_t at = PointsAt + PointSize * k;
      const auto x = static_cast<std::int32_t>(LittleEndian(payload, at, 4));
      auto y = static_cast<std::int32_t>(LittleEndian(payload, at + 4, 4));
      if (tenth)
        y = static_cast<std::int32_t>(Rounding::Quotient(y, 10));
      ordered = ordered && x >= lastX;
      lastX = x;
      w.InsertPoint({x, y});
    }
    const std::string element = Element();
    if (tenth)
      repairs_.Note(element + ": its amplitudes at one tenth became a tenth of full scale");
    if (!ordered)
      repairs_.Note(element + ": its points were put in time order");
    link->Recalculate();
    return link;
  }

  // The loops, the electrode and the ohmic drop; a short read keeps what came before it.
  void ReadTail() {
    try {
      TFileFilter::ReadBinaryTail(file_, slots_, loops_, recipe_, repairs_);
      file_.ReadByte();  // spare
      // Recipes keep no process parameters in their files.
      std::array<std::uint8_t, ProcessParamsSize> processParams{};
      file_.ReadBytes(processParams.data(), processParams.size());
    } catch (const EFileRead&) {
      ShowShortRead();
    }
  }

  void ShowShortRead() {
    Prompter::Current().Beep();
    Tell("Information",
         "Error reading file\rExperiment file is propably an old version.\rTrying to convert "
         "file.",
         MessageIcon::Information);
  }

  std::string fileName_;
  std::string target_;
  std::istringstream in_;
  TBinaryRecordReader file_;
  TObjectsTree tree_;
  IRecipeDialogs dialogs_;
  TRecipe recipe_;
  // The element just added for the item being read, by its place in the recipe.
  std::string Element() const { return "Element " + std::to_string(recipe_.LinkCount()); }

  TFileRepairs repairs_;
  std::vector<TStdLink*> slots_;  // per item: its element, nullptr when left out
  std::uint16_t loops_ = 0;
  int leftOut_ = 0;
};

// An existing recipe file is replaced only when the user says so.
bool MayReplace(const std::string& target) {
  if (!std::filesystem::exists(Cp1252::ToUtf8(target)))
    return true;
  MessageRequest box;
  box.caption = "Confirm";
  box.text = target + " already exists.\rDo you want to replace it?";
  box.icon = MessageIcon::Question;
  box.buttons = mbYes | mbNo;
  box.defaultButton = mbNo;
  return Prompter::Current().Message(box) == mbYes;
}

}  // namespace

std::string ConvertedFileName(const std::string& fileName) {
  std::filesystem::path path(Cp1252::ToUtf8(fileName));
  path.replace_extension(SharedUtils::RecipeExt);
  return Cp1252::FromUtf8(path.string());
}

bool ConvertObsoleteFile(const std::string& fileName) {
  std::string bytes;
  if (fileName.empty() || !FileIo::ReadAll(Cp1252::ToUtf8(fileName), bytes)) {
    Error::ShowError(0, fileName);
    return false;
  }
  if (!MayReplace(ConvertedFileName(fileName)))
    return false;
  try {
    return TConverter(fileName, std::move(bytes)).Convert();
  } catch (const std::exception&) {
    Error::ShowError(0, ConvertedFileName(fileName));
    return false;
  }
}

}  // namespace FileFilterUnit
