#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

// A record of the previous binary recipe format ended early.
class EFileRead : public std::runtime_error {
 public:
  EFileRead() : std::runtime_error("File read error") {}
};

// Reads the records of the previous binary recipe format: little-endian integers and 256-byte
// text blocks (a length byte, up to 255 CP1252 characters, the rest of the block ignored).
// Every Read operation takes the whole block or throws EFileRead. Not thread-safe; one per file.
class TBinaryRecordReader {
 public:
  static constexpr std::size_t TextBlockSize = 256;

  explicit TBinaryRecordReader(std::istream& in) : in_(in) {}

  // Reads up to size bytes into buffer; the number read (short at the end of the file).
  std::size_t ReadBlock(void* buffer, std::size_t size);

  void ReadBytes(void* buffer, std::size_t size);
  std::uint8_t ReadByte();
  std::int16_t ReadInt16();
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  // An 8-byte IEEE double.
  double ReadDouble();
  // A 256-byte text block: its first length-byte characters.
  std::string ReadTextBlock();

  // The unsigned number in size bytes (at most 4), the first byte least significant.
  static std::uint32_t LittleEndian(const std::uint8_t* bytes, std::size_t size);

 private:
  std::istream& in_;
};
