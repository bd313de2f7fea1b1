// The connection handshake against the rectifier emulator on a pseudo-terminal (what crossed the
// line, the result and the box), and against a scripted line for answers the emulator never
// gives.
#include "link/net_handshake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "tests/link/net_test_support.h"
#include "tests/support/emulator_process.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/transcript_file.h"

namespace {

using Lines = std::vector<std::string>;

// The message box expected for firmware 3.03, one step below the accepted range. A CR separates
// its lines and a double CR makes the blank line.
const std::string TooOld3_03 =
    "The firmware version 3.03 inside rectifier no. 2 (Bath 1)\r"
    "is too old for this Kestrum version 3.1.1.0.\r"
    "Please update firmware.\r\r"
    "Kestrum will only allow you to design, not run.";
const std::string TooNew3_50 =
    "The firmware version 3.50 inside rectifier no. 2 (Bath 1)\r"
    "is too new for this Kestrum version 3.1.1.0.\r"
    "Please update Kestrum.\r\r"
    "Kestrum will only allow you to design, not run.";

// Each test gets a fresh folder, a fake clock, a scripted prompter and rectifier no. 2 "Bath 1" on
// COM3. That rectifier is where the "rectifier no. 2 (Bath 1)" in the box texts comes from.
class HandshakeTest : public testing::Test {
 protected:
  HandshakeTest() {
    // Resets the shared port table so that ports set by earlier tests do not carry over.
    ComSetup::InitPortTable();
    // The engine reads defaults such as useQuickCommands through this pointer. settings is
    // declared before net, so it is destroyed after net.
    net.SetSettings(&settings);
    rectifier.Number = 2;
    rectifier.Name = "Bath 1";
    rectifier.PCPort = "COM3";
  }

  // Starts the emulator on COM3 with a transcript.
  void StartEmulator(std::vector<std::string> options) {
    // Port and transcript options go first and the case's own options follow. The transcript lands
    // in the temporary folder that Received reads.
    options.insert(options.begin(),
                   {"--port", "COM3", "--transcript", (home / "transcript.txt").string()});
    emulator = std::make_unique<EmulatorProcess>(KESTRUM_RECTIFIER_PATH, options, home.path());
    // The emulator prints "ready COM3" once it listens, so EstablishComm never opens a port that
    // does not exist yet. This ASSERT in a helper ends only the helper, not the test.
    ASSERT_EQ(emulator->ReadLine().substr(0, 10), "ready COM3");
  }

  // Ends the emulator; the port lets go of its line so the next one is opened afresh.
  void NextEmulator() {
    // The engine's port is closed before the emulator process goes, so the next case opens a new
    // line instead of holding the old one.
    net.ComPort().Close();
    emulator.reset();
  }

  // The lines the emulator received as they came (prefix and quick numbers kept).
  Lines Received() { return TranscriptFile(home / "transcript.txt").ReceivedRaw(); }

