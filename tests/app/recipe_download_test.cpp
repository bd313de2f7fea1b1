// Sending a chain into the rectifier, against the emulator: the lines by firmware, the loops, the
// end state, the scope, the stored file, and the refusals and failures.
#include "app/recipe_download.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "recipe/wf_link.h"
#include "tests/app/main_window_rig.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/support/scoped_zone.h"

namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

// The main window's progress display, recorded.
class RecordingProgress final : public IDownloadProgress {
 public:
  // Each call appends one line, so a test can compare the whole sequence, such as the RecipeSize
  // figure in "Begin N" followed by "End".
  void Begin(int maximum) override { log.push_back("Begin " + std::to_string(maximum)); }
  void End() override { log.push_back("End"); }
  Lines log;
};

// A current pulse: 500 per mille for 10 ms, then -500 for 10 ms.
void MakePulse(TWaveformLink& link) {
  TWaveform& w = link.Waveform;
  // The four points written below use indexes 0 to 3. The two points at X = 10 give the vertical
  // edge from +500 to -500.
  w.SetTrackHigh(apCurrent, 3);
  w.TrackPoints(apCurrent)[0] = {0, 500};
  w.TrackPoints(apCurrent)[1] = {10, 500};
  w.TrackPoints(apCurrent)[2] = {10, -500};
  w.TrackPoints(apCurrent)[3] = {20, -500};
}

