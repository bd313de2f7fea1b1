#pragma once

#include <string_view>

// Comparing texts the way the files and the rectifier protocol expect: only the letters a to z
// fold to A to Z; every other byte (accented CP1252 letters included) compares as it is.
namespace AsciiText {

constexpr char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i]))
      return false;
  return true;
}

}  // namespace AsciiText
