#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "link/log_list.h"
#include "link/objects_tree.h"

// One of the objects tree's list files: any file loads without harm, and what was loaded saves to
// a file that loads and saves to the same bytes again.
namespace ListFileFuzz {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `root` picks the list's root in a tree; `load` and `save` are the list's file functions.
template <class Root, class Load, class Save>
int Run(const char* fileName, std::string_view bytes, Root root, Load load, Save save) {
  FuzzSupport::InstallQuietPrompter();
  const std::filesystem::path file = FuzzSupport::WriteFile(fileName, bytes);
  std::string first;
  {
    TObjectsTree tree;
    load(*root(tree));
    if (!save(*root(tree)))
      return 0;  // nothing to compare with
    first = ReadBytes(file);
  }
  TObjectsTree tree;
  load(*root(tree));
  save(*root(tree));
  SharedUtils::LogList.clear();
  if (ReadBytes(file) != first)
    FuzzSupport::Fail("a saved list file reads back differently", first);
  return 0;
}

}  // namespace ListFileFuzz
