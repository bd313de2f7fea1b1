// The main window offscreen along a user's paths: the objects tree's popups by right click, the
// Debug menu by Ctrl+A, the Options menu's dialogs, and the popup's Connect and Stop! reaching
// the rectifier emulator.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/objects_tree_view.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/net_form_window.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/ui/new_device_dialog_window.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The rectifier's properties dialog, noting each opening.
class RecordingRectifierDialog final : public IPropertiesDialog<TRectifier> {
 public:
  // Notes the rectifier's number and returns false, so each opening shows in opened in order. In
  // the New test one opening gives {1}, and the later double click makes it {1, 1}.
  bool Execute(TRectifier& rectifier) override {
    opened.push_back(rectifier.Number);
    return false;
  }
  // One entry per opening, with repeats kept, so asking twice for the same rectifier shows as the
  // number twice.
  std::vector<int> opened;
};

// The program's dialogs, with the parameters dialog's service view noted.
class RecordingDialogWindows final : public MainDialogWindows {
 public:
  // Only the last value is kept, so the Ctrl+A test can see the view turned on and then off again.
  void SetRectifierParamsServiceView(bool on) override { paramsServiceView = on; }
  bool paramsServiceView = false;
};

class TreeMenusWindow : public testing::Test {
 protected:
  // The global Options is reset here and again in the destructor, so no test starts from values
  // another test left behind.
  TreeMenusWindow() {
    SharedUtils::Initialization();
    Options = TOptions{};
    Options.ConnectAtStartup = false;
    Options.ShowMaxRatingInTree = false;
    ComSetup::InitPortTable();
    // The recording dialogs go into context before the window is made from it.
    context.ItemDialogs.Rectifier = &rectifierDialog;
    context.MainDialogs = &dialogs;
    window = std::make_unique<KestrumFormWindow>(net, context);
    options = std::make_unique<OptionsDialogWindow>(window.get());
    comSetup = std::make_unique<ComSetupFormWindow>(window.get());
    // The options and setup windows need the main window as parent, so they can only be handed to
    // dialogs after it exists.
    dialogs.OptionsDialog = options.get();
    dialogs.ComSetup = comSetup.get();
    window->resize(900, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Waits until the window is active and its start-up has finished, so no test's clicks race the
    // start-up.
    EXPECT_TRUE(RunUntil([&] { return !window->Form().StartUpPending; }));
  }
  ~TreeMenusWindow() override {
    // A fresh dialogs drops the pointers to the options and setup windows before those are
    // destroyed. The children go before the window that parents them, and Finalization pairs the
    // Initialization above.
    dialogs = RecordingDialogWindows();
    comSetup.reset();
    options.reset();
    window.reset();
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  TKestrumForm& Form() { return window->Form(); }
  ObjectsTreeView& Tree() { return *window->TreeView(); }
  // Every rectifier sits on COM6, the port the emulator rig uses in the last test.
  TRectifier& AddRectifier(std::uint16_t number, const std::string& name = "") {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    item->Name = name;
    item->PCPort = "COM6";
    // The reference is taken before the move, and stays good because only ownership passes to the
    // tree, not the object.
    TRectifier& added = *item;
    added.UpdateNode(
        3, Form().Tree().AddChild(Form().Tree().RectifiersNode(), "New", std::move(item)));
    // Expanding makes the new node's item visible, so a click can land on it.
    Tree().expandAll();
    return added;
  }
  // A right click on the node, as the user makes it; the popup it opens.
  QMenu* RightClick(TTreeNode* node) {
    QTreeWidgetItem* item = Tree().ItemOf(node);
    // Scrolling first keeps visualItemRect inside the viewport, where the click must land.
    Tree().scrollToItem(item);
    const QPoint at = Tree().visualItemRect(item).center();
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, Qt::NoModifier, at);
    // A node without a parent gets the root popup; every other node gets the child popup.
    QMenu* popup =
        window->TreePopup(node->Parent() == nullptr ? TTreePopupMenu::RootPopupMenu
                                                    : TTreePopupMenu::TreeChildPopupMenu);
    // The popup opens through the event loop after the click, so this waits for it. A popup that
    // never shows fails here but is still returned.
    EXPECT_TRUE(RunUntil([popup] { return popup->isVisible(); }));
    return popup;
  }
  // The item of the open popup, then the popup closes as a choice closes it.
  static void Choose(QMenu* popup, const char* name) {
    // findChild only finds actions that are children of the popup. The loop also covers actions
    // that are only added to it, and on duplicate names the last one wins.
    QAction* item = popup->findChild<QAction*>(name);
    if (item == nullptr)
      for (QAction* action : popup->actions())
        if (action->objectName() == name)
          item = action;
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isVisible()) << name;
    // Hiding before triggering lets a slot that opens a modal dialog run with the popup already
    // closed, as after a real choice.
    popup->hide();
    item->trigger();
  }
  // The object names of the visible actions, in menu order, so the expected lists check both which
  // items show and their order.
  static QStringList Shown(QMenu* popup) {
    QStringList names;
    for (QAction* item : popup->actions())
      if (item->isVisible())
        names << item->objectName();
    return names;
  }
  // The texts of the first top-level item's children, in the tree's order. After renumbering 3 to
  // 10 this reads {"10: Tank", "1: Bath"}.
  QStringList Labels() {
    QStringList labels;
    QTreeWidgetItem* root = Tree().topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      labels << root->child(i)->text(0);
    return labels;
  }

