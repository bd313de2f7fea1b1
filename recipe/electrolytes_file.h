#pragma once

#include "link/objects_tree.h"

// electrolytes.cfg in the program folder: one "[Electrolyte]" block per electrolyte, in branch
// order, numbers written with ".". Each load and save adds its line to the start log; neither
// shows a message nor throws. Main thread only.
namespace Electrolytes {

// Replaces the branch under root with the electrolytes of the file, each drawn on its node.
// True when the file was read to its end; on a failure the electrolytes read before it stay and
// the one being read is dropped.
bool LoadElectrolytes(TTreeNode& root);

// Writes the electrolytes under root; true when the file was saved.
bool SaveElectrolytes(const TTreeNode& root);

}  // namespace Electrolytes
