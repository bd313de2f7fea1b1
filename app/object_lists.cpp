#include "app/object_lists.h"

#include "link/rectifiers_file.h"
#include "recipe/devices_file.h"
#include "recipe/electrolytes_file.h"

namespace ObjectLists {

void Install(TKestrumFormHooks& hooks) {
  hooks.Rectifiers.Load = [](TTreeNode& root) { Rectifiers::LoadRectifiers(root); };
  hooks.Rectifiers.Save = [](const TTreeNode& root) { return Rectifiers::SaveRectifiers(root); };
  hooks.Devices.Load = [](TTreeNode& root) { Devices::LoadDevices(root); };
  hooks.Devices.Save = [](const TTreeNode& root) { return Devices::SaveDevices(root); };
  hooks.Electrolytes.Load = [](TTreeNode& root) { Electrolytes::LoadElectrolytes(root); };
  hooks.Electrolytes.Save = [](const TTreeNode& root) {
    return Electrolytes::SaveElectrolytes(root);
  };
}

}  // namespace ObjectLists
