// The File and Window menus of the main window as a user meets them, offscreen: new, open (a
// text, a binary and an obsolete experiment file), save as, close all and tile; a recipe named on
// the command line, saved where it was found; and a rectifier found running a downloaded recipe
// when it connects, whose window comes back on-line.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <filesystem>

#include "app/ui/kestrum_form_window.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "recipe/ui/mdi_child_window.h"
#include "tests/app/window_program.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/current_folder.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const Pulse =
    "[Header]\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nCycles=100\r\n"
    "Vertex=0,500\r\nVertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Rectifier]\r\nNumber=1\r\n\r\n";

class FileMenuWindow : public testing::Test {
 public:
  FileMenuWindow() {
    main = std::make_unique<KestrumFormWindow>(net);
    main->resize(1000, 700);
    main->show();
    main->Form().ActionsUpdate();  // the deferred start-up
  }

  void Click(const char* item) {
    QAction* action = main->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    LetEventsRun();
  }
  QStringList Titles() const {
    QStringList titles;
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
      titles << sub->windowTitle();
    return titles;
  }
  MDIChildWindow* Recipe(int index) const {
    QMdiSubWindow* sub = main->MdiArea()->subWindowList().value(index);
    return sub != nullptr ? qobject_cast<MDIChildWindow*>(sub->widget()) : nullptr;
  }

  TempProgramFolder home;
  WindowProgram program;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetForm net;
  std::unique_ptr<KestrumFormWindow> main;
};

TEST_F(FileMenuWindow, NewOpenSaveAsCloseAllAndTile) {
  Click("NewRecipe");
  EXPECT_EQ(Titles(), QStringList{"noname1.vorn"});

  // Open: a text recipe, a binary recipe and an obsolete experiment file.
  WriteFileBytes(home / "Pulse.vorn", Pulse);
  BinaryBytes binary = BinaryBytes::RecipeHead({3, 1, 0, 0}, "Old", "", 0, 2);
  binary.Text("Waveform").Names("First").Text("Immediate output").Text("").Zeros(8).Names("Outs");
  WriteFileBytes(home / "Binary.vorn", binary.Tail({}).str());
  BinaryBytes exp;
  exp.Raw("KESTRUMEX").Double(2.3).Text("Older").Text("").U16(0).Tail({}).Zeros(1 + 364);
  WriteFileBytes(home / "Oldest.exp", exp.str());
  for (const char* name : {"Pulse.vorn", "Binary.vorn", "Oldest.exp"}) {
    prompter.AnswerOpenFileName(home / name);
    Click("OpenCmd");
  }
  EXPECT_EQ(Titles(), (QStringList{"noname1.vorn", "Pulse.vorn", "Binary.vorn", "Oldest.vorn"}));
  EXPECT_EQ(Recipe(2)->Child().Recipe().LinkCount(), 2);
  EXPECT_TRUE(prompter.shown.empty());

  // Save as: the active window (the converted one) under a new name.
  prompter.AnswerFileName(home / "Kept.vorn");
  Click("SaveAs");
  EXPECT_TRUE(fs::exists(home / "Kept.vorn"));
  EXPECT_EQ(Titles().back(), "Kept.vorn");

  // Tile: one above the other, each as wide as the area.
  Click("Tile");
  Snapshot(*main, "recipe-windows-tiled");
  const int width = main->MdiArea()->viewport()->width();
  int top = -1;
  for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
    EXPECT_EQ(sub->geometry().width(), width);
    EXPECT_GT(sub->geometry().top(), top);
    top = sub->geometry().top();
  }

  Click("CloseAllRecipes");
  EXPECT_TRUE(Titles().isEmpty());
  EXPECT_TRUE(main->Form().MDIChildren().empty());
}

