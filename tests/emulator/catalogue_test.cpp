// Each command of the catalogue, alone on a fresh rectifier: exactly the reply lines, or none.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/emulator/line_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// One catalogue entry: every line in sent goes to a fresh fixture in one Send, and expected holds
// the exact reply lines. An empty expected list means the command must stay silent.
struct Case {
  Lines sent;
  Lines expected;
};

// The firmware's four identity lines. The quick-number test reuses them, so "*6" is held to the
// same reply as "SysInfo".
const Lines SysInfoReply = {"SysName:Kestrum emulated rectifier", "SysVersion:3.30",
                            "SysDate:2024-03-01", "SysArt:1"};

}  // namespace

// Commands that take values carry them inside sent. If a value were left out, the following
// RunStatus would be consumed as that value and the size check would fail. The last two entries
// hold an unknown word and a quick number to silence as well.
TEST(RectifierCatalogue, EachCommandGivesExactlyItsReply) {
  const Case cases[] = {
      {{"Dummy"}, {}},
      {{"SysInfo"}, SysInfoReply},
      {{"RunVorn"}, {"Ok"}},
      {{"GetFlashable"}, {"Flashable"}},
      {{"GetSerialNumber"}, {"KR-000001"}},
      {{"RunStatus"}, {"Passive"}},
      {{"Info"}, {"Passive", "Link:0", "Qc:0.000", "Qa:0.000", "Q:0.000", "EndOfInfo"}},
      {{"GetADC"}, {"0", "0", "0", "0", "0", "0", "0", "0", "EndOfInfo"}},
      {{"GetChainName"}, {""}},
      {{"GetChainDateTime"}, {""}},
      {{"GetMemory"}, {"48000"}},
      {{"GetRamUsage"}, {"12"}},
      {{"GetVref"}, {"250.0"}},
      {{"GetDual%"}, {"0"}},
      {{"GetImmediateOutput"}, {"0"}},
      {{"Dir"}, {"EndOfInfo"}},
      {{"IsExpPresent"}, {"No"}},
      {{"Clear"}, {"Ok"}},
      {{"DisablePanel"}, {"Ok"}},
      {{"EnablePanel"}, {}},
      {{"WriteFlashData"}, {"Ok"}},
      {{"PutFile"}, {"Ok"}},
      {{"GetFile", "1"}, {"EndOfInfo"}},
      {{"Format"}, {}},
      {{"SetChainName", "C:\\recipes\\a.vorn"}, {}},
      {{"SetChainDateTime", "01.02.2026 10:11:12"}, {}},
      {{"SetChainSimpleName", "a.vorn"}, {}},
      {{"SetDescription", "Nickel"}, {}},
      {{"SetExpDuration", "4464", "1"}, {}},
      {{"SetYaxisTicks", "2000"}, {}},
      {{"SetIRComp", "128"}, {}},
      {{"SetScopeByte", "3"}, {}},
      {{"SetScopeTime", "10"}, {}},
      {{"SetBipolar"}, {}},
      {{"SetUnipolar"}, {}},
      {{"RepeatForever"}, {}},
      {{"SetComp"}, {}},
      {{"ClrComp"}, {}},
      {{"SetEndState", "Idle"}, {}},
      {{"LoadLoop", "3", "1", "0", "2"}, {}},
      {{"SetMaxIc", "20"}, {}},
      {{"SetAsymmetrical"}, {}},
      {{"SetSymmetrical"}, {}},
      {{"SetImmediateOutput", "5"}, {}},
      {{"SetDual%", "20"}, {}},
      {{"Run"}, {}},
      {{"Resume"}, {}},
      {{"Pause"}, {}},
      {{"Stop"}, {}},
      {{"StartPowerSupply"}, {}},
      {{"StopPowerSupply"}, {}},
      {{"SetLocal"}, {}},
      {{"SetIdle"}, {}},
      {{"SetZero"}, {}},
      {{"Reset"}, {}},
      {{"Frobnicate"}, {}},
      {{"*70"}, {}},
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps state set by one command, such as a chain name or a cleared
    // chain, out of the next reply.
    LineFixture fixture;
    // The first sent line is streamed into the failure message, so a failing case names its
    // command.
    EXPECT_EQ(fixture.Send(c.sent), c.expected) << c.sent.front();
    // The rectifier is ready for the next command: nothing was left waiting for a value.
    EXPECT_EQ(fixture.Send({"RunStatus"}).size(), 1u) << c.sent.front();
  }
}

