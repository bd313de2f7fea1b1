#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The user's list of reference electrodes: names in "kestrum.ref" and their potentials in mV, as
// typed, on the same lines of "kestrum.pot", both in the program folder. Load reads both (a file
// that cannot be read shows error box 9 and leaves the lists as far as they were read); a name
// without its potential line gets "0", potentials beyond the names are dropped. Saving writes
// atomically; a file that was not read whole is first kept as "<name>.bak". Held by the
// reference electrode dialog while it is shown; main thread only.
class TRefElectrodes {
 public:
  static std::filesystem::path RefFile();
  static std::filesystem::path PotFile();

  // The lists as the files hold them.
  void Load();
  // The line of name (exact, case-sensitive); -1 for none.
  int Find(const std::string& name) const;
  void Add(const std::string& name, const std::string& potential);
  void Remove(int index);
  // Write the files from the lists; a failure says so in the error box and keeps the old file.
  bool SavePotentials() const;
  bool SaveBoth() const;

  std::vector<std::string> Names;
  std::vector<std::string> Potentials;
};
