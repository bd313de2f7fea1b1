// The command/reply engine over a scripted pseudo-terminal line: framing, replies and waits, the
// port hold, failures and the monitor's logs.
#include "link/net_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/com_setup.h"
#include "link/log_list.h"
#include "link/shared_utils.h"
#include "platform/key_store.h"
#include "serial/com_exception.h"
#include "tests/link/net_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The program-wide helpers for the length of a test (the logs folder among them).
struct SharedUtilsScope {
  // Initialization runs in the constructor and Finalization in the destructor, so every way out of
  // a test, including a failed ASSERT, ends the helpers and the next test starts afresh.
  SharedUtilsScope() { SharedUtils::Initialization(); }
  ~SharedUtilsScope() { SharedUtils::Finalization(); }
};

class NetFormTest : public testing::Test {
 protected:
  // InitPortTable resets the shared port table for each test; the settings and the listener are
  // attached before any test sends.
  NetFormTest() {
    ComSetup::InitPortTable();
    form.SetSettings(&settings);
    form.AddListener(window);
  }
  // Puts two ports into the port table.
  void TwoPorts() {
    // COM7 gets 19200 baud with the default stop bits, and COM8 gets 9600 with two stop bits, so
    // tests can tell from the port's settings which line is open.
    ComSetup::NoOfComPorts = 2;
    ComSetup::PortSettings[1].Name = "COM7";
    ComSetup::PortSettings[1].BaudRate = br19200;
    ComSetup::PortSettings[2].Name = "COM8";
    ComSetup::PortSettings[2].BaudRate = br9600;
    ComSetup::PortSettings[2].StopBits = sbTwoStopBits;
  }

  // Empties the reply queue into a fresh vector.
  Lines Queued() {
    Lines lines;
    form.TakeAllReplies(lines);
    return lines;
  }

  // Picks monitor lines by direction: true gives what was sent, false what was received.
  Lines Texts(bool sent) {
    Lines texts;
    for (const TMonitorLine& line : form.Monitor().Lines())
      if (line.sent == sent)
        texts.push_back(line.text);
    return texts;
  }

  // Declaration order is construction order: the temporary folder and the shared helpers exist
  // before the form, and the form is destroyed first, while they are still there.
  TempProgramFolder home;
  SharedUtilsScope shared;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  RecordingListener window;
  // Scripted device on COM7, the port the tests open by default.
  ScriptedLine line{"COM7"};
  TNetForm form;
};

// address is the prefix given to OpenPort, quick selects quick commands, wire is the exact bytes
// the device must receive, and monitor is the line the monitor must show.
struct FramingCase {
  const char* address;
  bool quick;
  std::string command;
  std::string wire;
  std::string monitor;
};

