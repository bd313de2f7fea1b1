// Version texts: the firmware's "SysInfo" lines and their version and article numbers, and the
// dotted program version.
#include "fuzz/fuzz_support.h"
#include "link/reply_lines.h"
#include "link/version_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : FuzzSupport::Lines(bytes)) {
    ReplyLines::ReadSysInfoLine(line);
    ReplyLines::VersionValue(line);
    ReplyLines::ArticleValue(line);
    SharedUtils::DottedToPacked(line);
  }
  return 0;
}
