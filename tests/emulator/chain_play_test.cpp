// Playing a downloaded chain on the rectifier's own time: elements, loops, repeat, end, dwell,
// outputs, pause, and what "Info" reports meanwhile.
#include <gtest/gtest.h>

#include "tests/emulator/line_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A current waveform of one cycle lasting the given milliseconds, as a step table.
Lines Waveform(int ms, const char* cycles = "1") {
  // The list is one LoadLink download of a current waveform. Only the cycle count (fifth entry)
  // and the duration in milliseconds (thirteenth entry) vary; every other entry is the same for
  // each element these tests build.
  return {"LoadLink",
          "Waveform",
          "I(t)",
          "0",
          cycles,
          "Full",
          "Pulse",
          "TUms",
          "1",
          "1",
          "4095",
          "3072",
          std::to_string(ms),
          "0",
          "1024",
          "0"};
}

// Shared fixture for chain tests. It holds one LineFixture driven on the fixture's own clock
// through Advance.
class ChainPlay : public ::testing::Test {
 protected:
  // The options are wrapped as a one-unit list, so the default is a single rectifier with default
  // settings.
  explicit ChainPlay(UnitOptions options = UnitOptions{}) : fixture({options}) {}

  // Downloads the elements, then the loops and the closing lines, as a download does.
  void Download(const std::vector<Lines>& elements, const Lines& after = {}) {
    // Every download starts with Clear, which must answer Ok. As a later test shows, Clear also
    // empties the chain and zeroes the charges.
    ASSERT_EQ(fixture.Send({"Clear"}), Lines{"Ok"});
    for (const Lines& element : elements)
      ASSERT_EQ(fixture.Send(element), Lines{"Ok"});
    Lines closing = after;
    // The caller's loop or repeat lines always end with SetEndState Idle. The whole closing group
    // must produce no reply at all.
    closing.insert(closing.end(), {"SetEndState", "Idle"});
    ASSERT_EQ(fixture.Send(closing), Lines{});
    // Stopped, rather than the Passive of a fresh rectifier, shows a chain is armed and waiting
    // for Run.
    ASSERT_EQ(fixture.Send({"RunStatus"}), Lines{"Stopped"});
  }

  // The running element as "Info" reports it: its position, 0 for none.
  int Position() {
    Lines info = fixture.Send({"Info"});
    EXPECT_GE(info.size(), 2u);
    // The second Info line has the form "Link:N". substr(5) drops "Link:", so "Link:2" gives 2.
    // at() throws on a short reply instead of reading past it, and the EXPECT above logs that case
    // first.
    return std::stoi(info.at(1).substr(5));
  }

  // The positions seen at the middle of each of the next count seconds.
  std::vector<int> Walk(int count) {
    std::vector<int> seen;
    // Starting 500 ms in puts each one-second sample in the middle of an element. The samples stay
    // clear of the boundaries where the position changes.
    fixture.Advance(500);
    for (int i = 0; i < count; ++i) {
      seen.push_back(Position());
      fixture.Advance(1000);
    }
    return seen;
  }

  LineFixture fixture;
};

}  // namespace

TEST_F(ChainPlay, LoopBodyPlaysCountPlusOneTimesThenTheChainEnds) {
  // Walk(7) samples at 0.5 s through 6.5 s. The body of elements 1 to 3 plays twice, then position
  // 0 at the seventh sample shows the chain over.
  Download({Waveform(1000), Waveform(1000), Waveform(1000)}, {"LoadLoop", "3", "1", "0", "1"});
  fixture.Send({"Run"});
  EXPECT_EQ(Walk(7), (std::vector<int>{1, 2, 3, 1, 2, 3, 0}));
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Ended"});
  // Run from Ended re-arms the loop.
  fixture.Send({"Run"});
  EXPECT_EQ(Walk(7), (std::vector<int>{1, 2, 3, 1, 2, 3, 0}));
}

TEST_F(ChainPlay, InnerLoopRunsItsFullCountOnEveryOuterPass) {
  Download({Waveform(1000), Waveform(1000), Waveform(1000)},
           {"LoadLoop", "2", "2", "0", "1", "LoadLoop", "3", "1", "0", "1"});
  fixture.Send({"Run"});
  // The inner loop over element 2 plays it twice on each of the two outer passes: 1,2,2,3 twice,
  // then 0.
  EXPECT_EQ(Walk(9), (std::vector<int>{1, 2, 2, 3, 1, 2, 2, 3, 0}));
}