TEST_F(NetFormTest, FramesEachRequestLineAndLogsIt) {
  // With quick commands, a known command goes as '*' plus its number, and the monitor adds the
  // name in brackets; the lookup ignores case, so setbipolar is found. Address "00" and an empty
  // address add no prefix, and unknown text goes as typed. Without quick commands, the command
  // goes by name after the address prefix.
  const FramingCase cases[] = {
      {"05", true, "RunStatus", "\x3A\x30\x35\x2A\x32\x37\x0D", ":05*27 (RunStatus)"},
      {"05", false, "RunStatus", ":05RunStatus\r", ":05RunStatus\r"},
      {"00", true, "Run", "*1\r", "*1 (Run)"},
      {"", true, "RepeatForever", "*66\r", "*66 (RepeatForever)"},
      {"", true, "setbipolar", "*25\r", "*25 (setbipolar)"},
      {"", true, "Dummy", "Dummy\r", "Dummy\r"},
      // A value that happens to be a command name goes by number too.
      {"07", true, "Clear", ":07*9\r", ":07*9 (Clear)"},
      {"", true,
       "Bad \xB5"
       "A\xFF",
       "Bad \xB5"
       "A\xFF\r",
       "Bad \xB5"
       "A\xFF\r"},
  };
  // All cases add up to one expected byte stream, checked once after the loop, because the device
  // sees them as one run of bytes.
  std::string wire;
  Lines monitor;
  for (const FramingCase& c : cases) {
    settings.useQuickCommands = c.quick;
    // Each case takes its own hold, and the hold is released when it leaves scope at the end of
    // the iteration.
    TNetForm::PortHold hold = form.OpenPort("COM7", c.address);
    ASSERT_TRUE(hold);
    form.SendCommand(hold.Prefix(), c.command, "\r");
    wire += c.wire;
    monitor.push_back(c.monitor);
  }
  // Waits until the device has received one line per case before comparing.
  ASSERT_TRUE(line.WaitForLines(std::size(cases)));
  EXPECT_EQ(line.Received(), wire);
  EXPECT_EQ(Texts(true), monitor);
  // LastRequestLine keeps the latest raw line, terminator included.
  EXPECT_EQ(form.LastRequestLine,
            "Bad \xB5"
            "A\xFF\r");
  // No case raised a box, not even the one with non-ASCII bytes.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(NetFormTest, StaleRepliesAreDroppedOrReportedByTheSetting) {
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  form.SendCommand("", "Ping", "\r");

  // Ignored by default: dropped without a word.
  line.Send("old\r");
  // The unasked-for line waits in the queue until the next send, which drops it because
  // ignoreBufferChars is on in the default settings.
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 1; }));
  form.SendCommand("", "Ping", "\r");
  EXPECT_EQ(form.QueuedReplies(), 0u);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(window.clearedMessages.empty());

  // Reported: memo lines, the box, then an empty memo and queue.
  settings.ignoreBufferChars = false;
  line.Send("a\rb\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 2; }));
  form.SendCommand("", "Run", "\r");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  // The box quotes the line about to go out: *1, the quick form of Run.
  EXPECT_EQ(prompter.shown[0].text, "Sending: *1\r\rReceive buffer not empty.\rContinue?");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
  // The cleared messages hold the last write (the quick Ping, *31), then the line being tried,
  // then each stale reply without its terminator.
  EXPECT_EQ(window.clearedMessages, (Lines{"Last write:*31\r", "Trying to send:*1\r", "a", "b"}));
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(form.QueuedReplies(), 0u);
  // Both Pings and the Run went out, so reporting stale replies does not stop the send once the
  // box is closed.
  const std::string sent = "*31\r*31\r*1\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
}

// Overrides are scoped values: each one restores what was in effect when it was made, so the inner
// one restores false and the outer ones restore the settings' values.
TEST_F(NetFormTest, SettingOverridesLastTheirScopeAndLeaveTheSettingAlone) {
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  {
    TNetForm::SettingOverride byName = form.OverrideQuickCommands(false);
    TNetForm::SettingOverride report = form.OverrideIgnoreBufferChars(false);
    {
      TNetForm::SettingOverride inner = form.OverrideQuickCommands(true);
      // Inner override on: Run goes as *1.
      form.SendCommand("", "Run", "\r");
    }
    // Back under the outer override: Run goes by name.
    form.SendCommand("", "Run", "\r");
    line.Send("x\r");
    ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 1; }));
    // Reporting is overridden on, so the stale x raises exactly one box.
    form.SendCommand("", "Stop", "\r");
    EXPECT_EQ(prompter.shown.size(), 1u);
    // The overrides change only what the form uses; the settings object still reads true for both.
    EXPECT_TRUE(settings.UseQuickCommands());
    EXPECT_TRUE(settings.IgnoreBufferChars());
  }
  EXPECT_TRUE(form.UseQuickCommands());
  EXPECT_TRUE(form.IgnoreBufferChars());
  form.SendCommand("", "Run", "\r");
  // In order: *1 under the inner override, Run and Stop by name, then *1 again after every
  // override has ended.
  const std::string sent = "*1\rRun\rStop\r*1\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
}

