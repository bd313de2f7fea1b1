#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A JPEG picture decoded with libjpeg into 8-bit RGB rows. A damaged or truncated picture gives
// nothing: the library's own error handler would end the program, this one returns instead.
// Any thread.
struct TJpegImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;  // Width * 3 bytes a row, top row first
};

namespace JpegImage {

std::optional<TJpegImage> Decode(std::string_view bytes);

}  // namespace JpegImage
