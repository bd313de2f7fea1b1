#pragma once

#include "link/objects_tree.h"

// devices.cfg in the program folder: one "[SerialDevice]" block per device, in branch order.
// Each load and save adds its line to the start log; neither shows a message nor throws. Main
// thread only.
namespace Devices {

// Replaces the branch under root with the devices of the file, each drawn on its node. True when
// the file was read to its end; on a failure the devices read before it stay and the one being
// read is dropped.
bool LoadDevices(TTreeNode& root);

// Writes the devices under root; true when the file was saved.
bool SaveDevices(const TTreeNode& root);

}  // namespace Devices