  TempProgramFolder home;
  FakeClock clock;  // the wake-up pauses pass at once
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  // Destroyed after net, because members go in reverse order. The temporary folder holding the
  // transcript goes last.
  std::unique_ptr<EmulatorProcess> emulator;
  TNetForm net;
  TRectifier rectifier;
};

// One firmware case: the emulator options after port and transcript, the EstablishComm result, the
// expected box text, and the raw lines received.
struct VersionCase {
  std::vector<std::string> options;
  bool accepted;
  std::string box;  // empty: none
  Lines received;
};

TEST_F(HandshakeTest, FirmwareRangeAndRestart) {
  // *40 and *34 are the quick numbers of GetFlashable and GetSerialNumber. A refused version still
  // gets asked for flashable, but never for the serial number.
  const Lines accepted = {"Dummy", "SysInfo", "*40", "*34"};
  const Lines refused = {"Dummy", "SysInfo", "*40"};
  // Some old firmware is sent RunVorn, and the handshake then starts again from Dummy and SysInfo.
  const Lines restarted = {"Dummy", "SysInfo", "RunVorn", "Dummy", "SysInfo", "*40"};
  Lines restartedAccepted = restarted;
  restartedAccepted.push_back("*34");
  // The range is bounded by 3.04 and 3.49 (accepted) and by 3.03 and 3.50 (refused). 2.2 and 2.5
  // get the restart; 2.1 is refused straight away. After a restart, 2.5 still reports 2.50, while
  // 2.2 comes back as 3.10 and passes.
  const VersionCase cases[] = {
      {{"--version", "3.04"}, true, "", accepted},
      {{"--version", "3.49"}, true, "", accepted},
      {{"--version", "3.03"}, false, TooOld3_03, refused},
      {{"--version", "3.50"}, false, TooNew3_50, refused},
      {{"--version", "3.495"}, false, TooNew3_50, refused},
      {{"--version", "2.5"},
       false,
       "The firmware version 2.50 inside rectifier no. 2 (Bath 1)\r"
       "is too old for this Kestrum version 3.1.1.0.\r"
       "Please update firmware.\r\r"
       "Kestrum will only allow you to design, not run.",
       restarted},
      {{"--version", "2.2", "--version-after-runvorn", "3.10"}, true, "", restartedAccepted},
      {{"--version", "2.1"},
       false,
       "The firmware version 2.10 inside rectifier no. 2 (Bath 1)\r"
       "is too old for this Kestrum version 3.1.1.0.\r"
       "Please update firmware.\r\r"
       "Kestrum will only allow you to design, not run.",
       refused},
  };
  for (const VersionCase& c : cases) {
    // Failure messages name the version under test, which is always the second option.
    SCOPED_TRACE(c.options[1]);
    StartEmulator(c.options);
    // The box list is cleared per case, so every case's box count is its own.
    prompter.shown.clear();
    EXPECT_EQ(net.EstablishComm(rectifier), c.accepted);
    EXPECT_EQ(Received(), c.received);
    if (c.box.empty()) {
      EXPECT_TRUE(prompter.shown.empty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].caption, "Incompatible Firmware Version");
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(prompter.shown[0].text, c.box);
    }
    // Whatever the result, the handshake leaves the port free and quick commands switched on.
    EXPECT_FALSE(net.PortInUse);
    EXPECT_TRUE(net.UseQuickCommands());
    // Without closing here, the next case's EstablishComm would still talk to the previous
    // emulator's line.
    NextEmulator();
  }
}

TEST_F(HandshakeTest, ReadsTheIdentityAndLearnsTheSerialNumber) {
  StartEmulator({"--version", "3.30", "--sysname", "KR 30", "--sysdate", "2025-11-02", "--sysart",
                 "4711", "--serial", "SN-77"});
  rectifier.NetAddress = "00";
  rectifier.SerialNumber = "old";
  // Set beforehand so the check below shows the handshake clears channel 3's presence.
  rectifier.SamplerChannels[3].Present = true;
  EXPECT_TRUE(net.EstablishComm(rectifier));
  EXPECT_EQ(rectifier.SysName, "KR 30");
  // Exact comparison works because "3.30" parses to the same double as the literal.
  EXPECT_EQ(rectifier.SysVersion, 3.30);
  EXPECT_EQ(rectifier.SysDate, "2025-11-02");
  EXPECT_EQ(rectifier.SysArt, 4711);
  EXPECT_TRUE(rectifier.FlashData.Flashable);
  EXPECT_EQ(rectifier.ReportedSerial, "SN-77");
  // The reported serial replaces the stored one while the rectifier is not bound to its serial
  // number.
  EXPECT_EQ(rectifier.SerialNumber, "SN-77");
  EXPECT_FALSE(rectifier.SamplerChannels[3].Present);
  // The process name stays the handshake's after a successful run.
  EXPECT_EQ(net.ProcessName, "EstablishComm");

  // Bound to its serial number: the same device passes, another one fails without a word.
  rectifier.UseSerialNumber = true;
  EXPECT_TRUE(net.EstablishComm(rectifier));
  rectifier.SerialNumber = "SN-78";
  // A mismatch gives false, keeps the stored serial and shows no box.
  EXPECT_FALSE(net.EstablishComm(rectifier));
  EXPECT_EQ(rectifier.ReportedSerial, "SN-77");
  EXPECT_EQ(rectifier.SerialNumber, "SN-78");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HandshakeTest, QuickCommandsOffSendsEverythingByName) {
  // With quick commands off, every command goes out by name and carries the ":05" address prefix.
  // The address is set on both the emulator and the rectifier.
  settings.useQuickCommands = false;
  StartEmulator({"--address", "05", "--not-flashable"});
  rectifier.NetAddress = "05";
  EXPECT_TRUE(net.EstablishComm(rectifier));
  EXPECT_FALSE(rectifier.FlashData.Flashable);
  EXPECT_EQ(Received(), (Lines{":05Dummy", ":05SysInfo", ":05GetFlashable", ":05GetSerialNumber"}));
}

