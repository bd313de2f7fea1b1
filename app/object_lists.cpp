#include "app/object_lists.h"

#include <memory>

#include "link/rectifiers_file.h"
#include "recipe/devices_file.h"
#include "recipe/electrolytes_file.h"

namespace ObjectLists {
namespace {

// A list is saved only once it was loaded: a program closed before its deferred start-up ran
// (a signal at start) holds empty branches that must not replace the files.
TObjectListHooks ListHooks(bool (*load)(TTreeNode&), bool (*save)(const TTreeNode&)) {
  auto loaded = std::make_shared<bool>(false);
  TObjectListHooks hooks;
  hooks.Load = [load, loaded](TTreeNode& root) {
    *loaded = true;
    load(root);
  };
  hooks.Save = [save, loaded](const TTreeNode& root) { return !*loaded || save(root); };
  return hooks;
}

}  // namespace

void Install(TKestrumFormHooks& hooks) {
  hooks.Rectifiers = ListHooks(Rectifiers::LoadRectifiers, Rectifiers::SaveRectifiers);
  hooks.Devices = ListHooks(Devices::LoadDevices, Devices::SaveDevices);
  hooks.Electrolytes = ListHooks(Electrolytes::LoadElectrolytes, Electrolytes::SaveElectrolytes);
}

}  // namespace ObjectLists
