/*
 * Checks the binary record reader against bytes built in memory: little-endian integers, single
 * bytes, 256-byte text blocks and eight-byte doubles, each read in turn from one stream. A read
 * that runs out of bytes throws EFileRead with the text "File read error". ReadBlock at the end of
 * the stream instead returns how many bytes it got.
 */
#include "recipe/binary_records.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A text block is always 256 bytes: a length byte, the text, then filler. The filler defaults to
// 'x', so the tests also show that bytes past the length are ignored. A 255-character text fills
// the block exactly.
std::string TextBlock(const std::string& text, char filler = 'x') {
  std::string block(256, filler);
  block[0] = static_cast<char>(text.size());
  block.replace(1, text.size(), text);
  return block;
}

TEST(BinaryRecords, LittleEndianIntegersAndTextBlocks) {
  std::istringstream in(std::string("\x34\x12\xFE\xFF\x78\x56\x34\x12\xFF\xFF\xFF\xFF\x07", 13) +
                        TextBlock("Pump \xB5s") + TextBlock(std::string(255, 'a')) + TextBlock(""));
  TBinaryRecordReader reader(in);
  EXPECT_EQ(reader.ReadUInt16(), 0x1234);
  EXPECT_EQ(reader.ReadInt16(), -2);
  EXPECT_EQ(reader.ReadInt32(), 0x12345678);
  EXPECT_EQ(reader.ReadInt32(), -1);
  EXPECT_EQ(reader.ReadByte(), 7);
  EXPECT_EQ(reader.ReadTextBlock(), "Pump \xB5s");
  EXPECT_EQ(reader.ReadTextBlock(), std::string(255, 'a'));
  EXPECT_EQ(reader.ReadTextBlock(), "");
  char rest = 0;
  // At the end of the stream ReadBlock returns 0 rather than throwing.
  EXPECT_EQ(reader.ReadBlock(&rest, 1), 0u);
}

TEST(BinaryRecords, DoublesAreEightLittleEndianIeeeBytes) {
  // -2.5 is 0xC004000000000000; 0.1 is 0x3FB999999999999A.
  std::istringstream in(std::string("\0\0\0\0\0\0\x04\xC0\x9A\x99\x99\x99\x99\x99\xB9\x3F", 16));
  TBinaryRecordReader reader(in);
  EXPECT_EQ(reader.ReadDouble(), -2.5);
  EXPECT_EQ(reader.ReadDouble(), 0.1);
  EXPECT_THROW(reader.ReadDouble(), EFileRead);
}

TEST(BinaryRecords, AShortReadIsAFileReadError) {
  struct Case {
    std::string bytes;
    std::function<void(TBinaryRecordReader&)> read;
  };
  const Case cases[] = {
      {"\x01", [](TBinaryRecordReader& r) { r.ReadUInt16(); }},
      {"\x01\x02\x03", [](TBinaryRecordReader& r) { r.ReadInt32(); }},
      {"", [](TBinaryRecordReader& r) { r.ReadByte(); }},
      {TextBlock("abc").substr(0, 255), [](TBinaryRecordReader& r) { r.ReadTextBlock(); }},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    TBinaryRecordReader reader(in);
    try {
      c.read(reader);
      ADD_FAILURE() << "no error for " << c.bytes.size() << " bytes";
    } catch (const EFileRead& error) {
      EXPECT_STREQ(error.what(), "File read error");
    }
  }
}

}  // namespace
