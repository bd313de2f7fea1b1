// The main window offscreen along a user's paths through the Edit menu, the edit shortcuts, the
// Reference menu and Run|Simulate with its dialog; the Edit menu and the edit actions in every
// run state a recipe window can show.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/simu_dlg_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/out_link.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/ui/out_dialog.h"
#include "recipe/ui/output_link_form.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/wf_link.h"
#include "tests/support/event_loop.h"
#include "tests/support/menu_click.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"
#include "tests/support/temp_program_folder.h"

namespace {

class EditMenusWindow : public testing::Test {
 protected:
  EditMenusWindow() {
    SharedUtils::Initialization();
    Options = TOptions{};
    Options.ConnectAtStartup = false;
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    OutLink::Initialization();
    TKestrumFormContext context;
    context.RecipeDialogs = &dialogs;
    window = std::make_unique<KestrumFormWindow>(net, context);
    window->resize(1000, 650);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(RunUntil([&] { return !window->Form().StartUpPending; }));
  }
  ~EditMenusWindow() override {
    window.reset();
    SharedUtils::LinkTypeList.Clear();
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  TKestrumForm& Form() { return window->Form(); }
  QAction* Item(TEditItem item) { return window->EditItem(item); }
  // A new recipe window, active.
  MDIChildWindow& Recipe() {
    MDIChildWindow& recipe = window->AddRecipeWindow();
    window->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(recipe.parentWidget()));
    LetEventsRun();
    return recipe;
  }
  // The menu opened as the user opens it from the menu bar, then closed.
  void OpenMenu(const char* name) {
    QMenu* menu = window->Menu(name);
    menu->popup(window->mapToGlobal(QPoint(100, 30)));
    ASSERT_TRUE(RunUntil([menu] { return menu->isVisible(); }));
    Snapshot(*menu, name);
    menu->hide();
  }
  // A click on the element's title strip.
  static void ClickElement(MDIChildWindow& recipe, const TStdLink* link) {
    for (TStdLinkForm* frame : recipe.findChildren<TStdLinkForm*>())
      if (frame->Link() == link) {
        QTest::mouseClick(frame->TopPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        return;
      }
    ADD_FAILURE() << "no frame shows the element";
  }
  // A chord the user types into the main window once the idle update has enabled its action.
  void Type(TEditItem item, QKeyCombination key) {
    ASSERT_TRUE(RunUntil([&] { return Item(item)->isEnabled(); }));

    QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  ScriptedRecipeDialogs dialogs;
  TNetForm net;
  std::unique_ptr<KestrumFormWindow> window;
};

TEST_F(EditMenusWindow, AddCutAndPasteMoveAnElementIntoAnotherWindow) {
  MDIChildWindow& first = Recipe();
  QAction* waveform = nullptr;
  for (QAction* item : window->Menu("AddMenu")->actions())
    if (item->text() == "Waveform")
      waveform = item;
  ASSERT_NE(waveform, nullptr);
  OpenMenu("EditMenu");
  waveform->trigger();
  TRecipe& source = first.Child().Recipe();
  ASSERT_EQ(source.LinkCount(), 1);
  TStdLink* element = source.FirstLink();
  EXPECT_EQ(element->Number, 1);
  EXPECT_TRUE(source.Modified);

  ClickElement(first, element);
  ASSERT_TRUE(element->Selected);
  Type(TEditItem::CutCmd, Qt::CTRL | Qt::Key_X);
  EXPECT_EQ(source.LinkCount(), 0);
  EXPECT_EQ(Form().Holders().CutHolder(), element);

  MDIChildWindow& second = Recipe();
  ASSERT_TRUE(RunUntil([&] { return Item(TEditItem::PasteCmd)->isEnabled(); }));
  Item(TEditItem::PasteCmd)->trigger();
  TRecipe& target = second.Child().Recipe();
  ASSERT_EQ(target.LinkCount(), 1);
  EXPECT_EQ(target.FirstLink(), element);
  EXPECT_FALSE(element->Selected);
  LetEventsRun();
  // Its frame now stands in the second window.
  int frames = 0;
  for (TStdLinkForm* frame : second.findChildren<TStdLinkForm*>())
    frames += frame->Link() == element && frame->isVisible() ? 1 : 0;
  EXPECT_EQ(frames, 1);
  Snapshot(*window, "edit-pasted");

  // The window it came from closes without taking the element along.
  first.Child().SetModified(false);
  first.parentWidget()->close();
  LetEventsRun();
  EXPECT_EQ(target.FirstLink(), element);
  target.SetModified(false);
}

TEST_F(EditMenusWindow, CutDoesNothingWhileTheBoundRectifierRunsTheRecipe) {
  auto item = std::make_unique<TRectifier>();
  item->Number = 1;
  TRectifier& rectifier = *item;
  Form().Tree().AddChild(Form().Tree().RectifiersNode(), "r", std::move(item));
  rectifier.SetConnected(true);
  MDIChildWindow& recipe = Recipe();
  TMDIChild& child = recipe.Child();
  child.Recipe().BindRectifier(1);
  child.Recipe().AddLink("Waveform", nullptr);
  ClickElement(recipe, child.LinkAt(1));
  ASSERT_TRUE(RunUntil([&] { return Item(TEditItem::CutCmd)->isEnabled(); }));

  rectifier.SetRunState(Running);
  child.SetOnline(true);
  ASSERT_TRUE(RunUntil([&] { return !Item(TEditItem::CutCmd)->isEnabled(); }));
  QTest::keyClick(window.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(child.Recipe().LinkCount(), 1);
  EXPECT_FALSE(Form().Holders().Holding());
  child.SetOnline(false);
  child.SetModified(false);
  rectifier.SetConnected(false);
}

TEST_F(EditMenusWindow, SimulateWalksTheChainWithItsLoopsAndCloses) {
  MDIChildWindow& recipe = Recipe();
  TMDIChild& child = recipe.Child();
  for (int i = 0; i < 3; ++i)
    child.Recipe().AddLink("Immediate output", nullptr);
  child.LinkAt(3)->LoopTarget = child.LinkAt(1);
  child.LinkAt(3)->LoopCount = 1;
  child.SetModified(false);

  std::vector<int> shown;
  QObject::connect(window->SimulatorTimer(), &QTimer::timeout, window.get(), [&] {
    TStdLink* selected = nullptr;
    if (child.Recipe().FirstSelectedLink(selected))
      shown.push_back(child.Recipe().IndexOfLink(selected));
  });
  SimuDlgWindow& dialog = *window->SimuDlg();
  bool checked = false;
  WhenShown(dialog, [&] {
    Snapshot(dialog, "simulator-dialog");
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(dialog.SpeedItem(1)->isChecked());
    EXPECT_TRUE(dialog.RunSpeedButton()->isEnabled());
    EXPECT_FALSE(dialog.StopSpeedButton()->isEnabled());
    EXPECT_EQ(dialog.RunSpeedButton()->toolTip(), "Run");
    EXPECT_EQ(dialog.StopSpeedButton()->toolTip(), "Stop");
    dialog.SpeedItem(3)->click();
    EXPECT_EQ(window->SimulatorTimer()->interval(), 500);
    dialog.RunSpeedButton()->click();
    EXPECT_FALSE(dialog.RunSpeedButton()->isEnabled());
    EXPECT_TRUE(window->SimulatorTimer()->isActive());
    window->SimulatorTimer()->setInterval(5);  // quicker than any speed, for the test
    checked = true;
  });
  window->findChild<QAction*>("Simulate")->trigger();  // returns when the walk closes it
  EXPECT_TRUE(checked);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 3}));
  EXPECT_FALSE(window->SimulatorTimer()->isActive());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(window->findChild<QAction*>("Simulate")->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_FALSE(child.Recipe().Modified);
}

TEST_F(EditMenusWindow, AfterTheCloseBoxDeletingTheCurrentElementEndsTheWalk) {
  MDIChildWindow& recipe = Recipe();
  TMDIChild& child = recipe.Child();
  for (int i = 0; i < 3; ++i)
    child.Recipe().AddLink("Immediate output", nullptr);
  SimuDlgWindow& dialog = *window->SimuDlg();
  WhenShown(dialog, [&] {
    dialog.RunSpeedButton()->click();
    dialog.close();  // the close box: the walk goes on
  });
  window->findChild<QAction*>("Simulate")->trigger();
  ASSERT_TRUE(window->SimulatorTimer()->isActive());

  TStdLink* current = child.Recipe().SimulationLink;
  ASSERT_NE(current, nullptr);
  ClickElement(recipe, current);
  ASSERT_TRUE(RunUntil([&] { return Item(TEditItem::DeleteCmd)->isEnabled(); }));
  Item(TEditItem::DeleteCmd)->trigger();  // Edit|Delete
  EXPECT_EQ(child.Recipe().LinkCount(), 2);
  EXPECT_TRUE(RunUntil([&] { return !window->SimulatorTimer()->isActive(); }, 3000));
  child.SetModified(false);
}

TEST_F(EditMenusWindow, ExitDuringAWalkStopsItsTimerBeforeAnyWindowGoes) {
  MDIChildWindow& recipe = Recipe();
  TMDIChild& child = recipe.Child();
  for (int i = 0; i < 2; ++i)
    child.Recipe().AddLink("Immediate output", nullptr);
  child.LinkAt(2)->LoopTarget = child.LinkAt(1);
  child.LinkAt(2)->LoopCount = 1000;
  child.SetModified(false);
  SimuDlgWindow& dialog = *window->SimuDlg();
  WhenShown(dialog, [&] {
    dialog.RunSpeedButton()->click();
    dialog.close();
  });
  window->findChild<QAction*>("Simulate")->trigger();
  ASSERT_TRUE(window->SimulatorTimer()->isActive());

  std::vector<bool> timerWhenWindowWent;
  QTimer* timer = window->SimulatorTimer();
  QObject::connect(&recipe, &MDIChildWindow::Destroying, window.get(),
                   [&] { timerWhenWindowWent.push_back(timer->isActive()); });
  window->findChild<QAction*>("Exit")->trigger();
  LetEventsRun();
  window.reset();
  EXPECT_EQ(timerWhenWindowWent, (std::vector<bool>{false}));
}

TEST_F(EditMenusWindow, TheOutputDialogNamesTheOutputsAsAtStartUpAndEachFrameAsAtItsMaking) {
  // A start with two outputs named in configs.cfg.
  window.reset();
  std::ofstream(folder / "configs.cfg", std::ios::binary)
      << "[Immediate outputs]\r\nOutBit0=Pump\r\nOutBit2=Heater\r\n\r\n";
  window = std::make_unique<KestrumFormWindow>(net);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(RunUntil([&] { return !window->Form().StartUpPending; }));
  LinkForms::RegisterBuiltIn();  // the output elements' own frames
  MDIChildWindow& recipe = Recipe();
  TMDIChild& child = recipe.Child();
  child.Recipe().AddLink("Immediate output", nullptr);
  // Renamed in the settings before the dialog is first needed.
  Options.OutBit[0] = "Renamed";
  Options.OutBit[1] = "Wired";
  child.Recipe().AddLink("Immediate output", nullptr);
  LetEventsRun();

  std::vector<TOutputLinkForm*> frames(2);
  for (TOutputLinkForm* frame : recipe.findChildren<TOutputLinkForm*>())
    frames.at(child.Recipe().IndexOfLink(frame->Link()) - 1) = frame;
  ASSERT_TRUE(frames[0] != nullptr && frames[1] != nullptr);
  EXPECT_EQ(frames[0]->OutBox(0)->text(), "Pump");
  EXPECT_FALSE(frames[0]->OutBox(1)->isEnabled());
  EXPECT_EQ(frames[1]->OutBox(0)->text(), "Renamed");
  EXPECT_EQ(frames[1]->OutBox(1)->text(), "Wired");
  EXPECT_TRUE(frames[1]->OutBox(1)->isEnabled());
  EXPECT_EQ(frames[1]->OutBox(2)->text(), "Heater");

  // The dialog, made at this first Edit, names them as the settings did at start-up.
  std::vector<std::string> named;
  bool wiredEnabled = true;
  QTimer::singleShot(0, window.get(), [&] {
    TOutDialog& dialog = window->RecipeDialogs().OutDialog();
    for (int i = 0; i < 3; ++i)
      named.push_back(dialog.OutBox(i)->text().toStdString());
    wiredEnabled = dialog.OutBox(1)->isEnabled();
    dialog.reject();
  });
  QTest::mouseDClick(frames[1]->TopPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(named, (std::vector<std::string>{"Pump", "n/a", "Heater"}));
  EXPECT_FALSE(wiredEnabled);
  child.SetModified(false);
}

TEST_F(EditMenusWindow, TheReferenceMenuOffersOnlyOhmicDropWithoutARectifier) {
  Recipe();
  OpenMenu("ReferenceMenu");
  EXPECT_FALSE(Item(TEditItem::ReferenceElectrode)->isEnabled());
  EXPECT_FALSE(Item(TEditItem::ReferenceVoc)->isEnabled());
  EXPECT_TRUE(Item(TEditItem::OhmicDropCompensation)->isEnabled());
}

// Every Edit item and edit action in every state a window bound to a connected rectifier shows:
// whether the user is offered it and what picking it does. The Add menu, Edit, Description,
// Bitmap and Loop follow the selection alone; the edit actions and Save wait for the recipe to
// stop.
TEST_F(EditMenusWindow, OnlyTheEditActionsAndSaveWaitForARunningRecipeToStop) {
  window->TaskTimer()->stop();  // no poll asks the rectifier, which is not there
  auto item = std::make_unique<TRectifier>();
  item->Number = 1;
  TRectifier& rectifier = *item;
  Form().Tree().AddChild(Form().Tree().RectifiersNode(), "r", std::move(item));
  rectifier.SetConnected(true);
  dialogs.editDescription = [](std::string& description, std::string&) {
    description = "changed";
    return true;
  };
  dialogs.editLoopCycles = [](std::int32_t& count) {
    count = 4;
    return true;
  };
  int outDialogs = 0;
  dialogs.outDialog = [&](TOutStates&) {
    ++outDialogs;
    return true;
  };
  const std::filesystem::path bitmap = folder / "plate.bmp";

  QMenu* edit = window->Menu("EditMenu");
  QMenu* add = window->Menu("AddMenu");
  auto addItem = [add](const char* type) {
    for (QAction* action : add->actions())
      if (action->text() == type)
        return action;
    return static_cast<QAction*>(nullptr);
  };
  // Picked as the user picks them: from the Edit menu (Add's items from its submenu, which a
  // greyed Add does not open) or by their keys.
  auto fromMenu = [&](QAction* action) {
    return [&, action] {
      ASSERT_TRUE(ClickMenuItem(*window, *edit, *action));
      edit->hide();
    };
  };
  auto fromAdd = [&](const char* type) {
    return [&, type] {
      ASSERT_TRUE(ClickMenuItem(*window, *edit, *Item(TEditItem::AddMenu)));
      if (RunUntil([add] { return add->isVisible(); }, 2000)) {
        ASSERT_TRUE(ClickMenuItem(*window, *add, *addItem(type)));
      }
      add->hide();
      edit->hide();
    };
  };
  auto byKey = [&](QKeyCombination key) {
    return [&, key] { QTest::keyClick(window.get(), key.key(), key.keyboardModifiers()); };
  };

  // One row per item: where it is, whether it waits for the recipe to stop before it is offered
  // and before it acts, how the user picks it and what it does to a chain 9, 2, 3 whose elements
  // 1 to 2 make a loop, with the first selected.
  struct Row {
    const char* name;
    QAction* action;
    bool offerWaits;
    bool actWaits;
    std::function<void()> pick;
    std::function<bool(const TMDIChild&)> done;
  };
  auto count = [](int n) {
    return [n](const TMDIChild& w) { return w.Recipe().LinkCount() == n; };
  };
  const Row rows[] = {
      {"Add Waveform", Item(TEditItem::AddMenu), false, false, fromAdd("Waveform"), count(4)},
      {"Add Immediate output", Item(TEditItem::AddMenu), false, false, fromAdd("Immediate output"),
       count(4)},
      {"Edit", Item(TEditItem::EditElement), false, false, fromMenu(Item(TEditItem::EditElement)),
       [&](const TMDIChild& w) { return outDialogs == 1 && w.Recipe().Modified; }},
      {"Description", Item(TEditItem::ElementDescription), false, false,
       fromMenu(Item(TEditItem::ElementDescription)),
       [](const TMDIChild& w) { return w.LinkAt(1)->Description == "changed"; }},
      {"Bitmap", nullptr, false, false, byKey(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_B),
       [&](const TMDIChild& w) { return w.LinkAt(1)->BitmapFileName == bitmap.string(); }},
      {"Loop", Item(TEditItem::Loop), false, false, fromMenu(Item(TEditItem::Loop)),
       [](const TMDIChild& w) { return w.LinkAt(2)->LoopCount == 4; }},
      {"Enumerate", Item(TEditItem::Enumerate), true, true, fromMenu(Item(TEditItem::Enumerate)),
       [](const TMDIChild& w) { return w.LinkAt(1)->Number == 1; }},
      {"Delete", Item(TEditItem::DeleteCmd), true, true, byKey(Qt::Key_Delete), count(2)},
      {"Cut", Item(TEditItem::CutCmd), true, true, byKey(Qt::CTRL | Qt::Key_X), count(2)},
      {"Copy", Item(TEditItem::CopyCmd), true, true, byKey(Qt::CTRL | Qt::Key_C),
       [&](const TMDIChild&) { return Form().Holders().CopyHolder() != nullptr; }},
      {"Paste", Item(TEditItem::PasteCmd), true, true, byKey(Qt::CTRL | Qt::Key_V), count(4)},
      {"Duplicate", Item(TEditItem::DuplicateCmd), true, true, byKey(Qt::CTRL | Qt::Key_D),
       count(4)},
      {"Waveform (tool bar)", Item(TEditItem::AddWaveformCmd), true, true,
       byKey(Qt::CTRL | Qt::Key_W), count(4)},
      {"Save", window->MenuItem(TMainMenuItem::SaveCmd), true, true, byKey(Qt::CTRL | Qt::Key_S),
       [&](const TMDIChild& w) { return std::filesystem::exists(w.Recipe().FileName); }},
  };

  struct State {
    const char* name;
    TRunState runState;
    bool online;
    bool stopped;  // the window's recipe is not running in the rectifier
  };
  const State states[] = {
      {"Running", Running, true, false},
      {"Paused", Paused, true, false},
      {"AntiBurning", AntiBurning, true, false},
      {"Stopped", Stopped, true, true},
      {"Ended", Ended, true, true},
      {"Passive", Passive, true, true},
      {"off-line", Running, false, true},
  };
  int made = 0;
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    rectifier.SetRunState(state.runState);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      // The window as the rectifier shows it; the test's own changes leave it unmarked.
      MDIChildWindow& recipe = Recipe();
      TMDIChild& child = recipe.Child();
      for (int i = 0; i < 3; ++i)
        child.Recipe().AddLink("Immediate output", nullptr);
      child.LinkAt(1)->SetNumber(9);
      child.LinkAt(2)->LoopTarget = child.LinkAt(1);
      child.LinkAt(2)->LoopCount = 1;
      child.Recipe().BindRectifier(1);
      child.Recipe().FileName = (folder / ("r" + std::to_string(++made) + ".vorn")).string();
      child.DeselectAll();
      child.LinkAt(1)->SetSelected(true);
      child.SetModified(false);
      const std::string name = row.name;
      if (name == "Paste")
        Form().Holders().Copy(*child.LinkAt(3));
      if (name == "Save")
        child.SetVoc(120);  // a change that keeps the window on-line
      if (name == "Bitmap")
        prompter.AnswerOpenFileName(bitmap);
      child.SetOnline(state.online);
      ASSERT_EQ(RunningState(child.WindowRunState()), !state.stopped);
      outDialogs = 0;

      // Offered: the idle update sets the actions, the opening menu its items.
      const bool offered = state.stopped || !row.offerWaits;
      if (row.action != nullptr) {
        RunUntil([&] { return row.action->isEnabled() == offered; }, 1000);
        edit->popup(window->mapToGlobal(QPoint(100, 30)));
        ASSERT_TRUE(RunUntil([edit] { return edit->isVisible(); }));
        EXPECT_EQ(row.action->isEnabled(), offered);
        if (std::string(state.name) == "Running" && name == "Loop")
          Snapshot(*edit, "edit-menu-running");
        edit->hide();
      }

      row.pick();
      LetEventsRun();
      const bool acts = state.stopped || !row.actWaits;
      EXPECT_EQ(row.done(child), acts);
      // Any change takes the window off-line; a refused one leaves it as the rectifier shows it.
      if (name != "Copy" && name != "Enumerate" && name != "Save") {
        EXPECT_EQ(child.Recipe().Modified, acts);
      }
      if (!acts) {
        EXPECT_EQ(child.Online, state.online);
      }

      Form().Holders().Clear();
      child.SetOnline(false);
      child.SetModified(false);
      recipe.parentWidget()->close();
      LetEventsRun();
    }
  }
  rectifier.SetConnected(false);
}

}  // namespace