TEST_F(FileMenuWindow, OpenStartsInTheProgramFolderThenWhereTheLastRecipeWas) {
  // Started from another folder (as scripts/run.sh starts it from the source tree): the first
  // question starts in the program folder all the same.
  prompter.AnswerOpenFileName(std::nullopt);
  Click("OpenCmd");
  ASSERT_EQ(prompter.openQuestions.size(), 1u);
  EXPECT_EQ(prompter.openQuestions[0].initialFolder, home.path());

  // A recipe opened from a folder of its own: the next question starts there.
  fs::create_directories(home / "Baths");
  WriteFileBytes(home / "Baths" / "Pulse.vorn", Pulse);
  prompter.AnswerOpenFileName(home / "Baths" / "Pulse.vorn");
  Click("OpenCmd");
  prompter.AnswerOpenFileName(std::nullopt);
  Click("OpenCmd");
  ASSERT_EQ(prompter.openQuestions.size(), 3u);
  EXPECT_EQ(prompter.openQuestions[2].initialFolder, home / "Baths");

  // Saved elsewhere: there.
  fs::create_directories(home / "Kept");
  prompter.AnswerFileName(home / "Kept" / "Pulse 2.vorn");
  Click("SaveAs");
  prompter.AnswerOpenFileName(std::nullopt);
  Click("OpenCmd");
  ASSERT_EQ(prompter.openQuestions.size(), 4u);
  EXPECT_EQ(prompter.openQuestions[3].initialFolder, home / "Kept");
}

TEST_F(FileMenuWindow, AFileThatIsNoRecipeSaysSoAndOpensNothing) {
  // An Intel HEX image and a note, chosen by mistake.
  std::string hex;
  for (int line = 0; line < 20; ++line)
    hex += ":10000000214601360121470136007EFE09D2190140\r\n";
  WriteFileBytes(home / "firmware.hex", hex);
  WriteFileBytes(home / "note.txt", std::string(400, 'x'));
  for (const char* name : {"firmware.hex", "note.txt"}) {
    prompter.AnswerOpenFileName(home / name);
    Click("OpenCmd");
  }
  EXPECT_TRUE(Titles().isEmpty());
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{(home / "firmware.hex").string() + " is not a recipe file.",
                                      (home / "note.txt").string() + " is not a recipe file."}));
}