// The pulse's own lines: the designer's points up to firmware 3.080001, the compiled step table
// above it.
Lines PulseLines(double version) {
  Lines lines = {"Waveform", "I(t)", "0", "1", "Full", "Pulse", "TUms", "1"};
  // The comparison is strictly greater than 3.080001, so firmware 3.08 still gets the point list.
  // That list is the index count 3 followed by the X,Y pairs of MakePulse: 0 500, 10 500, 10 -500,
  // 20 -500.
  const Lines body = version > 3.080001
                         ? Lines{"2", "4095", "3072", "10", "0", "1024", "10", "0", "1024", "0"}
                         : Lines{"3", "0", "500", "10", "500", "10", "-500", "20", "-500"};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

class DownloadTest : public MainWindowRig {
 public:
  DownloadTest() {
    StartEmulator();
    rectifier = &AddRectifier(4);
    Connect(*rectifier);
    // Control mode options 7 allow reference control, so the header carries "SetIRComp 128".
    // Current and voltage together need 15, as the refusal cases below show.
    rectifier->FlashData.DacType = "AD7237";
    rectifier->FlashData.ControlModeOptions = 7;
    rectifier->Polarity = polBipolar;
    owner.rectifier = rectifier;
    // Header expects this full path as the chain name and only "Bath.vorn" as the simple name.
    recipe.FileName = (home / "Bath.vorn").string();
    recipe.RectifierNumber = 4;
    std::ofstream(recipe.FileName, std::ios::binary) << "[Header]\r\n";
    // The file's time is pinned so that SetChainDateTime has a known value. Read in the UTC0 zone
    // of the zone member, it becomes month/day/year and time, as Header spells it.
    std::filesystem::last_write_time(
        recipe.FileName,
        file_clock::from_sys(sys_days{year{2026} / 1 / 2} + hours{10} + seconds{5}));
  }

  // The chain: the elements in order, linked.
  void Chain(std::initializer_list<TStdLink*> links) {
    // Each link gets its Prev and the previous link its Next. LoopTarget is left alone, so tests
    // set loops themselves.
    TStdLink* previous = nullptr;
    for (TStdLink* link : links) {
      owned.emplace_back(link);
      link->Prev = previous;
      if (previous)
        previous->Next = link;
      previous = link;
    }
    // An empty list leaves FirstLink null. Send then transmits only the header and the tail.
    recipe.FirstLink = links.size() ? *links.begin() : nullptr;
  }
  TWaveformLink* Pulse() {
    auto* link = new TWaveformLink(&owner);
    MakePulse(*link);
    return link;
  }
  // Returns SaveToRectifier's verdict for the fixture's line, rectifier, recipe and progress
  // recorder.
  bool Send() { return RecipeDownload::SaveToRectifier(net, *rectifier, recipe, progress); }
  Lines Header(double version) {
    Lines lines = {"SetChainName", recipe.FileName, "SetChainDateTime", "01/02/26 10:00:05"};
    // Only firmware above 3.21 gets the simple name and the duration. The duration pair is the low
    // part and the count of 65536 seconds, here 0 and 0.
    if (version > 3.21)
      lines.insert(lines.end(), {"SetChainSimpleName", "Bath.vorn", "SetExpDuration", "0", "0"});
    lines.insert(lines.end(), {"SetBipolar", "SetIRComp", "128", "SetYaxisTicks", "2000"});
    return lines;
  }

  // With a fixed zone and locale, dates render the same on any machine.
  ScopedZoneAndLocale zone{"UTC0"};
  RecordingOwner owner;
  TRectifier* rectifier = nullptr;
  TRecipeToSend recipe;
  RecordingProgress progress;
  std::vector<TLinkPtr> owned;
};

TEST_F(DownloadTest, EveryElementTypeAndALoopGoDownByFirmware) {
  struct Case {
    double version;
    std::vector<std::int64_t> pauses;
  };
  // Only 3.078 expects three one-second sleeps, recorded by the rig's clock rather than slept.
  const Case cases[] = {
      {3.078, {1000, 1000, 1000}},  // older firmware digests its header slowly
      {3.079, {}},
      {3.21, {}},
      {3.22, {}},  // the simple name and the duration follow the date
  };
  TWaveformLink* first = Pulse();
  auto* device = new TDeviceLink(&owner);
  auto* outputs = new TOutputLink(&owner);
  outputs->SetStates({true, false, true, false, false, false, false, false});
  TWaveformLink* last = Pulse();
  Chain({first, device, outputs, last});
  // The loop jumps from the fourth element back to the second, three times. The LoadLoop line
  // names these as 4, 2 and the count 3.
  last->LoopTarget = device;
  last->LoopCount = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    rectifier->SysVersion = c.version;
    emulator->Say("set version " + std::to_string(c.version));
    emulator->ClearTranscript();
    clock.sleeps.clear();
    // A successful download leaves the state Stopped, so each case first resets it to Passive to
    // see the change.
    rectifier->SetRunState(Passive);
    progress.log.clear();

    EXPECT_TRUE(Send());
    Lines expected = Header(c.version);
    for (TStdLink* link : std::initializer_list<TStdLink*>{first, device, outputs, last}) {
      expected.push_back("LoadLink");
      if (link == device) {
        expected.push_back("NoLink");
      } else if (link == outputs) {
        // Outputs 1 and 3 are on: bit 0 plus bit 2 gives 1 + 4 = 5.
        expected.insert(expected.end(), {"OutputControl", "5"});
      } else {
        const Lines own = PulseLines(c.version);
        expected.insert(expected.end(), own.begin(), own.end());
      }
    }
    expected.insert(expected.end(), {"LoadLoop", "4", "2", "0", "3", "SetEndState", "Idle"});
    EXPECT_EQ(emulator->ReceivedAtLeast(expected.size()), expected);
    EXPECT_EQ(clock.sleeps, c.pauses);
    // The progress maximum is RecipeSize of the chain, counting the loop's four lines.
    EXPECT_EQ(rectifier->RunState, Stopped);
    EXPECT_EQ(progress.log,
              (Lines{"Begin " + std::to_string(RecipeDownload::RecipeSize(first)), "End"}));
    EXPECT_NE(Show().find(" loops=4>2:"), std::string::npos) << Show();
  }
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(net.ProcessName, "SaveToRectifier");
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(DownloadTest, TheTailFollowsTheRecipesSettings) {
  rectifier->SysVersion = 3.3;
  rectifier->Polarity = polUnipolar;
  rectifier->FlashData.ControlModeOptions = 3;  // no reference control: no compensation line
  rectifier->HasScope = true;
  rectifier->EndMode = emZero;
  recipe.Description = "Nickel strike";
  recipe.DurationSeconds = 70000;  // 65536 + 4464
  recipe.RepeatForever = true;
  recipe.ScopeChannel = 3;
  struct Case {
    std::uint8_t timeBase;
    const char* value;
  };
  std::size_t tailLines = 0;
  // Three time bases, each with the SetScopeTime value it should produce. The earlier lines stay
  // the same.
  for (const Case& c : {Case{0, "250"}, Case{4, "50"}, Case{7, "255"}}) {
    recipe.TimeBase = c.timeBase;
    emulator->ClearTranscript();
    EXPECT_TRUE(Send());  // an empty chain goes down too
    // 70000 seconds goes as "4464" and "1", the remainder below 65536 and the count of 65536s. The
    // description and RepeatForever appear because they are set. There is no SetIRComp line, since
    // the options are 3.
    const Lines expected = {"SetChainName",
                            recipe.FileName,
                            "SetChainDateTime",
                            "01/02/26 10:00:05",
                            "SetChainSimpleName",
                            "Bath.vorn",
                            "SetDescription",
                            "Nickel strike",
                            "SetExpDuration",
                            "4464",
                            "1",
                            "SetUnipolar",
                            "SetYaxisTicks",
                            "2000",
                            "SetEndState",
                            "Zero",
                            "RepeatForever",
                            "SetScopeByte",
                            "3",
                            "SetScopeTime",
                            c.value};
    tailLines = expected.size();
    EXPECT_EQ(emulator->ReceivedAtLeast(expected.size()), expected);
  }
  // The empty chain counts 13, the 11 fixed lines plus 2, as RecipeSize(nullptr) shows below.
  EXPECT_EQ(progress.log.front(), "Begin 13");
  EXPECT_NE(Show().find("repeat=on"), std::string::npos);
  EXPECT_NE(Show().find("end=Zero"), std::string::npos);

  // An end mode the rectifier has no word for: "Idle", a box, and the download goes on.
  rectifier->EndMode = static_cast<TEndMode>(9);
  emulator->ClearTranscript();
  EXPECT_TRUE(Send());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "Bug error in\rTMainForm.SaveToRectifier\rTrying to proceed "
            "anyway...");
  const Lines received = emulator->ReceivedAtLeast(tailLines);  // the same tail
  // Indexes 14 to 16 of the same tail hold the end state, now "Idle", followed by RepeatForever.
  EXPECT_EQ(Lines(received.begin() + 14, received.begin() + 17),
            (Lines{"SetEndState", "Idle", "RepeatForever"}));
}