TEST_F(ChainPlay, RepeatForeverStartsOverAndTotalKeepsCounting) {
  Download({Waveform(1000), Waveform(1000)}, {"RepeatForever"});
  fixture.Send({"Run"});
  // At 5.5 s the chain has restarted twice. Info's fourth line, Total, counts whole seconds since
  // Run and does not restart with the chain.
  EXPECT_EQ(Walk(5), (std::vector<int>{1, 2, 1, 2, 1}));
  Lines info = fixture.Send({"Info"});
  EXPECT_EQ(info[0], "Running");
  EXPECT_EQ(info[3], "Total:5");
}

TEST_F(ChainPlay, InfoAdvancesWithTimeFreezesWhilePausedAndStopsAtTheEnd) {
  // With this charge setting, Qc grows 2000 and Qa 500 per second of play, and Q is (Qc-Qa)/1000.
  // At 4.5 s that gives 9000, 2250 and 6.750. Link:2 and Duration:1 mean one whole second into the
  // second 3 s element.
  fixture.Control("set charge 2,0.5");
  Download({Waveform(3000), Waveform(3000)});
  fixture.Send({"Run"});
  fixture.Advance(4500);
  EXPECT_EQ(fixture.Send({"Info"}), (Lines{"Running", "Link:2", "Duration:1", "Total:4",
                                           "Qc:9000.000", "Qa:2250.000", "Q:6.750", "EndOfInfo"}));
  fixture.Send({"Pause"});
  // Ten paused seconds leave every Info line unchanged: neither time nor charge counts while
  // paused.
  fixture.Advance(10000);
  EXPECT_EQ(fixture.Send({"Info"}), (Lines{"Paused", "Link:2", "Duration:1", "Total:4",
                                           "Qc:9000.000", "Qa:2250.000", "Q:6.750", "EndOfInfo"}));
  fixture.Send({"Resume"});
  // Resuming with 1.5 s left, 1.6 s passes the end. Six seconds of play give 12000, 3000 and
  // 9.000. Info from Ended drops the Duration and Total lines.
  fixture.Advance(1600);
  EXPECT_EQ(fixture.Send({"Info"}),
            (Lines{"Ended", "Link:0", "Qc:12000.000", "Qa:3000.000", "Q:9.000", "EndOfInfo"}));
  // A new run counts from zero.
  fixture.Send({"Run"});
  fixture.Advance(1000);
  EXPECT_EQ(fixture.Send({"Info"}), (Lines{"Running", "Link:1", "Duration:1", "Total:1",
                                           "Qc:2000.000", "Qa:500.000", "Q:1.500", "EndOfInfo"}));
}

// A new download's "Clear" starts the charges from zero, before its Run as after it; the last
// run's stay until then.
TEST_F(ChainPlay, ANewDownloadStartsTheChargesFromZero) {
  // One 3 s element run for 4 s ends after 3 s, so the charges stop at 6000 and 1500. They survive
  // the end and the Stop that follows.
  fixture.Control("set charge 2,0.5");
  Download({Waveform(3000)});
  fixture.Send({"Run"});
  fixture.Advance(4000);
  EXPECT_EQ(fixture.Send({"Info"}),
            (Lines{"Ended", "Link:0", "Qc:6000.000", "Qa:1500.000", "Q:4.500", "EndOfInfo"}));
  fixture.Send({"Stop"});
  EXPECT_EQ(fixture.Send({"Info"}),
            (Lines{"Stopped", "Link:0", "Qc:6000.000", "Qa:1500.000", "Q:4.500", "EndOfInfo"}));

  Download({Waveform(3000)});
  const Lines zero = {"Stopped", "Link:0", "Qc:0.000", "Qa:0.000", "Q:0.000", "EndOfInfo"};
  EXPECT_EQ(fixture.Send({"Info"}), zero);
  // Five seconds without Run add nothing to the zeroed charges.
  fixture.Advance(5000);
  EXPECT_EQ(fixture.Send({"Info"}), zero);
  fixture.Send({"Run"});
  fixture.Advance(1000);
  EXPECT_EQ(fixture.Send({"Info"}), (Lines{"Running", "Link:1", "Duration:1", "Total:1",
                                           "Qc:2000.000", "Qa:500.000", "Q:1.500", "EndOfInfo"}));
}

