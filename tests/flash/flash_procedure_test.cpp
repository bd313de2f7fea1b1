// The flash procedure against the rectifier emulator on a pseudo-terminal: the loader's checks,
// the three block formats byte for byte, the replies and their boxes, refusals and time-outs, and
// the image the emulated loader ends up with.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "flash/flash_form.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_monitor.h"
#include "link/rectifier.h"
#include "platform/program_end.h"
#include "tests/flash/hex_fixtures.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

using namespace HexFixtures;

namespace {

using Lines = std::vector<std::string>;

// The window as a test plays it: showing it activates the form, then the test's user acts. It
// records what the form showed at each repaint.
class ScriptedView final : public IFlashFormView {
 public:
  // This acts as the modal window. It activates the form, keeps what activation displayed, then
  // runs the user's script; Flash goes on only after the script returns.
  void ShowModal() override {
    ++shows;
    form->FormActivate();
    activated = form->Shown;
    if (user)
      user();
  }
  void CloseWindow() override { ++closes; }
  // Each repaint records the gauge position, runs the test's hook, counts whether the form refused
  // to close, and presses Exit. A transfer that let Exit through would show up as an extra close.
  void Repaint() override {
    progress.push_back(form->Shown.ProgressGaugePosition);
    if (repainted)
      repainted();
    if (!form->CanClose())
      ++repaintsWhileBusy;
    // The user tries to leave while the loader is written.
    form->ExitButtonClick();
  }

  // Set by the fixture's constructor before any Flash, because ShowModal and Repaint use it.
  TFlashForm* form = nullptr;
  // Set by UpdateWith. When it is empty, the window is activated and left at once.
  std::function<void()> user;
  // Only the program-end test sets this hook, to act at a chosen repaint.
  std::function<void()> repainted;
  int shows = 0;
  int closes = 0;
  int repaintsWhileBusy = 0;
  TFlashShown activated;
  std::vector<int> progress;
};

class FlashProcedure : public testing::Test {
 protected:
  // The port table must be set up before the net form is used. The rectifier's name, type, version
  // and date become the window's firmware fields, with 3.3 shown as "3.30". Number 4 and COM6
  // appear in the lost-line message.
  FlashProcedure() {
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
    view.form = &form;
    rectifier.Number = 4;
    rectifier.PCPort = "COM6";
    rectifier.SysName = "Kestrum PP 100";
    rectifier.SysArt = 7;
    rectifier.SysVersion = 3.3;
    rectifier.SysDate = "2024-03-01";
  }

  void StartEmulator(std::vector<std::string> options, const std::string& address = "") {
    // Each emulator is a rectifier plugged in anew, once the last one's line is seen dead:
    // connecting it tries its line afresh.
    if (net.ComPort().Connected()) {
      EXPECT_TRUE(Eventually([&] { return !net.ComPort().EventThreadFailure().empty(); }));
    }
    net.ForgetDeadLine(rectifier.PCPort);
    rectifier.NetAddress = address;
    // The address goes both to the emulator, as its first option, and to the rectifier, so both
    // sides agree on it. An empty address adds no option.
    if (!address.empty())
      options.insert(options.begin(), {"--address", address});
    emulator = std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, home.path(), "COM6", options);
  }

  // The user opens a HEX file of these lines, presses Update and leaves with Exit.
  void UpdateWith(const std::vector<std::string>& lines) {
    const std::filesystem::path file = home / "firmware.hex";
    // Written in binary mode, so the reader sees exactly the line endings that File builds.
    std::ofstream(file, std::ios::binary) << File(lines);
    // This script runs inside ShowModal. It opens the file, presses Update (which runs the whole
    // transfer), keeps the shown state, then presses Exit.
    view.user = [this, file] {
      prompter.AnswerOpenFileName(file);
      form.OpenFirmwareClick();
      // An ASSERT failing here only returns from this lambda, so the test goes on without pressing
      // Update.
      ASSERT_TRUE(form.Shown.UpdateButtonEnabled);
      form.UpdateButtonClick();
      // Taken before Exit, so these fields show how the transfer itself ended.
      afterUpdate = form.Shown;
      form.ExitButtonClick();
    };
  }