TEST_F(DownloadTest, QuickCommandsNetAddressAndAValueNamedLikeACommand) {
  emulator.reset();
  StartEmulator({"--address", "05"});
  rectifier->NetAddress = "05";
  rectifier->SysVersion = 3.079;
  recipe.FileName = "Clear";  // a file that does not exist: its date is now
  clock.now = sys_days{year{2026} / 3 / 4} + hours{5};
  EXPECT_TRUE(Send());
  // With quick commands, command words go as "*" codes after the ":05" address. The second line is
  // the file name "Clear": being a command word, it is coded "*9" too. SetIRComp stays by name.
  const Lines expected = {":05*21",  ":05*9",        ":05*23", ":0503/04/26 05:00:00",
                          ":05*25",  ":05SetIRComp", ":05128", ":05*16",
                          ":052000", ":05*19",       ":05Idle"};
  emulator->ReceivedAtLeast(expected.size());
  EXPECT_EQ(emulator->ReceivedRaw(), expected);

  settings.useQuickCommands = false;
  emulator->ClearTranscript();
  EXPECT_TRUE(Send());
  emulator->ReceivedAtLeast(expected.size());  // the same lines by name
  EXPECT_EQ(emulator->ReceivedRaw().at(0), ":05SetChainName");
  EXPECT_EQ(emulator->ReceivedRaw().at(1), ":05Clear");
}

TEST_F(DownloadTest, TheRecipeFileIsStoredOnFirmwareFrom308WhenAsked) {
  Chain({new TDeviceLink(&owner)});
  for (const double version : {3.079, 3.08}) {
    for (const bool store : {false, true}) {
      Options.StoreExperimentWhenDownloading = store;
      rectifier->SysVersion = version;
      emulator->ClearTranscript();
      EXPECT_TRUE(Send());
      // Storing needs both the option and firmware 3.08 or later. 3.079 never stores.
      const bool stored = store && version >= 3.08;
      // The header, the element, the end state; then the stored file.
      const Lines file = {"Format", "PutFile", recipe.FileName, "[Header]", "\x1A"};
      const Lines end = {"SetEndState", "Idle"};
      Lines expected = Header(version);
      expected.insert(expected.end(), {"LoadLink", "NoLink"});
      expected.insert(expected.end(), end.begin(), end.end());
      if (stored)
        expected.insert(expected.end(), file.begin(), file.end());
      const Lines received = emulator->ReceivedAtLeast(expected.size());
      const Lines& last = stored ? file : end;
      // Only the last lines are compared: the file when it is stored, otherwise the end state.
      const Lines tail(received.end() - last.size(), received.end());
      EXPECT_EQ(tail, last) << version << " " << store;
    }
  }
}

