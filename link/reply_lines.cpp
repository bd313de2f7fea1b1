/*
 * Parses a rectifier's reply lines into plain values without touching any state. Keyed lines are
 * found by a substring search, and their values are read after cutting a fixed number of
 * characters from the start of the line, not from where the key stands. Charges are scaled by a
 * power of ten taken from the resolution the caller passes. The version and article texts are
 * checked by hand before std::from_chars converts them.
 */
#include "link/reply_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "link/key_value_readers.h"
#include "link/str_to_int.h"
#include "platform/ascii_text.h"

namespace ReplyLines {
namespace {

constexpr std::string_view LoadRecipeWord = "LoadRecipe";
constexpr std::string_view ForcePanelWord = "ForcePanel";
// "LoadRecipe" and the one separator after it come before the file name.
constexpr std::size_t LoadRecipeHeader = LoadRecipeWord.size() + 1;

constexpr std::size_t LinkKeyLength = 5;    // "Link:"
constexpr std::size_t ChargeKeyLength = 3;  // "Qc:", "Qa:"
constexpr std::size_t TotalKeyLength = 2;   // "Q:"
// The index of the channel digit in "Vin3:"; the key with its colon is five characters long.
constexpr std::size_t ChannelDigit = 3;     // "Vin3:..."
constexpr std::size_t ChannelKeyLength = 5;
constexpr int ChannelCount = 8;

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Drops the first count characters, or all of them when the text is shorter.
void Erase(std::string& text, std::size_t count) {
  text.erase(0, std::min(count, text.size()));
}

// 10 to the power qRes in extended precision, as the rectifier's charge unit.
long double ChargeUnit(std::int32_t qRes) {
  // Computed as exp(ln 10 · qRes). For qRes = -3 the unit is about 0.001, so a "Qc:1500" reading
  // gives about 1.5.
  return std::exp(std::log(10.0L) * qRes);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  // Strips spaces only, not tabs; an all-blank text gives an empty view.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A sign, digits with at most one ".", and an exponent of a sign and digits.
bool IsPlainDecimal(std::string_view text) {
  // Examples: "-1.5e+3" passes; "1.2.3" stops at the second point and fails the end check; "." has
  // no digits; "1e" fails for its empty exponent.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    ++at;
  std::size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at]))
      ++digits;
    else if (text[at] == '.' && !point)
      point = true;
    else
      break;
  }
  if (digits == 0)
    return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      ++at;
    const std::size_t exponentStart = at;
    while (at < text.size() && IsDigit(text[at]))
      ++at;
    if (at == exponentStart)
      return false;
  }
  return at == text.size();
}

}  // namespace

TRunStatus RunStatus(std::string line) {
  TRunStatus status;
  // The alarm mark is taken off first, so the rest is matched as if it were not there.
  status.alarm = !line.empty() && line.front() == '!';
  if (status.alarm)
    line.erase(0, 1);

  // The word may stand anywhere, but the fixed header length is cut from the start: "LoadRecipe
  // x.rcp" gives "x.rcp".
  if (line.find(LoadRecipeWord) != std::string::npos) {
    line.erase(0, std::min(LoadRecipeHeader, line.size()));
    status.request = TRunStatus::TRequest::LoadRecipe;
    status.loadRecipeFile = std::move(line);
    return status;
  }
  if (line.find(ForcePanelWord) != std::string::npos) {
    status.request = TRunStatus::TRequest::ForcePanel;
    return status;
  }
  // Matched case-insensitively against the whole line; when no word matches, the state keeps its
  // default.
  for (std::size_t state = 0; state < RunStateNames.size(); ++state)
    if (AsciiText::SameText(line, RunStateNames[state])) {
      status.state = static_cast<TRunState>(state);
      break;
    }
  return status;
}

std::optional<std::uint16_t> LinkPosition(const std::string& line) {
  if (!Contains(line, "Link:"))
    return std::nullopt;
  std::string rest = line;
  Erase(rest, LinkKeyLength);
  // Only the low 16 bits are kept, so 65537 gives 1.
  return static_cast<std::uint16_t>(SharedUtils::StrToInt(rest) & 0xFFFF);
}

