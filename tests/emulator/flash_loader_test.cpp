// The rectifier's on-chip flash loader: entered by "RunOnChip", left by "RunFlash", its own
// commands, the three block formats with their checks, and the faults it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "emulator/rectifier_unit.h"
#include "tests/emulator/line_fixture.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The 128 bytes 00, 01, ... 7F with CR and NUL among them.
std::string CountingBlock() {
  std::string bytes;
  for (int i = 0; i < 128; ++i)
    bytes += static_cast<char>(i);
  return bytes;
}

// Two uppercase hex digits per byte, high half first, so 0xAB gives "AB" and 128 bytes give 256
// digits. Iterating as unsigned char keeps bytes above 7F from shifting as negative values.
std::string HexDigits(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) {
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
  }
  return text;
}

// The digits of the bytes followed by the checksum that makes them sum to 0.
std::string CheckedLine(const std::string& bytes) {
  // The sum is kept modulo 256 by the mask. For the counting block, 0 + 1 + ... + 127 is 8128,
  // whose low byte is C0, so the checksum byte is 40 and the line ends in "40" after 258 digits.
  unsigned sum = 0;
  for (unsigned char byte : bytes)
    sum += byte;
  return HexDigits(bytes + static_cast<char>(-sum & 0xFF));
}

// Wraps a LineFixture and reaches into the rectifier's loader, so tests can compare flash image
// bytes with what was sent.
class Loader {
 public:
  explicit Loader(std::vector<UnitOptions> units = {UnitOptions{}}) : fixture(std::move(units)) {}

  RectifierUnit& Unit(std::size_t index = 0) {
    // unit() returns the base type; the cast to RectifierUnit is what exposes loader().
    return static_cast<RectifierUnit&>(fixture.line.unit(index));
  }
  // The image bytes of one block.
  std::string Block(std::size_t address, std::size_t index = 0) {
    // Copies the 128 bytes from address on. The caller keeps address + 128 within the image.
    const std::vector<std::uint8_t>& image = Unit(index).loader().image();
    return std::string(image.begin() + static_cast<std::ptrdiff_t>(address),
                       image.begin() + static_cast<std::ptrdiff_t>(address + 128));
  }

  LineFixture fixture;
};

// What an unwritten 128-byte block reads as: every byte FF.
const std::string Erased(128, '\xFF');

}  // namespace

TEST(FlashLoader, RunOnChipStartsTheLoaderAndRunFlashTheFirmwareAgain) {
  // The command and its quick number must behave the same, so the whole sequence runs once for
  // each.
  for (const char* runOnChip : {"RunOnChip", "*39"}) {
    SCOPED_TRACE(runOnChip);
    Loader loader({With({{"loader-name", "Boot Flash"},
                         {"loader-version", "2.05"},
                         {"loader-date", "1999-12-31"},
                         {"flash-count", "41"}})});
    LineFixture& line = loader.fixture;
    EXPECT_EQ(line.Send({runOnChip}), Lines{}) << "the restart is not answered";
    // The loader starts with the configured flash count.
    EXPECT_NE(line.Control("show").find("chip=loader flash-count=41"), std::string::npos);
    // The loader answers the first three lines of the firmware's answer.
    EXPECT_EQ(line.Send({"SysInfo"}),
              (Lines{"SysName:Boot Flash", "SysVersion:2.05", "SysDate:1999-12-31"}));
    EXPECT_EQ(line.Send({"GetFlashCount"}), Lines{"41"});
    EXPECT_EQ(line.Send({"IncFlashCount"}), Lines{});
    EXPECT_EQ(line.Send({"GetFlashCount"}), Lines{"42"});
    // The firmware's commands mean nothing to the loader.
    EXPECT_EQ(line.Send({"RunStatus", "Dummy", "*27"}), Lines{});
    // Each firmware command is logged with a note instead of a reply.
    EXPECT_EQ(line.Notes(),
              (Lines{"not a loader command", "not a loader command", "not a loader command"}));

    EXPECT_EQ(line.Send({"RunFlash"}), Lines{});
    // Back in the firmware, SysInfo has all four lines again. The flash count raised in the loader
    // is kept.
    EXPECT_EQ(line.Send({"SysInfo"}).size(), 4u) << "the firmware answers again";
    EXPECT_EQ(line.Send({"RunStatus"}), Lines{"Passive"});
    EXPECT_NE(line.Control("show").find("chip=firmware flash-count=42"), std::string::npos);
  }
}

