// The reported block of a rectifier: the line handler of "GetRectifierInfo" (numeric form), the
// lines of the flash write, and both exchanges against the rectifier emulator.
#include "link/rectifier_info.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_settings.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "tests/link/emulator_line_rig.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds the lines in order to ApplyInfoLine on one rectifier, so a later line can overwrite a
// field that an earlier one set.
void Apply(const Lines& lines, TRectifier& rectifier) {
  for (const std::string& line : lines)
    RectifierInfo::ApplyInfoLine(line, rectifier);
}

// Each key is given once. Bare keys such as "Asymmetrical", "QMeter", "DualShunt", "ForcePanel"
// and "Scope" carry no value and only set a flag.
TEST(RectifierInfoLines, EachKeyStoresItsField) {
  TRectifier r;
  Apply(
      {
          "FlashCycle:7",
          "SerialNumber:SN-42",
          "MaxIc:20",
          "MaxIa:15",
          "IUnit:mA",
          "MaxUc:6",
          "MaxUa:5",
          "UUnit:V",
          "MaxRefc:2000",
          "MaxRefa:1500",
          "RefUnit:mV",
          "Asymmetrical",
          "peControlSignals",
          "Polarity:0",
          "EndModeOptions:5",
          "ControlModeOptions:11",
          "MinTimeScaleValue:50",
          "MinTimeScaleUnit:2",
          "ReversePause:300",
          "Applications:Hard chrome",
          "Manufacturer:Acme",
          "DacType:AD7237",
          "QMeter",
          "QRes:-3",
          "DualShunt",
          "ForcePanel",
          "Scope",
      },
      r);
  const TFlashData& f = r.FlashData;
  EXPECT_EQ(f.FlashCycle, 7);
  // The serial goes to ReportedSerial on the rectifier, not into FlashData, as do ForcePanel and
  // Scope (HasScope) further down.
  EXPECT_EQ(r.ReportedSerial, "SN-42");
  EXPECT_EQ(f.MaxIc, 20);
  EXPECT_EQ(f.MaxIa, 15);
  EXPECT_EQ(f.IUnit, "mA");
  EXPECT_EQ(f.MaxUc, 6);
  EXPECT_EQ(f.MaxUa, 5);
  EXPECT_EQ(f.UUnit, "V");
  EXPECT_EQ(f.MaxRefc, 2000);
  EXPECT_EQ(f.MaxRefa, 1500);
  EXPECT_EQ(f.RefUnit, "mV");
  EXPECT_TRUE(f.Asymmetrical);
  EXPECT_TRUE(f.peControlSignals);
  EXPECT_EQ(f.Polarity, 0);
  EXPECT_EQ(f.EndModeOptions, 5);
  EXPECT_EQ(f.ControlModeOptions, 11);
  EXPECT_EQ(f.MinTimeScaleValue, 50);
  EXPECT_EQ(f.MinTimeScaleUnit, 2);
  EXPECT_EQ(f.ReversePause, 300);
  EXPECT_EQ(f.Applications, "Hard chrome");
  EXPECT_EQ(f.Manufacturer, "Acme");
  EXPECT_EQ(f.DacType, "AD7237");
  EXPECT_TRUE(f.QMeter);
  EXPECT_EQ(f.QRes, -3);
  EXPECT_TRUE(f.DualShunt);
  EXPECT_TRUE(r.ForcePanel);
  EXPECT_TRUE(r.HasScope);
  // No "Vin" line was given, so HasVin keeps its false state.
  EXPECT_FALSE(f.HasVin);
}

