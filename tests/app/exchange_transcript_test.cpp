// What crosses a multi-drop line, in order, while two rectifiers are connected, a recipe goes
// down into one of them, runs and is polled over two whole cycles on its Scope page, and stops:
// every line the emulator received and sent, raw.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/recipe_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

class ExchangeTranscriptTest : public RecipeWindowRig {
 public:
  // The transcript once it holds `count` records (a line that needs no answer may reach it a
  // moment after its send returned), with the program folder written as "<home>".
  Lines Transcript(std::size_t count) {
    Lines lines;
    for (int i = 0; i < 10000 && (lines = emulator->Exchanged()).size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string folder = home.path().string();
    for (std::string& line : lines)
      for (std::size_t at; (at = line.find(folder)) != std::string::npos;)
        line.replace(at, folder.size(), "<home>");
    return lines;
  }
};

// The scope sweep of a running recipe as the rectifier sends it, one sample a line.
const char* const Sweep[] = {
    "0",     "251",   "501",   "750",   "995",   "1236",  "1472",  "1703",  "1927",  "2143",
    "2351",  "2550",  "2738",  "2916",  "3082",  "3236",  "3377",  "3505",  "3619",  "3719",
    "3804",  "3874",  "3929",  "3968",  "3992",  "4000",  "3992",  "3968",  "3929",  "3874",
    "3804",  "3719",  "3619",  "3505",  "3377",  "3236",  "3082",  "2916",  "2738",  "2550",
    "2351",  "2143",  "1927",  "1703",  "1472",  "1236",  "995",   "750",   "501",   "251",
    "0",     "-251",  "-501",  "-750",  "-995",  "-1236", "-1472", "-1703", "-1927", "-2143",
    "-2351", "-2550", "-2738", "-2916", "-3082", "-3236", "-3377", "-3505", "-3619", "-3719",
    "-3804", "-3874", "-3929", "-3968", "-3992", "-4000", "-3992", "-3968", "-3929", "-3874",
    "-3804", "-3719", "-3619", "-3505", "-3377", "-3236", "-3082", "-2916", "-2738", "-2550",
    "-2351", "-2143", "-1927", "-1703", "-1472", "-1236", "-995",  "-750",  "-501",  "-251"};

void Append(Lines& lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

void AppendSweep(Lines& lines) {
  for (const char* sample : Sweep)
    lines.push_back(std::string("S 01 ") + sample);
}

TEST_F(ExchangeTranscriptTest, ConnectDownloadRunPollAndStopSendAndReceiveTheseLines) {
  StartEmulator({"--manual-clock", "--address", "01", "--vin", "3,Temp,C,0.75", "--unit",
                 "--address", "02", "--serial", "KR-000002", "--unit", "--address", "07",
                 "--instrument"});
  AddInstrument();
  TRectifier& bathRectifier = AddRectifier(4, "01");
  AddRectifier(5, "02");
  TMDIChild& bath = AddWindow("Bath.vorn", 4);
  BuildChain(bath);
  Save(bath);

  // Connect all, then what the rectifier's reported block would have told.
  form.ConnectAllActionExecute();
  ASSERT_TRUE(bathRectifier.Connected);
  bathRectifier.FlashData.DacType = "AD7237";
  bathRectifier.FlashData.ControlModeOptions = 7;
  bathRectifier.FlashData.QRes = -3;
  bathRectifier.FlashData.HasVin = true;
  bathRectifier.HasScope = true;

  // Download and run.
  form.SetActiveChild(&bath);
  form.DownloadCmdExecute();
  ASSERT_TRUE(bath.Online);
  form.RunCmdExecute();

  // Two whole poll cycles on the Scope page: the first while the first pulse plays, with two
  // queued lines, the second while the serial-device element runs.
  bath.SetActivePage(3);
  bath.ScopePaintBoxWidth = 200;
  bath.ScopePaintBoxHeight = 100;
  bath.PostList = {"SetScopeByte", "3"};
  form.PollIndex = 0;
  emulator->Say("advance 5");
  form.TaskTimerActionExecute();
  form.TaskTimerActionExecute();
  ASSERT_EQ(form.PollIndex, 0);
  emulator->Say("advance 20");
  form.TaskTimerActionExecute();
  form.TaskTimerActionExecute();
  ASSERT_EQ(form.PollIndex, 0);

  form.StopCmdExecute();

  Lines expected = {
      // Connect all: each rectifier's handshake, then whether it runs a recipe.
      "R 01 :01Dummy", "R 01 :01SysInfo", "S 01 SysName:Kestrum emulated rectifier",
      "S 01 SysVersion:3.30", "S 01 SysDate:2024-03-01", "S 01 SysArt:1", "R 01 :01*40",
      "S 01 Flashable", "R 01 :01*34", "S 01 KR-000001", "R 01 :01*27", "S 01 Passive",
      "R 02 :02Dummy", "R 02 :02SysInfo", "S 02 SysName:Kestrum emulated rectifier",
      "S 02 SysVersion:3.30", "S 02 SysDate:2024-03-01", "S 02 SysArt:1", "R 02 :02*40",
      "S 02 Flashable", "R 02 :02*34", "S 02 KR-000002", "R 02 :02*27", "S 02 Passive",
      // Download: the run state, the clear, the chain, the front panel back.
      "R 01 :01*27", "S 01 Passive", "R 01 :01*9", "S 01 Ok", "R 01 :01DisablePanel", "S 01 Ok",
      "R 01 :01*21", "R 01 :01<home>/Bath.vorn", "R 01 :01*23", "R 01 :0101/02/26 10:00:05",
      "R 01 :01*67", "R 01 :01Bath.vorn", "R 01 :01*68", "R 01 :010", "R 01 :010", "R 01 :01*25",
      "R 01 :01SetIRComp", "R 01 :01128", "R 01 :01*16", "R 01 :012000", "R 01 :01*7",
      "R 01 :01Waveform", "R 01 :01I(t)", "R 01 :010", "R 01 :011", "R 01 :01Full", "R 01 :01Pulse",
      "R 01 :01TUms", "R 01 :011", "R 01 :012", "R 01 :014095", "R 01 :013072", "R 01 :0110",
      "R 01 :010", "R 01 :011024", "R 01 :0110", "R 01 :010", "R 01 :011024", "R 01 :010",
      "S 01 Ok", "R 01 :01*7", "R 01 :01NoLink", "S 01 Ok", "R 01 :01*7", "R 01 :01OutputControl",
      "R 01 :015", "S 01 Ok", "R 01 :01*7", "R 01 :01Waveform", "R 01 :01I(t)", "R 01 :010",
      "R 01 :011", "R 01 :01Full", "R 01 :01Pulse", "R 01 :01TUms", "R 01 :011", "R 01 :012",
      "R 01 :014095", "R 01 :013072", "R 01 :0110", "R 01 :010", "R 01 :011024", "R 01 :0110",
      "R 01 :010", "R 01 :011024", "R 01 :010", "S 01 Ok", "R 01 :01*8", "R 01 :014", "R 01 :012",
      "R 01 :010", "R 01 :013", "R 01 :01*19", "R 01 :01Idle", "R 01 :01SetScopeByte", "R 01 :010",
      "R 01 :01SetScopeTime", "R 01 :01250", "R 01 :01EnablePanel",
      // Run.
      "R 01 :01*1",
      // Cycle 1: Info, the queued lines, the scope.
      "R 01 :01*0", "S 01 Running", "S 01 Link:1", "S 01 Duration:0", "S 01 Total:0",
      "S 01 Qc:5.000", "S 01 Qa:0.000", "S 01 Q:0.005", "S 01 Vin3:0.75", "S 01 EndOfInfo",
      "R 01 :01SetScopeByte", "R 01 :013", "R 01 :01GetScope"};
  AppendSweep(expected);
  Append(expected,
         {// The readings; the cycle closes.
          "S 01 EndOfInfo", "R 01 :01GetADC", "S 01 0", "S 01 0", "S 01 0", "S 01 0.75", "S 01 0",
          "S 01 0", "S 01 0", "S 01 0", "S 01 EndOfInfo",
          // Cycle 2: the system round asks the other rectifier; the serial-device element runs.
          "R 02 :02*27", "S 02 Passive", "R 01 :01*0", "S 01 Running", "S 01 Link:2",
          "S 01 Duration:0", "S 01 Total:0", "S 01 Qc:20.000", "S 01 Qa:0.000", "S 01 Q:0.020",
          "S 01 Vin3:0.75", "S 01 EndOfInfo", "R 07 :07MEAS?", "S 07 Ack:MEAS?", "S 07 EndOfInfo",
          "R 01 :01GetScope"});
  AppendSweep(expected);
  Append(expected, {"S 01 EndOfInfo", "R 01 :01GetADC", "S 01 0", "S 01 0", "S 01 0", "S 01 0.75",
                    "S 01 0", "S 01 0", "S 01 0", "S 01 0", "S 01 EndOfInfo",
                    // Stop.
                    "R 01 :01*2"});
  EXPECT_EQ(Transcript(expected.size()), expected);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