  // The emulated loader's image.
  std::string EmulatedImage() {
    // The emulator writes its loader image to this file, and every byte of it is read back for
    // comparison with the form's image.
    const std::filesystem::path file = home / "image.bin";
    emulator->Say("image " + file.string());
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string FormImage() const { return {form.FlashImage.begin(), form.FlashImage.end()}; }

  // The lines received as they came, once the last one is in.
  Lines Raw(std::size_t count) {
    // Waits for count lines first, so the comparison sees the whole exchange and not just the part
    // that has arrived so far.
    emulator->ReceivedAtLeast(count);
    return emulator->ReceivedRaw();
  }

  TempProgramFolder home;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;  // quick commands on
  std::unique_ptr<EmulatorRig> emulator;
  TNetForm net;
  TRectifier rectifier;
  ScriptedView view;
  TFlashForm form{net, view};
  TFlashShown afterUpdate;
};

// Repeats the pair count times, so Digits(3, "FF") gives "FFFFFF".
std::string Digits(std::size_t count, const char* pair) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += pair;
  return text;
}

// A code area 0100 - 0380 with data in the blocks 0100 and 0200 only.
const std::vector<std::string> TwoBlocks = {"Version: 3.21", Data(0x0100, 128, 0x01),
                                            Data(0x0200, 16, 0x22), Data(0x0370, 16, 0xFF),
                                            EndOfFile};
// The file puts 16 bytes of 22 at 0200, and the rest of that block stays FF.
const std::string Block0200 = Digits(16, "22") + Digits(112, "FF");

}  // namespace

TEST_F(FlashProcedure, Loader3SendsCheckedLinesAndTheImageArrivesWhole) {
  // A checked-line loader with a flash count of 12.
  StartEmulator({"--loader-version", "3.1", "--flash-count", "12"});
  UpdateWith(TwoBlocks);
  // Flash runs the whole procedure. The window's script opens the file and presses Update inside
  // it.
  form.Flash(rectifier);

  // Quick commands are off: every line by name. The blocks 0180, 0280, 0300 and 0380 are all FF.
  const Lines expected = {"RunOnChip",     "SysInfo", "GetFlashCount",
                          "LoadSectorHex", "256",     Digits(128, "01") + "80",
                          "LoadSectorHex", "512",     Block0200 + "50",
                          "IncFlashCount", "RunFlash"};
  // Addresses are sent in decimal, so 0100 is 256 and 0200 is 512. Each block ends with the byte
  // that brings its sum to 0 mod 256: 128 × 01 = 0x80 gives 80, and 16 × 22 + 112 × FF = 0x71B0
  // gives 50.
  EXPECT_EQ(Raw(expected.size()), expected);
  EXPECT_EQ(EmulatedImage(), FormImage());
  // The emulator reports the count raised from 12 to 13 and the chip running its firmware again.
  EXPECT_NE(emulator->Say("show").find("chip=firmware flash-count=13"), std::string::npos);

  EXPECT_EQ(view.shows, 1);
  // Activation fills the on-chip fields from SysInfo and GetFlashCount, and the firmware fields
  // from the rectifier the constructor set up.
  EXPECT_EQ(view.activated.OnChipNameLabel, "Kestrum Flash Loader");
  EXPECT_EQ(view.activated.OnChipVersionLabel, "3.1");
  EXPECT_EQ(view.activated.OnChipDateLabel, "2021-05-12");
  EXPECT_EQ(view.activated.FlashCycleLabel, "12");
  EXPECT_EQ(view.activated.FirmwareNameLabel, "Kestrum PP 100");
  EXPECT_EQ(view.activated.FirmwareTypeLabel, "7");
  EXPECT_EQ(view.activated.FirmwareVersionLabel, "3.30");
  EXPECT_EQ(view.activated.FirmwareDateLabel, "2024-03-01");
  EXPECT_EQ(view.activated.NewProductLabel, (TFlashLabel{"Not loaded", false}));
  EXPECT_FALSE(view.activated.UpdateButtonEnabled);

  // The gauge after each examined block, then the end; no Exit while the loader is written.
  EXPECT_EQ(view.progress, (std::vector<int>{0, 0, 20, 40, 60, 80, 100, 100}));
  // Every repaint found the form unable to close, so each Exit that Repaint pressed during the
  // transfer was refused.
  EXPECT_EQ(view.repaintsWhileBusy, static_cast<int>(view.progress.size()));
  EXPECT_EQ(view.closes, 1) << "only the Exit after the transfer";
  EXPECT_EQ(afterUpdate.StatusLabel, "Start sector: $0100 End sector: $0380");
  EXPECT_TRUE(afterUpdate.FinishedLabelVisible);
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Finished");
  EXPECT_FALSE(afterUpdate.UpdateButtonEnabled) << "a second transfer needs the file again";
  EXPECT_TRUE(afterUpdate.ExitButtonEnabled && afterUpdate.FileMenuEnabled &&
              afterUpdate.HelpMenuEnabled);
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_TRUE(prompter.shown.empty());
  // The only pause is the loader's start. Checked-line blocks add no sleep on the fake clock.
  EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{1000})) << "the loader's start";
  // After the procedure, the port is released and quick commands are on again.
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(net.UseQuickCommands()) << "restored";
}