TEST_F(NetFormTest, WaitNeedsExactlyTheCountAndLeavesTheLinesQueued) {
  // The device answers *27, the quick RunStatus, with Running, and *6 with five lines in one
  // piece.
  line.Answer("*27", "Running\r");
  line.Answer("*6", "1\r2\r3\r4\r5\r");
  TNetForm::PortHold hold = form.OpenPort("COM7", "");

  form.SendCommand("", "RunStatus", "\r");
  // A one-line wait succeeds on the single reply and leaves it queued, so QueuedReplies stays 1.
  EXPECT_TRUE(form.WaitForLines(1, 5000));
  EXPECT_EQ(form.QueuedReplies(), 1u);
  EXPECT_EQ(Texts(false), Lines{"Running"});
  // WaitingForReply is clear again once the wait returns.
  EXPECT_FALSE(form.WaitingForReply);

  // Five lines in one piece never make four.
  form.SendCommand("", "SysInfo", "\r");
  // The queue must reach exactly four lines, but all five arrive together, so the wait runs its
  // full 300 ms and fails.
  EXPECT_FALSE(form.WaitForLines(4, 300));
  EXPECT_EQ(Queued(), (Lines{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Texts(false), Lines{"Running"});

  // Already more than the count at the first look.
  line.Send("a\rb\rc\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 3; }));
  // Three lines are already queued and the time-out is zero: a count of two fails at once because
  // three is not two, and a count of three succeeds.
  EXPECT_FALSE(form.WaitForLines(2, 0));
  EXPECT_TRUE(form.WaitForLines(3, 0));
  EXPECT_EQ(Queued(), (Lines{"a", "b", "c"}));
}

TEST_F(NetFormTest, EndOfInfoWaitEndsOnItsLineAlone) {
  // The answer has one line after the end marker.
  line.Answer("*0", "A=1\rB=2\rEndOfInfo\rlate\r");
  TNetForm::PortHold hold = form.OpenPort("COM7", "");

  form.SendCommand("", "Info", "\r");
  EXPECT_TRUE(form.WaitForEndOfInfo(5000));
  // EndOfInfo itself is taken out of the queue, but the line after it stays; the monitor shows all
  // four lines.
  EXPECT_EQ(Queued(), (Lines{"A=1", "B=2", "late"}));
  EXPECT_EQ(Texts(false), (Lines{"A=1", "B=2", "EndOfInfo", "late"}));
  EXPECT_FALSE(form.WaitingForReply);

  // An end line that came before the wait began still ends it.
  line.Send("X\rEndOfInfo\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 2; }));
  // A zero time-out still succeeds when the end line is already queued.
  EXPECT_TRUE(form.WaitForEndOfInfo(0));
  EXPECT_EQ(Queued(), Lines{"X"});

  // A thousand lines are no end; the rest of a long answer and its end line are.
  std::string first, rest;
  // 1000 lines with no end: a 20 ms wait fails but keeps them. Once the last 500 lines and the end
  // line arrive, a 5000 ms wait succeeds with all 1500 queued in order.
  for (int i = 0; i < 1000; ++i)
    first += "L" + std::to_string(i) + "\r";
  for (int i = 1000; i < 1500; ++i)
    rest += "L" + std::to_string(i) + "\r";
  line.Send(first);
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 1000; }));
  EXPECT_FALSE(form.WaitForEndOfInfo(20));
  line.Send(rest + "EndOfInfo\r");
  EXPECT_TRUE(form.WaitForEndOfInfo(5000));
  Lines all = Queued();
  ASSERT_EQ(all.size(), 1500u);
  EXPECT_EQ(all.front(), "L0");
  EXPECT_EQ(all.back(), "L1499");

  // No end line: a time-out, and what came stays queued.
  line.Send("partial\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 1; }));
  // Without an end line the wait times out, and the partial answer stays queued.
  EXPECT_FALSE(form.WaitForEndOfInfo(20));
  EXPECT_EQ(Queued(), Lines{"partial"});
}

TEST_F(NetFormTest, AChunkIsJudgedWholeWhateverElseListensToThePort) {
  line.Answer("*31", "a\rb\r");
  // Runs once with the other link registered before the cutter and once after it; the replies must
  // be split the same way both times.
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "a link registered before the cutter" : "after it");
    // Another client of the port, registered before or after the engine's cutter.
    TComLink other;
    int chunks = 0;
    other.OnRxBuf = [&](TCustomComPort&, const char*, int) { ++chunks; };
    form.ComPort().Close();
    if (before) {
      // Detaching the cutter and attaching it again after the other link registers puts the other
      // link first.
      form.LineCutter().SetComPort(nullptr);
      form.ComPort().RegisterLink(&other);
      form.LineCutter().SetComPort(&form.ComPort());
    } else {
      form.ComPort().RegisterLink(&other);
    }
    {
      TNetForm::PortHold hold = form.OpenPort("COM7", "");
      form.SendCommand("", "Ping", "\r");
      // Two lines in one piece: an exact one-line wait never sees one.
      EXPECT_FALSE(form.WaitForLines(1, 300));
      EXPECT_EQ(Queued(), (Lines{"a", "b"}));
      // This send drops the stale a and b, because stale lines are ignored by default, and the new
      // answer arrives as exactly two lines.
      form.SendCommand("", "Ping", "\r");
      EXPECT_TRUE(form.WaitForLines(2, 5000));
      EXPECT_EQ(Queued(), (Lines{"a", "b"}));
    }
    form.ComPort().Close();
    form.ComPort().UnregisterLink(&other);
    // The other link saw at least one chunk for each answer.
    EXPECT_GE(chunks, 2);
  }
}

