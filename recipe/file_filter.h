#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TBinaryRecordReader;
class TFileRepairs;
class TRecipe;
class TStdLink;

// Writes and reads one recipe's file: the text format (".vorn"), an INI-like file
// of sections in brackets, key=value lines and an empty line after each section, 8-bit CP1252
// with CR LF line ends; and reads (never writes) the previous binary format of fixed-size
// little-endian blocks, for files that do not start with "[Header]". The elements write and read
// their own lines and records. Made for one recipe and file name, used once and dropped. Main
// thread only.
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
  // ReadTextFile; a file that is not a text recipe is read in the previous binary format.
  // Every failure has shown its one message when False comes back.
  bool LoadFromFile();

  // --- The previous binary format (file_filter_binary.cpp)
  // The oldest and newest versions read, as their four numbers, the first most significant.
  static constexpr std::uint8_t OldestBinaryVersion[4] = {3, 0, 3, 8};
  static constexpr std::uint8_t NewestBinaryVersion[4] = {3, 1, 99, 99};
  // The most elements a recipe may hold after a binary file is read into it.
  static constexpr std::uint16_t MaxBinaryLinks = 100;
  // Reads the whole binary file into the recipe, whose chain it adds to: error box 0 when the
  // file cannot be opened or reading fails otherwise than short, else the messages below.
  bool ReadBinaryFile();
  // The header block and the version: a version outside the limits shows its "File error" box;
  // a file too short for them, or with no believable version bytes, shows "... is not a recipe
  // file.".
  bool CheckVersion(TBinaryRecordReader& file);
  // Everything after the version. A short read in the names, the two counts or an element
  // block ends the load with False; one in the loops, the electrode or the ohmic-drop block
  // keeps what was read before it.
  bool ReadBinaryBody(TBinaryRecordReader& file, TFileRepairs& repairs);

  // How a loop of a file joins two of its elements, the slots being the file's elements in
  // order (nullptr for one that was left out).
  enum class TLoopJoin { Joined, Refused, LeftOut };
  // Joins end back to target (1-based slot positions) repeated count times, when the target
  // stands before the end inside the slots, both were read and neither already bounds a loop.
  static TLoopJoin JoinLoop(const std::vector<TStdLink*>& slots, std::int64_t end,
                            std::int64_t target, std::int64_t count, TRecipe& recipe);
  // What follows the elements in a binary file, read into the recipe field by field: the loops
  // (count already read; each joined as JoinLoop joins it), the reference electrode and the
  // ohmic drop. EFileRead when the file ends first; what was read stays.
  // Values the text file cannot hold are made into ones it holds, noted in repairs.
  static void ReadBinaryTail(TBinaryRecordReader& file, const std::vector<TStdLink*>& slots,
                             std::uint16_t loops, TRecipe& recipe, TFileRepairs& repairs);

  TRecipe& Recipe;
  std::string FileName;  // CP1252, as the recipe names it

 private:
  std::filesystem::path Path() const;
  // The short-read message, after a beep; once per load.
  void ShowShortRead();
  // The elements' blocks; False after a message.
  bool ReadBinaryLinks(TBinaryRecordReader& file, std::vector<TStdLink*>& slots,
                       TFileRepairs& repairs);

  bool shortReadShown_ = false;
};
