// The block plan of a code area: alignment, the blocks walked, which are sent, their checksums,
// and the gauge after each.
#include "flash/flash_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace FB = FlashBlocks;

namespace {

// The block addresses a transfer walks, as it walks them.
std::vector<int> Walk(const FB::TBlockRange& range) {
  std::vector<int> blocks;
  for (int block = range.First; block <= range.Last; block += FB::BlockSize)
    blocks.push_back(block);
  return blocks;
}

}  // namespace

TEST(FlashBlocks, TheCodeAreaIsCutIntoAlignedBlocks) {
  struct Case {
    std::uint16_t start, end;
    FB::TBlockRange range;
    const char* text;
  };
  const Case cases[] = {
      {0x0100, 0x0380, {0x0100, 0x0380, 0x0280}, "Start sector: $0100 End sector: $0380"},
      {0x0123, 0x03FF, {0x0100, 0x0380, 0x0280}, "Start sector: $0100 End sector: $0380"},
      // An end on a block boundary examines that block too.
      {0x0000, 0x0400, {0x0000, 0x0400, 0x0400}, "Start sector: $0000 End sector: $0400"},
      {0x0000, 0x0000, {0, 0, 0}, "Start sector: $0000 End sector: $0000"},
      {0x0000, 0xFFFF, {0x0000, 0xFF80, 0xFF80}, "Start sector: $0000 End sector: $FF80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FB::Range(c.start, c.end), c.range) << c.text;
    EXPECT_EQ(FB::SectorsText(c.range), c.text);
  }
  EXPECT_EQ(Walk(FB::Range(0x0100, 0x0380)),
            (std::vector<int>{0x0100, 0x0180, 0x0200, 0x0280, 0x0300, 0x0380}));
  EXPECT_EQ(Walk(FB::Range(0, 0)), std::vector<int>{0}) << "at least the first block";
  // The whole 64 KB: 512 blocks, none twice, no wrap to 0000 after FF80.
  const std::vector<int> all = Walk(FB::Range(0, 0xFFFF));
  EXPECT_EQ(all.size(), 512u);
  EXPECT_EQ(all.back(), 0xFF80);
}

TEST(FlashBlocks, OnlyBlocksWithDataAreSentEachWithItsChecksum) {
  FlashMain::TFlashImage image;
  FlashMain::ClearImage(image);
  EXPECT_FALSE(FB::SectorHasData(image, 0));
  EXPECT_EQ(FB::Checksum(image, 0), 0x80);  // 128 × FF
  image[0x01FF] = 0xFE;                     // the last byte of block 0180
  EXPECT_FALSE(FB::SectorHasData(image, 0x0100));
  EXPECT_TRUE(FB::SectorHasData(image, 0x0180));
  image[0xFFFF] = 0x00;
  EXPECT_TRUE(FB::SectorHasData(image, 0xFF80));

  for (int i = 0; i < 128; ++i)
    image[static_cast<std::size_t>(0x0400 + i)] = 0x01;
  EXPECT_EQ(FB::Checksum(image, 0x0400), 0x80);
  std::string ones;
  for (int i = 0; i < 128; ++i)
    ones += "01";
  EXPECT_EQ(FB::HexDigits(image, 0x0400), ones);
  for (int i = 0; i < 128; ++i)
    image[static_cast<std::size_t>(0x0480 + i)] = static_cast<std::uint8_t>(i * 3);
  unsigned sum = FB::Checksum(image, 0x0480);
  for (int i = 0; i < 128; ++i)
    sum += image[static_cast<std::size_t>(0x0480 + i)];
  EXPECT_EQ(sum % 256, 0u) << "bytes and checksum sum to 0";
  EXPECT_EQ(FB::HexDigits(image, 0x0480).substr(0, 10), "000306090C");
}

TEST(FlashBlocks, TheGaugeCountsTheSpanAheadRoundedHalfToEven) {
  const FB::TBlockRange area = FB::Range(0x0100, 0x0380);  // span 640
  const std::pair<int, int> cases[] = {
      {0x0180, 20}, {0x0200, 40}, {0x0380, 100}, {0x0400, 100},  // past the end: kept at 100
  };
  for (const auto& [next, progress] : cases)
    EXPECT_EQ(FB::GaugeProgress(area, next), progress) << next;
  EXPECT_EQ(FB::GaugeProgress(FB::Range(0, 0), 128), 100) << "no span";

  // A span of 200 blocks: every other step lands on a half.
  const FB::TBlockRange wide = {0, 200 * 128, 200 * 128};
  EXPECT_EQ(FB::GaugeProgress(wide, 128), 0);  // 99.5 rounds to 100
  EXPECT_EQ(FB::GaugeProgress(wide, 256), 1);  // 99.0
  EXPECT_EQ(FB::GaugeProgress(wide, 384), 2);  // 98.5 rounds to 98
  EXPECT_EQ(FB::GaugeProgress(wide, 0), 0);    // nothing done yet
  EXPECT_EQ(FB::GaugeProgress(wide, 0x10000), 100);
  // 23 of 40 blocks still ahead is 57.5 %, which 23 / 40 × 100 in floating point misses.
  const FB::TBlockRange forty = {0, 40 * 128, 40 * 128};
  EXPECT_EQ(FB::GaugeProgress(forty, 17 * 128), 42);  // 100 - 58
  EXPECT_EQ(FB::GaugeProgress(forty, 19 * 128), 48);  // 100 - Round(52.5)
  // The whole 64 KB: the walk past FF80 reaches 100 and stops.
  EXPECT_EQ(FB::GaugeProgress(FB::Range(0, 0xFFFF), 0x10000), 100);
}
