#pragma once

#include <string>
#include <vector>

// Values read from the previous binary format or from an experiment file that a recipe text file
// cannot hold as they are (line breaks in a name or a command, an ohmic drop that is no number),
// made once into what the text file holds, each change noted. The notes are shown in one
// "Warning" box when the reading is done, so that what the user sees after opening is what is
// saved and read back. Made for one reading; main thread only.
class TFileRepairs {
 public:
  // A name or text on one line: its line breaks become blanks, as a recipe file writes them.
  std::string OneLine(std::string text, const std::string& what);
  // A device's command lines: a line holding line breaks becomes the lines between them, as the
  // command memo shows them (and as a device that ends its commands at a line break takes them).
  void SplitCommands(std::vector<std::string>& commands, const std::string& what);
  // The ohmic drop in ohms as a recipe file keeps it (six decimals); one that is not a number,
  // or too large for a line of the file, becomes 0.
  double Ohms(double ohms);
  // Any other change, in words.
  void Note(std::string note);

  const std::vector<std::string>& Notes() const { return notes_; }
  // The box, when anything was changed: what (for instance "the recipe file x.vorn") and one
  // line per change.
  void Show(const std::string& what) const;

 private:
  std::vector<std::string> notes_;
};
