// The rectifier utility dialogs as logic: the flash-data dialog's textual read and its control
// mode write, the IR-compensation preview, the "Rectifier action" box's answers and the RS-485
// line test, against the rectifier emulator or a plain pseudo-terminal.
#include <gtest/gtest.h>

#include <functional>

#include "link/com_setup.h"
#include "link/flash_data_dialog.h"
#include "link/ir_comp_form.h"
#include "link/net_form.h"
#include "link/net_settings.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/stop_rect_dialog.h"
#include "link/term_resist_dlg.h"
#include "platform/pty_pair.h"
#include "tests/link/emulator_line_rig.h"
#include "tests/support/eventually.h"
#include "tests/support/scripted_prompter.h"

namespace {

using Lines = std::vector<std::string>;
using TFields = TFlashDataDialog::TFields;

// Feeds every known key once, plus Other:1, then checks the fields; the unknown key must not
// disturb any value checked below.
TEST(FlashDataLines, EachKeyFillsItsControl) {
  TFields f;
  for (const char* line :
       {"FlashCycle:3", "SerialNumber:SN-1", "MaxIc:20", "MaxIa:15", "MaxUc:6", "MaxUa:5",
        "MaxRefc:2000", "MaxRefa:1500", "Polarity:bipolar", "EndModeOptions:[Remote,Zero]",
        "ControlModeOptions:[Current,Ref]", "MinTimeScaleValue:10", "MinTimeScaleUnit:MS",
        "ReversePause:7", "Applications:Chrome", "Manufacturer:Acme", "Other:1"})
    TFlashDataDialog::ApplyFlashDataLine(line, f);
  EXPECT_EQ(f.FlashCycle, "3");
  EXPECT_EQ(f.SerialNumber, "SN-1");
  EXPECT_EQ(f.MaxIc, "20");
  EXPECT_EQ(f.MaxIa, "15");
  EXPECT_EQ(f.MaxUc, "6");
  EXPECT_EQ(f.MaxUa, "5");
  EXPECT_EQ(f.MaxRefc, "2000");
  EXPECT_EQ(f.MaxRefa, "1500");
  // Polarity is matched against the list items by their text, so "bipolar" selects item 1; a
  // number is not read as an index, as Polarity:1 shows further down.
  EXPECT_EQ(f.PolarityIndex, 1);
  // Remote lights end-mode slot 0 and Zero lights slot 3; the two slots in between stay off.
  EXPECT_EQ(f.EndModes, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_TRUE(f.Current);
  EXPECT_FALSE(f.Voltage);
  EXPECT_TRUE(f.Ref);
  EXPECT_EQ(f.MinTimeScale, "10");
  // MS matches unit item 1 even though the case differs.
  EXPECT_EQ(f.MinTimeUnitIndex, 1);
  EXPECT_EQ(f.ReversePause, "7");
  EXPECT_EQ(f.Applications, "Chrome");
  EXPECT_EQ(f.Manufacturer, "Acme");

  // Items by their text, any case; a value that names none selects none. The option words are
  // looked for in the whole line.
  TFlashDataDialog::ApplyFlashDataLine("Polarity:1", f);
  EXPECT_EQ(f.PolarityIndex, -1);
  TFlashDataDialog::ApplyFlashDataLine("MinTimeScaleUnit:\xB5S", f);
  EXPECT_EQ(f.MinTimeUnitIndex, 0);
  TFlashDataDialog::ApplyFlashDataLine("MinTimeScaleUnit:hrs", f);
  EXPECT_EQ(f.MinTimeUnitIndex, -1);
  // An empty list clears every end mode rather than keeping the earlier ones.
  TFlashDataDialog::ApplyFlashDataLine("EndModeOptions:[]", f);
  EXPECT_EQ(f.EndModes, (std::array<bool, 4>{}));
  // The control modes are rewritten as a whole, so Voltage alone turns Current and Ref off.
  TFlashDataDialog::ApplyFlashDataLine("ControlModeOptions:[Voltage]", f);
  EXPECT_FALSE(f.Current);
  EXPECT_TRUE(f.Voltage);
  EXPECT_FALSE(f.Ref);
}

// ControlModesValue builds the bracketed list sent to the rectifier. Current and Voltage each
// carry a trailing comma and Ref carries none, so Current alone gives [Current,].
TEST(FlashDataLines, TheControlModeLineKeepsItsCommas) {
  struct Case {
    bool current, voltage, ref;
    const char* value;
  } cases[] = {
      {false, false, false, "[]"},
      {true, true, false, "[Current,Voltage,]"},
      {true, true, true, "[Current,Voltage,Ref]"},
      {false, false, true, "[Ref]"},
      {true, false, false, "[Current,]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TFlashDataDialog::ControlModesValue(c.current, c.voltage, c.ref), c.value);
}

// ShowModal runs the test's script while the dialog counts as open, so calls made inside happen
// during Execute; FieldsChanged counts how often the dialog pushes its fields to the view.
class ScriptedFlashView final : public TFlashDataDialog::IView {
 public:
  void ShowModal() override {
    if (script)
      script();
  }
  void FieldsChanged() override { ++changes; }
  std::function<void()> script;
  int changes = 0;
};

class UtilityDialogs : public EmulatorLineRig {
 protected:
  // Puts rectifier #3 on COM6 under the tree's rectifier branch; the tree owns it, and rectifier
  // only points into it.
  UtilityDialogs() {
    auto item = std::make_unique<TRectifier>();
    item->Number = 3;
    item->PCPort = "COM6";
    rectifier = item.get();
    tree.AddChild(tree.RectifiersNode(), "New", std::move(item));
  }
  TObjectsTree tree;
  TRectifier* rectifier = nullptr;
};

// The emulator's flash is set by numbers, and the textual read must map them to indexes and flags:
// EndModeOptions=6 gives slots 1 and 2, and ControlModeOptions=3 gives Current and Voltage.
TEST_F(UtilityDialogs, FlashDataReadsTheTextualBlockAndWritesTheControlModes) {
  Start({"--info-form", "text", "--flash", "Polarity=0", "--flash", "EndModeOptions=6", "--flash",
         "ControlModeOptions=3", "--flash", "MinTimeScaleUnit=2"});
  ScriptedFlashView view;
  TFlashDataDialog dialog(net, view);
  view.script = [&] {
    dialog.ReadFlashData();
    const TFields& f = dialog.Fields();
    EXPECT_EQ(f.PolarityIndex, 0);
    EXPECT_EQ(f.EndModes, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_TRUE(f.Current);
    EXPECT_TRUE(f.Voltage);
    EXPECT_FALSE(f.Ref);
    EXPECT_EQ(f.MinTimeUnitIndex, 2);
    EXPECT_EQ(f.MaxIc, "100");
    // Clearing Voltage before the write leaves only Current, so the line sent is [Current,].
    dialog.Fields().Voltage = false;
    dialog.WriteControlModes();
  };
  dialog.Execute(*rectifier);
  // The read and the write together push the fields to the view once.
  EXPECT_EQ(view.changes, 1);
  EXPECT_EQ(emulator->ReceivedAtLeast(3),
            (Lines{"GetRectifierInfo", "SetControlModeOptions", "[Current,]"}));
  EXPECT_EQ(net.ProcessName, "SetRectifierInfo");
  // Nothing was stored in the rectifier.
  EXPECT_EQ(rectifier->FlashData.ControlModeOptions, 7);
  // The dialog drops its rectifier once Execute returns.
  EXPECT_EQ(dialog.Rectifier(), nullptr);
}

// A silent rectifier leaves the typed fields alone and pushes nothing to the view; with COM6 held
// elsewhere, the read and the write are both refused before anything is sent.
TEST_F(UtilityDialogs, FlashDataSaysNothingWhenTheRectifierIsSilentOrThePortRefused) {
  Start();
  emulator->Say("fault silent GetRectifierInfo");
  ScriptedFlashView view;
  TFlashDataDialog dialog(net, view);
  view.script = [&] {
    dialog.Fields().MaxIc = "kept";
    dialog.ReadFlashData();
    // other holds COM6 until the script ends, so the dialog's own open of that port fails.
    TNetForm::PortHold other = net.OpenPort("COM6", "");
    const std::size_t before = prompter.shown.size();
    dialog.ReadFlashData();
    dialog.WriteControlModes();
    EXPECT_EQ(prompter.shown.size(), before + 2);  // the engine's two refusals
  };
  dialog.Execute(*rectifier);
  EXPECT_EQ(dialog.Fields().MaxIc, "kept");
  EXPECT_EQ(view.changes, 0);
  // Only the first read reached the emulator; the refused calls sent nothing.
  EXPECT_EQ(emulator->Received(), Lines{"GetRectifierInfo"});
  // Every hold, other included, has been released by the end.
  EXPECT_FALSE(net.PortInUse);
}

// Counts how often the form asks to be shown and ignores control updates.
class RecordingIRView final : public TIRCompForm::IView {
 public:
  void ShowNonModal() override { ++shows; }
  void ControlsChanged() override {}
  int shows = 0;
};

// ShowFor(nullptr) shows nothing; a real rectifier shows the window with its number in the
// caption.
TEST_F(UtilityDialogs, IRCompensationPreviewsOnlyOnAConnectedRectifierItStillFinds) {
  Start();
  RecordingIRView view;
  TIRCompForm form(net, view);
  form.ShowFor(nullptr);
  EXPECT_EQ(view.shows, 0);
  form.ShowFor(rectifier);
  EXPECT_EQ(view.shows, 1);
  EXPECT_EQ(form.Controls().Caption, "IR compensation, rectifier #3");
  // The track bar value appears as the label text.
  form.IRCompTrackBarChange(200);
  EXPECT_EQ(form.Controls().IRCompLabel, "200");

  // Not connected: nothing goes out and Preview stays off until the window is shown again.
  form.PreviewButtonClick();
  EXPECT_FALSE(form.Controls().PreviewEnabled);
  // The click sets the process name even though no command goes out.
  EXPECT_EQ(net.ProcessName, "SetIRComp");
  rectifier->SetConnected(true);
  // Showing the window again enables Preview and keeps the 200 chosen earlier.
  form.ShowFor(rectifier);
  EXPECT_TRUE(form.Controls().PreviewEnabled);
  EXPECT_EQ(form.Controls().IRCompLabel, "200");
  // Without Activate the preview goes after ClrComp, and with it after SetComp; both times
  // SetIRComp and its value go as separate lines.
  form.PreviewButtonClick();
  form.Controls().Activate = true;
  form.PreviewButtonClick();
  EXPECT_EQ(emulator->ReceivedAtLeast(6),
            (Lines{"ClrComp", "SetIRComp", "200", "SetComp", "SetIRComp", "200"}));
  EXPECT_TRUE(form.Controls().PreviewEnabled);

  // The rectifier goes: the window keeps its number and finds nothing.
  emulator->ClearTranscript();
  // Deleting through the node's data frees the rectifier, so the local pointer is cleared at once
  // rather than left dangling.
  TreeChildUnit::FindNode(rectifier)->Data()->Delete();
  rectifier = nullptr;
  form.PreviewButtonClick();
  EXPECT_FALSE(form.Controls().PreviewEnabled);
  EXPECT_EQ(emulator->Received(), Lines{});
}

class RecordingStopView final : public TStopRectDialog::IView {
 public:
  // Records the text shown and returns the preset button.
  TStopRectDialog::TButton ShowModal(const std::string& text) override {
    shown = text;
    return answer;
  }
  TStopRectDialog::TButton answer = TStopRectDialog::TButton::Stop;
  std::string shown;
};

// Execute maps Stop to 6, KeepActive to 7 and Cancel to 2, beeping before each showing.
TEST(StopRectDialog, TheButtonsAnswerSixSevenAndTwoAfterABeep) {
  ScriptedPrompter prompter;
  RecordingStopView view;
  TStopRectDialog dialog(view);
  const std::pair<TStopRectDialog::TButton, int> cases[] = {
      {TStopRectDialog::TButton::Stop, 6},
      {TStopRectDialog::TButton::KeepActive, 7},
      {TStopRectDialog::TButton::Cancel, 2},
  };
  for (const auto& [button, result] : cases) {
    view.answer = button;
    EXPECT_EQ(dialog.Execute("Stop the recipe?"), result);
  }
  EXPECT_EQ(view.shown, "Stop the recipe?");
  // Three calls give three beeps, counted by the prompter created above.
  EXPECT_EQ(prompter.beeps, 3);
}

class LineTestView final : public TTermResistDlg::IView {
 public:
  void ShowModal() override {
    if (script)
      script();
  }
  // Keeps every timer switch in order, so the test can see when the timer was turned on and off.
  void SetTimerEnabled(bool enabled) override { timer.push_back(enabled); }
  std::function<void()> script;
  std::vector<bool> timer;
};

// A pseudo-terminal named COM5 collects what the dialog writes; the mutex guards received because
// the receive callback may run apart from the test thread.
TEST_F(UtilityDialogs, TheLineTestSendsBurstsOf22UOnlyWhileThePortIsOpen) {
  PtyPair line("COM5");
  std::string received;
  std::mutex mutex;
  line.SetOnReceive([&](std::string_view bytes) {
    std::lock_guard lock(mutex);
    received += bytes;
  });
  auto bytes = [&] {
    std::lock_guard lock(mutex);
    return received;
  };
  LineTestView view;
  TTermResistDlg dialog(net, view);
  // Only COM1 to COM4 are offered, so COM5 is typed into PortText.
  EXPECT_EQ(dialog.Ports(), (Lines{"COM1", "COM2", "COM3", "COM4"}));
  view.script = [&] {
    dialog.PortText = "COM5";
    // Start opens COM5 and switches the burst timer on; each tick sends 22 U, so three ticks give
    // 66 bytes.
    dialog.StartClick();
    EXPECT_TRUE(dialog.TimerEnabled());
    dialog.BurstTimerTick();
    dialog.BurstTimerTick();
    // A second Start is refused by the hold; the test goes on.
    dialog.StartClick();
    EXPECT_TRUE(dialog.TimerEnabled());
    dialog.BurstTimerTick();
    // The writes arrive asynchronously, so the test waits until all 66 bytes are in.
    EXPECT_TRUE(Eventually([&] { return bytes().size() >= 66; }));
  };
  dialog.Execute();
  EXPECT_EQ(bytes(), std::string(66, 'U'));
  // The timer was switched on once, and off once when the dialog closed; the refused second Start
  // left it running.
  EXPECT_EQ(view.timer, (std::vector<bool>{true, false}));
  // Closing releases and disconnects the port, writes nothing to the monitor and resets the
  // process name.
  EXPECT_FALSE(net.PortInUse);
  EXPECT_FALSE(net.ComPort().Connected());
  EXPECT_TRUE(net.Monitor().Lines().empty());
  EXPECT_EQ(net.ProcessName, "No process");
  // One refusal box for the second Start, nothing else.
  EXPECT_EQ(prompter.shown.size(), 1u);

  // The next exchange opens the port again as usual.
  {
    // A normal exchange afterwards opens COM5 again, and its bytes follow the 66 U unchanged.
    TNetForm::PortHold hold = net.OpenPort("COM5", "");
    ASSERT_TRUE(hold.Granted());
    net.SendCommand(hold.Prefix(), "Hello", "\r");
  }
  // 66 U plus the six bytes of Hello and the carriage return make 72.
  EXPECT_TRUE(Eventually([&] { return bytes().size() >= 72; }));
  EXPECT_EQ(bytes().substr(66), "Hello\r");
}

// The open fails, so the timer is never switched on; the only switch recorded is the off, and the
// tick sends nothing.
TEST_F(UtilityDialogs, TheLineTestStartsNoTimerOnAPortThatDoesNotOpen) {
  LineTestView view;
  TTermResistDlg dialog(net, view);
  view.script = [&] {
    dialog.PortText = "COM4";  // not in ports/
    dialog.StartClick();
    dialog.BurstTimerTick();
  };
  dialog.Execute();
  EXPECT_EQ(view.timer, std::vector<bool>{false});
  EXPECT_FALSE(net.PortInUse);
  // The engine said once that the port did not open; the timer added nothing.
  EXPECT_EQ(prompter.shown.size(), 1u);
}

// Dropping the pseudo-terminal makes a burst write fail; the loop ticks at most three times, so a
// dialog that never stops cannot hang the test.
TEST_F(UtilityDialogs, AFailingWriteStopsTheLineTestWithOneMessage) {
  auto line = std::make_unique<PtyPair>("COM5");
  LineTestView view;
  TTermResistDlg dialog(net, view);
  view.script = [&] {
    dialog.PortText = "COM5";
    dialog.StartClick();
    line.reset();  // the device goes away
    for (int tick = 0; tick < 3 && dialog.TimerEnabled(); ++tick)
      dialog.BurstTimerTick();
    EXPECT_FALSE(dialog.TimerEnabled());
  };
  dialog.Execute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The one message names the port that failed.
  EXPECT_NE(prompter.shown[0].text.find("COM5"), std::string::npos);
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
