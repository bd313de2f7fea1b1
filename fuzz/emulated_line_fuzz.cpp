// The rectifier's emulated line on a fake clock: any bytes from the host, any control command
// and any passing of time, on a line with two rectifiers (addresses 01 and 02) and an instrument.
#include <chrono>

#include "emulator/emulated_line.h"
#include "emulator/unit_options.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"

namespace {

// Time moves only when the input says so.
class FakeClock final : public IClock {
 public:
  std::int64_t MonotonicMs() override { return ms; }
  std::chrono::system_clock::time_point Now() override {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  }
  void SleepMs(std::int64_t wait) override { ms += wait; }
  std::int64_t ms = 1'000'000;
};

std::vector<UnitOptions> Units() {
  std::vector<UnitOptions> units(3);
  units[0].address = "01";
  units[1].address = "02";
  units[1].version = "3.078";
  units[2].address = "03";
  units[2].instrument = true;
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakeClock clock;
  EmulatedLine line(Units(), (size > 0 && data[0] & 1) ? 0.0 : 10.0, clock);
  // The input as steps: a kind byte, a length byte and that many bytes.
  std::size_t at = 1;
  while (at + 2 <= size && line.request() == EmulatedLine::Request::None) {
    const std::uint8_t kind = data[at];
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + at + 2, length);
    at += 2 + length;
    switch (kind % 3) {
      case 0:
        line.Receive(bytes);
        break;
      case 1:
        line.Control(bytes);
        break;
      default:
        clock.ms += static_cast<std::int64_t>(length) * 37;
        break;
    }
    line.Poll();
    line.TakeOutput();
  }
  return 0;
}