TEST_F(NetFormTest, ReceivedLinesLoseLineFeedsAndControlMarks) {
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  // Two lines that end in CR LF, a line with control bytes around Y, then an empty line.
  line.Send("Ok\r\nOk\r\n\x19Y\x1A\r\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 4; }));
  std::string reply = "untouched";
  // PopReply takes the oldest line.
  EXPECT_TRUE(form.PopReply(reply));
  EXPECT_EQ(reply, "Ok");
  EXPECT_EQ(Queued(), (Lines{"Ok", "Y", ""}));
  // On an empty queue PopReply returns false and leaves its argument as it was.
  EXPECT_FALSE(form.PopReply(reply));
  EXPECT_EQ(reply, "Ok");
  Lines taken = {"stays only when the queue has lines"};
  // TakeAllReplies replaces the vector's contents; with the queue empty, the vector ends up empty
  // rather than keeping its old entry.
  form.TakeAllReplies(taken);
  EXPECT_TRUE(taken.empty());
}

TEST_F(NetFormTest, RefusedOpenLeavesTheHolderAsItWas) {
  TwoPorts();
  ScriptedLine other("COM8");
  form.ProcessName = "Download";
  // The first hold opens COM7 with its table settings, 19200 baud.
  TNetForm::PortHold hold = form.OpenPort("COM7", "05");
  ASSERT_TRUE(hold);
  EXPECT_TRUE(form.PortInUse);
  EXPECT_EQ(form.ComPort().BaudRate(), br19200);

  form.ProcessName = "GetRunStatus";
  {
    // Opening another port while the hold is taken is refused, and a box names the new and the old
    // process.
    TNetForm::PortHold refused = form.OpenPort("COM8", "");
    EXPECT_FALSE(refused);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Kestrum");
    EXPECT_EQ(prompter.shown[0].text,
              "Not InEstab\rTried to reopen port\rby: GetRunStatus\rold: Download");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::None);
    // Releasing a refused hold must not release the outer one.
    form.ReleasePort(refused);
  }
  EXPECT_TRUE(form.PortInUse);
  // ProcessName goes back to the holder's name, and PrevProcessName also names the holder.
  EXPECT_EQ(form.ProcessName, "Download");
  EXPECT_EQ(form.PrevProcessName, "Download");
  EXPECT_EQ(form.ComPort().Port(), "COM7");
  EXPECT_EQ(form.ComPort().BaudRate(), br19200);
  // One stop bit, COM7's table value, not COM8's two: the refused open changed nothing on the
  // port.
  EXPECT_EQ(form.ComPort().StopBits(), sbOneStopBit);
  form.SendCommand(hold.Prefix(), "Dummy", "\r");
  ASSERT_TRUE(line.WaitForLinesOf(":05Dummy\r"));
  EXPECT_EQ(line.Received(), ":05Dummy\r");

  // A refusal while a wait runs says so.
  form.WaitingForReply = true;
  EXPECT_FALSE(form.OpenPort("COM8", ""));
  form.WaitingForReply = false;
  // While a wait runs, the box text starts with InEstab, without the "Not " seen above.
  EXPECT_EQ(prompter.shown.back().text.substr(0, 8), "InEstab\r");

  hold.Release();
  EXPECT_FALSE(form.PortInUse);
  // Releasing the hold clears PortInUse, but the port stays connected.
  EXPECT_TRUE(form.ComPort().Connected());
  // COM8 received nothing from the refused open.
  EXPECT_EQ(other.Received(), "");
}

