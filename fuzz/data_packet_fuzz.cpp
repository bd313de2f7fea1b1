// The packet cutter: whatever bytes come in whatever chunks, no byte is lost or doubled. With
// start and stop strings kept in the packets (and any custom start), the packets, the discarded
// bytes and what is left in the buffer are the input again, in order; cut as the engine cuts (stop
// at a carriage return, buffer limit 2048), the lines are those of a plain reference cutter.
#include "fuzz/fuzz_support.h"
#include "serial/com_data_packet.h"

namespace {

// The input as: 1 byte of options (case, size, custom start; the high half a number), a start and a
// stop string (each a length byte and bytes), then chunks (a length byte and bytes each).
struct Reader {
  std::string_view rest;
  std::uint8_t Byte() {
    if (rest.empty())
      return 0;
    const auto b = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  std::string Text(std::size_t length) {
    length = std::min(length, rest.size());
    std::string text(rest.substr(0, length));
    rest.remove_prefix(length);
    return text;
  }
  std::vector<std::string> Chunks() {
    std::vector<std::string> chunks;
    while (!rest.empty())
      chunks.push_back(Text(std::size_t{Byte()} + 1));
    return chunks;
  }
};

// Every byte accounted for when start and stop strings stay in the packets.
void CheckNothingLost(std::uint8_t options, const std::string& start, const std::string& stop,
                      const std::vector<std::string>& chunks) {
  TComDataPacket cutter;
  cutter.SetIncludeStrings(true);
  cutter.SetCaseInsensitive(options & 1);
  cutter.SetStartString(start);
  cutter.SetStopString(stop);
  cutter.SetSize(options & 2 ? (options >> 4) + 1 : 0);
  if (options & 4) {
    // A custom start from -1 (left to the start string) to 14, past the buffer's end too.
    const int start = (options >> 4) - 1;
    cutter.OnCustomStart = [start](TComDataPacket&, const std::string&, int& pos) { pos = start; };
  }
  std::string out;
  cutter.OnPacket = [&](TComDataPacket&, const std::string& packet) { out += packet; };
  cutter.OnDiscard = [&](TComDataPacket&, const std::string& discarded) { out += discarded; };
  std::string in;
  for (const std::string& chunk : chunks) {
    in += chunk;
    cutter.AddData(chunk);
  }
  out += cutter.Buffer();
  if (out != in)
    FuzzSupport::Fail("bytes lost or doubled", "in:  " + in + "\nout: " + out);
}

// The engine's cutter against the plain rule: each line ends at a carriage return, and a buffer
// that reaches 2048 bytes without one is dropped at the end of its chunk.
void CheckLikeTheEngine(const std::vector<std::string>& chunks) {
  TComDataPacket cutter;
  cutter.SetStopString("\r");
  cutter.SetMaxBufferSize(2048);
  std::vector<std::string> lines;
  cutter.OnPacket = [&](TComDataPacket&, const std::string& line) { lines.push_back(line); };
  std::vector<std::string> expected;
  std::string buffer;
  for (const std::string& chunk : chunks) {
    cutter.AddData(chunk);
    buffer += chunk;
    for (std::size_t end; (end = buffer.find('\r')) != std::string::npos;) {
      expected.push_back(buffer.substr(0, end));
      buffer.erase(0, end + 1);
    }
    if (buffer.size() >= 2048)
      buffer.clear();
  }
  if (lines != expected || cutter.Buffer() != buffer)
    FuzzSupport::Fail("the engine's lines differ from the plain rule");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader{std::string_view(reinterpret_cast<const char*>(data), size)};
  const std::uint8_t options = reader.Byte();
  const std::string start = reader.Text(reader.Byte() % 4);
  const std::string stop = reader.Text(reader.Byte() % 4);
  const std::vector<std::string> chunks = reader.Chunks();
  CheckNothingLost(options, start, stop, chunks);
  CheckLikeTheEngine(chunks);
  return 0;
}
