/*
 * Each repair returns or rewrites a value read from an old file and, only when it changed
 * something, adds one note through Note. Show gathers every note into a single Warning box once
 * reading is done, and shows nothing when there are none.
 */
#include "recipe/file_repairs.h"

#include <cmath>

#include "link/key_value_readers.h"
#include "link/quantity_texts.h"
#include "platform/ascii_text.h"
#include "platform/prompter.h"

std::string TFileRepairs::OneLine(std::string text, const std::string& what) {
  // Text without line breaks comes back unchanged and adds no note.
  if (!AsciiText::HasLineBreak(text))
    return text;
  Note(what + ": line breaks became blanks");
  return AsciiText::OneLine(std::move(text));
}

void TFileRepairs::SplitCommands(std::vector<std::string>& commands, const std::string& what) {
  std::vector<std::string> lines;
  for (const std::string& command : commands) {
    if (!AsciiText::HasLineBreak(command)) {
      lines.push_back(command);
      continue;
    }
    // CR LF, CR and LF each end a line; a break at the very end starts none.
    std::size_t pieces = 0;
    std::size_t start = 0;
    // For example, "a\r\n\nb\n" gives "a" (CR LF skipped as one break), then "" and "b"; the final
    // LF starts no further line, so pieces is 3.
    while (start < command.size()) {
      std::size_t end = command.find_first_of("\r\n", start);
      if (end == std::string::npos)
        end = command.size();
      lines.push_back(command.substr(start, end - start));
      ++pieces;
      const bool crlf =
          end + 1 < command.size() && command[end] == '\r' && command[end + 1] == '\n';
      start = end + (crlf ? 2 : 1);
    }
    Note(what + ": a command holding line breaks became " + std::to_string(pieces) +
         (pieces == 1 ? " command" : " commands"));
  }
  commands = std::move(lines);
}

double TFileRepairs::Ohms(double ohms) {
  const std::string text = SharedUtils::FixedText(ohms, 6);
  double kept = 0;
  // The value is kept only if it is finite, its six-decimal text fits a key-value line, and that
  // text reads back; the number read back is returned, so the recipe holds what its file will
  // hold.
  if (std::isfinite(ohms) && text.size() <= SharedUtils::MaxKeyValueLength &&
      SharedUtils::TextToDouble(text, kept))
    return kept;
  Note("The ohmic drop: no number a recipe file can hold, now 0");
  return 0;
}

void TFileRepairs::Note(std::string note) {
  notes_.push_back(std::move(note));
}

void TFileRepairs::Show(const std::string& what) const {
  if (notes_.empty())
    return;
  std::string text = "Values of " + what + " that a recipe file cannot hold were changed:";
  // Each note follows a carriage return, one note per line of the box.
  for (const std::string& note : notes_)
    text += "\r" + note;
  Prompter::Current().Message(
      {.caption = "Warning", .text = text, .icon = MessageIcon::Exclamation, .buttons = mbOk});
}