TEST(FlashLoader, CheckedHexBlocksAreWrittenOnlyWhenWhole) {
  Loader loader;  // loader 3.10
  LineFixture& line = loader.fixture;
  line.Send({"RunOnChip"});
  const std::string block = CountingBlock();
  // A checked block is 256 data digits plus 2 checksum digits at an address that is a multiple of
  // 128.
  EXPECT_EQ(line.Send({"LoadSectorHex", "256", CheckedLine(block)}), Lines{"Ok"});
  EXPECT_EQ(loader.Block(256), block);
  // The digits may come in either case.
  std::string lower = CheckedLine(std::string(128, '\xAB'));
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  // 65408 is 65536 minus 128, the last block of the image.
  EXPECT_EQ(line.Send({"LoadSectorHex", "65408", lower}), Lines{"Ok"});
  EXPECT_EQ(loader.Block(65408), std::string(128, '\xAB'));

  std::string badChecksum = CheckedLine(block);
  // Changing only the final digit leaves a well-formed line whose checksum no longer brings the
  // sum to 0.
  badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
  std::string notDigit = CheckedLine(block);
  // Position 10 lies within the data digits, so only the character test can refuse this line.
  notDigit[10] = 'G';
  const struct {
    const char* what;
    std::string address;
    std::string data;
  } refused[] = {
      {"checksum", "0", badChecksum},
      {"no digit", "0", notDigit},
      {"too short", "0", CheckedLine(block).substr(2)},
      {"no checksum", "0", HexDigits(block)},
      {"too long", "0", CheckedLine(block) + "00"},
      {"address off a block", "64", CheckedLine(block)},
      {"address beyond 64 KB", "65536", CheckedLine(block)},
      {"address no number", "0x100", CheckedLine(block)},
  };
  // Every refused line must answer Error: bad content, a wrong length, an address not a multiple
  // of 128, an address past 64 KB, or an address not in decimal.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(line.Send({"LoadSectorHex", c.address, c.data}), Lines{"Error"});
  }
  // Refused lines aimed at block 0 left it erased, and the earlier block at 256 is untouched.
  EXPECT_EQ(loader.Block(0), Erased);
  EXPECT_EQ(loader.Block(256), block) << "nothing written by a refused block";
  // After a refused block the loader takes commands again.
  EXPECT_EQ(line.Send({"GetFlashCount"}), Lines{"0"});
}

TEST(FlashLoader, HexDigitBlocksHaveNoChecksum) {
  // A 2.05 loader takes plain hex digits with no checksum. A checked line, being two digits too
  // long, is refused.
  Loader loader({With({{"loader-version", "2.05"}})});
  LineFixture& line = loader.fixture;
  line.Send({"RunOnChip"});
  const std::string block = CountingBlock();
  EXPECT_EQ(line.Send({"LoadSectorHex", "128", HexDigits(block)}), Lines{"Ok"});
  EXPECT_EQ(loader.Block(128), block);
  EXPECT_EQ(line.Send({"LoadSectorHex", "0", CheckedLine(block)}), Lines{"Error"});
  EXPECT_EQ(loader.Block(0), Erased);
}

TEST(FlashLoader, RawBlocksAreTakenByteForByteWithoutAReply) {
  // Each of these loader versions takes the block as 128 raw bytes.
  for (const char* version : {"1.5", "2.9999", "3.9999", "no version"}) {
    SCOPED_TRACE(version);
    Loader loader({With({{"loader-version", version}})});
    LineFixture& line = loader.fixture;
    line.Send({"RunOnChip"});
    const std::string block = CountingBlock();  // CR and NUL among the bytes
    // After the address line the next 128 bytes are the block, CR and NUL included, and they are
    // not answered.
    EXPECT_EQ(line.SendBytes("LoadSectorHex\r384\r" + block), Lines{});
    EXPECT_EQ(loader.Block(384), block);
    // One received record for the block, escaped as usual.
    const Transcript::Record& last = line.line.transcript().records().back();
    EXPECT_EQ(last.kind, 'R');
    EXPECT_EQ(last.raw, block);
    // The formatted record shows each byte as an escaped \xNN after a tab. It keeps no raw CR, so
    // one record stays on one line.
    const std::string record = Transcript::Format(last);
    EXPECT_NE(record.find("\t\\x00\\x01"), std::string::npos) << record;
    EXPECT_NE(record.find("\\x0C\\x0D\\x0E"), std::string::npos) << record;
    EXPECT_EQ(record.find('\r'), std::string::npos);
    // Lines are cut again after the block, also when it came in pieces.
    EXPECT_EQ(line.SendBytes("LoadSectorHex\r0\r" + block.substr(0, 50)), Lines{});
    EXPECT_EQ(line.SendBytes(block.substr(50) + "GetFlashCount\r"), Lines{"0"});
    EXPECT_EQ(loader.Block(0), block);
  }
}

