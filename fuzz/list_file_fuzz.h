#pragma once

#include <string>

#include "fuzz/fuzz_support.h"
#include "link/log_list.h"
#include "link/objects_tree.h"

// One of the objects tree's list files: any file loads without harm, and what was loaded saves to
// a file that loads and saves to the same bytes again. A file not read whole (damaged) is kept as
// it was in "<name>.bak" by the save that replaces it.
namespace ListFileFuzz {

// `root` picks the list's root in a tree; `load` and `save` are the list's file functions.
template <class Root, class Load, class Save>
int Run(const char* fileName, std::string_view bytes, Root root, Load load, Save save) {
  FuzzSupport::InstallQuietPrompter();
  const std::filesystem::path file = FuzzSupport::WriteFile(fileName, bytes);
  std::filesystem::path backup = file;
  backup += ".bak";
  std::filesystem::remove(backup);
  std::string first;
  {
    TObjectsTree tree;
    const bool whole = load(*root(tree));
    if (!save(*root(tree)))
      return 0;  // nothing to compare with
    if (!whole && FuzzSupport::ReadFile(backup) != bytes)
      FuzzSupport::Fail("a list file not read whole is not kept as it was");
    first = FuzzSupport::ReadFile(file);
  }
  TObjectsTree tree;
  load(*root(tree));
  save(*root(tree));
  SharedUtils::LogList.clear();
  if (FuzzSupport::ReadFile(file) != first)
    FuzzSupport::Fail("a saved list file reads back differently", first);
  return 0;
}

}  // namespace ListFileFuzz
