// The main window's logic hearing of the engine's sends: its task timer is off while a line goes
// out and back as it was after, nested sends too; the progress gauge steps with each line
// written while it shows; stale replies are listed in the message memo while their box asks.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/kestrum_form.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "tests/app/fake_frame.h"
#include "tests/link/net_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

class FormHearsSends : public testing::Test {
 protected:
  FormHearsSends() {
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
  }

  // The timer switches the form made, in order.
  Lines TimerCalls() const {
    Lines timer;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(timer),
                 [](const std::string& call) { return call.rfind("SetTaskTimerEnabled", 0) == 0; });
    return timer;
  }

  TempProgramFolder home;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  ScriptedLine line{"COM7"};
  TNetForm net;
  Lines calls;
  FakeFrame frame{calls};
  TKestrumForm form{frame, net};
};

TEST_F(FormHearsSends, SendPausesTheTaskTimerAndPutsItBack) {
  for (bool open : {true, false}) {
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(open ? "open" : "closed") + (enabled ? ", timer on" : ""));
      frame.timerEnabled = enabled;
      calls.clear();
      frame.ShowProgress(100);
      frame.progressSteps = 0;
      if (open) {
        TNetForm::PortHold hold = net.OpenPort("COM7", "");
        net.SendCommand("", "Ping", "\r");
      } else {
        net.ComPort().Close();
        net.SendCommand("", "Ping", "\r");  // fails: the port is closed
      }
      EXPECT_EQ(TimerCalls(),
                (Lines{"SetTaskTimerEnabled 0", "SetTaskTimerEnabled " + std::to_string(enabled)}));
      EXPECT_EQ(frame.timerEnabled, enabled);
      EXPECT_EQ(frame.progressSteps, open ? 1 : 0);
    }
  }
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "ComPort.Write error");

  // A hidden gauge does not step.
  frame.HideProgress();
  TNetForm::PortHold hold = net.OpenPort("COM7", "");
  net.SendCommand("", "Ping", "\r");
  EXPECT_EQ(frame.progressSteps, 0);
}

// A prompter that, while the stale-reply box is up, notes the memo and the timer and lets
// another line go out, as a command reached during the box would.
class NestingPrompter final : public IPrompter {
 public:
  NestingPrompter(TNetForm& net, FakeFrame& frame) : net_(net), frame_(frame) {
    Prompter::SetCurrent(this);
  }
  ~NestingPrompter() override { Prompter::SetCurrent(nullptr); }
  MessageButton Message(const MessageRequest& request) override {
    texts.push_back(request.text);
    memoDuringBox = frame_.memoLines;
    timerDuringBox = frame_.timerEnabled;
    {
      // The stale replies are still queued: this send drops them rather than ask again.
      TNetForm::SettingOverride quiet = net_.OverrideIgnoreBufferChars(true);
      net_.SendCommand("", "Stop", "\r");
    }
    timerAfterNestedSend = frame_.timerEnabled;
    return mbOk;
  }
  void Beep() override {}

  Lines texts;
  Lines memoDuringBox;
  bool timerDuringBox = true;
  bool timerAfterNestedSend = true;

 private:
  TNetForm& net_;
  FakeFrame& frame_;
};

TEST_F(FormHearsSends, StaleRepliesShowInTheMemoWhileTheBoxAsksAndNestedSendsKeepTheTimerOff) {
  settings.ignoreBufferChars = false;
  frame.timerEnabled = true;
  TNetForm::PortHold hold = net.OpenPort("COM7", "");
  net.SendCommand("", "Ping", "\r");
  line.Send("a\rb\r");
  ASSERT_TRUE(Eventually([&] { return net.QueuedReplies() == 2; }));
  NestingPrompter nesting(net, frame);
  calls.clear();

  net.SendCommand("", "Run", "\r");

  ASSERT_EQ(nesting.texts.size(), 1u);
  EXPECT_EQ(nesting.memoDuringBox, (Lines{"Last write:*31\r", "Trying to send:*1\r", "a", "b"}));
  EXPECT_TRUE(frame.memoLines.empty());
  EXPECT_EQ(frame.clearedMemoLines, nesting.memoDuringBox);
  EXPECT_FALSE(nesting.timerDuringBox);
  EXPECT_FALSE(nesting.timerAfterNestedSend) << "the outer send is still under way";
  EXPECT_TRUE(frame.timerEnabled);
  EXPECT_EQ(TimerCalls(), (Lines{"SetTaskTimerEnabled 0", "SetTaskTimerEnabled 0",
                                 "SetTaskTimerEnabled 0", "SetTaskTimerEnabled 1"}));
  const std::string sent = "*31\r*2\r*1\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
}

}  // namespace