TEST_F(FlashProcedure, Loader2SendsDigitPairsOneByOneWithoutChecksum) {
  StartEmulator({"--loader-version", "2.05"});
  UpdateWith(TwoBlocks);
  form.Flash(rectifier);
  // The same exchange as loader 3, but each block ends without checksum digits.
  const Lines expected = {"RunOnChip", "SysInfo",         "GetFlashCount", "LoadSectorHex",
                          "256",       Digits(128, "01"), "LoadSectorHex", "512",
                          Block0200,   "IncFlashCount",   "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  EXPECT_EQ(EmulatedImage(), FormImage());
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Finished");
  EXPECT_TRUE(prompter.shown.empty());
  // The prefix alone, 128 pairs and the CR: each its own send, so its own line in the monitor.
  Lines sent;
  // The monitor keeps one line per send, which is what lets the pieces of a block be counted.
  for (const TMonitorLine& line : net.Monitor().Lines())
    if (line.sent)
      sent.push_back(line.text);
  const auto address = std::find(sent.begin(), sent.end(), "512\r");
  // This check comes first, so building block below never reads past the end of sent.
  ASSERT_GE(sent.end() - address, 1 + 130);
  Lines block(address + 1, address + 1 + 130);
  // With no net address, the prefix piece is an empty string.
  Lines pieces = {""};
  for (int i = 0; i < 16; ++i)
    pieces.push_back("22");
  for (int i = 16; i < 128; ++i)
    pieces.push_back("FF");
  pieces.push_back("\r");
  EXPECT_EQ(block, pieces);
}

TEST_F(FlashProcedure, RawBlocksPutEveryByteOnTheLineAsItIs) {
  StartEmulator({"--loader-version", "1.5"});
  // Every byte 00..FF once: CR and NUL among them.
  UpdateWith({Record(0, 0x0000, Counting(128, 0x00)), Record(0, 0x0080, Counting(128, 0x80))});
  form.Flash(rectifier);
  // Builds the block exactly as the emulator received it: 128 bytes counting up from first.
  auto bytes = [](std::uint8_t first) {
    const std::vector<std::uint8_t> counting = Counting(128, first);
    return std::string(counting.begin(), counting.end());
  };
  // No "GetFlashCount" below 2.0, no replies to the blocks.
  const Lines expected = {"RunOnChip",     "SysInfo",       "LoadSectorHex", "0",
                          bytes(0x00),     "LoadSectorHex", "128",           bytes(0x80),
                          "IncFlashCount", "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  EXPECT_EQ(EmulatedImage(), FormImage());
  // Below 2.0 no flash count is asked for, so the field stays empty.
  EXPECT_EQ(view.activated.FlashCycleLabel, "");
  // The 1000 of the loader's start, then one 500 after each of the two blocks sent.
  EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{1000, 500, 500}));
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Finished");
}

