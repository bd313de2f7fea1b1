// The line itself: addressing on a shared line, cutting, reply timing, faults, the control
// channel, instruments and the transcript.
#include <gtest/gtest.h>

#include "tests/emulator/line_fixture.h"

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(Addressing, EachUnitTakesOnlyItsOwnLines) {
  // The first unit answers at address 05 and reports 5 outputs, the second has no address and
  // reports 1, so the digit in each reply shows which unit took the line.
  LineFixture fixture({With({{"address", "05"}, {"outputs", "5"}}), With({{"outputs", "1"}})});
  EXPECT_EQ(fixture.Send({":05*37"}), Lines{"5"});
  EXPECT_EQ(fixture.Send({"*37"}), Lines{"1"});
  EXPECT_EQ(fixture.Send({":07*37"}), Lines{});
  // No unit has address 07, so that line gets no reply and leaves one E note; Notes collects only
  // the E records.
  EXPECT_EQ(fixture.Notes(), Lines{"no unit takes this line"});
  // A value line holding ":" later on belongs to the unit without an address.
  fixture.Send(
      {"SetChainDateTime", "01.02.2026 10:11:12", ":05SetChainDateTime", ":0502.03.2026 11:12:13"});
  // Each unit kept the date sent after its own SetChainDateTime: the bare date went to the unit
  // without an address, and the ':05' date went to unit 05 with its prefix stripped from the
  // stored value.
  EXPECT_EQ(fixture.Send({"GetChainDateTime"}), Lines{"01.02.2026 10:11:12"});
  EXPECT_EQ(fixture.Send({":05GetChainDateTime"}), Lines{"02.03.2026 11:12:13"});
  // The transcript names the unit that took each line.
  const auto& records = fixture.line.transcript().records();
  // The first record is the received line ':05*37'. It keeps the raw bytes and the address of the
  // unit that took it, and in extra the full command name, here GetImmediateOutput.
  EXPECT_EQ(records.front().kind, 'R');
  EXPECT_EQ(records.front().address, "05");
  EXPECT_EQ(records.front().raw, ":05*37");
  EXPECT_EQ(records.front().extra, "GetImmediateOutput");
}

TEST(Addressing, NetAddressZeroZeroMeansNone) {
  LineFixture fixture({With({{"address", "00"}})});
  // Address 00 counts as no address, so the unit answers a bare '*27' and ignores ':00*27'.
  EXPECT_EQ(fixture.Send({"*27"}), Lines{"Passive"});
  EXPECT_EQ(fixture.Send({":00*27"}), Lines{});
}

TEST(Cutting, LineFeedsAreIgnoredAndStaleOrEndlessPartialLinesAreDropped) {
  LineFixture fixture;
  // The LF after 'Run' is dropped, so 'Run' and 'Status' join into the one line 'RunStatus',
  // answered 'Passive'; the LF after the CR is dropped as well.
  EXPECT_EQ(fixture.SendBytes("Run\nStatus\r\n"), Lines{"Passive"});

  // Without a CR, 'Run' stays a partial line and draws no reply.
  EXPECT_EQ(fixture.SendBytes("Run"), Lines{});
  fixture.Wait(300);
  EXPECT_EQ(fixture.SendBytes("Status\r"), Lines{"Passive"});  // 300 ms is not yet idle
  EXPECT_EQ(fixture.SendBytes("Run"), Lines{});
  // 301 ms of silence passes the idle limit, so the partial 'Run' is dropped with a note and
  // 'Status' arrives alone.
  fixture.Wait(301);
  EXPECT_EQ(fixture.SendBytes("Status\r"), Lines{});  // "Status" alone is unknown
  EXPECT_EQ(fixture.Notes(), (Lines{"partial line idle, discarded", "unknown command"}));

  // A line test's stream of "U" with no end, 22 bytes every 100 ms.
  for (int burst = 0; burst < 100; ++burst) {
    // 100 bursts of 22 bytes make 2200 bytes with no CR. Each 100 ms gap stays under the idle
    // limit, so the partial line keeps growing until it passes 2048 bytes.
    fixture.SendBytes(std::string(22, 'U'));
    fixture.Wait(100);
  }
  fixture.Wait(400);
  // After the stream and a quiet spell, '*27' is answered as a line of its own rather than joined
  // to the U bytes.
  EXPECT_EQ(fixture.SendBytes("*27\r"), Lines{"Passive"});
  Lines notes = fixture.Notes();
  // The counts run over the whole test, and the idle note from the 301 ms wait is already one of
  // them, so the endless stream adds the overlong note and no further idle note.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "line over 2048 bytes, discarded"), 1);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "partial line idle, discarded"), 1);
}