TEST_F(NetFormTest, NestedGrantGivesTheOuterPortBackAndKeepsTheHold) {
  TwoPorts();
  ScriptedLine device("COM8");
  device.Answer("*31", "Ack:Ping\r");
  TNetForm::PortHold poll = form.OpenPort("COM7", "05");
  // With ComplainOnReopen off, opening another port during a hold is granted instead of refused.
  form.ComplainOnReopen = false;
  {
    // The inner hold switches the port to COM8 with COM8's own settings: 9600 baud and two stop
    // bits.
    TNetForm::PortHold inner = form.OpenPort("COM8", "");
    ASSERT_TRUE(inner);
    EXPECT_EQ(form.ComPort().Port(), "COM8");
    EXPECT_EQ(form.ComPort().BaudRate(), br9600);
    EXPECT_EQ(form.ComPort().StopBits(), sbTwoStopBits);
    form.SendCommand(inner.Prefix(), "Ping", "\r");
    // The device's answer comes before the hold ends, as a device element waits for it.
    EXPECT_TRUE(form.WaitForLines(1, 5000));
  }
  form.ComplainOnReopen = true;
  EXPECT_TRUE(prompter.shown.empty());
  // After the inner hold ends, the port is back on COM7 with COM7's settings, and the outer hold
  // is still in force.
  EXPECT_TRUE(form.PortInUse);
  EXPECT_EQ(form.ComPort().Port(), "COM7");
  EXPECT_EQ(form.ComPort().BaudRate(), br19200);
  EXPECT_EQ(form.ComPort().StopBits(), sbOneStopBit);
  form.SendCommand(poll.Prefix(), "Dummy", "\r");
  ASSERT_TRUE(line.WaitForLinesOf(":05Dummy\r"));
  // COM8 got only the inner Ping, and COM7 got only the Dummy sent after the switch back.
  EXPECT_EQ(device.Received(), "*31\r");
  EXPECT_EQ(line.Received(), ":05Dummy\r");
  poll.Release();
  EXPECT_FALSE(form.PortInUse);
}

TEST_F(NetFormTest, OneErrorBoxPerHoldAndNoneForADeadLine) {
  // A port that does not open: one box; its writes fail quietly and its waits time out.
  for (int round = 1; round <= 2; ++round) {
    // No scripted line stands behind COM9, so its open fails, yet the hold is still granted.
    TNetForm::PortHold hold = form.OpenPort("COM9", "");
    ASSERT_TRUE(hold);
    for (int i = 0; i < 3; ++i)
      form.SendCommand("", "Ping", "\r");
    EXPECT_FALSE(form.WaitForLines(1, 10));
    // One box per hold, not per write: after round r there are r boxes in all.
    EXPECT_EQ(prompter.Texts(), Lines(round, "ComPort.Open error"));
  }
  // All six sends still appear in the monitor as sent, three per round.
  EXPECT_EQ(Texts(true).size(), 6u);

  // A line that hangs up is no port error: its writes fail without a box, and it is known dead.
  {
    TNetForm::PortHold hold = form.OpenPort("COM7", "");
    form.SendCommand("", "Ping", "\r");
    ASSERT_TRUE(line.WaitForLinesOf("*31\r"));
    // After one good Ping the line hangs up, so the following writes fail.
    line.Pair().HangUp();
    for (int i = 0; i < 3; ++i)
      form.SendCommand("", "Ping", "\r");
    // The hang-up counts as a lost line, not as a port failure, which is why no box is raised for
    // it.
    EXPECT_TRUE(form.LineLostInHold());
    EXPECT_FALSE(form.PortFailedInHold());
  }
  EXPECT_EQ(prompter.Texts(), (Lines{"ComPort.Open error", "ComPort.Open error"}));
  // The line stays known as dead after the hold ends.
  EXPECT_TRUE(form.LineDead("COM7"));
  EXPECT_FALSE(form.ComPort().Connected()) << "the dead terminal is closed";

  // Later holds leave the dead line alone and say nothing: no write, no wait, no box.
  line.Answer("*31", "Ok\r");
  {
    // The hold is still granted on a dead line, but nothing is written, so the scripted Ok never
    // comes and the 5000 ms wait fails.
    TNetForm::PortHold hold = form.OpenPort("COM7", "");
    EXPECT_TRUE(hold);
    form.SendCommand("", "Ping", "\r");
    EXPECT_FALSE(form.WaitForLines(1, 5000));
    EXPECT_TRUE(form.LineLostInHold());
    EXPECT_FALSE(form.ComPort().Connected());
  }
  EXPECT_EQ(prompter.shown.size(), 2u);
  // It is told once.
  EXPECT_TRUE(form.TellLineLoss("COM7"));
  EXPECT_FALSE(form.TellLineLoss("COM7"));
  EXPECT_FALSE(form.TellLineLoss("COM9"));

  // A reconnection kept from forgetting it (after a flash) leaves it dead; a connect opens it
  // afresh.
  {
    // While kept is alive, ForgetDeadLine has no effect.
    const TNetForm::DeadLinesKept kept = form.KeepDeadLines();
    form.ForgetDeadLine("COM7");
    EXPECT_TRUE(form.LineDead("COM7"));
  }
  // Once kept is gone, forgetting works, and the next hold opens and answers normally with no new
  // box.
  form.ForgetDeadLine("COM7");
  EXPECT_FALSE(form.LineDead("COM7"));
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  form.SendCommand("", "Ping", "\r");
  EXPECT_TRUE(form.WaitForLines(1, 5000));
  EXPECT_EQ(prompter.shown.size(), 2u);
}