// Each case pairs one line with a predicate over the rectifier it leaves behind, and with a label
// that is printed when the predicate fails.
TEST(RectifierInfoLines, EdgeCases) {
  struct Case {
    const char* line;
    std::function<bool(const TRectifier&)> holds;
    const char* what;
  } cases[] = {
      // The first key of the list that the line contains anywhere wins; a colon key is cut by
      // its length from the line's start, whatever stood before it.
      {"xMaxIc:20", [](const TRectifier& r) { return r.FlashData.MaxIc == 0; }, "cut by length"},
      {"Manufacturer:Scope",
       [](const TRectifier& r) { return r.FlashData.Manufacturer == "Scope" && !r.HasScope; },
       "earlier key wins"},
      {"maxic:20", [](const TRectifier& r) { return r.FlashData.MaxIc == 0; }, "case-sensitive"},
      {"MaxIc:abc", [](const TRectifier& r) { return r.FlashData.MaxIc == 0; }, "no number: 0"},
      {"MinTimeScaleValue:", [](const TRectifier& r) { return r.FlashData.MinTimeScaleValue == 1; },
       "time scale default 1"},
      {"MinTimeScaleUnit:x", [](const TRectifier& r) { return r.FlashData.MinTimeScaleUnit == 1; },
       "time unit default 1"},
      {"Polarity:257", [](const TRectifier& r) { return r.FlashData.Polarity == 1; }, "byte"},
      {"Symmetrical", [](const TRectifier& r) { return !r.FlashData.Asymmetrical; }, "sym"},
      {"QRes=-5", [](const TRectifier& r) { return r.FlashData.QRes == -5; }, "QRes separator"},
      {"Vin3:Temperature;C",
       [](const TRectifier& r) {
         // The digit after "Vin" picks the channel, here 3, and the text after the colon splits at
         // ';' into name "Temperature" and unit "C".
         const TSamplerChannel& c = r.SamplerChannels[3];
         return r.FlashData.HasVin && c.Present && c.Name == "Temperature" && c.Unit == "C";
       },
       "Vin"},
      {"Vin5:Volts",
       [](const TRectifier& r) {
         // Without a ';' the whole text becomes the unit and the name falls back to the key
         // itself, "Vin5".
         const TSamplerChannel& c = r.SamplerChannels[5];
         return r.FlashData.HasVin && c.Present && c.Name == "Vin5" && c.Unit == "Volts";
       },
       "Vin without ;"},
      {"Vin8:X;Y", [](const TRectifier& r) { return !r.FlashData.HasVin; }, "Vin channel 8"},
      {"Vin", [](const TRectifier& r) { return !r.FlashData.HasVin; }, "Vin too short"},
      {"Hello", [](const TRectifier& r) { return r.FlashData.MaxIc == 0 && !r.HasScope; },
       "no key"},
  };
  // Every case starts from a fresh rectifier, so the effect of one line cannot leak into the next.
  for (const Case& c : cases) {
    TRectifier r;
    // The presets set a known start: "no number" and unknown-key cases must leave MaxIc at 0, and
    // "Symmetrical" must visibly clear Asymmetrical.
    r.FlashData.MaxIc = 0;
    r.FlashData.Asymmetrical = true;
    RectifierInfo::ApplyInfoLine(c.line, r);
    EXPECT_TRUE(c.holds(r)) << c.what << ": " << c.line;
  }
  // Texts are cut to 255 characters.
  TRectifier r;
  // 13 characters of key plus 300 of text, of which the stored Manufacturer keeps only the first
  // 255.
  RectifierInfo::ApplyInfoLine("Manufacturer:" + std::string(300, 'm'), r);
  EXPECT_EQ(r.FlashData.Manufacturer, std::string(255, 'm'));
}

// Sizes and texts are filled in as strings, the way they are typed, while the two masks and the
// time unit index are numbers. Asymmetrical with Unipolar false is the case the expected steps
// below are built for.
RectifierInfo::TFlashWrite SampleWrite() {
  RectifierInfo::TFlashWrite v;
  v.SerialNumber = "SN-1";
  v.MaxIc = "20";
  v.MaxIa = "15";
  v.IUnit = "A";
  v.MaxUc = "6";
  v.MaxUa = "5";
  v.UUnit = "V";
  v.MaxRefc = "2000";
  v.MaxRefa = "1500";
  v.RefUnit = "mV";
  v.Asymmetrical = true;
  v.Unipolar = false;
  v.EndModeMask = 6;
  v.ControlModeMask = 3;
  v.MinTimeScale = "10";
  v.MinTimeUnitIndex = 1;
  v.ReversePause = "300";
  v.Applications = "Plating";
  v.Manufacturer = "Acme";
  return v;
}

TEST(RectifierInfoLines, TheWriteSendsTwentyCommandsInTheFirmwaresOrder) {
  using Step = RectifierInfo::TWriteStep;
  // Each step is a command, an optional value line, and a pause in milliseconds. The non-zero
  // pauses, 1000, 1000, 2000 and 2000, are the sleeps the exchange test expects when quick
  // commands are off. Unipolar false is sent as polarity "1", and WriteFlashData closes the list
  // with no value.
  const std::vector<Step> expected = {
      {"SetSerialNumber", "SN-1", 0},
      {"SetMaxIc", "20", 0},
      {"SetMaxIa", "15", 0},
      {"SetIUnit", "A", 0},
      {"SetMaxUc", "6", 0},
      {"SetMaxUa", "5", 0},
      {"SetUUnit", "V", 0},
      {"SetMaxRefc", "2000", 0},
      {"SetMaxRefa", "1500", 0},
      {"SetRefUnit", "mV", 0},
      {"SetAsymmetrical", std::nullopt, 0},
      {"SetPolarity", "1", 1000},
      {"SetEndModeOptions", "6", 1000},
      {"SetControlModeOptions", "3", 2000},
      {"SetMinTimeScaleValue", "10", 0},
      {"SetMinTimeScaleUnit", "1", 0},
      {"SetReversePause", "300", 2000},
      {"SetApplications", "Plating", 0},
      {"SetManufacturer", "Acme", 0},
      {"WriteFlashData", std::nullopt, 0},
  };
  // Compares the whole list, so both the order and every value and pause must match.
  EXPECT_EQ(RectifierInfo::WriteSteps(SampleWrite()), expected);
  RectifierInfo::TFlashWrite symmetrical = SampleWrite();
  symmetrical.Asymmetrical = false;
  symmetrical.Unipolar = true;
  // Flipping both flags changes only the symmetry command at index 10 and the polarity value at
  // index 11.
  const std::vector<Step> steps = RectifierInfo::WriteSteps(symmetrical);
  EXPECT_EQ(steps[10].command, "SetSymmetrical");
  EXPECT_EQ(steps[11].value, "0");
}

