/*
 * Sends each list to the loader or saver of its own file and remembers which lists were loaded, so
 * Save writes only lists that Load filled; PortSectionLines hands the communication setup's port
 * sections on unchanged.
 */
#include "app/object_lists.h"

#include "link/com_setup.h"
#include "link/rectifiers_file.h"
#include "recipe/devices_file.h"
#include "recipe/electrolytes_file.h"

void TObjectLists::Load(TObjectList list, TTreeNode& root) {
  // Set before the loader runs, so a list counts as loaded even when its loader throws.
  loaded_[static_cast<std::size_t>(list)] = true;
  switch (list) {
    case TObjectList::Rectifiers:
      Rectifiers::LoadRectifiers(root);
      break;
    case TObjectList::Devices:
      Devices::LoadDevices(root);
      break;
    case TObjectList::Electrolytes:
      Electrolytes::LoadElectrolytes(root);
      break;
  }
}

bool TObjectLists::Save(TObjectList list, const TTreeNode& root) {
  if (!loaded_[static_cast<std::size_t>(list)])
    return true;
  switch (list) {
    case TObjectList::Rectifiers:
      return Rectifiers::SaveRectifiers(root);
    case TObjectList::Devices:
      return Devices::SaveDevices(root);
    case TObjectList::Electrolytes:
      return Electrolytes::SaveElectrolytes(root);
  }
  return true;
}

std::vector<std::string> TObjectLists::PortSectionLines() {
  return ComSetup::PortSectionLines();
}
