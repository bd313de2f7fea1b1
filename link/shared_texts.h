#pragma once

// Names every part of the program agrees on.
namespace SharedUtils {

// The program's product name: the caption of its plain message boxes and the name its own
// messages give it.
inline constexpr char ProgramName[] = "Kestrum";

// The name of a new, unsaved recipe window.
inline constexpr char DefaultRecipeName[] = "Noname";
// The extension of recipe files.
inline constexpr char RecipeExt[] = ".vorn";

}  // namespace SharedUtils
