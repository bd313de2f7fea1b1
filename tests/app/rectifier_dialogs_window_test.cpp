// The rectifier dialogs along a user's paths on the main window, offscreen, against the
// emulator: connecting reads the reported block, Properties edits a rectifier and re-sorts its
// branch, and closing the window of a running recipe asks "Rectifier action".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/ui/kestrum_form_window.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_settings.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "link/ui/stop_rect_dialog_window.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/wf_link.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Runs act once a modal window that find() names is shown.
void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act) {
  // A zero-delay timer runs once the event loop spins, which includes the local loop of a modal
  // `exec`. Until `find()` returns a visible widget, the lambda posts itself again, so `act` runs
  // once, only after the window is on screen.
  QTimer::singleShot(0, [find, act] {
    QWidget* shown = find();
    if (shown == nullptr || !shown->isVisible()) {
      WhenShown(find, act);
      return;
    }
    act(*shown);
  });
}

// Saves what the window looks like into the folder KESTRUM_SNAPSHOTS names, for a person to
// look at; nothing without it.
void Snapshot(QWidget& window, const char* name) {
  // When the variable is unset or empty, no picture is written.
  const QString folder = qEnvironmentVariable("KESTRUM_SNAPSHOTS");
  if (!folder.isEmpty())
    window.grab().save(QString("%1/%2.png").arg(folder, name));
}

class RectifierDialogPaths : public testing::Test {
 protected:
  // Setup resets the shared options and the port table, and gives `net` its settings before any
  // test uses it. The destructor resets `Options` again, so no test's changes reach the next one.
  RectifierDialogPaths() {
    SharedUtils::Initialization();
    Options = TOptions{};
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
  }
  ~RectifierDialogPaths() override {
    SharedUtils::Finalization();
    Options = TOptions{};
  }
  // Only tests that call this have an emulator answering on COM6; the Properties test runs without
  // one.
  void Start(const Lines& options = {}) {
    emulator =
        std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, folder.path(), "COM6", options);
  }
  // The tree takes ownership of the rectifier, so the reference is taken before the move and stays
  // valid as long as the tree keeps the item.
  TRectifier& Add(KestrumFormWindow& window, std::uint16_t number) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    item->PCPort = "COM6";
    TRectifier& added = *item;
    TObjectsTree& tree = window.Form().Tree();
    added.UpdateNode(3, tree.AddChild(tree.RectifiersNode(), "New", std::move(item)));
    return added;
  }

  TempProgramFolder folder;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  std::unique_ptr<EmulatorRig> emulator;
  TNetForm net;
};

TEST_F(RectifierDialogPaths, ConnectAllReadsTheBlockAndTheLabelShowsTheReportedLimits) {
  // The emulator's flash reports the limits that the node label and the dialog are expected to
  // show below.
  Start({"--flash", "MaxIc=20", "--flash", "MaxUc=6", "--flash", "IUnit=mA"});
  KestrumFormWindow window(net);
  TRectifier& rectifier = Add(window, 1);
  EXPECT_TRUE(window.Form().Execute(TCriticalAction::ConnectAllAction));
  ASSERT_TRUE(rectifier.Connected);
  const Lines received = emulator->Received();
  EXPECT_NE(std::find(received.begin(), received.end(), "GetRectifierInfo"), received.end());
  EXPECT_EQ(rectifier.MaxIc, 20);
  EXPECT_EQ(rectifier.FlashData.QRes, -3);
  // The literal is split because a hex escape keeps absorbing hex digits: "\xB16" would be read as
  // a single escape.
  EXPECT_EQ(TreeChildUnit::FindNode(&rectifier)->Text(),
            "1: \xB1"
            "6V 20mA New");

  // Its properties show what it reported, and lock its configuration.
  RectifierParamsDlgWindow& dialog = window.Dialogs().RectifierParams();
  // The reaction is queued before the dialog opens, so it fires inside the dialog's modal loop.
  WhenShown([&] { return &dialog; },
            [&](QWidget&) {
              Snapshot(dialog, "rectifier-properties-connected");
              EXPECT_EQ(dialog.ReportedLabel("VersionLabel")->text(), "3.30");
              // This label reflects the `QRes` of -3 checked above.
              EXPECT_EQ(dialog.ReportedLabel("CoulombMeterLabel")->text(), "Yes (res=10e-3)");
              EXPECT_TRUE(dialog.ReportedLabel("VersionLabel")->isEnabled());
              EXPECT_EQ(dialog.Edit("MaxIcEdit")->text(), "20");
              EXPECT_FALSE(dialog.Edit("MaxIcEdit")->isEnabled());
              EXPECT_EQ(dialog.ConnectButton()->text(), "Disconnect");
              // Rejecting makes `Execute` return false, and the rectifier stays connected.
              dialog.reject();
            });
  EXPECT_FALSE(dialog.Logic().Execute(rectifier));
  EXPECT_TRUE(rectifier.Connected);
}

