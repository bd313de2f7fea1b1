/*
 * Cuts a code area into 128-byte blocks and gives, per block, whether it holds data, its checksum
 * and its hex digits, plus the gauge position. Range rounds both ends down to block boundaries;
 * the other functions read the 128 bytes starting at a block address from that range.
 */
#include "flash/flash_blocks.h"

#include <algorithm>

#include "link/rounding.h"

namespace FlashBlocks {

TBlockRange Range(std::uint16_t codeAreaStart, std::uint16_t codeAreaEnd) {
  TBlockRange range;
  // Start 0x0105 gives 0x0100 and end 0x03A0 gives 0x0380, so Span is 0x0280 = 640.
  range.First = codeAreaStart / BlockSize * BlockSize;
  range.Last = codeAreaEnd / BlockSize * BlockSize;
  range.Span = range.Last - range.First;
  return range;
}

std::string SectorsText(const TBlockRange& range) {
  return "Start sector: $" + FlashMain::WordToHex(static_cast<std::uint16_t>(range.First), true) +
         " End sector: $" + FlashMain::WordToHex(static_cast<std::uint16_t>(range.Last), true);
}

bool SectorHasData(const FlashMain::TFlashImage& image, int block) {
  const auto begin = image.begin() + block;
  return std::any_of(begin, begin + BlockSize, [](std::uint8_t byte) { return byte != 0xFF; });
}

std::uint8_t Checksum(const FlashMain::TFlashImage& image, int block) {
  unsigned sum = 0;
  for (int i = 0; i < BlockSize; ++i)
    sum += image[static_cast<std::size_t>(block + i)];
  // A sum of 0x1234 has low byte 0x34, so the result is 0xCC, since 0x34 + 0xCC = 0x100.
  return static_cast<std::uint8_t>(-sum & 0xFF);
}

std::string HexDigits(const FlashMain::TFlashImage& image, int block) {
  std::string digits;
  digits.reserve(2 * BlockSize);
  for (int i = 0; i < BlockSize; ++i)
    digits += FlashMain::WordToHex(image[static_cast<std::size_t>(block + i)], false);
  return digits;
}

int GaugeProgress(const TBlockRange& range, int next) {
  if (range.Span == 0)
    return 100;
  // The share still ahead in per cent, rounded from its whole numbers.
  const std::int64_t ahead =
      Rounding::Quotient((std::int64_t{range.Last} - next) * 100, std::int64_t{range.Span});
  // With First 0x0100, Last 0x0380 and next 0x0200: 384 * 100 / 640 = 60 is ahead, so progress is
  // 40.
  const std::int64_t progress = 100 - ahead;
  // A next beyond Last makes the remainder negative, and the clamp keeps progress at 100.
  return static_cast<int>(std::clamp<std::int64_t>(progress, 0, 100));
}

}  // namespace FlashBlocks
