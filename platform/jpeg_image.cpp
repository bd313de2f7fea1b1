#include "platform/jpeg_image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dynamic_library.h"

namespace JpegImage {

namespace {

// The library's calls a decoding makes. The library is loaded the first time a picture is
// decoded rather than with the program: only the About box shows one.
struct TCalls {
  decltype(&::jpeg_std_error) StdError;
  decltype(&::jpeg_CreateDecompress) CreateDecompress;
  decltype(&::jpeg_mem_src) MemorySource;
  decltype(&::jpeg_read_header) ReadHeader;
  decltype(&::jpeg_start_decompress) StartDecompress;
  decltype(&::jpeg_read_scanlines) ReadScanlines;
  decltype(&::jpeg_finish_decompress) FinishDecompress;
  decltype(&::jpeg_destroy_decompress) DestroyDecompress;
};

std::optional<TCalls> Load() {
  // The name the library of this interface version is linked by (libjpeg.so.62 for 62).
  return DynamicLibrary::SystemCalls<TCalls>(
      "libjpeg.so." + std::to_string(JPEG_LIB_VERSION), [](void* library, TCalls& calls) {
        using DynamicLibrary::Function;
        return Function(library, "jpeg_std_error", calls.StdError) &&
               Function(library, "jpeg_CreateDecompress", calls.CreateDecompress) &&
               Function(library, "jpeg_mem_src", calls.MemorySource) &&
               Function(library, "jpeg_read_header", calls.ReadHeader) &&
               Function(library, "jpeg_start_decompress", calls.StartDecompress) &&
               Function(library, "jpeg_read_scanlines", calls.ReadScanlines) &&
               Function(library, "jpeg_finish_decompress", calls.FinishDecompress) &&
               Function(library, "jpeg_destroy_decompress", calls.DestroyDecompress);
      });
}

// The calls, the library loaded now when it was not yet; nullptr when it cannot be loaded.
const TCalls* Calls() {
  static const std::optional<TCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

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
  // Without the library no picture can be decoded: the same as a damaged one.
  const TCalls* jpeg = Calls();
  if (bytes.empty() || jpeg == nullptr)
    return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg->StdError(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = OutputMessage;
  // Made before the jump's target: the jump leaves it in scope and destroys nothing.
  auto image = std::make_unique<TJpegImage>();
  if (setjmp(errors.back) != 0) {
    jpeg->DestroyDecompress(&info);
    return std::nullopt;
  }
  jpeg->CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
  jpeg->MemorySource(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
  jpeg->ReadHeader(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg->StartDecompress(&info);
  image->Width = static_cast<int>(info.output_width);
  image->Height = static_cast<int>(info.output_height);
  image->Rgb.resize(static_cast<std::size_t>(image->Width) * 3 * image->Height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        image->Rgb.data() + static_cast<std::size_t>(info.output_scanline) * 3 * image->Width;
    jpeg->ReadScanlines(&info, &row, 1);
  }
  jpeg->FinishDecompress(&info);
  // A picture cut short is filled with grey by the library and flagged as a warning.
  const bool whole = errors.base.num_warnings == 0;
  jpeg->DestroyDecompress(&info);
  if (!whole)
    return std::nullopt;
  return std::move(*image);
}

}  // namespace JpegImage