TEST_F(DownloadTest, ARefusedElementStopsTheChainAndKeepsTheRunState) {
  rectifier->SysVersion = 3.3;
  Chain({Pulse(), new TDeviceLink(&owner), Pulse()});
  rectifier->SetRunState(Ended);
  // The emulator answers the first LoadLink with garbage. That garbage shows in the box between
  // the "~" markers.
  emulator->Say("fault garbage LoadLink 1");
  emulator->ClearTranscript();
  EXPECT_FALSE(Send());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "Recipe is too complex for the power supply.\rPlease make it more simple.\r"
            " Result=~\xA7#garbage#\xFE~");
  // The header and the first element.
  Lines expected = Header(3.3);
  expected.push_back("LoadLink");
  const Lines pulse = PulseLines(3.3);
  expected.insert(expected.end(), pulse.begin(), pulse.end());
  const Lines received = emulator->ReceivedAtLeast(expected.size());
  // The last line received is the first element's last line, so the device link and the second
  // pulse never went.
  EXPECT_EQ(received.back(), PulseLines(3.3).back()) << "nothing after the first element";
  EXPECT_EQ(rectifier->RunState, Ended);
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_EQ(
      progress.log,
      (Lines{"Begin " + std::to_string(RecipeDownload::RecipeSize(recipe.FirstLink)), "End"}));
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(DownloadTest, AModeTheRectifierLacksOrAWaveformItCannotPlayIsRefusedBeforeAnyLine) {
  rectifier->SysVersion = 3.3;
  TWaveformLink* both = Pulse();
  Chain({Pulse(), both});
  struct Case {
    TFuncType function;
    std::uint8_t modes;
    const char* refusal;  // nullptr: sent
  };
  // A null refusal means the download goes through. For ftCurrentRef, only the message's start is
  // checked.
  const Case cases[] = {
      {ftCurrentVoltage, 7,
       "Rectifier number 4 doesn't support simultaneous voltage and current "
       "control.\rPlease select either voltage or current as function for "
       "your waveforms."},
      {ftCurrentRef, 7, "Rectifier number 4"},
      {ftCurrentVoltage, 15, nullptr},
      {ftVoltage, 7, nullptr},
  };
  for (const Case& c : cases) {
    both->Waveform.FuncType = c.function;
    rectifier->FlashData.ControlModeOptions = c.modes;
    prompter.shown.clear();
    progress.log.clear();
    emulator->ClearTranscript();
    EXPECT_EQ(Send(), c.refusal == nullptr);
    if (c.refusal) {
      ASSERT_EQ(prompter.shown.size(), 1u);
      // rfind at position 0 returning 0 means the box text begins with the refusal.
      EXPECT_EQ(prompter.shown[0].text.rfind(c.refusal, 0), 0u) << prompter.shown[0].text;
      EXPECT_TRUE(progress.log.empty());
      EXPECT_TRUE(emulator->Received().empty());
    }
  }

  // A step the converter cannot hold: box 10 with the reason.
  both->Waveform.FuncType = ftCurrent;
  // Moving the last point to 70000 makes one step longer than the converter's 65535-tick limit.
  // The download is refused before anything is sent.
  both->Waveform.TrackPoints(apCurrent)[3].X = 70000;
  prompter.shown.clear();
  emulator->ClearTranscript();
  EXPECT_FALSE(Send());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("longer than 65535 ticks"), std::string::npos);
  EXPECT_TRUE(emulator->Received().empty());
}

