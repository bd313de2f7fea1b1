// electrolytes.cfg.
#include "fuzz/list_file_fuzz.h"
#include "recipe/electrolytes_file.h"

// Fuzzes electrolytes.cfg through the shared list-file routine, using the tree's electrolytes node
// and the electrolytes load and save functions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ListFileFuzz::Run(
      "electrolytes.cfg", std::string_view(reinterpret_cast<const char*>(data), size),
      [](TObjectsTree& tree) { return tree.ElectrolytesNode(); }, Electrolytes::LoadElectrolytes,
      Electrolytes::SaveElectrolytes);
}