TEST_F(FlashProcedure, ALoaderThatCannotBeServedGetsNoWindowButRunFlash) {
  const std::string notFlashable =
      "The rectifier is not flashable.\rIf updating is required, get an updated PROM from the "
      "supplier.";
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string address;
    std::string box;  // empty: none
    Lines raw;
  };
  // In every refusal, SysInfo is followed straight by RunFlash: no window opens and no flash count
  // is asked for.
  const Lines direct = {"RunOnChip", "SysInfo", "RunFlash"};
  // "3.1a" is not a strict number, 4.0 is above what is served, and 1.5 on address 05 is refused,
  // with every line prefixed ":05". An unanswered SysInfo and a SysInfo with an extra line are
  // refused without any box.
  const Case cases[] = {
      {"no flash loader", {"--loader-name", "Boot loader"}, "", notFlashable, direct},
      {"version no number", {"--loader-version", "3.1a"}, "", notFlashable, direct},
      {"too new",
       {"--loader-version", "4.0"},
       "",
       "The rectifiers on-chip flash loader is too new for this Kestrum version.\rGet the latest "
       "version of Kestrum from the supplier.",
       direct},
      {"below 2.0 on a net address",
       {"--loader-version", "1.5"},
       "05",
       "The flash version 1.5 doesn't work on the network.\rConnect directly to PC's COM-port and "
       "set net address to 00.",
       {":05RunOnChip", ":05SysInfo", ":05RunFlash"}},
      {"SysInfo unanswered", {"--fault", "silent=SysInfo"}, "", "", direct},
      {"SysInfo with four lines", {"--fault", "extra=SysInfo"}, "", "", direct},
  };
  // Each case starts its own emulator and resets the box list and the show count. Resetting the
  // emulator at the end lets the next StartEmulator see the line go dead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEmulator(c.options, c.address);
    prompter.shown.clear();
    view.shows = 0;
    form.Flash(rectifier);
    EXPECT_EQ(view.shows, 0);
    EXPECT_EQ(Raw(c.raw.size()), c.raw);
    if (c.box.empty()) {
      EXPECT_TRUE(prompter.shown.empty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u);
      // Refusal boxes have the caption Error, an exclamation icon and an OK button only.
      EXPECT_EQ(prompter.shown[0].caption, "Error");
      EXPECT_EQ(prompter.shown[0].text, c.box);
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(prompter.shown[0].buttons, mbOk);
    }
    EXPECT_FALSE(net.PortInUse);
    EXPECT_TRUE(net.UseQuickCommands());
    emulator.reset();
  }
}

