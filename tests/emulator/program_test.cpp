// The kestrum-rectifier program: registration in the port map, the pseudo-terminal, the
// transcript file, the control socket and the ways it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "platform/pseudo_terminal.h"
#include "tests/support/emulator_process.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/transcript_file.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Path of the built program, set by a build-time macro.
const fs::path Emulator = KESTRUM_RECTIFIER_PATH;

class Program : public ::testing::Test {
 protected:
  // Each port is a link under home/ports, named after its COM name.
  fs::path Port(const std::string& name) { return home / "ports" / name; }
  std::string Control() { return (home / "control").string(); }

  // Sends one control command with --say; its exit code and answer.
  std::pair<int, std::string> Say(const std::string& command, std::string control = {}) {
    // Runs a second copy of the program as a client that sends one command over the socket and
    // exits; an empty control means the fixture's own socket.
    EmulatorProcess::Outcome outcome = EmulatorProcess::Run(
        Emulator, {"--control", control.empty() ? Control() : control, "--say", command},
        home.path());
    std::string answer = outcome.output;
    // Drops one trailing newline, so answers compare against the bare text.
    if (!answer.empty() && answer.back() == '\n')
      answer.pop_back();
    return {outcome.code, answer};
  }

  TempProgramFolder home;
};

}  // namespace