TEST_F(HandshakeTest, NoUsableSystemInformationFailsSilently) {
  // The emulator either sends more lines than the four SysInfo answer lines, or stays silent.
  for (const char* fault : {"extra=SysInfo", "silent=SysInfo"}) {
    SCOPED_TRACE(fault);
    StartEmulator({"--fault", fault});
    // Set to true so the test can show that a failed handshake resets it.
    rectifier.FlashData.Flashable = true;
    EXPECT_FALSE(net.EstablishComm(rectifier));
    // Five lines at once never make four, and silence is a time-out: nothing more is asked.
    EXPECT_EQ(Received(), (Lines{"Dummy", "SysInfo"}));
    EXPECT_FALSE(rectifier.FlashData.Flashable);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(net.UseQuickCommands());
    EXPECT_FALSE(net.PortInUse);
    NextEmulator();
  }
}

// The port is held first under the name "Download", so the handshake's own open is refused.
TEST_F(HandshakeTest, RefusedPortSendsNothing) {
  StartEmulator({});
  net.ProcessName = "Download";
  TNetForm::PortHold holder = net.OpenPort("COM3", "");
  EXPECT_FALSE(net.EstablishComm(rectifier));
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The refusal box names the new requester and the current holder, separated by CRs.
  EXPECT_EQ(prompter.shown[0].text,
            "Not InEstab\rTried to reopen port\rby: EstablishComm\rold: Download");
  EXPECT_TRUE(net.PortInUse);
  // The refused handshake leaves both the holder's name and the port-in-use flag as they were.
  EXPECT_EQ(net.ProcessName, "Download");
  // Even after the hold is released, the emulator received nothing, because no line went out.
  holder.Release();
  EXPECT_EQ(Received(), Lines{});
}

// A prompter that, while the firmware box is up, lets the poll try the port as a timer tick
// would.
class ReenteringPrompter final : public IPrompter {
 public:
  // Registers itself as the current prompter for as long as it lives and clears the registration
  // when destroyed.
  explicit ReenteringPrompter(TNetForm& net) : net_(net) { Prompter::SetCurrent(this); }
  ~ReenteringPrompter() override { Prompter::SetCurrent(nullptr); }
  // Every request is recorded. Only the firmware box also attempts a status poll on COM4, address
  // 07, under its own process name, while the handshake still owns the engine.
  MessageButton Message(const MessageRequest& request) override {
    shown.push_back(request);
    if (request.caption == "Incompatible Firmware Version") {
      net_.ProcessName = "GetRunStatus";
      TNetForm::PortHold poll = net_.OpenPort("COM4", "07");
      pollGranted = poll.Granted();
      if (poll)
        net_.SendCommand(poll.Prefix(), "RunStatus", "\r");
    }
    return mbOk;
  }
  void Beep() override {}

  std::vector<MessageRequest> shown;
  // Starts true, so a false value proves the poll's OpenPort was actually refused.
  bool pollGranted = true;

 private:
  TNetForm& net_;
};