TEST_F(FileMenuWindow, TheFileMenuEnablesItsItemsWhenItOpens) {
  QMenu* file = main->Menu("FileMenu");
  auto enabled = [&](const char* name) { return main->findChild<QAction*>(name)->isEnabled(); };
  emit file->aboutToShow();
  EXPECT_FALSE(enabled("SaveAs"));
  EXPECT_FALSE(enabled("CloseRecipe"));
  EXPECT_FALSE(enabled("SaveCmd"));
  EXPECT_FALSE(enabled("PMFProcessSetup"));
  Click("NewRecipe");
  // Opened as the user opens it.
  file->popup(main->mapToGlobal(QPoint(10, 25)));
  ASSERT_TRUE(RunUntil([file] { return file->isVisible(); }));
  Snapshot(*file, "file-menu");
  EXPECT_TRUE(enabled("SaveAs"));
  EXPECT_TRUE(enabled("CloseRecipe"));
  EXPECT_TRUE(enabled("FileProperties"));
  EXPECT_FALSE(enabled("PMFProcessSetup"));
  file->hide();
  QMenu* window = main->Menu("WindowMenu");
  window->popup(main->mapToGlobal(QPoint(200, 25)));
  ASSERT_TRUE(RunUntil([window] { return window->isVisible(); }));
  Snapshot(*window, "window-menu");
  window->hide();

  // The hidden Window items, and the speed buttons on the cool bar, which takes any drag.
  for (const char* name : {"InformationWindow", "ShowToolbar"}) {
    EXPECT_FALSE(main->findChild<QAction*>(name)->isVisible()) << name;
    EXPECT_FALSE(main->findChild<QAction*>(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(main->SpeedPanel()->actions().contains(main->findChild<QAction*>("OpenCmd")));
  QMimeData data;
  data.setText("anything");
  QDragEnterEvent drag(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(main->SpeedPanel(), &drag);
  EXPECT_TRUE(drag.isAccepted());
}

TEST_F(FileMenuWindow, ConnectAllBringsBackTheWindowOfTheRecipeARectifierRuns) {
  EmulatorRig emulator{KESTRUM_RECTIFIER_PATH, home.path(), "COM6", {"--manual-clock"}};
  TKestrumForm& form = main->Form();
  TRectifier& rectifier = WindowProgram::AddBathLine(form);
  Click("ConnectAllAction");
  ASSERT_TRUE(rectifier.Connected);
  rectifier.FlashData.DacType = "AD7237";

  // Download the recipe, let it run, close its window and lose the rectifier.
  WriteFileBytes(home / "Pulse.vorn", Pulse);
  prompter.AnswerOpenFileName(home / "Pulse.vorn");
  Click("OpenCmd");
  ASSERT_EQ(Titles(), QStringList{"Pulse.vorn"});
  main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList().value(0));
  main->Form().ActionsUpdate();  // the idle update enables Download for the active window
  Click("DownloadCmd");
  ASSERT_TRUE(Recipe(0)->Child().Online);
  Click("CloseRecipe");
  ASSERT_TRUE(Titles().isEmpty());
  emulator.Say("state Running");
  rectifier.Disconnect();

  Click("ConnectAllAction");
  ASSERT_TRUE(rectifier.Connected);
  ASSERT_EQ(Titles(), QStringList{"Pulse.vorn"});
  EXPECT_TRUE(Recipe(0)->Child().Online);
  EXPECT_EQ(Recipe(0)->Child().Recipe().LinkCount(), 1);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FileMenuWindow, ARecipeNamedOnTheCommandLineIsSavedWhereItWasFound) {
  EmulatorRig emulator{KESTRUM_RECTIFIER_PATH, home.path(), "COM6", {"--manual-clock"}};
  const fs::path file = home / "Baths" / "Bath.vorn";
  fs::create_directories(file.parent_path());
  WriteFileBytes(file, Pulse);
  // Started in the recipe's folder with the name alone, as "kestrum Bath.vorn" starts there.
  main.reset();
  {
    const CurrentFolder started(file.parent_path());
    main = std::make_unique<KestrumFormWindow>(net, TKestrumFormContext{}, "Bath.vorn");
    main->resize(1000, 700);
    main->show();
    WindowProgram::AddBathLine(main->Form());
    main->Form().ActionsUpdate();  // the deferred start-up opens the file
    LetEventsRun();
  }
  ASSERT_EQ(Titles(), QStringList{"Bath.vorn"});
  TMDIChild& window = Recipe(0)->Child();
  EXPECT_EQ(window.Recipe().FileName, file.string());
  // The program has moved on to another folder since: nothing may land there.
  const CurrentFolder elsewhere(home / "elsewhere");
  auto elements = [&] {
    const std::string text = ReadFileBytes(file);
    int count = 0;
    for (std::size_t at = text.find("[Link]"); at != std::string::npos;
         at = text.find("[Link]", at + 1))
      ++count;
    return count;
  };
  auto edit = [&] {
    window.Recipe().AddLink("Immediate output", nullptr);
    window.SetModified(true);
  };

  // Save after an edit writes to the file without a question.
  edit();
  QAction* save = main->MenuItem(TMainMenuItem::SaveCmd);
  ASSERT_TRUE(RunUntil([save] { return save->isEnabled(); }));
  QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window.Recipe().Modified);
  EXPECT_EQ(elements(), 2);

  // A download after an edit saves there first.
  TRectifier& rectifier = *window.Recipe().Rectifier;
  Click("ConnectAllAction");
  ASSERT_TRUE(rectifier.Connected);
  rectifier.FlashData.DacType = "AD7237";
  edit();
  main->Form().ActionsUpdate();
  Click("DownloadCmd");
  EXPECT_TRUE(window.Online);
  EXPECT_EQ(elements(), 3);

  // Closed with changes and "Yes" to saving them: saved there, and the window goes.
  edit();
  prompter.Answer(mbYes);
  Click("CloseRecipe");
  EXPECT_TRUE(Titles().isEmpty());
  EXPECT_EQ(elements(), 4);
  EXPECT_TRUE(prompter.fileQuestions.empty());
  EXPECT_TRUE(fs::is_empty(home / "elsewhere"));

  // A new window has no file yet: Save asks for its name.
  Click("NewRecipe");
  Recipe(0)->Child().SetModified(true);
  ASSERT_TRUE(RunUntil([save] { return save->isEnabled(); }));
  QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_EQ(prompter.fileQuestions[0].title, "Save as");
  EXPECT_TRUE(fs::is_empty(home / "elsewhere"));
  Recipe(0)->Child().SetModified(false);
}

}  // namespace