TEST(Cutting, EightBitBytesPassUnchanged) {
  LineFixture fixture;
  // Bytes above 0x7F and a control byte, to show the name comes back byte for byte.
  std::string name = "Nickel \xB5s \xE9\xFF\x01";
  fixture.Send({"SetChainName", name});
  EXPECT_EQ(fixture.Send({"GetChainName"}), Lines{name});
  // records()[1] is the value line holding the name. Its raw field keeps the bytes as received,
  // and escaping is left to Transcript::Format.
  EXPECT_EQ(fixture.line.transcript().records()[1].raw, name);
}

TEST(Timing, RepliesComeWhenDueInOrder) {
  // Every reply waits 100 ms by default, SysInfo waits 500 ms, and each further line of one reply
  // comes 10 ms after the one before.
  LineFixture fixture({With({{"delay", "100"}, {"delay", "SysInfo=500"}, {"line-gap", "10"}})});
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{});
  // 99 ms is one short of the 100 ms delay; the reply appears at exactly 100.
  EXPECT_EQ(fixture.Wait(99), Lines{});
  EXPECT_EQ(fixture.Wait(1), Lines{"Passive"});

  // SysInfo's four lines: the first when due, each next one a line gap later.
  constexpr std::size_t SysInfoLines = 4;
  fixture.Send({"*6"});
  // NextDueMs gives the absolute fake-clock time of the next queued line, here 500 ms after the
  // send.
  EXPECT_EQ(fixture.line.NextDueMs(), fixture.clock.ms + 500);
  EXPECT_EQ(fixture.Wait(500).size(), 1u);
  // Trace: the first line is due at 500 and the rest at 510, 520 and 530. At 519 only the second
  // has come; at 530 the last two come together, the last exactly on its due time.
  EXPECT_EQ(fixture.Wait(19).size(), 1u);
  EXPECT_EQ(fixture.Wait(11).size(), 2u);

  // The delay counts from the command's last value line.
  fixture.Send({"GetFile"});
  // GetFile waits for a value line, and the 50 ms spent before that line does not count toward the
  // 100 ms delay.
  fixture.Wait(50);
  fixture.Send({"1"});
  EXPECT_EQ(fixture.Wait(99), Lines{});
  EXPECT_EQ(fixture.Wait(1), Lines{"EndOfInfo"});

  // A quick reply queued behind a slow one waits for it.
  fixture.Send({"SysInfo", "RunStatus"});
  // SysInfo's last line is due at 530. RunStatus, due at 100 on its own, is held behind it, so 600
  // ms gathers all five lines with Passive last.
  Lines all = fixture.Wait(600);
  EXPECT_EQ(all.size(), SysInfoLines + 1);  // and RunStatus's
  EXPECT_EQ(all.back(), "Passive");
}

TEST(Faults, EachKindChangesTheReply) {
  struct Case {
    const char* fault;
    Lines reply;
  } cases[] = {
      {"silent", {}},
      {"garbage", {std::string(FaultPlan::GarbageLine)}},
      {"drop", {"SysName:Kestrum emulated rectifier", "SysVersion:3.30", "SysDate:2024-03-01"}},
      {"extra",
       {"SysName:Kestrum emulated rectifier", "SysVersion:3.30", "SysDate:2024-03-01", "SysArt:1",
        "Ok"}},
      {"hangup", {}},
  };
  for (const Case& c : cases) {
    // Each fault is armed for SysInfo only. RunStatus still answers normally, while *6, the quick
    // number for SysInfo, gets the faulty reply.
    LineFixture fixture({With({{"fault", (std::string(c.fault) + "=SysInfo").c_str()}})});
    // 'Dummy' draws no reply, so the one line is RunStatus's, untouched by the fault.
    EXPECT_EQ(fixture.Send({"Dummy", "RunStatus"}), Lines{"Passive"}) << c.fault;
    EXPECT_EQ(fixture.Send({"*6"}), c.reply) << c.fault;
    // Only the hangup fault raises the line's Hangup request; the other kinds leave the request at
    // anything but Hangup.
    EXPECT_EQ(fixture.line.request() == EmulatedLine::Request::Hangup,
              std::string(c.fault) == "hangup");
    // A fault that fires leaves an E note naming its kind, and it is the latest note of the run.
    EXPECT_EQ(fixture.Notes().back(), "fault " + std::string(c.fault));
  }
}

