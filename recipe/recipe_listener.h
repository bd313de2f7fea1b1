#pragma once

#include <cstdint>

class TRecipe;

// What of a recipe changed, as flags that combine: one operation on the recipe sends one notice
// naming everything it changed.
using TRecipeChanges = std::uint16_t;
namespace RecipeChange {
// Elements were added, unlinked, moved, renumbered or freed.
inline constexpr TRecipeChanges Chain = 1 << 0;
// The designed duration and charges were computed again.
inline constexpr TRecipeChanges Totals = 1 << 1;
// The rectifier binding, or the bound rectifier's state, is to be shown again.
inline constexpr TRecipeChanges Rectifier = 1 << 2;
// The electrolyte binding, or the bound electrolyte's data, is to be shown again.
inline constexpr TRecipeChanges Electrolyte = 1 << 3;
// The substrate area took a new value.
inline constexpr TRecipeChanges Area = 1 << 4;
// The preset Voc was set (which marks the recipe modified without taking it off-line).
inline constexpr TRecipeChanges Voc = 1 << 5;
// "Repeat forever" was set.
inline constexpr TRecipeChanges RepeatForever = 1 << 6;
// The spreadsheet sampling interval index was set.
inline constexpr TRecipeChanges SampleInterval = 1 << 7;
// The scope time base index was set.
inline constexpr TRecipeChanges TimeBase = 1 << 8;
// Modified was set or cleared as an edit or a save does it (SetModified).
inline constexpr TRecipeChanges Modified = 1 << 9;
// The settings a new recipe starts with, or those a file gave, are in place.
inline constexpr TRecipeChanges FileData = 1 << 10;
// A recipe file was read into the recipe.
inline constexpr TRecipeChanges FileRead = 1 << 11;
// A sampling interval index outside the table of intervals was set: the sampling timer stops,
// and a valid index set later (in the same operation or after) does not start it again.
inline constexpr TRecipeChanges SampleIntervalRefused = 1 << 12;
}  // namespace RecipeChange

// What a recipe announces to whoever listens (its recipe window). The notice comes once the
// operation is done, with the recipe whole; a listener may call the recipe again, and what that
// changes comes as a notice of its own. Main thread only.
class IRecipeListener {
 public:
  virtual ~IRecipeListener() = default;
  virtual void RecipeChanged(TRecipe& recipe, TRecipeChanges what) = 0;
};