class RectifierInfoExchange : public EmulatorLineRig {
 protected:
  // Number 1 on COM6 is the rectifier the exchanges address; COM6 is also the port that the
  // refusal test holds open.
  RectifierInfoExchange() {
    rectifier.Number = 1;
    rectifier.PCPort = "COM6";
  }

  TRectifier rectifier;
};

TEST_F(RectifierInfoExchange, TheBlockComesWholeOrNotAtAll) {
  // Starts the emulator with MaxIc=20 and Scope in its flash block, and channel 2 named "Temp" in
  // unit "C" with the reading 21.5.
  Start({"--flash", "MaxIc=20", "--flash", "Scope", "--vin", "2,Temp,C,21.5"});
  EXPECT_TRUE(RectifierInfo::GetRectifierInfo(net, rectifier));
  EXPECT_EQ(net.ProcessName, "GetRectifierInfo");
  EXPECT_EQ(emulator->Received(), Lines{"GetRectifierInfo"});
  EXPECT_EQ(rectifier.FlashData.MaxIc, 20);
  // QRes is expected to be -3 although no --flash option sets it.
  EXPECT_EQ(rectifier.FlashData.QRes, -3);
  EXPECT_TRUE(rectifier.HasScope);
  EXPECT_TRUE(rectifier.SamplerChannels[2].Present);
  EXPECT_EQ(rectifier.SamplerChannels[2].Name, "Temp");
  // After a successful read the port is released again.
  EXPECT_FALSE(net.PortInUse);

  // A silent rectifier leaves the block as it was and nothing is shown.
  emulator->Say("fault silent GetRectifierInfo");
  // 77 marks the block, so the check below proves that a failed read writes nothing into it.
  rectifier.FlashData.MaxIc = 77;
  EXPECT_FALSE(RectifierInfo::GetRectifierInfo(net, rectifier));
  EXPECT_EQ(rectifier.FlashData.MaxIc, 77);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(RectifierInfoExchange, ARefusedPortSendsNothing) {
  Start();
  // A second holder keeps COM6 open, so neither the read nor the write can take the port, and
  // nothing reaches the emulator.
  TNetForm::PortHold other = net.OpenPort("COM6", "");
  EXPECT_FALSE(RectifierInfo::GetRectifierInfo(net, rectifier));
  RectifierInfo::SetRectifierInfo(net, rectifier, SampleWrite());
  other.Release();
  EXPECT_EQ(emulator->Received(), Lines{});
  // No pauses either: the write stops before its first step, not after.
  EXPECT_TRUE(clock.sleeps.empty());
  // Only the engine's own refusals were shown.
  for (const MessageRequest& box : prompter.shown)
    EXPECT_EQ(box.text.find("Flash data"), std::string::npos);
}

TEST_F(RectifierInfoExchange, TheWritePausesOnlyWithoutQuickCommandsAndSaysHowItWent) {
  Start();
  // Runs the same write once with pauses and once with quick commands. Each pass clears the clock,
  // the messages and the transcript first, so its checks see only that pass.
  for (bool quick : {false, true}) {
    settings.useQuickCommands = quick;
    clock.sleeps.clear();
    prompter.shown.clear();
    emulator->ClearTranscript();
    RectifierInfo::SetRectifierInfo(net, rectifier, SampleWrite());
    EXPECT_EQ(net.ProcessName, "SetRectifierInfo");
    Lines expected;
    // The emulator receives each command as its own line, followed by its value line when the step
    // has one.
    for (const RectifierInfo::TWriteStep& step : RectifierInfo::WriteSteps(SampleWrite())) {
      expected.push_back(step.command);
      if (step.value)
        expected.push_back(*step.value);
    }
    EXPECT_EQ(emulator->Received(), expected) << quick;
    const std::vector<std::int64_t> pauses = {1000, 1000, 2000, 2000};
    EXPECT_EQ(clock.sleeps, quick ? std::vector<std::int64_t>() : pauses);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Flash data updated");
  }
  // One beep for each of the two successful passes, and no error tone.
  EXPECT_EQ(prompter.beeps, 2);
  EXPECT_TRUE(prompter.tones.empty());
}

TEST_F(RectifierInfoExchange, AnotherAnswerSoundsTheToneAndShowsError13) {
  Start();
  RectifierInfo::TFlashWrite bad = SampleWrite();
  bad.MaxIc = "12.5";  // the firmware takes whole numbers only and answers "Error"
  RectifierInfo::SetRectifierInfo(net, rectifier, bad);
  // A wrong answer records exactly this one tone and shows one box captioned "Error".
  EXPECT_EQ(prompter.tones, (std::vector<std::pair<int, int>>{{200, 1000}}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  // No answer at all shows nothing.
  emulator->Say("fault silent WriteFlashData");
  prompter.shown.clear();
  prompter.tones.clear();
  RectifierInfo::SetRectifierInfo(net, rectifier, SampleWrite());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(prompter.tones.empty());
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