TEST_F(HandshakeTest, OperationReenteringDuringTheFirmwareBoxIsRefused) {
  // 3.03 is refused, so the firmware box appears and the reentry happens inside it.
  StartEmulator({"--version", "3.03"});
  // A scripted line on COM4 with no answers. It shows whether any of the poll's bytes escaped.
  ScriptedLine other("COM4");
  ReenteringPrompter reentering(net);
  EXPECT_FALSE(net.EstablishComm(rectifier));
  EXPECT_FALSE(reentering.pollGranted);
  // Two boxes: the firmware box, and then the refusal of the poll raised from inside it.
  ASSERT_EQ(reentering.shown.size(), 2u);
  EXPECT_EQ(reentering.shown[1].text,
            "Not InEstab\rTried to reopen port\rby: GetRunStatus\rold: EstablishComm");
  // The handshake's remaining question still went to its own port.
  EXPECT_EQ(Received(), (Lines{"Dummy", "SysInfo", "*40"}));
  // The refused poll sent nothing, and it leaves the process name as the handshake's.
  EXPECT_EQ(other.Received(), "");
  EXPECT_EQ(net.ProcessName, "EstablishComm");
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(HandshakeTest, KeyedLinesAndValuesThatAreNoNumbers) {
  // A scripted line on COM3 instead of the emulator. Its *40 and *34 answers stay fixed, and each
  // case supplies its own SysInfo answer.
  ScriptedLine line("COM3");
  line.Answer("*40", "Flashable\r");
  line.Answer("*34", "SN-1\r");
  struct Case {
    std::string answer;
    bool accepted;
    std::string name;
    double version;
    std::uint16_t article;
  };
  const Case cases[] = {
      // The first key found in a line decides, and that many characters go from its start.
      {"SysName:SysVersion:9\rSysVersion: 3.10 \rSysDate:d\rSysArt:70000\r", true, "SysVersion:9",
       3.10, 4464},
      // A version or article that is no number counts as 0: too old.
      {"SysName:n\rSysVersion:abc\rSysDate:d\rSysArt:12x\r", false, "n", 0, 0},
      // Three keyed lines of four: flashable is still asked, the serial number is not.
      {"SysName:m\rVersion:3.10\rSysDate:d\rSysArt:1\r", false, "m", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case replaces the earlier SysInfo answer in the line's answer map.
    line.Answer("SysInfo", c.answer);
    // Both are cleared per case so that each case's flashable and serial results are its own.
    rectifier.FlashData.Flashable = false;
    rectifier.ReportedSerial.clear();
    EXPECT_EQ(net.EstablishComm(rectifier), c.accepted);
    EXPECT_EQ(rectifier.SysName, c.name);
    EXPECT_EQ(rectifier.SysVersion, c.version);
    EXPECT_EQ(rectifier.SysArt, c.article);
    // Flashable is asked in every case, even the refused ones.
    EXPECT_TRUE(rectifier.FlashData.Flashable);
    EXPECT_EQ(rectifier.ReportedSerial, c.accepted ? "SN-1" : "");
  }
  // Across all three cases only one firmware box appeared, and it shows version 0.00.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.substr(0, 26), "The firmware version 0.00 ");
}

TEST(FirmwareTexts, TwoDecimals) {
  EXPECT_EQ(NetHandshake::TwoDecimals(3.5), "3.50");
  EXPECT_EQ(NetHandshake::TwoDecimals(3.495), "3.50");
  EXPECT_EQ(NetHandshake::TwoDecimals(3.494999), "3.49");
  EXPECT_EQ(NetHandshake::TwoDecimals(0), "0.00");
  EXPECT_EQ(NetHandshake::TwoDecimals(12.3), "12.30");
  EXPECT_EQ(NetHandshake::TwoDecimals(std::nan("")), "0.00");
  // -1e300 is held at -1000000, which bounds the length of the text.
  EXPECT_EQ(NetHandshake::TwoDecimals(-1e300), "-1000000.00");
}

}  // namespace
