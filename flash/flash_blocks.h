#pragma once

#include <cstdint>
#include <string>

#include "flash/flash_main.h"

// How an image goes to the flash loader: the code area cut into 128-byte blocks aligned to
// multiples of 128, which blocks hold data, each block's checksum and hexadecimal digits, and the
// gauge's progress after each block. Block addresses are plain ints, so the walk past the block
// at FF80 ends instead of wrapping to 0000. Pure functions; any thread.
namespace FlashBlocks {

inline constexpr int BlockSize = 128;

// The blocks of a code area: the first and the last block address and the span between them.
struct TBlockRange {
  int First = 0;
  int Last = 0;
  int Span = 0;
  bool operator==(const TBlockRange&) const = default;
};
TBlockRange Range(std::uint16_t codeAreaStart, std::uint16_t codeAreaEnd);

// "Start sector: $0100 End sector: $0380".
std::string SectorsText(const TBlockRange& range);

// Whether any of the block's 128 bytes is not FF (all FF: nothing is sent for it).
bool SectorHasData(const FlashMain::TFlashImage& image, int block);
// The byte that makes the block's bytes sum to 0 modulo 256.
std::uint8_t Checksum(const FlashMain::TFlashImage& image, int block);
// The block's bytes as two upper-case hexadecimal digits each (256 digits).
std::string HexDigits(const FlashMain::TFlashImage& image, int block);

// The gauge once the walk has moved on to `next` (the block after the one just handled): 100
// when the range spans nothing, else 100 less the share of the span still ahead, rounded half to
// even and kept within 0..100.
int GaugeProgress(const TBlockRange& range, int next);

}  // namespace FlashBlocks