TEST_F(NetFormTest, EachLineUsedStaysTheEnginesAndAnAdapterPluggedInAgainIsFound) {
  TwoPorts();
  ScriptedLine other("COM8");
  line.Answer("*31", "Ok\r");
  other.Answer("*31", "Ok\r");
  const auto ping = [&](const std::string& port) {
    TNetForm::PortHold hold = form.OpenPort(port, "");
    form.SendCommand("", "Ping", "\r");
    // ping succeeds only if the Ok arrived, was the only queued line, and the line was not lost.
    return form.WaitForLines(1, 5000) && Queued() == Lines{"Ok"} && !form.LineLostInHold();
  };
  // Whether another program may open `port` now.
  const auto free = [](const std::string& port) {
    // A separate port object opening the same name shows whether the line is still taken.
    TComPort stranger;
    stranger.SetEvents({});
    stranger.SetPort(port);
    try {
      stranger.Open();
    } catch (const EComPort&) {
      return false;
    }
    return true;
  };
  ASSERT_TRUE(ping("COM7"));
  ASSERT_TRUE(ping("COM8"));
  EXPECT_FALSE(free("COM7")) << "a line the station polls is kept from other programs";
  // After the COM8 ping, the port object carries COM8's 9600 baud.
  EXPECT_EQ(form.ComPort().BaudRate(), br9600);
  ASSERT_TRUE(ping("COM7"));
  EXPECT_EQ(form.ComPort().BaudRate(), br19200) << "each line's settings when it is used";

  // A kept line unplugged while another is in use troubles neither: it is opened afresh, as
  // plugged in again, when it is used next.
  {
    TNetForm::PortHold hold = form.OpenPort("COM8", "");
    // COM7 hangs up while COM8 is in use, and the COM8 exchange is not affected.
    line.Pair().HangUp();
    form.SendCommand("", "Ping", "\r");
    EXPECT_TRUE(form.WaitForLines(1, 5000));
    EXPECT_FALSE(form.LineLostInHold());
  }
  // Drains COM8's Ok so that the next ping sees only COM7's reply.
  Queued();
  // COM7 is opened afresh, is not marked dead, and raises no box.
  EXPECT_TRUE(ping("COM7"));
  EXPECT_FALSE(form.LineDead("COM7"));
  EXPECT_TRUE(prompter.shown.empty());

  // Closing the port lets both kept lines go.
  form.ComPort().Close();
  EXPECT_TRUE(free("COM7"));
  EXPECT_TRUE(free("COM8"));
}

