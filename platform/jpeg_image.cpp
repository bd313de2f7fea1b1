#include "platform/jpeg_image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace JpegImage {

namespace {

// The library calls error_exit on any fault; it must not return, so it jumps back to Decode.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

// Warnings (a corrupt segment the library skips) are quiet; the result is still checked.
void OutputMessage(j_common_ptr) {}

}  // namespace

std::optional<TJpegImage> Decode(std::string_view bytes) {
  if (bytes.empty())
    return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = OutputMessage;
  // Made before the jump's target: the jump leaves it in scope and destroys nothing.
  auto image = std::make_unique<TJpegImage>();
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image->Width = static_cast<int>(info.output_width);
  image->Height = static_cast<int>(info.output_height);
  image->Rgb.resize(static_cast<std::size_t>(image->Width) * 3 * image->Height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        image->Rgb.data() + static_cast<std::size_t>(info.output_scanline) * 3 * image->Width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // A picture cut short is filled with grey by the library and flagged as a warning.
  const bool whole = errors.base.num_warnings == 0;
  jpeg_destroy_decompress(&info);
  if (!whole)
    return std::nullopt;
  return std::move(*image);
}

}  // namespace JpegImage
