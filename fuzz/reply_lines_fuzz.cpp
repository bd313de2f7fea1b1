// The rectifier's reply lines: the run-status line, the "Info" reply's element position and
// value lines, converter readings and scope samples, whatever the line brings.
#include "fuzz/fuzz_support.h"
#include "link/reply_lines.h"
#include "link/str_to_int.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = FuzzSupport::Lines(bytes);
  for (const std::string& line : lines) {
    const ReplyLines::TRunStatus status = ReplyLines::RunStatus(line);
    if (status.request != ReplyLines::TRunStatus::TRequest::None && status.state != Passive)
      FuzzSupport::Fail("a front-panel request that is not Passive", line);
    try {
      ReplyLines::LinkPosition(line);
    } catch (const EConvertError&) {
      // "Link:" with no number after it: the poll takes that as a damaged reply.
    }
    ReplyLines::IntegerOrZero(line);
  }
  // The value lines of "Info" after its position line, with any charge resolution.
  const std::int32_t qRes = lines.empty() ? 0 : ReplyLines::IntegerOrZero(lines.front());
  const std::vector<ReplyLines::TInfoValue> values = ReplyLines::ReadValueLines(lines, qRes);
  for (const ReplyLines::TInfoValue& value : values)
    if (value.kind == ReplyLines::TInfoValue::TKind::Channel &&
        (value.channel < 0 || value.channel > 7))
      FuzzSupport::Fail("a sampler channel outside 0..7");
  const std::vector<ReplyLines::TAdcReading> readings = ReplyLines::ReadAdcLines(lines);
  if (readings.size() > lines.size())
    FuzzSupport::Fail("more readings than lines");
  ReplyLines::ReadScopeSamples(lines);
  return 0;
}
