/*
 * Reads and writes electrolytes.cfg through ListFile. Each "[Electrolyte]" header begins a new
 * item whose lines ReadElectrolyteLine applies, and FileLines writes the same keys back, one block
 * per item ending in a blank line.
 */
#include "recipe/electrolytes_file.h"

#include <memory>
#include <string>
#include <vector>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/quantity_texts.h"
#include "recipe/electrolyte.h"

namespace Electrolytes {
namespace {

constexpr char FileName[] = "electrolytes.cfg";
constexpr std::size_t MaxText = 255;

// Every reader is tried on each line, so a line sets whichever key it names; the name and metal
// are read up to 255 characters.
void ReadElectrolyteLine(const std::string& line, TElectrolyte& e) {
  using namespace SharedUtils;
  ReadWordValue("Number", line, e.Number);
  ReadStringValue("Name", line, e.Name, MaxText);
  ReadStringValue("Metal", line, e.Metal, MaxText);
  ReadSingleValue("Density", line, e.Density);
  ReadSingleValue("AtomicWeight", line, e.AtomicWeight);
  // Only a whole number is taken; its low 8 bits are the state.
  if (std::int32_t state = 0; ReadIntegerValue("OxidationState", line, state))
    e.OxidationState = static_cast<std::int8_t>(static_cast<std::uint8_t>(state & 0xFF));
  ReadSingleValue("Efficiency", line, e.Efficiency);
  if (bool isDefault = false; ReadBoolValue("Default", line, isDefault) && isDefault)
    e.SetDefault(true);  // not in the tree yet: no other electrolyte loses its mark
}

bool Load(TTreeNode& root, IListLines& lines) {
  return ListFile::ReadItemBlocks<TElectrolyte>(root, lines, "[Electrolyte]", ReadElectrolyteLine);
}

std::vector<std::string> FileLines(const TTreeNode& root) {
  using SharedUtils::FixedText;
  std::vector<std::string> out;
  for (int i = 0; i < root.Count(); ++i) {
    const auto* e = dynamic_cast<const TElectrolyte*>(root.Item(i)->Data());
    if (e == nullptr)
      continue;
    out.push_back("[Electrolyte]");
    out.push_back("Number=" + std::to_string(e->Number));
    out.push_back("Name=" + e->Name);
    out.push_back("Metal=" + e->Metal);
    // Density and atomic weight are written with three decimals and efficiency with one, as the
    // dialog shows them; the file keeps only that precision.
    out.push_back("Density=" + FixedText(e->Density, 3));
    out.push_back("AtomicWeight=" + FixedText(e->AtomicWeight, 3));
    // The state is written as a plain number, so "+2" in the dialog is 2 here.
    out.push_back("OxidationState=" + std::to_string(e->OxidationState));
    out.push_back("Efficiency=" + FixedText(e->Efficiency, 1));
    if (e->Default)
      out.push_back("Default=TRUE");
    // A blank line closes each block.
    out.emplace_back();
  }
  return out;
}

}  // namespace

bool LoadElectrolytes(TTreeNode& root) {
  return ListFile::LoadList(root, FileName, "LoadElectrolytes", Load);
}

bool SaveElectrolytes(const TTreeNode& root) {
  return ListFile::SaveList(root, FileName, "SaveElectrolytes", FileLines);
}

}  // namespace Electrolytes