TEST(FlashLoader, AnAddressedLoaderTakesItsPrefixBeforeARawBlock) {
  Loader loader({With({{"address", "05"}, {"loader-version", "1.5"}})});
  LineFixture& line = loader.fixture;
  // Unit 05 answers only lines with the ":05" prefix. The loader's SysInfo has three lines.
  EXPECT_EQ(line.Send({":05RunOnChip"}), Lines{});
  EXPECT_EQ(line.Send({":05SysInfo"}).size(), 3u);
  const std::string block = CountingBlock();
  // The prefix comes before every line, the raw block included. The received record keeps prefix
  // and block together.
  line.SendBytes(":05LoadSectorHex\r:05512\r:05" + block);
  EXPECT_EQ(loader.Block(512), block);
  EXPECT_EQ(line.line.transcript().records().back().raw, ":05" + block);
  // A block without the prefix is not the loader's.
  line.SendBytes(":05LoadSectorHex\r:05640\r" + block + "xyz");
  // Block 640 stays erased: bytes without the unit's prefix are not taken as the block.
  EXPECT_EQ(loader.Block(640), Erased);
  EXPECT_EQ(line.Notes(), Lines{"raw block without the unit's prefix, discarded"});
  EXPECT_EQ(line.Send({":05GetFlashCount"}), Lines{"0"});
}

TEST(FlashLoader, AnIdleRawBlockIsThrownAway) {
  Loader loader({With({{"loader-version", "1.5"}})});
  LineFixture& line = loader.fixture;
  line.Send({"RunOnChip"});
  // Only 100 of the 128 bytes arrive. After 301 ms with nothing more, the partial block is
  // dropped, so the following GetFlashCount is read as a command.
  line.SendBytes("LoadSectorHex\r0\r" + std::string(100, '\x11'));
  line.Wait(301);
  EXPECT_EQ(line.Send({"GetFlashCount"}), Lines{"0"});
  EXPECT_EQ(loader.Block(0), Erased);
  EXPECT_EQ(line.Notes(), Lines{"raw block idle, discarded"});
}

TEST(FlashLoader, FaultsMeetBlocksAndSysInfo) {
  // Every LoadSectorHex reply is held back 40 ms and turned into Error by the fault.
  Loader loader({With({{"fault", "error=LoadSectorHex"}, {"delay", "LoadSectorHex=40"}})});
  LineFixture& line = loader.fixture;
  line.Send({"RunOnChip"});
  const std::string block = CountingBlock();
  // A fault named for the block meets it once, at its end.
  EXPECT_EQ(line.Send({"LoadSectorHex", "0", CheckedLine(block)}), Lines{});
  EXPECT_EQ(line.Wait(40), Lines{"Error"});
  EXPECT_EQ(loader.Block(0), block) << "the loader wrote it; the reply says otherwise";

  // Clearing the faults reports that none remain.
  EXPECT_EQ(line.Control("fault clear"), "ok faults none");
  struct Case {
    const char* fault;
    Lines block;
    Lines sysInfo;
  };
  const Case cases[] = {
      {"silent", {}, {}},
      {"extra",
       {"Ok", "Ok"},
       {"SysName:Kestrum Flash Loader", "SysVersion:3.10", "SysDate:2021-05-12", "Ok"}},
      {"error", {"Error"}, {"Error"}},
  };
  // Each row arms one fault on LoadSectorHex, then one on SysInfo. Silent drops the reply, extra
  // adds an Ok after it, and error replaces it with Error. The extra row's SysInfo shows the
  // loader's default name, version and date.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(line.Control(std::string("fault ") + c.fault + " LoadSectorHex 1").substr(0, 2),
              "ok");
    line.Send({"LoadSectorHex", "128", CheckedLine(block)});
    EXPECT_EQ(line.Wait(40), c.block);
    EXPECT_EQ(line.Control(std::string("fault ") + c.fault + " SysInfo 1").substr(0, 2), "ok");
    EXPECT_EQ(line.Send({"SysInfo"}), c.sysInfo);
  }
}

TEST(FlashLoader, TheImageGoesToAFileAndTheCountCanBeSet) {
  // A temporary folder receives the image file.
  TempProgramFolder folder;
  Loader loader;
  LineFixture& line = loader.fixture;
  line.Send({"RunOnChip"});
  line.Send({"LoadSectorHex", "65408", CheckedLine(CountingBlock())});
  const std::filesystem::path file = folder / "image.bin";
  // "image PATH" writes the whole 64 KB image and reports its size.
  EXPECT_EQ(line.Control("image " + file.string()), "ok image 65536 bytes");
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 65536u);
  // Only the last block was written; every byte before it is still FF.
  EXPECT_EQ(bytes.substr(0, 65408), std::string(65408, '\xFF'));
  EXPECT_EQ(bytes.substr(65408), CountingBlock());
  // A path under folders that do not exist gives a reply beginning "error: image".
  EXPECT_EQ(line.Control("image " + (folder / "no/such/folder/x").string()).substr(0, 12),
            "error: image");

  // The control channel can set the loader's flash count and version while the loader runs. The
  // next SysInfo reports the new version.
  EXPECT_EQ(line.Control("set flash-count 7"), "ok flash-count");
  EXPECT_EQ(line.Send({"GetFlashCount"}), Lines{"7"});
  EXPECT_EQ(line.Control("set loader-version 1.5"), "ok loader-version");
  EXPECT_EQ(line.Send({"SysInfo"})[1], "SysVersion:1.5");
}
