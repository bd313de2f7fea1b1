/*
 * Holds the one current recipe host, nullptr until SetCurrent sets it.
 */
#include "recipe/recipe_host.h"

namespace RecipeHost {
namespace {

IRecipeHost* current = nullptr;

}  // namespace

IRecipeHost* Current() {
  return current;
}

void SetCurrent(IRecipeHost* host) {
  current = host;
}

}  // namespace RecipeHost
