#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class TRecipe;

// Writes and reads one recipe's file: the text format (".vorn"), an INI-like file
// of sections in brackets, key=value lines and an empty line after each section, 8-bit CP1252
// with CR LF line ends. The elements write and read their own lines. Made for one recipe and
// file name, used once and dropped. Main thread only.
class TFileFilter {
 public:
  // ReadTextFile's answers.
  static constexpr std::uint8_t TextRead = 0;
  static constexpr std::uint8_t NotTextRecipe = 2;

  TFileFilter(TRecipe& recipe, std::string fileName);

  // Writes the recipe in the text format, replacing the file atomically. A failure shows error
  // box 1 and leaves the previous file whole.
  bool SaveToFile();
  // Reads a text recipe into the recipe, which holds no elements yet: TextRead, or
  // NotTextRecipe when the file cannot be read as text or does not start with "[Header]".
  std::uint8_t ReadTextFile();
  // ReadTextFile; a file that is not a text recipe gets error box 0 and False.
  bool LoadFromFile();

  TRecipe& Recipe;
  std::string FileName;  // CP1252, as the recipe names it

 private:
  std::filesystem::path Path() const;
};
