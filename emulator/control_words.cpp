/*
 * Splits control commands into words and reads fault specifications from them. Split trims spaces,
 * tabs and trailing CRs.
 */
#include "emulator/control_words.h"

#include "emulator/wire_text.h"

namespace ControlWords {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::pair<std::string_view, std::string_view> Split(std::string_view text) {
  text = Trim(text);
  std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, blank), Trim(text.substr(blank))};
}

std::optional<FaultPlan::Fault> ParseFault(std::string_view text) {
  auto [kindWord, rest] = Split(text);
  std::optional<FaultKind> kind = FaultKindFromWord(kindWord);
  if (!kind)
    return std::nullopt;
  FaultPlan::Fault fault{*kind, "", -1};
  // The first numeric word is the count and a non-numeric word before it is the command. "drop
  // GetRun 3" gives both; a second count, a command after the count or a second command rejects
  // the text. remaining stays -1 when no count is given.
  while (!rest.empty()) {
    auto [word, after] = Split(rest);
    rest = after;
    if (std::optional<std::int64_t> count = WireText::ParseInteger(word)) {
      if (*count < 1 || *count > 1000000 || fault.remaining != -1)
        return std::nullopt;
      fault.remaining = static_cast<int>(*count);
    } else if (fault.command.empty() && fault.remaining == -1) {
      fault.command = WireText::DecodeQuick(word);
    } else {
      return std::nullopt;
    }
  }
  return fault;
}

}  // namespace ControlWords