TEST_F(Program, ServesTheLinkedPortAndWritesTheTranscript) {
  EmulatorProcess emulator(
      Emulator,
      {"--port", "COM3", "--control", Control(), "--transcript", (home / "line.txt").string()},
      home.path());
  std::string ready = emulator.ReadLine();
  // The ready line holds 'ready', the port name and the pseudo-terminal path, which starts at
  // index 11, after 'ready COM3 '.
  ASSERT_EQ(ready.substr(0, 20), "ready COM3 /dev/pts/");
  struct stat device {};
  // stat follows the link, so a character device here shows the link resolves to a terminal.
  ASSERT_EQ(::stat(Port("COM3").c_str(), &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  EXPECT_EQ(fs::read_symlink(Port("COM3")), ready.substr(11));

  // The application opens, closes and opens the port again.
  const Lines sysInfo = {"SysName:Kestrum emulated rectifier", "SysVersion:3.30",
                         "SysDate:2024-03-01", "SysArt:1"};
  constexpr std::size_t Rounds = 2;
  // Opening the port twice checks that the emulator keeps serving after a client closes it.
  for (std::size_t round = 0; round < Rounds; ++round) {
    PortClient port(Port("COM3"));
    port.Write("SysInfo\r");
    EXPECT_EQ(port.ReadLines(sysInfo.size()), sysInfo);
  }
  EXPECT_EQ(Say("quit"), std::make_pair(0, std::string("ok quit")));
  EXPECT_EQ(emulator.Wait(), 0);

  // Each round: SysInfo received, its lines sent.
  const auto records = TranscriptFile(home / "line.txt").Records();
  // Each round gives one R record for SysInfo and four S records, so ten records in all.
  ASSERT_EQ(records.size(), Rounds * (1 + sysInfo.size()));
  EXPECT_EQ(records[0].kind, 'R');
  EXPECT_EQ(records[0].address, "-");
  EXPECT_EQ(records[0].raw, "SysInfo");
  EXPECT_EQ(records[0].decoded, "SysInfo");
  // Sent records carry no decoded text. ms is copied from the record itself, since its value
  // depends on timing.
  EXPECT_EQ(records[4], (TranscriptFile::Record{'S', records[4].ms, "-", "SysArt:1", ""}));
  // On a clean exit the link, its lock file and the control socket are all gone.
  EXPECT_FALSE(fs::exists(Port("COM3")));
  EXPECT_FALSE(fs::exists(home / "ports" / ".COM3.lock"));
  EXPECT_FALSE(fs::exists(Control()));
}

TEST_F(Program, ControlSocketAnswersAndSayReportsTheOutcome) {
  EmulatorProcess emulator(Emulator, {"--control", Control(), "--manual-clock"}, home.path());
  // With no --port given, the program serves COM1.
  ASSERT_EQ(emulator.ReadLine().substr(0, 10), "ready COM1");
  EXPECT_EQ(Say("alarm on"), std::make_pair(0, std::string("ok alarm on")));
  // Say exits 0 on an ok answer and 1 on an error answer.
  EXPECT_EQ(Say("bogus"), std::make_pair(1, std::string("error: unknown command")));
  PortClient port(Port("COM1"));
  port.Write("*27\r");
  const Lines passiveWithAlarm = {"!Passive"};
  EXPECT_EQ(port.ReadLines(passiveWithAlarm.size()), passiveWithAlarm);
  EXPECT_EQ(Say("show").first, 0);
  // Pointing --say at a socket path nothing listens on also exits 1.
  EXPECT_EQ(Say("show", (home / "nobody").string()).first, 1);
  emulator.Signal(SIGTERM);
  EXPECT_EQ(emulator.Wait(), 0);
}

TEST_F(Program, TwoEmulatorsServeTwoPorts) {
  // --serial sets the text that *34 returns, which tells the two ports apart.
  EmulatorProcess first(Emulator, {"--port", "COM1", "--serial", "ONE"}, home.path());
  EmulatorProcess second(Emulator, {"--port", "COM2", "--serial", "TWO"}, home.path());
  ASSERT_EQ(first.ReadLine().substr(0, 10), "ready COM1");
  ASSERT_EQ(second.ReadLine().substr(0, 10), "ready COM2");
  PortClient one(Port("COM1"));
  PortClient two(Port("COM2"));
  one.Write("*34\r");
  two.Write("*34\r");
  const Lines serialOne = {"ONE"}, serialTwo = {"TWO"};
  EXPECT_EQ(one.ReadLines(serialOne.size()), serialOne);
  EXPECT_EQ(two.ReadLines(serialTwo.size()), serialTwo);
  // A third one cannot take a port a live emulator serves.
  EmulatorProcess::Outcome third = EmulatorProcess::Run(Emulator, {"--port", "COM2"}, home.path());
  // The refusal comes on stderr with exit code 1, and nothing is written to stdout.
  EXPECT_EQ(third.code, 1);
  EXPECT_NE(third.errors.find("COM2 is served by another emulator"), std::string::npos);
  EXPECT_EQ(third.output, "");
}

TEST_F(Program, SignalsAndHangupsRemoveTheLink) {
  // Each of these signals ends the program with code 0. symlink_status is used so that a dangling
  // link would still count as present.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    EmulatorProcess emulator(Emulator, {}, home.path());
    ASSERT_EQ(emulator.ReadLine().substr(0, 10), "ready COM1");
    emulator.Signal(signal);
    EXPECT_EQ(emulator.Wait(), 0) << signal;
    EXPECT_FALSE(fs::exists(fs::symlink_status(Port("COM1")))) << signal;
    EXPECT_FALSE(fs::exists(home / "ports" / ".COM1.lock")) << signal;
  }

  EmulatorProcess controlled(Emulator, {"--control", Control()}, home.path());
  ASSERT_EQ(controlled.ReadLine().substr(0, 10), "ready COM1");
  // hangup over the socket ends the program and removes the link, as a signal does.
  EXPECT_EQ(Say("hangup").second, "ok hangup");
  EXPECT_EQ(controlled.Wait(), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Port("COM1"))));

  // A hang-up fault pulls the adapter while the application holds the port.
  EmulatorProcess faulty(Emulator, {"--fault", "hangup=SysInfo"}, home.path());
  ASSERT_EQ(faulty.ReadLine().substr(0, 10), "ready COM1");
  PortClient port(Port("COM1"));
  port.Write("RunStatus\r");
  const Lines passive = {"Passive"};
  EXPECT_EQ(port.ReadLines(passive.size()), passive);
  port.Write("SysInfo\r");
  // The SysInfo fault ends the emulator with code 0 before any reply, so the following read gets
  // no line.
  EXPECT_EQ(faulty.Wait(), 0);
  EXPECT_EQ(port.ReadLines(1), Lines{});  // the line is gone
  EXPECT_FALSE(fs::exists(fs::symlink_status(Port("COM1"))));
}

