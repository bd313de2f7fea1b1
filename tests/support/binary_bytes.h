#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

// Builds the bytes of a file of the previous binary recipe format or of an experiment file:
// little-endian numbers and 256-byte text blocks (a length byte, the characters, the rest
// filled), appended in the order called.
class BinaryBytes {
 public:
  BinaryBytes& U8(std::uint8_t value) {
    bytes_ += static_cast<char>(value);
    return *this;
  }
  BinaryBytes& U16(std::uint16_t value) { return Little(value, 2); }
  BinaryBytes& I32(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
  BinaryBytes& Double(double value) { return Little(std::bit_cast<std::uint64_t>(value), 8); }
  BinaryBytes& Text(const std::string& text, char filler = '\0') {
    std::string block(256, filler);
    block[0] = static_cast<char>(text.size());
    block.replace(1, text.size(), text);
    bytes_ += block;
    return *this;
  }
  BinaryBytes& Zeros(std::size_t count) {
    bytes_.append(count, '\0');
    return *this;
  }
  BinaryBytes& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }

  // The head of a binary recipe: the header block, the version, the names, the rectifier number
  // and the element count.
  static BinaryBytes RecipeHead(std::array<std::uint8_t, 4> version, const std::string& description,
                                const std::string& creator, std::uint16_t rectifier,
                                std::uint16_t elements) {
    BinaryBytes file;
    file.Zeros(256);
    for (std::uint8_t number : version)
      file.U8(number);
    return file.Text(description).Text(creator).U16(rectifier).U16(elements);
  }
  // The three text blocks that end every element block and item.
  BinaryBytes& Names(const std::string& description, const std::string& creator = "",
                     const std::string& picture = "") {
    return Text(description).Text(creator).Text(picture);
  }
  // The loops and the blocks after them, one loop each {end, target, count}.
  BinaryBytes& Tail(std::initializer_list<std::array<std::uint16_t, 3>> loops,
                    const std::string& electrode = "SCE", std::int32_t potential = 241,
                    double ohms = 0.125, bool compensate = true, std::uint16_t digital = 7) {
    U16(static_cast<std::uint16_t>(loops.size()));
    for (const auto& loop : loops)
      U16(loop[0]).U16(loop[1]).U16(loop[2]);
    return Text(electrode)
        .I32(potential)
        .Double(ohms)
        .U8(compensate ? 1 : 0)
        .U8(0)
        .U16(digital)
        .Zeros(4);
  }

  const std::string& str() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  BinaryBytes& Little(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }

  std::string bytes_;
};
