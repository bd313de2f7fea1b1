#pragma once

#include "link/objects_tree.h"

// rectifiers.cfg in the program folder: one "[Rectifier]" block per rectifier, each followed by
// its "[Samplers]" block, in branch order. Each load and save adds its line to the start log;
// neither shows a message nor throws. Main thread only.
namespace Rectifiers {

// Replaces the branch under root with the rectifiers of the file, each drawn on its node. True
// when the file was read to its end; on a failure the rectifiers read before it stay and the one
// being read is dropped.
bool LoadRectifiers(TTreeNode& root);

// Writes the rectifiers under root; true when the file was saved.
bool SaveRectifiers(const TTreeNode& root);

}  // namespace Rectifiers
