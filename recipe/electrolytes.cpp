#include "recipe/electrolytes.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"
#include "link/recipe_windows.h"

namespace Electrolytes {
namespace {

TTreeNode* Branch() {
  TObjectsTree* tree = ObjectsTree::Current();
  return tree ? tree->ElectrolytesNode() : nullptr;
}

}  // namespace

int ElectrolyteCount() {
  const TTreeNode* branch = Branch();
  return branch ? branch->Count() : 0;
}

TElectrolyte* FindElectrolyte(std::uint16_t number) {
  return BranchItems::Find<TElectrolyte>(Branch(), number);
}

std::unique_ptr<TElectrolyte> NewElectrolyte() {
  return BranchItems::New<TElectrolyte>(Branch());
}

void RefreshRecipes(const TElectrolyte& electrolyte) {
  for (IRecipeWindow* window : RecipeWindows::LastToFirst())
    if (window->ElectrolyteNumber() == electrolyte.Number)
      window->ShowElectrolyte();
}

}  // namespace Electrolytes
