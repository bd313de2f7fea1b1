#include "recipe/ref_electrodes.h"

#include <algorithm>

#include "link/error_box.h"
#include "link/list_file.h"
#include "platform/program_folder.h"

namespace {

// The lines of file; false after error box 9 when it could not be read whole.
bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
  const std::unique_ptr<IListLines> source = ListFile::Open(file);
  std::string line;
  while (source->Next(line))
    lines.push_back(line);
  const bool whole = source->Ok();
  ListFile::ReadFinished(file, whole);
  if (!whole)
    Error::ShowError(9, file.string());
  return whole;
}

// Each entry on one line, so that the two files stay parallel whatever a name holds: a line feed
// would end the line early (a carriage return only ends it at its end, where it is kept).
bool SaveLines(const std::filesystem::path& file, const std::vector<std::string>& entries) {
  std::vector<std::string> lines = entries;
  for (std::string& line : lines)
    std::replace(line.begin(), line.end(), '\n', ' ');
  if (ListFile::Save(file, lines))
    return true;
  Error::ShowError(1, file.string());
  return false;
}

}  // namespace

std::filesystem::path TRefElectrodes::RefFile() {
  return ProgramFolder::Get() / "kestrum.ref";
}

std::filesystem::path TRefElectrodes::PotFile() {
  return ProgramFolder::Get() / "kestrum.pot";
}

void TRefElectrodes::Load() {
  Names.clear();
  Potentials.clear();
  if (ReadLines(RefFile(), Names))
    ReadLines(PotFile(), Potentials);
  else
    ListFile::ReadFinished(PotFile(), false);  // not read: kept as a backup before a save
  // The two lists stay parallel whatever the files held.
  Potentials.resize(Names.size(), "0");
}

int TRefElectrodes::Find(const std::string& name) const {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == name)
      return static_cast<int>(i);
  return -1;
}

void TRefElectrodes::Add(const std::string& name, const std::string& potential) {
  Names.push_back(name);
  Potentials.push_back(potential);
}

void TRefElectrodes::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(Names.size()))
    return;
  Names.erase(Names.begin() + index);
  Potentials.erase(Potentials.begin() + index);
}

bool TRefElectrodes::SavePotentials() const {
  return SaveLines(PotFile(), Potentials);
}

bool TRefElectrodes::SaveBoth() const {
  const bool names = SaveLines(RefFile(), Names);
  return SavePotentials() && names;
}
