// Every key=value reader and number reader on any line, with any key.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "link/key_value_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = FuzzSupport::Lines(bytes);
  // Lines always returns at least one element, even for empty input, so front() is defined. The
  // first line is the key for every reader below.
  const std::string& key = lines.front();
  for (const std::string& line : lines) {
    // Declared per line, so a failed split leaves nothing from an earlier line.
    std::string splitKey, splitValue;
    // Lengths are checked only when the split succeeds.
    if (SharedUtils::SplitKeyValue(line, splitKey, splitValue) &&
        (splitKey.size() > SharedUtils::MaxKeyValueLength ||
         splitValue.size() > SharedUtils::MaxKeyValueLength))
      FuzzSupport::Fail("a split part is longer than its bound", line);
    bool flag = false;
    std::int32_t integer = 0;
    std::uint16_t word = 0;
    float single = 0;
    double number = 0;
    std::string text;
    IntPair pair;
    IntTriple triple;
    // These readers are run for their handling of any line and key. Only the bounded string
    // reader's result is checked.
    SharedUtils::ReadBoolValue(key, line, flag);
    SharedUtils::ReadIntegerValue(key, line, integer);
    SharedUtils::ReadWordValue(key, line, word);
    SharedUtils::ReadSingleValue(key, line, single);
    SharedUtils::ReadDoubleValue(key, line, number);
    // With a bound of 10, a success that yields 11 or more characters fails the run.
    if (SharedUtils::ReadStringValue(key, line, text, 10) && text.size() > 10)
      FuzzSupport::Fail("a bounded string is longer than its bound", line);
    SharedUtils::ReadIntPair(key, line, pair);
    SharedUtils::ReadIntTriple(key, line, triple);
    // The TextTo readers take the whole line as the number text, with no key.
    SharedUtils::TextToInteger(line, integer);
    SharedUtils::TextToSingle(line, single);
    SharedUtils::TextToDouble(line, number);
  }
  return 0;
}
