#pragma once

// Names every part of the program agrees on for recipes.
namespace SharedUtils {

// The name of a new, unsaved recipe window.
inline constexpr char DefaultRecipeName[] = "Noname";
// The extension of recipe files.
inline constexpr char RecipeExt[] = ".vorn";

}  // namespace SharedUtils
