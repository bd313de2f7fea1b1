// The main window offscreen along a user's paths through the Edit menu, the edit shortcuts, the
// Reference menu and Run|Simulate with its dialog.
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
#include <fstream>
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
#include "tests/support/scripted_prompter.h"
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
    window = std::make_unique<KestrumFormWindow>(net);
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

}  // namespace
