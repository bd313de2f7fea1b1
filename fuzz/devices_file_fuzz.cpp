// devices.cfg.
#include "fuzz/list_file_fuzz.h"
#include "recipe/devices_file.h"

// Fuzzes devices.cfg through the shared list-file routine, using the tree's devices node and the
// devices load and save functions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ListFileFuzz::Run(
      "devices.cfg", std::string_view(reinterpret_cast<const char*>(data), size),
      [](TObjectsTree& tree) { return tree.DevicesNode(); }, Devices::LoadDevices,
      Devices::SaveDevices);
}
