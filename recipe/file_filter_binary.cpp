// Reading the previous binary recipe format: a header block, the version, the recipe's names and
// rectifier, the element blocks, the loops, the reference electrode and the ohmic drop, all
// little-endian, texts in 256-byte blocks. The format is only read, never written.
#include <algorithm>
#include <array>
#include <exception>
#include <sstream>
#include <string>

#include "link/error_box.h"
#include "platform/file_io.h"
#include "platform/prompter.h"
#include "recipe/binary_records.h"
#include "recipe/device_links.h"
#include "recipe/file_filter.h"
#include "recipe/file_repairs.h"
#include "recipe/link_types.h"
#include "recipe/recipe.h"

namespace {

constexpr std::size_t HeaderBlockSize = 256;

// Files of older programs name the serial-device element by its former name.
constexpr char FormerDeviceName[] = "Custom device";
constexpr char DeviceName[] = "Serial device";

// A box captioned "File error" with the error icon, after a beep.
void ShowFileError(const std::string& text) {
  Prompter::Current().Beep();
  MessageRequest box;
  box.caption = "File error";
  box.text = text;
  box.icon = MessageIcon::Error;
  box.buttons = mbOk;
  Prompter::Current().Message(box);
}

// -1, 0 or 1 as version a comes before, equals or follows version b, the first number first.
int CompareVersions(const std::array<std::uint8_t, 4>& a, const std::uint8_t (&b)[4]) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Version bytes an earlier program could have written: its first number is one digit, not 0. Any
// other file has text there (an Intel HEX file, a note): a printable character or a line end.
bool BelievableVersion(const std::array<std::uint8_t, 4>& version) {
  return version[0] >= 1 && version[0] <= 9;
}

}  // namespace

bool TFileFilter::ReadBinaryFile() {
  shortReadShown_ = false;
  std::string bytes;
  if (FileName.empty() || !FileIo::ReadAll(Path(), bytes)) {
    Error::ShowError(0, FileName);
    return false;
  }
  try {
    std::istringstream in(std::move(bytes));
    TBinaryRecordReader file(in);
    TFileRepairs repairs;
    if (!CheckVersion(file) || !ReadBinaryBody(file, repairs))
      return false;
    repairs.Show("the recipe file " + FileName);
    return true;
  } catch (const std::exception&) {
    Error::ShowError(0, FileName);
    return false;
  }
}

void TFileFilter::ShowShortRead() {
  // A cut file would otherwise give one box for every block that follows.
  if (shortReadShown_)
    return;
  shortReadShown_ = true;
  Prompter::Current().Beep();
  MessageRequest box;
  box.caption = "Error";
  box.text = "Error reading file\rRecipe file is propably an old version.\rTrying to convert file.";
  box.icon = MessageIcon::Error;
  box.buttons = mbOk;
  Prompter::Current().Message(box);
}

bool TFileFilter::CheckVersion(TBinaryRecordReader& file) {
  std::array<char, HeaderBlockSize> header{};
  std::array<std::uint8_t, 4> version{};
  // A file too short for its version, or with text where the version belongs, is no recipe of
  // any version: it says so rather than asking for an update.
  if (file.ReadBlock(header.data(), header.size()) < header.size() ||
      file.ReadBlock(version.data(), version.size()) < version.size() ||
      !BelievableVersion(version)) {
    ShowFileError(FileName + " is not a recipe file.");
    return false;
  }
  if (CompareVersions(version, OldestBinaryVersion) < 0) {
    ShowFileError("Obsolete files are not supported, sorry!");
    return false;
  }
  if (CompareVersions(version, NewestBinaryVersion) > 0) {
    ShowFileError("File version is too new for this software.\rPlease get an update.");
    return false;
  }
  Recipe.FileVersion = version;
  Recipe.OldPointTimes = false;
  return true;
}

bool TFileFilter::ReadBinaryBody(TBinaryRecordReader& file, TFileRepairs& repairs) {
  std::vector<TStdLink*> slots;
  std::uint16_t loops = 0;
  try {
    // The recipe's names and its rectifier.
    Recipe.Description = repairs.OneLine(file.ReadTextBlock(), "The recipe's description");
    Recipe.Creator = repairs.OneLine(file.ReadTextBlock(), "The recipe's creator");
    Recipe.BindRectifier(file.ReadUInt16());
    if (!ReadBinaryLinks(file, slots, repairs))
      return false;
    loops = file.ReadUInt16();
  } catch (const EFileRead&) {
    ShowShortRead();
    return false;
  }
  try {
    ReadBinaryTail(file, slots, loops, Recipe, repairs);
  } catch (const EFileRead&) {
    // What was read stays; the file opens with the rest as a new recipe has it.
    ShowShortRead();
  }
  return true;
}

bool TFileFilter::ReadBinaryLinks(TBinaryRecordReader& file, std::vector<TStdLink*>& slots,
                                  TFileRepairs& repairs) {
  // The whole file would make the recipe too large: refused before any element is made.
  const std::uint16_t count = file.ReadUInt16();
  if (count + Recipe.LinkCount() > MaxBinaryLinks) {
    Error::ShowError(4, FileName);
    return false;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string art = file.ReadTextBlock();
    if (art == FormerDeviceName)
      art = DeviceName;
    // The record of an unknown type has no known length: nothing after it can be read.
    if (SharedUtils::LinkTypeList.Find(art) == nullptr) {
      ShowFileError("Unknown element type \"" + art + "\" in the file " + FileName + ".");
      return false;
    }
    TStdLink* link = Recipe.AddLink(art, nullptr);
    if (link == nullptr) {
      Error::ShowError(0, FileName);
      return false;
    }
    slots.push_back(link);
    link->LoadFromBinary(file);
    const std::string element = "Element " + std::to_string(i + 1);
    if (auto* device = dynamic_cast<TDeviceLink*>(link))
      repairs.SplitCommands(device->CommandMemo, element);
    link->SetDescription(repairs.OneLine(file.ReadTextBlock(), element + "'s description"));
    link->UpdateHint();
    link->Creator = repairs.OneLine(file.ReadTextBlock(), element + "'s creator");
    link->BitmapFileName = repairs.OneLine(file.ReadTextBlock(), element + "'s picture file");
  }
  return true;
}

void TFileFilter::ReadBinaryTail(TBinaryRecordReader& file, const std::vector<TStdLink*>& slots,
                                 std::uint16_t loops, TRecipe& recipe, TFileRepairs& repairs) {
  for (std::uint16_t i = 0; i < loops; ++i) {
    const std::uint16_t end = file.ReadUInt16();
    const std::uint16_t target = file.ReadUInt16();
    const std::uint16_t repeat = file.ReadUInt16();
    JoinLoop(slots, end, target, repeat, recipe);
  }
  recipe.RefElectrodeName = repairs.OneLine(file.ReadTextBlock(), "The reference electrode's name");
  recipe.RefElectrodePotential = file.ReadInt32();
  recipe.Ohms = repairs.Ohms(file.ReadDouble());
  recipe.Compensate = file.ReadByte() != 0;
  file.ReadByte();  // padding
  recipe.DigitalCompensation = file.ReadUInt16();
  std::array<std::uint8_t, 4> padding{};
  file.ReadBytes(padding.data(), padding.size());
}
