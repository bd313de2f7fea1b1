/*
 * Keeps one installed source of recipe windows and hands back its list reversed.
 */
#include "link/recipe_windows.h"

#include <algorithm>
#include <utility>

namespace RecipeWindows {
namespace {

TSource& Source() {
  static TSource source;
  return source;
}

}  // namespace

void SetSource(TSource source) {
  Source() = std::move(source);
}

std::vector<IRecipeWindow*> LastToFirst() {
  std::vector<IRecipeWindow*> windows;
  // With no source installed, the list stays empty.
  if (Source())
    windows = Source()();
  std::reverse(windows.begin(), windows.end());
  return windows;
}

}  // namespace RecipeWindows