TEST_F(NetFormTest, EachSendIsAnnouncedFromStartToFinishAlsoWhenItFails) {
  using Notices = std::vector<std::string>;
  RecordingListener second;
  form.AddListener(second);
  {
    TNetForm::PortHold hold = form.OpenPort("COM7", "");
    form.SendCommand("", "Ping", "\r");
  }
  // Each send tells every listener: starting, then written once the line is out, then finished at
  // the end.
  EXPECT_EQ(window.notices, (Notices{"starting", "written", "finished"}));
  EXPECT_EQ(second.notices, window.notices);

  // A listener that is gone hears nothing more; a write that fails is no line written.
  form.RemoveListener(second);
  window.notices.clear();
  // With the port closed, the write fails: there is no written notice, but finished still comes,
  // and the failure is shown once.
  form.ComPort().Close();
  form.SendCommand("", "Ping", "\r");
  EXPECT_EQ(window.notices, (Notices{"starting", "finished"}));
  // The removed listener keeps only its three notices from the first send.
  EXPECT_EQ(second.notices.size(), 3u);
  EXPECT_EQ(prompter.Texts(), Lines{"ComPort.Write error"});

  // Stale replies reported: shown, then taken away once the box is closed, inside the send.
  settings.ignoreBufferChars = false;
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  line.Send("old\r");
  ASSERT_TRUE(Eventually([&] { return form.QueuedReplies() == 1; }));
  window.notices.clear();
  form.SendCommand("", "Ping", "\r");
  // With stale replies reported, the box comes between starting and written: stale before it is
  // shown, dismissed after it closes.
  EXPECT_EQ(window.notices, (Notices{"starting", "stale", "dismissed", "written", "finished"}));
}

class NetFormLogTest : public NetFormTest {
 protected:
  // 2001 lines, one more than the 2000 the monitor may hold before the next send saves it to a
  // file.
  void FillMonitor() {
    for (int i = 0; i < 2001; ++i)
      form.Monitor().AddReply("line " + std::to_string(i));
  }
  // Sorted names of the files in the logs folder.
  std::vector<std::string> LogFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home / "logs"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  FakeClock clock;  // every save falls in the same second
};

