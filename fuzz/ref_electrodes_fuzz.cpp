// The reference electrode files: any "kestrum.ref" and "kestrum.pot" (the input cut at its first
// NUL byte) load without harm into two lists of the same length, and the lists saved load back
// the same (but for a byte order mark a first line began with).
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "recipe/ref_electrodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSupport::InstallQuietPrompter();
  FuzzSupport::ProgramFolder();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = bytes.find('\0');
  FuzzSupport::WriteFile("kestrum.ref", bytes.substr(0, cut));
  FuzzSupport::WriteFile(
      "kestrum.pot", cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));
  std::filesystem::remove(TRefElectrodes::RefFile().string() + ".bak");
  std::filesystem::remove(TRefElectrodes::PotFile().string() + ".bak");

  TRefElectrodes first;
  first.Load();
  if (first.Names.size() != first.Potentials.size())
    FuzzSupport::Fail("names and potentials of different lengths");
  if (!first.SaveBoth())
    return 0;
  TRefElectrodes again;
  again.Load();
  // A byte order mark at the very start of a file is skipped when it is read, also one that a
  // first line began with.
  for (std::vector<std::string>* lines : {&first.Names, &first.Potentials})
    if (!lines->empty() && lines->front().rfind("\xEF\xBB\xBF", 0) == 0)
      lines->front().erase(0, 3);
  if (again.Names != first.Names || again.Potentials != first.Potentials)
    FuzzSupport::Fail("saved reference electrodes load back differently");
  return 0;
}