std::vector<TInfoValue> ReadValueLines(const std::vector<std::string>& lines, std::int32_t qRes) {
  using TKind = TInfoValue::TKind;
  std::vector<TInfoValue> values;
  // Each line is copied because every test erases from the copy: once "Qc:" is cut from "Qc:12",
  // the later tests see only "12".
  for (std::string s : lines) {
    double x = 0;
    if (Contains(s, "Qc:")) {
      Erase(s, ChargeKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qc, static_cast<double>(x * ChargeUnit(qRes)), 0, {}});
    }
    if (Contains(s, "Qa:")) {
      Erase(s, ChargeKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qa, static_cast<double>(x * ChargeUnit(qRes)), 0, {}});
    }
    if (Contains(s, "Q:")) {
      Erase(s, TotalKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qtotal, x, 0, {}});
    }
    // The digit must be a decimal digit below 8, so "Vin8:" and "Vin9:" are dropped; the text
    // after the five-character key is both parsed and kept.
    if (Contains(s, "Vin") && s.size() > ChannelDigit) {
      const char digit = s[ChannelDigit];
      const int channel = digit - '0';
      if (digit >= '0' && digit <= '9' && channel < ChannelCount) {
        Erase(s, ChannelKeyLength);
        if (SharedUtils::TextToDouble(s, x))
          values.push_back({TKind::Channel, x, channel, s});
      }
    }
  }
  return values;
}

std::vector<TAdcReading> ReadAdcLines(const std::vector<std::string>& lines) {
  std::vector<TAdcReading> readings;
  // At most eight rows; a line that is not a number still gets a row, with no value.
  for (std::size_t i = 0; i < lines.size() && i < ChannelCount; ++i) {
    TAdcReading reading{static_cast<int>(i), lines[i], std::nullopt};
    double value = 0;
    if (SharedUtils::TextToDouble(lines[i], value))
      reading.value = value;
    readings.push_back(std::move(reading));
  }
  return readings;
}

// An empty answer or a single bad line rejects the whole sweep; no partial sweep is returned.
std::optional<std::vector<std::int32_t>> ReadScopeSamples(const std::vector<std::string>& lines) {
  if (lines.empty())
    return std::nullopt;
  std::vector<std::int32_t> samples;
  samples.reserve(lines.size());
  for (const std::string& line : lines) {
    std::int32_t sample = 0;
    if (!SharedUtils::TextToInteger(line, sample))
      return std::nullopt;
    samples.push_back(sample);
  }
  return samples;
}

std::int32_t IntegerOrZero(const std::string& line) {
  std::int32_t value = 0;
  return SharedUtils::TextToInteger(line, value) ? value : 0;
}

std::optional<TSysInfoLine> ReadSysInfoLine(const std::string& line) {
  static constexpr std::string_view Keys[] = {"SysName:", "SysVersion:", "SysDate:", "SysArt:"};
  // Keys are tried in order and the first one the line contains wins. Its index is cast to TKey,
  // so Keys must stay in the enum's order. "SysName:abc" gives "abc", and a line that holds only
  // the key gives an empty value.
  for (std::size_t k = 0; k < std::size(Keys); ++k) {
    if (line.find(Keys[k]) == std::string::npos)
      continue;
    return TSysInfoLine{static_cast<TSysInfoLine::TKey>(k),
                        line.size() > Keys[k].size() ? line.substr(Keys[k].size()) : ""};
  }
  return std::nullopt;
}

double VersionValue(std::string_view text) {
  return VersionNumber(text).value_or(0);
}

std::optional<double> VersionNumber(std::string_view text) {
  text = Trimmed(text);
  if (!IsPlainDecimal(text))
    return std::nullopt;
  // from_chars does not accept a leading plus, so it is dropped after the shape check.
  if (text.front() == '+')
    text.remove_prefix(1);
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // A value out of double's range comes back as an error and gives none.
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::uint16_t ArticleValue(std::string_view text) {
  text = Trimmed(text);
  // An empty text gives 0, and a value past 32 bits fails in from_chars. The cast keeps the low 16
  // bits, so 65536 gives 0 and -1 gives 65535.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return 0;
  return static_cast<std::uint16_t>(value);
}

}  // namespace ReplyLines
