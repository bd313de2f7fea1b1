// The Intel HEX reader of the firmware update: any text is read without harm; a text it reads
// gives a code area that holds every byte it set, and that image written out again as data
// records reads back as the same image; the flash blocks of the code area are cut whole.
#include <string>
#include <vector>

#include "flash/flash_blocks.h"
#include "flash/flash_main.h"
#include "fuzz/fuzz_support.h"
#include "tests/flash/hex_fixtures.h"

namespace {

// The bytes of the code area from `start` that are not FF as data records of up to 16 bytes,
// then end of file.
std::string Written(const FlashMain::TFlashImage& image, std::size_t start) {
  std::vector<std::string> lines;
  for (std::size_t address = start; address < image.size();) {
    if (image[address] == 0xFF) {
      ++address;
      continue;
    }
    std::vector<std::uint8_t> data;
    while (address < image.size() && image[address] != 0xFF && data.size() < 16)
      data.push_back(image[address++]);
    lines.push_back(
        HexFixtures::Record(0, static_cast<std::uint16_t>(address - data.size()), data));
  }
  lines.push_back(HexFixtures::EndOfFile);
  return HexFixtures::File(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static FlashMain::TFlashImage image;
  const FlashMain::THexFile file = FlashMain::ReadHexText(text, image);
  FlashMain::HexToWord(text.substr(0, 8));
  if (!file.Read())
    return 0;
  if (file.CodeAreaStart > file.CodeAreaEnd)
    FuzzSupport::Fail("a code area that ends before it starts");
  for (std::size_t address = 0; address < image.size(); ++address)
    if (image[address] != 0xFF &&
        (address < file.CodeAreaStart ||
         (address >= file.CodeAreaEnd && !(file.CodeAreaEnd == 0xFFFF && address == 0xFFFF))))
      FuzzSupport::Fail("a byte set outside the code area", std::to_string(address));

  static FlashMain::TFlashImage again;
  const FlashMain::THexFile reread =
      FlashMain::ReadHexText(Written(image, file.CodeAreaStart), again);
  if (!reread.Read() || again != image)
    FuzzSupport::Fail("an image written out reads back differently", reread.Fault);

  const FlashBlocks::TBlockRange range = FlashBlocks::Range(file.CodeAreaStart, file.CodeAreaEnd);
  FlashBlocks::SectorsText(range);
  FlashMain::CodeAreaText(file.CodeAreaStart, file.CodeAreaEnd);
  for (int block = range.First; block <= range.Last && block < 0x10000;
       block += FlashBlocks::BlockSize) {
    if (FlashBlocks::HexDigits(image, block).size() != 2u * FlashBlocks::BlockSize)
      FuzzSupport::Fail("a block's digits are not 256");
    unsigned sum = FlashBlocks::Checksum(image, block);
    for (int i = 0; i < FlashBlocks::BlockSize; ++i)
      sum += image[static_cast<std::size_t>(block + i)];
    if (sum % 256 != 0)
      FuzzSupport::Fail("a block's checksum does not make its sum 0");
    FlashBlocks::SectorHasData(image, block);
    const int progress = FlashBlocks::GaugeProgress(range, block + FlashBlocks::BlockSize);
    if (progress < 0 || progress > 100)
      FuzzSupport::Fail("a gauge outside 0..100");
  }
  return 0;
}