// The rectifier is not running here, so GetScope must give 100 sample lines, all "0", then
// EndOfInfo.
TEST(RectifierCatalogue, ScopeGivesAHundredSamplesAndZerosWhenNotRunning) {
  LineFixture fixture;
  constexpr std::size_t Samples = 100;
  Lines reply = fixture.Send({"GetScope"});
  // Asserting the size first means back() and the count below only run on a reply of the right
  // length.
  ASSERT_EQ(reply.size(), Samples + 1);  // and EndOfInfo
  EXPECT_EQ(reply.back(), "EndOfInfo");
  // Counting "0" over the whole reply is exact because EndOfInfo never equals "0". Exactly 100
  // matches means every sample is zero.
  EXPECT_EQ(static_cast<std::size_t>(std::count(reply.begin(), reply.end(), "0")), Samples);
}

// Quick numbers starting with "*" act as commands when they stand alone. They are also decoded
// when they arrive in a value position.
TEST(RectifierCatalogue, QuickNumbersAreDecodedAsCommandsAndAsValues) {
  LineFixture fixture;
  EXPECT_EQ(fixture.Send({"*6"}), SysInfoReply);
  EXPECT_EQ(fixture.Send({"*27"}), Lines{"Passive"});
  // A chain named "Clear" goes as "*9"; the value comes back by name.
  fixture.Send({"*21", "*9"});
  // The name reads back as the text "Clear", so the value "*9" was stored under its command name
  // rather than its raw form.
  EXPECT_EQ(fixture.Send({"*22"}), Lines{"Clear"});
  // The transcript keeps one record per received line. The record whose raw text is "*9" is looked
  // up to see how it was logged.
  const auto& records = fixture.line.transcript().records();
  auto value = std::find_if(records.begin(), records.end(),
                            [](const Transcript::Record& r) { return r.raw == "*9"; });
  ASSERT_NE(value, records.end());
  // Kind 'R' marks a received record. Its extra field carries the decoded name beside the raw
  // quick number.
  EXPECT_EQ(value->kind, 'R');
  EXPECT_EQ(value->extra, "Clear");
}

TEST(RectifierCatalogue, ValuesThatLookLikeCommandsStayValues) {
  LineFixture fixture;
  // The control channel forces the run state to Running without any chain. Any of the values below
  // that acted as a command would then show up as a changed RunStatus.
  fixture.Control("state Running");
  // "Stop" and "*2" as values stop nothing; a miscounted value would swallow the RunStatus.
  fixture.Send({"SetChainName", "Stop", "SetDescription", "*2", "SetExpDuration", "Run", "Stop"});
  // SetChainDateTime takes one value, so "Clear" here is a date text and must not empty the chain.
  fixture.Send({"SetChainDateTime", "Clear"});
  // Still Running proves that neither "Stop" nor "Run" among the values acted. SetExpDuration
  // takes two values, as in the catalogue, so both "Run" and "Stop" belong to it.
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Running"});
  EXPECT_EQ(fixture.Send({"GetChainName"}), Lines{"Stop"});
  EXPECT_EQ(fixture.Send({"GetChainDateTime"}), Lines{"Clear"});
}

TEST(RectifierCatalogue, RestartAndFirmwareGateShapeTheHandshake) {
  // Each With list configures one unit. The unit reports version 2.5 until RunVorn answers, then
  // reports version-after-runvorn.
  LineFixture old({With({{"version", "2.5"}, {"version-after-runvorn", "3.10"}})});
  EXPECT_EQ(old.Send({"SysInfo"})[1], "SysVersion:2.5");
  EXPECT_EQ(old.Send({"RunVorn"}), Lines{"Ok"});
  EXPECT_EQ(old.Send({"SysInfo"})[1], "SysVersion:3.10");

  // Before 3.079 "Clear" clears without a word.
  LineFixture before({With({{"version", "3.078"}})});
  // One element is loaded without checking its reply. This gives the silent Clear below something
  // to empty.
  before.Send({"LoadLink", "NoLink"});
  EXPECT_EQ(before.Send({"Clear"}), Lines{});
  // "element=0/0" in the show output proves the chain was emptied even though Clear gave no reply.
  EXPECT_EQ(before.Control("show").find("element=0/0") != std::string::npos, true);
  // At exactly 3.079 Clear answers Ok, so this version is the first on the answering side of the
  // gate.
  LineFixture at({With({{"version", "3.079"}})});
  EXPECT_EQ(at.Send({"Clear"}), Lines{"Ok"});

  // "not-flashable" is a flag given with a null value. "serial" replaces the default serial number
  // in the GetSerialNumber reply.
  LineFixture unflashable({With({{"not-flashable", nullptr}, {"serial", "SN 77"}})});
  EXPECT_EQ(unflashable.Send({"GetFlashable", "GetSerialNumber"}),
            (Lines{"NotFlashable", "SN 77"}));
}