// The branch is re-sorted after the edit, so rectifier 10 ends up before rectifier 2.
TEST_F(RectifierDialogPaths, PropertiesEditsTheRectifierAndResortsItsBranch) {
  KestrumFormWindow window(net);
  TRectifier& two = Add(window, 2);
  Add(window, 10);
  RectifierParamsDlgWindow& dialog = window.Dialogs().RectifierParams();
  WhenShown([&] { return &dialog; },
            [&](QWidget&) {
              dialog.Edit("NoteEdit")->setText("Line B");
              dialog.CheckBox("DefaultCheckBox")->setChecked(true);
              // Clicking OK accepts the dialog, so `Properties` applies the typed name.
              QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            });
  two.Properties(window.Form().ItemDialogs());
  EXPECT_EQ(two.Name, "Line B");
  TTreeNode* root = window.Form().Tree().RectifiersNode();
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(0)->Text().substr(0, 3), "10:");
  // The literal is split again to keep the "1" from joining the hex escape.
  EXPECT_EQ(root->Item(1)->Text(),
            "2: [\xB1"
            "10V 100A Line B]");
}

TEST_F(RectifierDialogPaths, ClosingARunningRecipesWindowAsksAndStopSendsStop) {
  Start();
  SharedUtils::LinkTypeList.Clear();
  WFLink::Initialization();
  // The program's box; without one the prompter asks.
  StopRectDialogWindow stopRect;
  // The form gets the box's logic through its context, so closing asks through that box and not
  // through the prompter.
  TKestrumFormContext context;
  context.StopRectDialog = &stopRect.Logic();
  KestrumFormWindow window(net, context);
  TRectifier& rectifier = Add(window, 4);
  rectifier.SetConnected(true);
  rectifier.SysVersion = 3.3;
  rectifier.FlashData.DacType = "AD7237";
  rectifier.FlashData.ControlModeOptions = 7;
  MDIChildWindow& recipe = window.AddRecipeWindow();
  TMDIChild& child = recipe.Child();
  child.Recipe().BindRectifier(4);
  auto& pulse = *static_cast<TWaveformLink*>(child.Recipe().AddLink("Waveform", nullptr));
  TWaveform& w = pulse.Waveform;
  w.SetTrackHigh(apCurrent, 1);
  w.TrackPoints(apCurrent)[0] = {0, 500};
  w.TrackPoints(apCurrent)[1] = {10, 500};
  pulse.Recalculate();
  child.Recipe().FileName = (folder.path() / "Run.vorn").string();
  ASSERT_TRUE(child.SaveToFile(child.Recipe().FileName));
  child.SetModified(false);
  window.Form().SetActiveChild(&child);
  // The recipe is downloaded and run so the rectifier is Running when the window closes. The
  // transcript is then cleared so that only commands caused by the close are counted.
  window.Form().DownloadCmdExecute();
  ASSERT_TRUE(child.Online);
  window.Form().RunCmdExecute();
  ASSERT_EQ(rectifier.RunState, Running);
  emulator->ClearTranscript();

  bool asked = false;
  // The box is expected to name rectifier 4; pressing Stop should make the close send exactly one
  // "Stop".
  WhenShown([&]() -> QWidget* { return &stopRect; },
            [&](QWidget& shown) {
              auto& box = static_cast<StopRectDialogWindow&>(shown);
              asked = true;
              EXPECT_NE(box.Memo()->toPlainText().indexOf("active in rectifier 4"), -1);
              QTest::mouseClick(box.StopButton(), Qt::LeftButton);
            });
  // Closing the sub-window starts the form's close query, which asks through the box.
  window.MdiArea()->subWindowList().front()->close();
  EXPECT_TRUE(asked);
  EXPECT_EQ(emulator->ReceivedAtLeast(1), Lines{"Stop"});
  // The closed window goes as the event loop would take it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(window.Form().MDIChildren().empty());
  // The link types registered above are cleared so they do not reach other tests.
  SharedUtils::LinkTypeList.Clear();
}

}  // namespace
