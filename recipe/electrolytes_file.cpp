#include "recipe/electrolytes_file.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "link/key_value_readers.h"
#include "link/list_file.h"
#include "link/log_list.h"
#include "link/quantity_texts.h"
#include "platform/program_folder.h"
#include "recipe/electrolyte.h"

namespace Electrolytes {
namespace {

constexpr char FileName[] = "electrolytes.cfg";
constexpr std::size_t MaxText = 255;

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

bool Load(TTreeNode& root, const std::filesystem::path& file) {
  const std::unique_ptr<IListLines> lines = ListFile::Open(file);
  std::string line;
  while (lines->Next(line)) {
    if (line != "[Electrolyte]")
      continue;
    auto electrolyte = std::make_unique<TElectrolyte>();
    while (lines->Next(line) && !line.empty())
      ReadElectrolyteLine(line, *electrolyte);
    if (!lines->Ok())
      break;  // the half-read electrolyte goes
    TElectrolyte* raw = electrolyte.get();
    raw->UpdateNode(3, root.Tree().AddChild(&root, "New", std::move(electrolyte)));
  }
  return lines->Ok();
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
    out.push_back("Density=" + FixedText(e->Density, 3));
    out.push_back("AtomicWeight=" + FixedText(e->AtomicWeight, 3));
    out.push_back("OxidationState=" + std::to_string(e->OxidationState));
    out.push_back("Efficiency=" + FixedText(e->Efficiency, 1));
    if (e->Default)
      out.push_back("Default=TRUE");
    out.emplace_back();
  }
  return out;
}

}  // namespace

bool LoadElectrolytes(TTreeNode& root) {
  root.Tree().DeleteChildren(&root);
  bool loaded = false;
  try {
    const std::filesystem::path file = ProgramFolder::Get() / FileName;
    loaded = Load(root, file);
    ListFile::ReadFinished(file, loaded);
  } catch (const std::exception&) {
    loaded = false;
  }
  SharedUtils::LogList.push_back("LoadElectrolytes" + SharedUtils::SuccessText(loaded));
  return loaded;
}

bool SaveElectrolytes(const TTreeNode& root) {
  bool saved = false;
  try {
    saved = ListFile::Save(ProgramFolder::Get() / FileName, FileLines(root));
  } catch (const std::exception&) {
    saved = false;
  }
  SharedUtils::LogList.push_back("SaveElectrolytes" + SharedUtils::SuccessText(saved));
  return saved;
}

}  // namespace Electrolytes