TEST_F(NetFormLogTest, LongMonitorGoesToOneLogFileAndStartsAfresh) {
  settings.logAllCommunication = true;
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  FillMonitor();
  form.SendCommand("", "Ping", "\r");
  // The send found more than 2000 lines, saved them to one file, and started the monitor afresh
  // with only the Ping.
  ASSERT_EQ(LogFiles().size(), 1u);
  const std::string first = LogFiles()[0];
  // Only the name's length is checked: it must match the fixed length of a stamped log name.
  EXPECT_EQ(first.size(), std::string("Log010126-000000.rtf").size());
  EXPECT_EQ(form.Monitor().Lines(), (std::vector<TMonitorLine>{{"*31 (Ping)", true}}));
  std::ifstream saved(home / "logs" / first, std::ios::binary);
  std::string rtf((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_NE(rtf.find("\\cf0 line 2000\\par"), std::string::npos);
  EXPECT_EQ(rtf.find("Ping"), std::string::npos);

  // A second log in the same second keeps a name of its own.
  FillMonitor();
  form.SendCommand("", "Ping", "\r");
  // With the clock fixed, the second name adds -2 before the extension, and it sorts first because
  // '-' comes before '.'.
  EXPECT_EQ(LogFiles(), (Lines{first.substr(0, 16) + "-2.rtf", first}));

  // 2000 lines are not too many; logging off clears without a file.
  form.Monitor().Clear();
  for (int i = 0; i < 2000; ++i)
    form.Monitor().AddReply("x");
  form.SendCommand("", "Ping", "\r");
  // 2000 lines plus the Ping make 2001, and no file is written.
  EXPECT_EQ(form.Monitor().LineCount(), 2001u);
  settings.logAllCommunication = false;
  form.SendCommand("", "Ping", "\r");
  // With logging off, the long monitor is cleared down to the new line, and no file is added.
  EXPECT_EQ(form.Monitor().LineCount(), 1u);
  EXPECT_EQ(LogFiles().size(), 2u);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(NetFormLogTest, UnwritableLogIsReportedOnceAndTheMonitorStillClears) {
  settings.logAllCommunication = true;
  // A plain file where the folder should be makes the log path unwritable.
  std::ofstream(home / "not-a-folder") << "x";
  // The empty last component gives the folder path a trailing separator.
  SharedUtils::LogFolder = home / "not-a-folder" / "";
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  FillMonitor();
  form.SendCommand("", "Ping", "\r");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text.rfind("Can't create file ", 0), 0u);
  // The monitor is cleared even though the save failed.
  EXPECT_EQ(form.Monitor().LineCount(), 1u);
  form.SendCommand("", "Ping", "\r");
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST(NetFormLife, LoadsThePortsSettingsAtCreationAndStoresThemAndTheLogAtTheEnd) {
  TempProgramFolder home;
  SharedUtilsScope shared;
  ScriptedPrompter prompter;
  {
    // Port settings in the key store's file form, read when the form is made.
    std::ofstream store(home / "registry.cfg", std::ios::binary);
    store << "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\nPort=sz:COM4\r\n"
             "BaudRate=sz:2400\r\nStopBits=sz:2\r\nDataBits=sz:7\r\nParity=sz:Odd\r\n"
             "FlowControl=sz:None\r\n";
  }
  TNetSettingDefaults settings;
  settings.logAllCommunication = true;
  {
    // Making the form loads them: COM4, 2400 baud, two stop bits. The line cutter splits on CR,
    // with at most 2048 bytes buffered.
    TNetForm form;
    form.SetSettings(&settings);
    EXPECT_EQ(form.ComPort().Port(), "COM4");
    EXPECT_EQ(form.ComPort().BaudRate(), br2400);
    EXPECT_EQ(form.ComPort().StopBits(), sbTwoStopBits);
    EXPECT_EQ(form.LineCutter().StopString(), "\r");
    EXPECT_EQ(form.LineCutter().MaxBufferSize(), 2048);
    // Loading the settings does not open the port.
    EXPECT_FALSE(form.ComPort().Connected());
    // Changes made during the form's life are stored when it is destroyed, and the monitor's line
    // is logged then too.
    form.ComPort().SetBaudRate(br57600);
    form.Monitor().AddReply("last words");
  }
  KeyStore store;
  std::string baud;
  auto key = store.OpenKey(KeyRoot::LocalMachine, "Software\\Kestrum\\ComPort", false);
  ASSERT_TRUE(key);
  key->ReadText("BaudRate", baud);
  EXPECT_EQ(baud, "57600");
  // Exactly one log file was written at the end.
  ASSERT_EQ(std::distance(fs::directory_iterator(home / "logs"), fs::directory_iterator()), 1);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST(NetFormLife, AStoreThatFailsAtExitIsShownOnceAndInTheStartLogBeforeTheEngineGoes) {
  TempProgramFolder home;
  SharedUtilsScope shared;
  ScriptedPrompter prompter;
  const std::string stored =
      "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\nPort=sz:COM4\r\nBaudRate=sz:2400\r\n";
  WriteFileBytes(home / "registry.cfg", stored);
  SharedUtils::LogList.clear();
  {
    TNetForm form;
    form.ComPort().SetBaudRate(br57600);
    {
      // The disk is full.
      FileSizeLimit limit(16);
      form.SaveAtExit();
    }
    // The failure is recorded in the start log and shown in one box.
    EXPECT_EQ(SharedUtils::LogList, Lines{"StorePortSettings......Failed"});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Failed to store settings");
  }
  EXPECT_EQ(prompter.shown.size(), 1u) << "stored once: the engine's end tries no more";
  // The failed store left the stored file as it was.
  EXPECT_EQ(ReadFileBytes(home / "registry.cfg"), stored);

  // Stored at exit as it should be: the start log says nothing of it.
  SharedUtils::LogList.clear();
  {
    TNetForm form;
    form.ComPort().SetBaudRate(br57600);
    form.SaveAtExit();
  }
  // A successful store adds nothing to the start log, shows no box, and writes the new baud rate.
  EXPECT_TRUE(SharedUtils::LogList.empty());
  EXPECT_NE(ReadFileBytes(home / "registry.cfg").find("BaudRate=sz:57600"), std::string::npos);
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST(NetFormLife, ASecondInstanceLeavesTheLogsAndTheStoredSettingsAlone) {
  TempProgramFolder home;
  SharedUtilsScope shared;
  ScriptedPrompter prompter;
  const std::string stored =
      "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\nPort=sz:COM4\r\nBaudRate=sz:2400\r\n";
  WriteFileBytes(home / "registry.cfg", stored);
  TNetSettingDefaults settings;
  settings.logAllCommunication = true;
  {
    TNetForm form;
    form.SetSettings(&settings);
    // After KeepNothingAtExit, destroying the form stores no settings and writes no log.
    form.KeepNothingAtExit();
    EXPECT_EQ(form.ComPort().BaudRate(), br2400);
    form.ComPort().SetBaudRate(br57600);
    form.Monitor().AddReply("last words");
  }
  EXPECT_EQ(ReadFileBytes(home / "registry.cfg"), stored);
  // The logs folder is either never made or left empty.
  EXPECT_TRUE(!fs::exists(home / "logs") || fs::is_empty(home / "logs"));
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