TEST_F(Program, StaleLinksAreReplacedForeignOnesRefused) {
  fs::create_directories(home / "ports");
  // Dangling, and a pseudo-terminal nobody serves any more.
  PseudoTerminal leftover = PseudoTerminal::Open();
  // A path that does not exist and a pseudo-terminal no emulator serves both count as stale, and
  // both are replaced.
  for (const std::string& stale : {std::string("/dev/pts/99999"), leftover.slavePath()}) {
    fs::remove(Port("COM1"));
    fs::create_symlink(stale, Port("COM1"));
    EmulatorProcess emulator(Emulator, {}, home.path());
    std::string ready = emulator.ReadLine();
    ASSERT_EQ(ready.substr(0, 10), "ready COM1") << stale;
    EXPECT_EQ(fs::read_symlink(Port("COM1")), ready.substr(11));
    emulator.Signal(SIGTERM);
    emulator.Wait();
    // It says what it replaced.
    EXPECT_NE(emulator.ReadErrors().find("replaced the stale link " + Port("COM1").string() +
                                         " -> " + stale),
              std::string::npos)
        << stale;
  }

  // A link to a device that is no pseudo-terminal belongs to someone else.
  fs::create_symlink("/dev/null", Port("COM4"));
  EmulatorProcess::Outcome refused = EmulatorProcess::Run(
      Emulator,
      {"--port", "COM4", "--transcript", (home / "t.txt").string(), "--control", Control()},
      home.path());
  // The refusal comes before anything else is made: no lock, transcript or socket is left behind.
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.errors.find("points at /dev/null"), std::string::npos) << refused.errors;
  EXPECT_EQ(fs::read_symlink(Port("COM4")), "/dev/null");
  EXPECT_FALSE(fs::exists(home / "ports" / ".COM4.lock"));
  EXPECT_FALSE(fs::exists(home / "t.txt"));
  EXPECT_FALSE(fs::exists(Control()));
}

TEST_F(Program, AKilledEmulatorsLinkLockAndSocketAreReplacedByTheNext) {
  std::string killedTerminal;
  {
    EmulatorProcess killed(Emulator, {"--port", "COM2", "--control", Control()}, home.path());
    killedTerminal = killed.ReadLine().substr(11);
    // SIGKILL gives the program no chance to run its cleanup.
    killed.Signal(SIGKILL);
    killed.Wait();
  }
  // Nothing could clean up: the link, its lock file and the control socket stay.
  EXPECT_TRUE(fs::is_symlink(Port("COM2")));
  EXPECT_TRUE(fs::exists(home / "ports" / ".COM2.lock"));
  EXPECT_TRUE(fs::exists(fs::symlink_status(Control())));

  // The next copy finds the leftovers stale, takes over the link and the socket, and later reports
  // the terminal it replaced.
  EmulatorProcess next(Emulator, {"--port", "COM2", "--control", Control()}, home.path());
  const std::string ready = next.ReadLine();
  ASSERT_EQ(ready.substr(0, 10), "ready COM2");
  EXPECT_EQ(fs::read_symlink(Port("COM2")), ready.substr(11));
  // The reused control socket path now reaches the new copy.
  EXPECT_EQ(
      EmulatorProcess::Run(Emulator, {"--control", Control(), "--say", "show"}, home.path()).code,
      0);
  next.Signal(SIGTERM);
  EXPECT_EQ(next.Wait(), 0);
  EXPECT_NE(next.ReadErrors().find("replaced the stale link " + Port("COM2").string() + " -> " +
                                   killedTerminal),
            std::string::npos);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Port("COM2"))));
  EXPECT_FALSE(fs::exists(home / "ports" / ".COM2.lock"));
}

TEST_F(Program, BadOptionsGiveUsageAndExitTwo) {
  for (const Lines& arguments : std::vector<Lines>{{"--port", "LPT1"},
                                                   {"--port", "COM0"},
                                                   {"--colour"},
                                                   {"--version", "new"},
                                                   {"--address", "123"},
                                                   {"--unit", "--unit"},
                                                   {"--say", "show"},
                                                   {"--delay"}}) {
    EmulatorProcess::Outcome outcome = EmulatorProcess::Run(Emulator, arguments, home.path());
    // Each bad argument set exits 2 with usage on stderr; '--say' without '--control' is among
    // them.
    EXPECT_EQ(outcome.code, 2) << arguments[0];
    EXPECT_NE(outcome.errors.find("usage: kestrum-rectifier"), std::string::npos);
  }
  // Argument errors stop the program before the ports folder is made.
  EXPECT_FALSE(fs::exists(home / "ports"));

  EmulatorProcess::Outcome unwritable = EmulatorProcess::Run(
      Emulator, {"--transcript", (home / "no" / "such" / "t.txt").string()}, home.path());
  // A transcript that cannot be written is a run-time failure: exit code 1, and no port link is
  // made.
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.errors.find("cannot write the transcript"), std::string::npos);
  EXPECT_FALSE(fs::exists(home / "ports" / "COM1"));
}
