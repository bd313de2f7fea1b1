/*
 * Thin wrappers over the objects tree's Rectifiers branch: counting, finding and creating
 * rectifiers go through that node and BranchItems, and the serial-number check compares the
 * branch's children pairwise.
 */
#include "link/rectifiers.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"

namespace Rectifiers {
namespace {

// The image of a rectifier cut off because another entry reaches the same unit.
constexpr int ImageConflict = 3;

// The node's data as a rectifier; nullptr when the node holds something else.
TRectifier* RectifierAt(const TTreeNode* branch, int index) {
  return dynamic_cast<TRectifier*>(branch->Item(index)->Data());
}

}  // namespace

std::string RunStateName(TRunState state) {
  return state < RunStateNames.size() ? RunStateNames[state] : "";
}

int RectifierCount(const TObjectsTree& tree) {
  return tree.RectifiersNode()->Count();
}

TRectifier* FindRectifier(const TObjectsTree& tree, std::uint16_t number) {
  return BranchItems::Find<TRectifier>(tree.RectifiersNode(), number);
}

std::unique_ptr<TRectifier> NewRectifier(const TObjectsTree& tree) {
  return BranchItems::New<TRectifier>(tree.RectifiersNode());
}

bool CheckSerialConflicts(TObjectsTree& tree) {
  TTreeNode* branch = tree.RectifiersNode();
  if (branch->Count() < 2)
    return false;
  bool conflict = false;
  // Each entry from the second on is compared with every entry up to and including itself; against
  // itself the port and address match, so no conflict arises. Example: entries 0 and 2 share a
  // serial number and entry 0 is connected at another port, so entry 2 is disconnected and marked.
  for (int i = 1; i < branch->Count(); ++i) {
    TRectifier* a = RectifierAt(branch, i);
    if (a == nullptr || a->SerialNumber.empty())
      continue;
    for (int j = 0; j <= i; ++j) {
      const TRectifier* b = RectifierAt(branch, j);
      if (b == nullptr || !b->Connected || a->SerialNumber != b->SerialNumber)
        continue;
      if (a->PCPort != b->PCPort || a->NetAddress != b->NetAddress) {
        a->Disconnect();
        TTreeNode* node = branch->Item(i);
        node->SetImageIndex(ImageConflict);
        node->SetSelectedIndex(ImageConflict);
        conflict = true;
      }
    }
  }
  return conflict;
}

}  // namespace Rectifiers