TEST(Faults, ControlArmsThemByCommandAndCount) {
  LineFixture fixture;
  // A count of 2 limits the fault to the next two RunStatus commands, so of three only the third
  // is answered.
  EXPECT_EQ(fixture.Control("fault silent RunStatus 2"), "ok faults silent RunStatus x2");
  EXPECT_EQ(fixture.Send({"RunStatus", "RunStatus", "RunStatus"}), Lines{"Passive"});
  // Without a command a fault meets every answered command, never an unanswered one.
  EXPECT_EQ(fixture.Control("fault extra"), "ok faults extra");
  // 'Run' and 'Dummy' draw no reply, so the fault passes them by; GetMemory's '48000' is followed
  // by the extra 'Ok'.
  EXPECT_EQ(fixture.Send({"Run", "Dummy", "GetMemory"}), (Lines{"48000", "Ok"}));
  EXPECT_EQ(fixture.Control("fault clear"), "ok faults none");
  // Named for an unanswered command, it makes a stray reply.
  fixture.Control("fault extra *1 1");
  // Armed once for '*1', the fault turns the first of two silent 'Run' lines into one stray 'Ok',
  // and the second stays silent.
  EXPECT_EQ(fixture.Send({"Run", "Run"}), Lines{"Ok"});
  EXPECT_EQ(fixture.Control("fault loud"), "error: fault takes KIND [CMD] [COUNT] or clear");
}

TEST(Control, FrontPanelAlarmAndStatesShowInTheStatusLine) {
  LineFixture fixture;
  EXPECT_EQ(fixture.Control("alarm on"), "ok alarm on");
  // A leading '!' on the status marks the front-panel alarm.
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"!Passive"});
  EXPECT_EQ(fixture.Control("panel load Bath 1"), "ok panel LoadRecipe Bath 1");
  // The loaded recipe shows in the first status only, and the next one is Passive again; both keep
  // the alarm mark.
  EXPECT_EQ(fixture.Send({"RunStatus", "RunStatus"}), (Lines{"!LoadRecipe Bath 1", "!Passive"}));
  fixture.Control("alarm off");
  fixture.Control("panel force");
  EXPECT_EQ(fixture.Send({"Info"})[0], "ForcePanel");
  // With the alarm off, the forced panel shows in Info's first line but not in RunStatus.
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Passive"});
  fixture.Send({"DisablePanel"});
  // After the DisablePanel command, the control channel can no longer force the panel.
  EXPECT_EQ(fixture.Control("panel force"), "error: panel disabled");
  // The state name is accepted in lower case and echoed as AntiBurning.
  EXPECT_EQ(fixture.Control("state antiburning"), "ok state AntiBurning");
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"AntiBurning"});
}

