/*
 * Gives an electrolyte its starting name and draws its tree node; OK in its setup dialog also
 * tells the recipe windows bound to it to show the change.
 */
#include "recipe/electrolyte.h"

#include "link/objects_tree.h"
#include "link/properties_dialog.h"
#include "recipe/electrolytes.h"

namespace {

constexpr int ImageElectrolyte = 7;

}  // namespace

TElectrolyte::TElectrolyte() {
  Name = "??";
}

void TElectrolyte::Properties(TItemDialogs& dialogs) {
  // Cancel leaves the recipe windows alone.
  if (dialogs.Electrolyte != nullptr && dialogs.Electrolyte->Execute(*this))
    Electrolytes::RefreshRecipes(*this);
}

void TElectrolyte::UpdateNode(std::uint8_t flags, TTreeNode* node) {
  if (node == nullptr)
    node = TreeChildUnit::FindNode(this);
  if (node == nullptr)
    return;
  if (flags & 1) {
    node->SetImageIndex(ImageElectrolyte);
    node->SetSelectedIndex(ImageElectrolyte);
  }
  if (flags & 2)
    node->SetText(std::to_string(Number) + ": " + (Default ? "[" + Name + "]" : Name));
}
