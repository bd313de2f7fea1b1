/*
 * Decodes the records of the previous binary recipe format from a stream. Every fixed-size read
 * goes through ReadBytes, which throws EFileRead on a short read. Integers are built from their
 * bytes in little-endian order, whatever the host's byte order.
 */
#include "recipe/binary_records.h"

#include <array>
#include <bit>

std::uint32_t TBinaryRecordReader::LittleEndian(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t value = 0;
  // The loop runs from the last byte down to the first, so the first byte ends up least
  // significant: the bytes {0x34, 0x12} give 0x1234.
  for (std::size_t i = size; i-- > 0;)
    value = (value << 8) | bytes[i];
  return value;
}

std::size_t TBinaryRecordReader::ReadBlock(void* buffer, std::size_t size) {
  in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in_.gcount());
}

void TBinaryRecordReader::ReadBytes(void* buffer, std::size_t size) {
  if (ReadBlock(buffer, size) != size)
    throw EFileRead();
}

std::uint8_t TBinaryRecordReader::ReadByte() {
  std::uint8_t byte = 0;
  ReadBytes(&byte, 1);
  return byte;
}

std::int16_t TBinaryRecordReader::ReadInt16() {
  // The bits are taken as two's complement: 0xFFFF becomes -1.
  return static_cast<std::int16_t>(ReadUInt16());
}

std::uint16_t TBinaryRecordReader::ReadUInt16() {
  std::array<std::uint8_t, 2> bytes{};
  ReadBytes(bytes.data(), bytes.size());
  return static_cast<std::uint16_t>(LittleEndian(bytes.data(), bytes.size()));
}

std::int32_t TBinaryRecordReader::ReadInt32() {
  std::array<std::uint8_t, 4> bytes{};
  ReadBytes(bytes.data(), bytes.size());
  return static_cast<std::int32_t>(LittleEndian(bytes.data(), bytes.size()));
}

double TBinaryRecordReader::ReadDouble() {
  std::array<std::uint8_t, 8> bytes{};
  ReadBytes(bytes.data(), bytes.size());
  std::uint64_t bits = 0;
  // Same byte order as LittleEndian, but in 64 bits, which LittleEndian cannot hold; bit_cast then
  // reads that bit pattern as a double.
  for (std::size_t i = bytes.size(); i-- > 0;)
    bits = (bits << 8) | bytes[i];
  return std::bit_cast<double>(bits);
}

std::string TBinaryRecordReader::ReadTextBlock() {
  std::array<char, TextBlockSize> block{};
  ReadBytes(block.data(), block.size());
  // The length byte is read as unsigned so lengths above 127 do not turn negative; 255 characters
  // plus the length byte fit in the block.
  const auto length = static_cast<std::uint8_t>(block[0]);
  return std::string(block.data() + 1, length);
}