TEST_F(FlashProcedure, ABlockAnsweredErrorAsksWhetherToGoOn) {
  const std::vector<std::string> image = {Data(0x0000, 128, 0x11), Data(0x0080, 128, 0x22)};
  const Lines start = {"RunOnChip", "SysInfo", "GetFlashCount", "LoadSectorHex", "0"};
  struct Case {
    const char* version;
    MessageButton answer;
    std::string box;
    Lines afterFirstBlock;
  };
  // The 3.1 box has a blank after the CR and the 2.05 box has none. On OK, the second block goes
  // out: 128 × 22 = 0x1100, so its checksum is 00.
  const Case cases[] = {
      {"3.1", mbCancel, "Flash Error\r Continue?", {"RunFlash"}},
      {"3.1",
       mbOk,
       "Flash Error\r Continue?",
       {"LoadSectorHex", "128", Digits(128, "22") + "00", "IncFlashCount", "RunFlash"}},
      {"2.05",
       mbOk,
       "Flash Error\rContinue?",
       {"LoadSectorHex", "128", Digits(128, "22"), "IncFlashCount", "RunFlash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.answer == mbOk ? " OK" : " Cancel"));
    StartEmulator({"--loader-version", c.version, "--fault", "error=LoadSectorHex"});
    // The fault is cleared and set again through the running emulator, so that a block is answered
    // with an error.
    emulator->Say("fault clear");
    emulator->Say("fault error LoadSectorHex 1");
    prompter.shown.clear();
    prompter.beeps = 0;
    // This is the user's answer to the Continue box.
    prompter.Answer(c.answer);
    UpdateWith(image);
    form.Flash(rectifier);

    Lines expected = start;
    const bool checked = std::string(c.version) == "3.1";
    // 128 × 11 = 0x880, so a checked line ends in 80.
    expected.push_back(Digits(128, "11") + (checked ? "80" : ""));
    expected.insert(expected.end(), c.afterFirstBlock.begin(), c.afterFirstBlock.end());
    EXPECT_EQ(Raw(expected.size()), expected);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Flash Error");
    EXPECT_EQ(prompter.shown[0].text, c.box);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown[0].buttons, mbOk | mbCancel);
    // A block not taken is never reported as finished.
    EXPECT_TRUE(afterUpdate.FinishedLabelVisible);
    EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Not finished");
    // A beep comes only when the user chose to go on; Cancel ends with no beep.
    EXPECT_EQ(prompter.beeps, c.answer == mbOk ? 1 : 0);
    EXPECT_FALSE(net.PortInUse);
    emulator.reset();
  }
}

TEST_F(FlashProcedure, AnEmptyImageSendsOnlyIncFlashCount) {
  StartEmulator({});
  UpdateWith({EndOfFile});
  form.Flash(rectifier);
  const Lines expected = {"RunOnChip", "SysInfo", "GetFlashCount", "IncFlashCount", "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  // Range(0, 0) walks one block with no data, so a single 100 follows the two leading zeros.
  EXPECT_EQ(view.progress, (std::vector<int>{0, 0, 100}));
  EXPECT_EQ(afterUpdate.StatusLabel, "Start sector: $0000 End sector: $0000");
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Finished");
}

TEST_F(FlashProcedure, AnImageEndingAtFFFFEndsAfterItsLastBlock) {
  StartEmulator({});
  // Data at FFF0 and one byte at 0000 make the code area 0000 to FFFF. All 512 blocks are
  // examined, but only the first and the last are sent.
  UpdateWith({Data(0xFFF0, 16, 0x5A), Data(0x0000, 1, 0x5A)});
  form.Flash(rectifier);
  // 65408 is FF80 in decimal. 5A + 127 × FF leaves DB, so the checksum is 25. 112 × FF + 16 × 5A =
  // 30000 leaves 30, so the checksum is D0.
  const Lines expected = {"RunOnChip",     "SysInfo", "GetFlashCount",
                          "LoadSectorHex", "0",       "5A" + Digits(127, "FF") + "25",
                          "LoadSectorHex", "65408",   Digits(112, "FF") + Digits(16, "5A") + "D0",
                          "IncFlashCount", "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  EXPECT_EQ(view.progress.size(), 2u + 512u) << "512 blocks examined, none twice";
  EXPECT_EQ(view.progress.back(), 100);
  EXPECT_EQ(EmulatedImage(), FormImage());
}

TEST_F(FlashProcedure, ABlockWithoutAnswerInTimeHasFailed) {
  StartEmulator({"--fault", "silent=LoadSectorHex"});
  prompter.Answer(mbCancel);
  UpdateWith({Data(0x0000, 4, 0x01)});
  form.Flash(rectifier);  // waits the block's 8 s
  // 4 × 01 + 124 × FF leaves 88 mod 256, so the checksum is 78. After Cancel, RunFlash follows
  // with no IncFlashCount.
  const Lines expected = {"RunOnChip",     "SysInfo", "GetFlashCount",
                          "LoadSectorHex", "0",       "01010101" + Digits(124, "FF") + "78",
                          "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Flash Error\r Continue?");
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Not finished");
  // No beep after the user cancels.
  EXPECT_EQ(prompter.beeps, 0);
}

TEST_F(FlashProcedure, FieldsOfAnEarlierLoaderNeverStay) {
  StartEmulator({"--flash-count", "12"});
  form.Flash(rectifier);
  EXPECT_EQ(view.activated.FlashCycleLabel, "12");
  // The loader version text is kept on the form after Flash returns.
  EXPECT_EQ(form.LoaderVersionText, "3.10");

  // The next rectifier's loader is older: no count asked, none shown.
  emulator->Say("set loader-version 1.5");
  emulator->Say("set loader-date 1998");
  form.Flash(rectifier);
  EXPECT_EQ(view.shows, 2);
  EXPECT_EQ(view.activated.FlashCycleLabel, "");
  EXPECT_EQ(view.activated.OnChipVersionLabel, "1.5");
  EXPECT_EQ(view.activated.OnChipDateLabel, "1998");

  // One that answers nothing leaves nothing of the last.
  emulator->Say("fault silent SysInfo");
  form.Flash(rectifier);
  // The show count stays at 2: a loader that does not answer SysInfo gets no window, and its name
  // and version are cleared rather than kept.
  EXPECT_EQ(view.shows, 2);
  EXPECT_EQ(form.LoaderName, "");
  EXPECT_EQ(form.LoaderVersion, 0);
}

TEST_F(FlashProcedure, ARefusedPortSendsNothing) {
  StartEmulator({});
  // This is the name of the operation holding the port.
  net.ProcessName = "Download";
  {
    TNetForm::PortHold holder = net.OpenPort("COM6", "");
    // With COM6 held, each of the three port operations Flash tries is refused with its own box,
    // and none of them reaches the emulator.
    form.Flash(rectifier);
    EXPECT_EQ(view.shows, 0);
    EXPECT_EQ(prompter.shown.size(), 3u);
    for (const char* process : {"RunOnChip", "EvalFlashability", "RunFlash"}) {
      const bool named = std::any_of(prompter.shown.begin(), prompter.shown.end(), [&](auto& box) {
        return box.text.find(std::string("by: ") + process) != std::string::npos;
      });
      EXPECT_TRUE(named) << process;
    }
    EXPECT_TRUE(net.UseQuickCommands());
    EXPECT_TRUE(net.PortInUse) << "the holder keeps its hold";
  }
  EXPECT_TRUE(emulator->Received().empty());

  // The window is open and another operation holds the port at Update.
  prompter.shown.clear();
  UpdateWith({Data(0, 4, 1)});
  const auto user = view.user;
  // The script takes the port before opening the file and pressing Update, and holds it until the
  // script returns, so the whole transfer meets the hold.
  view.user = [&] {
    TNetForm::PortHold holder = net.OpenPort("COM6", "");
    user();
  };
  form.Flash(rectifier);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("by: Transfer"), std::string::npos);
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Not finished");
  // GetFlashCount went out before the window opened. The refused transfer sends no block, yet
  // RunFlash still follows.
  const Lines expected = {"RunOnChip", "SysInfo", "GetFlashCount", "RunFlash"};
  EXPECT_EQ(Raw(expected.size()), expected);
  // The port is free once both holds are gone.
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(FlashProcedure, ALineLostUnderATransferEndsItNotFinished) {
  // The raw form gets no answers: without the line's failure nothing would tell a block lost.
  StartEmulator({"--loader-version", "1.5", "--fault", "hangup=LoadSectorHex"});
  // One 128-byte record for each of the 512 blocks, so every block has data and is sent.
  std::vector<std::string> image;
  for (unsigned address = 0; address < 0x10000; address += 128)
    image.push_back(Data(static_cast<std::uint16_t>(address), 128, 0x5A));
  UpdateWith(image);
  form.Flash(rectifier);
  // The loss is told once; RunFlash on the dead line says nothing.
  ASSERT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());
  // The text names rectifier 4 and COM6, both from the fixture.
  EXPECT_EQ(prompter.shown[0].text,
            "Communication problem with rectifier 4.\rThe line on COM6 is gone (cable or adapter "
            "unplugged): connect again once it is back.\r\rExit process: Transfer");
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Not finished");
  EXPECT_LT(view.progress.back(), 100) << "the transfer stopped at the lost block";
  EXPECT_EQ(prompter.beeps, 1) << "the loss's beep; no IncFlashCount";
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(net.UseQuickCommands());
}

TEST_F(FlashProcedure, TheProgramsEndWaitsForATransferUnderWayAndRunFlashGoesOut) {
  // Ten blocks of data, each answered after 30 ms.
  StartEmulator({"--delay", "LoadSectorHex=30"});
  std::vector<std::string> image;
  for (int block = 0; block < 10; ++block)
    image.push_back(Data(block * 128, 128, 0x11));
  UpdateWith(image);
  // SIGTERM comes after the first block, and the loader refuses the second; the end itself waits
  // for the transfer.
  bool signalWaits = false;
  std::size_t repaintsAtEnd = 0;
  // The first function reports whether an end is pending. The second runs at the end and notes how
  // many repaints had happened by then.
  ProgramEnd::Install([&signalWaits] { return signalWaits; },
                      [&] { repaintsAtEnd = view.progress.size(); });
  view.repainted = [&] {
    // Three repaints means the two leading zeros plus the first block's.
    if (view.progress.size() == 3) {
      signalWaits = true;
      emulator->Say("fault error LoadSectorHex 1");
    }
  };
  form.Flash(rectifier);
  // The handlers are removed again, so no later test runs under them.
  ProgramEnd::Install({}, {});

  // Every block went out, the flash was counted and the firmware restarted; nobody was asked
  // about the refused block.
  const Lines lines = Raw(3 + 3 * 10 + 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadSectorHex"), 10);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "IncFlashCount");
  EXPECT_EQ(lines.back(), "RunFlash");
  EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().front();
  EXPECT_EQ(repaintsAtEnd, view.progress.size()) << "the end came after the last block";
  EXPECT_EQ(view.progress.back(), 100);
  // The refused second block leaves the transfer not finished, even though every block went out.
  EXPECT_EQ(afterUpdate.FinishedLabelCaption, "Not finished");
}
