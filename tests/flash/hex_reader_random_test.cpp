// Many mangled HEX files, seeded: what must hold whatever the reader is given. Run under the
// sanitizers, a read past a line or the image would stop the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flash/flash_main.h"
#include "tests/flash/hex_fixtures.h"

using namespace HexFixtures;

namespace {

class Odd {
 public:
  explicit Odd(std::uint32_t seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  char Byte() { return static_cast<char>(Between(0, 255)); }
  char Picked(std::string_view from) {
    return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
  }

  // A file that is mostly right: records of any type, count and address, label lines, blanks.
  std::string File() {
    std::string text;
    if (Chance(5))
      text += "\xEF\xBB\xBF";
    const int lines = Between(0, 40);
    for (int i = 0; i < lines; ++i) {
      if (Chance(5))
        text += Chance(50) ? "Version: 3." + std::to_string(Between(0, 99)) : "Product: PP";
      else if (Chance(5))
        text += Chance(50) ? "" : "; comment";
      else
        text += Record(
            Chance(80) ? 0 : Between(0, 7),
            static_cast<std::uint16_t>(Chance(20) ? Between(0xFF00, 0xFFFF) : Between(0, 0xFFFF)),
            Counting(static_cast<std::size_t>(Chance(10) ? Between(0, 255) : Between(0, 32)),
                     static_cast<std::uint8_t>(Between(0, 255))));
      text += Chance(70) ? "\r\n" : (Chance(50) ? "\n" : "\r");
    }
    return text;
  }

  // The file with a few bytes changed, added or taken away.
  std::string Mangled(std::string text) {
    const int changes = Chance(30) ? 0 : Between(1, 6);
    for (int i = 0; i < changes && !text.empty(); ++i) {
      const auto at = static_cast<std::size_t>(Between(0, static_cast<int>(text.size()) - 1));
      switch (Between(0, 4)) {
        case 0:
          text[at] = Byte();
          break;
        case 1:
          text[at] = Picked("0123456789ABCDEFabcdef:\r\n \x1A");
          break;
        case 2:
          text.insert(at, 1, Picked(":0F\r\n"));
          break;
        case 3:
          text.erase(at, static_cast<std::size_t>(Between(1, 8)));
          break;
        default:
          text.resize(at);
          break;
      }
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

std::size_t LineCount(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  return lines + 1;
}

}  // namespace

TEST(HexReaderRandom, MangledFilesAreReadOrRefusedNeverMisread) {
  auto image = std::make_unique<FlashMain::TFlashImage>();
  auto again = std::make_unique<FlashMain::TFlashImage>();
  int read = 0;
  int refused = 0;
  for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
    Odd odd(seed);
    const std::string text = odd.Mangled(odd.File());
    SCOPED_TRACE(seed);
    const FlashMain::THexFile file = FlashMain::ReadHexText(text, *image);
    if (file.Read()) {
      ++read;
      EXPECT_EQ(file.FaultLine, 0u);
      EXPECT_LE(file.CodeAreaStart, file.CodeAreaEnd);
      // Every byte a record set lies in the code area (its end included only at FFFF).
      for (std::size_t at = 0; at < FlashMain::ImageSize; ++at) {
        if ((*image)[at] == 0xFF)
          continue;
        ASSERT_GE(at, file.CodeAreaStart);
        ASSERT_TRUE(at < file.CodeAreaEnd || at == 0xFFFF) << at;
      }
    } else {
      ++refused;
      EXPECT_GE(file.FaultLine, 1u);
      EXPECT_LE(file.FaultLine, LineCount(text));
    }
    // The same text reads the same way.
    const FlashMain::THexFile second = FlashMain::ReadHexText(text, *again);
    EXPECT_EQ(second.Fault, file.Fault);
    EXPECT_EQ(second.CodeAreaEnd, file.CodeAreaEnd);
    EXPECT_TRUE(*again == *image);
  }
  // Both ways are exercised.
  EXPECT_GT(read, 400);
  EXPECT_GT(refused, 400);
}

TEST(HexReaderRandom, AnyBytesAtAll) {
  auto image = std::make_unique<FlashMain::TFlashImage>();
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    Odd odd(seed);
    std::string text;
    const int length = odd.Between(0, 600);
    for (int i = 0; i < length; ++i)
      text += odd.Chance(50) ? odd.Byte() : odd.Picked(":0123456789ABCDEF\r\n");
    const FlashMain::THexFile file = FlashMain::ReadHexText(text, *image);
    EXPECT_TRUE(file.Read() || file.FaultLine >= 1) << seed;
  }
}
