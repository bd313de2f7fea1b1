#pragma once

#include <memory>

#include "fuzz/fuzz_support.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "recipe/chain_layout.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/recipe.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/wf_link.h"

// A recipe with no window as the program holds one: the three element types registered, default
// settings, an objects tree and dialogs that answer as the program does without windows.
class RecipeFixture {
 public:
  RecipeFixture() {
    static const bool once = [] {
      FuzzSupport::InstallQuietPrompter();
      FuzzSupport::ProgramFolder();
      SharedUtils::LinkTypeList.Clear();
      WFLink::Initialization();
      DeviceLinks::Initialization();
      OutLink::Initialization();
      SharedUtils::InitScreenMetrics(1920, 1200);
      return true;
    }();
    (void)once;
    Options = TOptions{};
  }

  // A fresh recipe (the previous one goes).
  TRecipe& NewRecipe() {
    recipe_.reset();
    recipe_ = std::make_unique<TRecipe>(tree_, nullptr, dialogs_);
    return *recipe_;
  }

 private:
  TObjectsTree tree_;
  IRecipeDialogs dialogs_;
  std::unique_ptr<TRecipe> recipe_;
};