TEST(Control, CommandsAnswerOkOrError) {
  // Unit 05 comes first, and the second unit is an instrument with no address. '@00' therefore
  // reaches the instrument, which refuses state changes.
  LineFixture fixture({With({{"address", "05"}}), With({{"instrument", nullptr}})});
  struct Case {
    const char* command;
    const char* answer;
  } cases[] = {
      {"frobnicate", "error: unknown command"},
      {"", "error: unknown command"},
      {"state Sleeping",
       "error: state takes Running, Paused, Stopped, Ended, AntiBurning or Passive"},
      {"alarm maybe", "error: alarm takes on or off"},
      {"@07 show", "error: no unit 07"},
      {"@00 state Running", "error: the unit is an instrument"},
      {"advance -1", "error: advance takes milliseconds"},
      {"advance 250", "ok advance 250"},
      {"set version 3.05", "ok version"},
      {"set version three", "error: version needs a decimal version such as 3.10"},
      {"set address 07", "error: address cannot change while the emulator runs"},
      {"set colour red", "error: colour unknown option"},
      {"set time-scale 0", "error: time-scale takes a number above 0"},
      {"set time-scale 10", "ok time-scale"},
      {"set manual-clock", "ok manual-clock"},
      {"inject \\q", "error: inject needs text (escapes \\r \\n \\xHH)"},
      {"transcript clear", "ok transcript clear"},
      {"transcript", "error: transcript takes clear"},
  };
  // All cases run on one fixture, so the accepted 'set version 3.05' is still in force for the
  // SysInfo check below.
  for (const Case& c : cases)
    EXPECT_EQ(fixture.Control(c.command), c.answer) << c.command;
  // Index 1 of SysInfo's reply is its version line. The version is now 3.05, so commands without
  // '@' acted on the first unit, 05.
  EXPECT_EQ(fixture.Send({":05SysInfo"})[1], "SysVersion:3.05");
  EXPECT_EQ(fixture.line.request(), EmulatedLine::Request::None);
  EXPECT_EQ(fixture.Control("quit"), "ok quit");
  // quit sets the line's Quit request.
  EXPECT_EQ(fixture.line.request(), EmulatedLine::Request::Quit);
}

TEST(Control, InjectWritesUnsolicitedBytesAndSetChangesOptionsLive) {
  LineFixture fixture;
  // Each '\\r' and '\\xHH' escape becomes one byte, so 'Ok', CR, one byte and CR make 5.
  EXPECT_EQ(fixture.Control("inject Ok\\r\\xB5\\r"), "ok inject 5 bytes");
  // Injected bytes go out with no command before them, so Wait(0) collects them at once.
  EXPECT_EQ(fixture.Wait(0), (Lines{"Ok", "\xB5"}));
  fixture.Control("set outputs 7");
  fixture.Control("set flash MaxIc=55");
  fixture.Control("set crlf on");
  EXPECT_EQ(fixture.Send({"GetImmediateOutput"}), Lines{"7"});
  // With crlf on, each reply line ends in CR LF. Collect strips the LF from the lines, so only raw
  // shows it.
  EXPECT_EQ(fixture.raw.substr(fixture.raw.size() - 3), "7\r\n");
  Lines info = fixture.Send({"GetRectifierInfo"});
  // The flash option sets the MaxIc value that GetRectifierInfo reports at index 2.
  EXPECT_EQ(info[2], "MaxIc:55");
  std::string show = fixture.Control("show");
  // show begins with the state and the element position; the total after the slash is left
  // unchecked here.
  EXPECT_EQ(show.substr(0, 27), "ok state=Passive element=0/");
}

TEST(Instrument, AnswersEachLineThenEndOfInfoAfterAQuietSpell) {
  LineFixture fixture({With({{"instrument", nullptr}, {"address", "12"}})});
  // Each line is acknowledged at once with its text after the address prefix, and the LFs around
  // the CRs are dropped.
  EXPECT_EQ(fixture.SendBytes(":12MEAS?\n\r:12RANGE 2\r\n"), (Lines{"Ack:MEAS?", "Ack:RANGE 2"}));
  EXPECT_EQ(fixture.Wait(49), Lines{});
  // EndOfInfo comes 50 ms after the last line, and the following second brings nothing more.
  EXPECT_EQ(fixture.Wait(1), Lines{"EndOfInfo"});
  EXPECT_EQ(fixture.Wait(1000), Lines{});
  // Quick numbers mean nothing to an instrument.
  EXPECT_EQ(fixture.SendBytes(":12*1\r"), Lines{"Ack:*1"});
}

TEST(TranscriptFormat, RecordsAreTabSeparatedWithEscapes) {
  EXPECT_EQ(Transcript::Format({'R', 12, "05", ":05*27", "RunStatus"}),
            "R\t12\t05\t:05*27\tRunStatus");
  // An empty address prints as '-'. A backslash and bytes above 0x7F are written as \\xHH, and an
  // empty last field leaves no trailing tab.
  EXPECT_EQ(Transcript::Format({'S', 13, "", "C:\\a \xB5s", ""}), "S\t13\t-\tC:\\x5Ca \\xB5s");
  EXPECT_EQ(Transcript::Format({'E', 0, "", "\x1A", "unknown command"}),
            "E\t0\t-\t\\x1A\tunknown command");
}