  // Declared first, so the temporary program folder exists before everything else and is removed
  // last.
  TempProgramFolder home;
  // Answers questions from the script and records what was shown; tests queue an answer before the
  // choice that asks.
  ScriptedPrompter prompter;
  TNetForm net;
  RecordingRectifierDialog rectifierDialog;
  RecordingDialogWindows dialogs;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> window;
  std::unique_ptr<OptionsDialogWindow> options;
  std::unique_ptr<ComSetupFormWindow> comSetup;
};

TEST_F(TreeMenusWindow, RightClickOnTheRectifiersRootThenNewAddsRectifierOneSelected) {
  QMenu* popup = RightClick(Form().Tree().RectifiersNode());
  Snapshot(*popup, "root-popup");
  // Only the visible items are listed; hidden ones in the menu do not count.
  EXPECT_EQ(Shown(popup), (QStringList{"RootNew", "RootProperties", "RootHelp"}));
  EXPECT_FALSE(popup->actions().at(2)->isEnabled()) << "Help";
  Choose(popup, "RootNew");

  // With no rectifiers yet, New makes number 1, shown with its name as "1: New".
  ASSERT_EQ(Labels(), (QStringList{"1: New"}));
  EXPECT_EQ(Tree().SelectedNode(), Form().Tree().RectifiersNode()->Item(0));
  EXPECT_EQ(rectifierDialog.opened, (std::vector<int>{1}));
  // The task timer must be running again once the properties dialog has returned.
  EXPECT_TRUE(window->TaskTimer()->isActive()) << "back on after the properties";

  // A double click asks the properties again.
  QTreeWidgetItem* item = Tree().ItemOf(Form().Tree().RectifiersNode()->Item(0));
  const QPoint at = Tree().visualItemRect(item).center();
  // The press and release come first, as a user's first click does, before the double click.
  QTest::mousePress(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(rectifierDialog.opened, (std::vector<int>{1, 1}));
}

TEST_F(TreeMenusWindow, WithEveryNumberTakenNewAddsNothing) {
  // Numbers 1 to 256 are all taken, so New must add nothing and open no properties.
  for (int number = 1; number <= 256; ++number)
    AddRectifier(static_cast<std::uint16_t>(number));
  Choose(RightClick(Form().Tree().RectifiersNode()), "RootNew");
  EXPECT_EQ(Form().Tree().RectifiersNode()->Count(), 256);
  EXPECT_TRUE(rectifierDialog.opened.empty());
}

TEST_F(TreeMenusWindow, TheRightClickSelectsAndTheSelectionStaysVisibleWithoutFocus) {
  TRectifier& rectifier = AddRectifier(4, "Bath");
  QMenu* popup = RightClick(rectifier.Node());
  Snapshot(*window, "main-window");
  Snapshot(*popup, "object-popup");
  // The right click alone must make the node the tree's selection.
  EXPECT_EQ(Tree().SelectedNode(), rectifier.Node());
  EXPECT_EQ(Shown(popup), (QStringList{"PopUpProperties", "ConnectCmd", "StopNowAction",
                                       "PopUpDefault", "PopUpRenumber", "PopUpDelete"}));
  popup->hide();
  const QPalette palette = Tree().palette();
  // The right click moves focus to the popup, so an inactive highlight equal to the active one
  // keeps the selection visible afterwards.
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(TreeMenusWindow, PopupDeleteTakesTheRectifierAndUnbindsItsRecipeWindows) {
  TRectifier& rectifier = AddRectifier(4, "Bath");
  TMDIChild& recipe = window->AddRecipeWindow().Child();
  // The recipe is bound to rectifier 4, and the pointer check confirms it reached the added
  // object.
  recipe.Recipe().BindRectifier(4);
  ASSERT_EQ(recipe.Recipe().Rectifier, &rectifier);
  Choose(RightClick(rectifier.Node()), "PopUpDelete");
  EXPECT_TRUE(Labels().isEmpty());
  EXPECT_EQ(recipe.Recipe().Rectifier, nullptr);
  // An empty shown list means the delete asked no question through the prompter.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TreeMenusWindow, PopupRenumberSortsTheRectifiersAgain) {
  AddRectifier(1, "Bath");
  TRectifier& tank = AddRectifier(3, "Tank");
  // The main window's new-number dialog (made the first time it is needed).
  NewDeviceDialogWindow* dialog = &window->Dialogs().NewDevice();
  ASSERT_NE(dialog, nullptr);
  // Registered before the choice, because the dialog is modal and opens inside the trigger. The
  // field starts at the node's current number, "3".
  WhenShown(*dialog, [dialog] {
    EXPECT_EQ(dialog->NumberEdit()->text(), "3");
    dialog->NumberEdit()->setText("10");
    dialog->OKBtn()->click();
  });
  Choose(RightClick(tank.Node()), "PopUpRenumber");
  // The expected order is the labels' own character order: '0' comes before ':', so "10: Tank"
  // precedes "1: Bath".
  EXPECT_EQ(Labels(), (QStringList{"10: Tank", "1: Bath"}));
}

TEST_F(TreeMenusWindow, CtrlATurnsTheDebugViewOnWithThePasswordAndOffWithout) {
  QMenu* debug = window->Menu("DebugMenu");
  auto* quickCommands = options->findChild<QCheckBox*>("UseQuickCommandsCheckBox");
  QAction* flashData = window->Action(TCriticalAction::FlashDataAction);
  // Hidden first, so the test can see Ctrl+A make it visible.
  flashData->setVisible(false);
  ASSERT_FALSE(debug->menuAction()->isVisible());
  EXPECT_FALSE(quickCommands->isEnabled());

  // The answer is queued before the key, because the key's handler asks for the text at once.
  prompter.AnswerText("9371");
  QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(prompter.textsAsked.size(), 1u);
  EXPECT_TRUE(debug->menuAction()->isVisible());
  EXPECT_TRUE(flashData->isVisible());
  EXPECT_TRUE(quickCommands->isEnabled());
  EXPECT_TRUE(dialogs.paramsServiceView);
  debug->popup(window->mapToGlobal(QPoint(400, 30)));
  ASSERT_TRUE(RunUntil([debug] { return debug->isVisible(); }));
  Snapshot(*window, "main-window-debug-view");
  Snapshot(*debug, "debug-menu");
  debug->hide();
  QStringList items;
  for (QAction* item : debug->actions())
    items << item->text();
  EXPECT_EQ(items, (QStringList{"Show NetForm", "Wizard", "RS485 Fox", "Create file from rectifier",
                                "ShowDebug", "Toggle"}));

  // A second Ctrl+A asks nothing, since the count stays 1, and turns every debug item off again.
  QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(prompter.textsAsked.size(), 1u);
  EXPECT_FALSE(debug->menuAction()->isVisible());
  EXPECT_FALSE(flashData->isVisible());
  EXPECT_FALSE(quickCommands->isEnabled());
  EXPECT_FALSE(dialogs.paramsServiceView);
}

TEST_F(TreeMenusWindow, TheDebugMenuOpensTheCommunicationWindowAndTheWizard) {
  NetFormWindow netForm(net);
  PagesDialog wizard(window.get());
  // The locals are only valid in this test, so the pointers are cleared before the test ends.
  dialogs.NetForm = &netForm;
  dialogs.PagesDlg = &wizard;
  window->findChild<QAction*>("ShowNetForm")->trigger();
  EXPECT_TRUE(netForm.isVisible());

  QStringList pages;
  // The wizard runs modally inside the trigger, so its tabs are read and it is rejected from the
  // shown hook.
  WhenShown(wizard, [&] {
    for (int i = 0; i < wizard.PageControl()->count(); ++i)
      pages << wizard.PageControl()->tabText(i);
    wizard.reject();
  });
  window->findChild<QAction*>("Wizard")->trigger();
  EXPECT_EQ(pages.size(), 3);
  dialogs.NetForm = nullptr;
  dialogs.PagesDlg = nullptr;
}

TEST_F(TreeMenusWindow, TheRectifierMenuOffersWhatFitsTheSelectedRectifierWhenItOpens) {
  TRectifier& rectifier = AddRectifier(4, "Bath");
  rectifier.SetConnected(true);
  rectifier.SetRunState(Running);
  // Making the rectifier the current item is what the menu's items are judged against.
  Tree().setCurrentItem(Tree().ItemOf(rectifier.Node()));
  QMenu* menu = window->Menu("RectifierMenu");
  menu->popup(window->mapToGlobal(QPoint(200, 30)));
  ASSERT_TRUE(RunUntil([menu] { return menu->isVisible(); }));
  Snapshot(*menu, "rectifier-menu-running");
  EXPECT_FALSE(window->Action(TCriticalAction::SoftResetAction)->isEnabled());
  EXPECT_FALSE(window->findChild<QAction*>("DualAnode")->isEnabled());
  EXPECT_TRUE(window->Action(TCriticalAction::SetImmediateOutputAction)->isEnabled());
  EXPECT_TRUE(window->Action(TCriticalAction::ConnectAllAction)->isEnabled());
  menu->hide();

  // The menu is opened again after the state changes, because its items are judged as it opens.
  rectifier.SetRunState(Stopped);
  menu->popup(window->mapToGlobal(QPoint(200, 30)));
  ASSERT_TRUE(RunUntil([menu] { return menu->isVisible(); }));
  Snapshot(*menu, "rectifier-menu-stopped");
  EXPECT_TRUE(window->Action(TCriticalAction::SoftResetAction)->isEnabled());
  EXPECT_TRUE(window->findChild<QAction*>("DualAnode")->isEnabled());
  menu->hide();
}

TEST_F(TreeMenusWindow, RS485FoxLeavesThePollRunning) {
  // Stopping the timer first means an active timer afterwards was left running or restarted by
  // RS485 Fox.
  window->TaskTimer()->stop();
  window->findChild<QAction*>("RS485Fox")->trigger();
  EXPECT_TRUE(window->TaskTimer()->isActive());
}

TEST_F(TreeMenusWindow, OptionsCommunicationOpensCommunicationSetup) {
  QString title;
  // Set up before the trigger, because the setup window runs modally and is cancelled from the
  // hook.
  WhenShown(*comSetup, [&] {
    title = comSetup->windowTitle();
    comSetup->CancelButton->click();
  });
  window->findChild<QAction*>("Communication")->trigger();
  EXPECT_EQ(title, "Communication setup");
}

TEST_F(TreeMenusWindow, OptionsSettingsAppliesANewIntervalAtOnce) {
  QMenu* menu = window->Menu("OptionsMenu");
  QStringList items;
  for (QAction* item : menu->actions())
    if (item->isVisible())
      items << item->text();
  EXPECT_EQ(items, (QStringList{"&Settings...", "&Communication...", "Open Excel link"}));
  EXPECT_FALSE(window->findChild<QAction*>("ExcelLink")->isEnabled());
  EXPECT_TRUE(window->findChild<QAction*>("Extensions")->shortcut().isEmpty());
  menu->popup(window->mapToGlobal(QPoint(300, 30)));
  ASSERT_TRUE(RunUntil([menu] { return menu->isVisible(); }));
  Snapshot(*menu, "options-menu");
  menu->hide();

  WhenShown(*options, [&] {
    auto* bar = options->findChild<QSlider*>("TimerTrackBar");
    EXPECT_EQ(bar->value(), 91);
    // Position 96 must read 500 ms at once. OK must then apply 500 to both the running timer and
    // Options.
    bar->setValue(96);  // as the user drags it
    EXPECT_EQ(options->findChild<QLabel*>("IntervalLabel")->text(), "500 ms");
    options->findChild<QPushButton*>("OKBtn")->click();
  });
  window->findChild<QAction*>("Settings")->trigger();
  EXPECT_EQ(window->TaskTimer()->interval(), 500);
  EXPECT_EQ(Options.TaskTimerInterval, 500);
}

// The popup's Connect and Stop! against the emulator on COM6.
TEST_F(TreeMenusWindow, PopupConnectAndStopReachTheRectifier) {
  // The rig listens on COM6, the port AddRectifier gives every rectifier.
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, home.path(), "COM6", {});
  TRectifier& rectifier = AddRectifier(4, "Bath");
  Choose(RightClick(rectifier.Node()), "ConnectCmd");
  EXPECT_TRUE(rectifier.Connected);
  // The handshake, the reported block, then the recipe check after a connection asks the run
  // state (a rectifier holding no recipe under way is asked nothing more).
  EXPECT_EQ(emulator.Received(), (Lines{"Dummy", "SysInfo", "GetFlashable", "GetSerialNumber",
                                        "GetRectifierInfo", "RunStatus"}));

  // Clearing the transcript makes the later checks see only what Stop! and Disconnect send.
  emulator.ClearTranscript();
  QMenu* popup = RightClick(rectifier.Node());
  EXPECT_EQ(Shown(popup), (QStringList{"PopUpProperties", "PopUpDisconnect", "StopNowAction",
                                       "PopUpDefault", "PopUpRenumber", "PopUpDelete"}));
  // The answer is queued before the choice, because Stop! asks through the prompter before sending
  // anything.
  prompter.Answer(mbYes);
  Choose(popup, "StopNowAction");
  const Lines stop = {"Stop", "StopPowerSupply"};
  // This waits for at least the two stop lines before comparing them.
  EXPECT_EQ(emulator.ReceivedAtLeast(stop.size()), stop);

  Choose(RightClick(rectifier.Node()), "PopUpDisconnect");
  EXPECT_FALSE(rectifier.Connected);
  // The transcript still equal to the stop lines shows Disconnect sent nothing to the rectifier.
  EXPECT_EQ(emulator.Received(), stop) << "nothing more sent";
}

}  // namespace
