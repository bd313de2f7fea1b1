// rectifiers.cfg.
#include "fuzz/list_file_fuzz.h"
#include "link/rectifiers_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The lambda picks the tree's rectifiers node as the list root. Run writes the input as
  // rectifiers.cfg and checks load, save, load, save.
  return ListFileFuzz::Run(
      "rectifiers.cfg", std::string_view(reinterpret_cast<const char*>(data), size),
      [](TObjectsTree& tree) { return tree.RectifiersNode(); }, Rectifiers::LoadRectifiers,
      Rectifiers::SaveRectifiers);
}