TEST_F(ChainPlay, SerialDeviceDwellsAndOutputsSwitchWhenReached) {
  // With this setting a NoLink element holds the chain for 500 ms.
  fixture.Control("set nolink-dwell 500");
  Download({{"LoadLink", "OutputControl", "5"}, {"LoadLink", "NoLink"}, Waveform(1000, "0")});
  fixture.Send({"Run"});
  // The output element sets output 5 as soon as Run starts, while Info still reports position 1 at
  // time zero.
  EXPECT_EQ(fixture.Send({"GetImmediateOutput"}), Lines{"5"});
  EXPECT_EQ(Position(), 1);
  fixture.Advance(1);  // an immediate output takes no time beyond the shortest step
  EXPECT_EQ(Position(), 2);
  // The NoLink element began at 1 ms. At 500 ms only 499 ms of its 500 have passed, so it is still
  // element 2. One more millisecond moves the chain to element 3.
  fixture.Advance(499);
  EXPECT_EQ(Position(), 2);
  fixture.Advance(1);
  EXPECT_EQ(Position(), 3);
  fixture.Advance(1);  // no cycles: the shortest step all the same
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Ended"});
  // The output set by the first element stays set after the chain ends.
  EXPECT_EQ(fixture.Send({"GetImmediateOutput"}), Lines{"5"});
}

TEST_F(ChainPlay, RunStatesFollowTheCommands) {
  // Each row forces a starting state, sends one command and names the state RunStatus must then
  // report. Rows where the state does not change, such as Run from Passive or Pause from Stopped,
  // check that the command is ignored there.
  struct Case {
    const char* from;  // forced with the control channel
    const char* command;
    const char* to;
  } cases[] = {
      {"Stopped", "Run", "Running"},    {"Ended", "Run", "Running"},
      {"Passive", "Run", "Passive"},    {"Running", "Run", "Running"},
      {"Running", "Pause", "Paused"},   {"Stopped", "Pause", "Stopped"},
      {"Paused", "Resume", "Running"},  {"AntiBurning", "Resume", "Running"},
      {"Stopped", "Resume", "Stopped"}, {"Running", "Stop", "Stopped"},
      {"Paused", "Stop", "Stopped"},    {"Passive", "Stop", "Passive"},
      {"Running", "Reset", "Passive"},  {"Running", "StartPowerSupply", "Running"},
      {"Paused", "SetIdle", "Paused"},  {"Running", "Clear", "Passive"},
  };
  for (const Case& c : cases) {
    // Each row gets its own fixture with a one-element chain and an end state, so no state carries
    // over between rows.
    LineFixture line;
    line.Send(Waveform(1000));
    line.Send({"SetEndState", "Idle"});
    // The control channel answers with a line beginning "ok" when it accepts the forced state.
    EXPECT_EQ(line.Control(std::string("state ") + c.from).substr(0, 2), "ok");
    line.Send({c.command});
    EXPECT_EQ(line.Send({"RunStatus"}), Lines{c.to}) << c.from << " + " << c.command;
  }
}

TEST_F(ChainPlay, EmptyChainEndsAtOnceAndResetClearsTheChain) {
  // An empty download still ends with Stopped, and Run then goes straight to Ended.
  Download({});
  fixture.Send({"Run"});
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Ended"});

  Download({Waveform(1000)});
  // Reset returns to Passive and empties the chain. Run from Passive stays Passive, so the second
  // Run changes nothing, and "element=0/0" confirms the empty chain.
  fixture.Send({"Run", "Reset", "Run"});
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Passive"});
  EXPECT_NE(fixture.Control("show").find("element=0/0"), std::string::npos);
}

TEST_F(ChainPlay, PowerModeAndOutputCommandsSetFlagsOnly) {
  Download({Waveform(1000)});
  // These commands change only the flags read back below. The run status stays Stopped.
  fixture.Send({"StartPowerSupply", "SetLocal", "SetImmediateOutput", "9", "SetDual%", "30"});
  EXPECT_EQ(fixture.Send({"GetImmediateOutput", "GetDual%", "RunStatus"}),
            (Lines{"9", "30", "Stopped"}));
  std::string show = fixture.Control("show");
  EXPECT_NE(show.find("power=on mode=Local"), std::string::npos) << show;
  EXPECT_NE(show.find(" dual=30%"), std::string::npos) << show;
  // Values out of range are not taken.
  fixture.Send({"SetImmediateOutput", "256", "SetDual%", "51"});
  EXPECT_EQ(fixture.Send({"GetImmediateOutput", "GetDual%"}), (Lines{"9", "30"}));
}