// An element that is never acknowledged: the rectifier is lost with one box (after a write error's
// box when a write met the dead line), nothing more is sent, the run state stays. `during` runs on
// a thread of its own while the download waits. Returns how long the download took.
steady_clock::duration ExpectLostAtFirstElement(DownloadTest& test, const std::string& fault,
                                                std::function<void()> during = nullptr) {
  test.emulator.reset();
  // A fresh emulator faulting on LoadLink needs a new Connect, and the rectifier gets a two-pulse
  // chain.
  test.StartEmulator({"--fault", fault + "=LoadLink"});
  test.rectifier->SysVersion = 3.3;
  test.Connect(*test.rectifier);
  test.rectifier->SetRunState(Ended);
  test.Chain({test.Pulse(), test.Pulse()});
  // Send blocks until the download ends, so `during` must run on its own thread. It is joined only
  // after Send returns.
  std::thread beside;
  if (during)
    beside = std::thread(during);
  const auto start = steady_clock::now();
  EXPECT_FALSE(test.Send());
  const steady_clock::duration took = steady_clock::now() - start;
  if (beside.joinable())
    beside.join();
  // The figure for the record (--gtest_output shows it).
  testing::Test::RecordProperty("download_ms",
                                static_cast<int>(duration_cast<milliseconds>(took).count()));
  // One lost-communication box; a line that hung up while the element's lines were still being
  // written also fails that write, which has its own box first.
  std::vector<std::string> texts = test.prompter.Texts();
  // The write-error box is dropped only when it comes first of exactly two. Any other count fails
  // the size check below.
  if (texts.size() == 2u && texts.front() == "ComPort.Write error")
    texts.erase(texts.begin());
  EXPECT_EQ(texts.size(), 1u) << ::testing::PrintToString(test.prompter.Texts());
  if (texts.size() != 1u)
    return took;
  const std::string& text = texts[0];
  // The lost-communication box ends with its process name after the last carriage return.
  EXPECT_EQ(text.substr(text.rfind('\r') + 1), "Exit process: SaveToRectifier");
  EXPECT_FALSE(test.rectifier->Connected);
  EXPECT_EQ(test.rectifier->RunState, Ended);
  EXPECT_EQ(test.progress.log.back(), "End");
  EXPECT_FALSE(test.net.PortInUse);
  return took;
}

TEST_F(DownloadTest, ASilentRectifierIsLostAtTheFirstElementAfterItsTimeOut) {
  const steady_clock::duration took = ExpectLostAtFirstElement(*this, "silent");
  EXPECT_EQ(emulator->Received().back(), PulseLines(3.3).back()) << "one element only";
  // Silence is judged by the element's time-out of 10000 ms, no sooner.
  EXPECT_GE(took, milliseconds(10000));
}

TEST_F(DownloadTest, ALineThatHangsUpIsLostAtTheFirstElementAtOnce) {
  const steady_clock::duration took = ExpectLostAtFirstElement(*this, "hangup");
  EXPECT_LT(took, seconds(1)) << duration_cast<milliseconds>(took).count() << " ms";
  // Either the hold noticed the line lost or the port failing; which one depends on timing.
  EXPECT_TRUE(net.LineLostInHold() || net.PortFailedInHold());
  EXPECT_FALSE(net.ComPort().Connected()) << "the dead terminal is closed";
}

TEST_F(DownloadTest, AnEmulatorKilledWhileTheElementWaitsIsLostAtOnce) {
  // The rectifier takes the element and says nothing; 300 ms into the wait it dies.
  const steady_clock::duration took = ExpectLostAtFirstElement(*this, "silent", [&] {
    // 300 ms falls well inside the 10000 ms element time-out. Finishing under a second shows the
    // death was noticed, not waited out.
    std::this_thread::sleep_for(milliseconds(300));
    emulator->Process().Signal(SIGKILL);
  });
  EXPECT_LT(took, seconds(1)) << duration_cast<milliseconds>(took).count() << " ms";
  EXPECT_FALSE(net.ComPort().Connected()) << "the dead terminal is closed";
}

// A link whose line count the test sets.
class CountedLink final : public TStdLink {
 public:
  // There is no owner. Only DownloadLineCount matters to RecipeSize.
  explicit CountedLink(std::int32_t count) : TStdLink(nullptr), count_(count) {}
  std::int32_t DownloadLineCount() const override { return count_; }

 private:
  std::int32_t count_;
};

TEST(RecipeSize, ElevenEachElementsLinesFourPerLoopAndTwo) {
  // An empty chain counts 11 + 2 = 13.
  EXPECT_EQ(RecipeDownload::RecipeSize(nullptr), 13);
  CountedLink a(5), b(1), c(65530);
  a.Next = &b;
  b.LoopTarget = &a;
  // 11 + 5 + 1 for the elements, 4 for the loop from b to a, and 2: 23.
  EXPECT_EQ(RecipeDownload::RecipeSize(&a), 11 + 5 + 1 + 4 + 2);
  b.Next = &c;
  // 11 + 5 + 1 + 4 + 65530 + 2 = 65553, which wraps modulo 65536 to 17.
  EXPECT_EQ(RecipeDownload::RecipeSize(&a), (11 + 5 + 1 + 4 + 65530 + 2) % 65536) << "wraps";
}

}  // namespace
