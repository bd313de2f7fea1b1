#include "link/rectifiers.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"

namespace Rectifiers {
namespace {

// The image of a rectifier cut off because another entry reaches the same unit.
constexpr int ImageConflict = 3;

TTreeNode* Branch() {
  TObjectsTree* tree = ObjectsTree::Current();
  return tree ? tree->RectifiersNode() : nullptr;
}

TRectifier* RectifierAt(const TTreeNode* branch, int index) {
  return dynamic_cast<TRectifier*>(branch->Item(index)->Data());
}

}  // namespace

std::string RunStateName(TRunState state) {
  return state < RunStateNames.size() ? RunStateNames[state] : "";
}

int RectifierCount() {
  const TTreeNode* branch = Branch();
  return branch ? branch->Count() : 0;
}

TRectifier* FindRectifier(std::uint16_t number) {
  return BranchItems::Find<TRectifier>(Branch(), number);
}

std::unique_ptr<TRectifier> NewRectifier() {
  return BranchItems::New<TRectifier>(Branch());
}

bool CheckSerialConflicts() {
  TTreeNode* branch = Branch();
  if (branch == nullptr || branch->Count() < 2)
    return false;
  bool conflict = false;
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
