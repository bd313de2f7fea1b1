// A user's paths through the Samples and Scope pages, the file properties, the Voc question and a
// sampled run into the workbook store, offscreen on a recipe window bound to a connected rectifier
// of the emulator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/sample_saves.h"
#include "app/ui/kestrum_form_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/rectifier_info.h"
#include "platform/xlsx_store.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/file_prop_dlg_window.h"
#include "recipe/ui/form_look.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/ui/voc_dlg_window.h"
#include "tests/app/window_program.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/menu_click.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xlsx_read_back.h"

namespace {

using Lines = std::vector<std::string>;

// One pulse element on rectifier 1; funcType "Current" or "Reference".
std::string RecipeText(const char* funcType) {
  return std::string(
             "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
             "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=") +
         funcType +
         "\r\nYScale=Full\r\nCycles=100\r\nPrecision=Pulse\r\nActiveParam=Current\r\n"
         "Vertex=0,500\r\nVertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
         "[Rectifier]\r\nNumber=1\r\n\r\n";
}

class RecipeSamplesUser : public testing::Test {
 public:
  ~RecipeSamplesUser() override { main.reset(); }

  // The main window, its workbooks kept by the store in Samples/, with rectifier 1 on COM6
  // connected and a recipe window of text open and active. The rectifier reports sampler inputs
  // 0 and 2 and a scope: said here, or, with askRectifier, as its information block on the line
  // tells (the emulator's --vin options).
  MDIChildWindow& Open(const std::string& text, std::vector<std::string> emulatorOptions = {},
                       bool askRectifier = false) {
    emulatorOptions.push_back("--manual-clock");
    emulator =
        std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, home.path(), "COM6", emulatorOptions);
    TKestrumFormContext context;
    context.Spreadsheet = &store;
    main = std::make_unique<KestrumFormWindow>(net, context);
    TKestrumForm& form = main->Form();
    rectifier = &WindowProgram::AddBathLine(form);
    main->resize(1000, 700);
    main->show();
    form.ActionsUpdate();
    form.Execute(TCriticalAction::ConnectAllAction);
    EXPECT_TRUE(rectifier->Connected);
    if (askRectifier) {
      EXPECT_TRUE(RectifierInfo::GetRectifierInfo(net, *rectifier));
    } else {
      rectifier->FlashData.HasVin = true;
      rectifier->HasScope = true;
      for (int k : {0, 2}) {
        rectifier->SamplerChannels[k].Present = true;
        rectifier->SamplerChannels[k].Name = k == 0 ? "Temp" : "pH";
        rectifier->SamplerChannels[k].Unit = k == 0 ? "C" : "-";
      }
    }

    const std::filesystem::path file = home / "Bath.vorn";
    std::ofstream(file, std::ios::binary) << text;
    main->OpenRecipeFile(file.string());
    QMdiSubWindow* sub = main->MdiArea()->subWindowList().value(0);
    EXPECT_NE(sub, nullptr);
    sub->showMaximized();
    main->MdiArea()->setActiveSubWindow(sub);
    auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      TMDIChild* active = nullptr;
      return form.GetActiveChild(active) && active == &recipe->Child();
    }));
    LetEventsRun();
    return *recipe;
  }
  void StartSampledRun(MDIChildWindow& recipe, const std::string& workbook);
  RecipeDialogWindows& Dialogs() {
    return dynamic_cast<RecipeDialogWindows&>(main->Form().RecipeDialogs());
  }

  TempProgramFolder home;
  WindowProgram program;
  ScriptedPrompter prompter;
  std::unique_ptr<EmulatorRig> emulator;
  TNetForm net;
  XlsxStore store{home / "Samples"};
  std::unique_ptr<KestrumFormWindow> main;
  TRectifier* rectifier = nullptr;
};

TEST_F(RecipeSamplesUser, SamplesAndScopeClicksKeepTheWindowOnLineAndReachTheRectifier) {
  MDIChildWindow& recipe = Open(RecipeText("Current"));
  TMDIChild& child = recipe.Child();
  main->Form().ActionsUpdate();  // the idle update enables the commands
  main->Action(TCriticalAction::DownloadCmd)->trigger();
  LetEventsRun();
  ASSERT_TRUE(child.Online);
  EXPECT_EQ(recipe.VinStringGrid()->item(2, 0)->text(), "pH");

  recipe.Design_OnlinePageControl()->setCurrentIndex(2);
  LetEventsRun();
  QCheckBox* box = recipe.XLBox(2);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
  LetEventsRun();
  EXPECT_EQ(child.Recipe().SampleMask, 0b100);
  EXPECT_TRUE(child.Online);
  EXPECT_TRUE(child.Recipe().Modified);

  recipe.Design_OnlinePageControl()->setCurrentIndex(3);
  LetEventsRun();
  QRadioButton* tb10 = recipe.TimeBaseButton(3);
  QTest::mouseClick(tb10, Qt::LeftButton, Qt::NoModifier, QPoint(5, tb10->height() / 2));
  LetEventsRun();
  EXPECT_EQ(recipe.Label("TimeLabel")->text(), "1 s");
  emulator->ClearTranscript();
  main->Form().PollIndex = 0;
  main->Form().TaskTimerActionExecute();
  const Lines received = emulator->Received();
  const auto at = std::find(received.begin(), received.end(), "SetScopeTime");
  ASSERT_NE(at, received.end());
  ASSERT_NE(at + 1, received.end());
  EXPECT_EQ(*(at + 1), "10");
  EXPECT_TRUE(child.PostList.empty());
}

TEST_F(RecipeSamplesUser, TheAreaLabelOpensTheFilePropertiesAndTheAreaIsTaken) {
  MDIChildWindow& recipe = Open(RecipeText("Current"));
  FilePropDlgWindow& dialog = Dialogs().FilePropDlg();
  QTimer::singleShot(0, [&] {
    dialog.AreaEdit()->clear();
    QTest::keyClicks(dialog.AreaEdit(), "12.5");
    dialog.OKBtn()->click();
  });
  QTest::mouseClick(recipe.Label("AreaLabel"), Qt::LeftButton);
  LetEventsRun();
  EXPECT_EQ(recipe.Label("AreaLabel")->text(), "12.50 cm2");
  EXPECT_TRUE(recipe.Child().Recipe().Modified);
  EXPECT_EQ(dialog.windowTitle(), "Properties of  [Bath.vorn]");
}

TEST_F(RecipeSamplesUser, AVocThatCannotBeReadIsNotOffered) {
  Options.UseVoc = true;
  MDIChildWindow& recipe = Open(RecipeText("Reference"), {"--fault", "silent=GetVref"});
  rectifier->SetRunState(Stopped);
  ASSERT_TRUE(recipe.Child().UsesReferenceType());
  VocDlgWindow& dialog = Dialogs().VocDialog();
  QString caption;
  bool enabled = true;
  QTimer::singleShot(0, [&] {
    caption = dialog.AddOnlineVocButton()->text();
    enabled = dialog.AddOnlineVocButton()->isEnabled();
    dialog.CancelButton()->click();
  });
  main->Form().ActionsUpdate();  // the idle update enables the commands
  main->Action(TCriticalAction::DownloadCmd)->trigger();
  LetEventsRun();
  EXPECT_EQ(caption, "Actual Voc not available");
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(recipe.Child().Online) << "cancelled";
}

// The user's road to a sampled run: download, the pH channel ticked on the Samples page at one
// row a second, Options|Open Excel link (the store starts, its workbook is written at once and the
// open recipe window gets its sheet), Run; returns once the window runs and has its reading.
void RecipeSamplesUser::StartSampledRun(MDIChildWindow& recipe, const std::string& workbook) {
  TMDIChild& child = recipe.Child();
  ASSERT_TRUE(rectifier->FlashData.HasVin);
  EXPECT_EQ(rectifier->SamplerChannels[2].Name, "pH");
  TKestrumForm& form = main->Form();
  form.ActionsUpdate();
  main->Action(TCriticalAction::DownloadCmd)->trigger();
  LetEventsRun();
  ASSERT_TRUE(child.Online);

  // The pH channel ticked on the Samples page, one row a second.
  recipe.Design_OnlinePageControl()->setCurrentIndex(2);
  LetEventsRun();
  QCheckBox* box = recipe.XLBox(2);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
  child.SetXLInterval(0);
  LetEventsRun();
  ASSERT_EQ(recipe.XLTimer()->interval(), 1000);

  // Options|Open Excel link: the store starts, its workbook is written at once and the open
  // recipe window gets its sheet.
  form.ActionsUpdate();
  QAction* openLink = main->findChild<QAction*>("ExcelLink");
  ASSERT_TRUE(openLink->isEnabled());
  ASSERT_TRUE(ClickMenuItem(*main, *main->Menu("OptionsMenu"), *openLink));
  LetEventsRun();
  ASSERT_TRUE(form.ExcelLinkOpen);
  EXPECT_TRUE(std::filesystem::exists(home / "Samples" / workbook));
  ASSERT_TRUE(child.Sampling());

  // Run; the poll learns the state and the readings, the sampling timer writes rows.
  main->Action(TCriticalAction::RunCmd)->trigger();
  LetEventsRun();
  emulator->Say("advance 5");
  main->Form().PollIndex = 0;
  main->Form().TaskTimerActionExecute();
  ASSERT_EQ(child.WindowRunState(), Running);
  ASSERT_EQ(child.ChannelValues[2], 7.25);
}

TEST_F(RecipeSamplesUser, ARunWithATickedChannelLeavesItsSheetAndRowsInTheWorkbook) {
  // Attach only to a running spreadsheet store: none runs until the user opens the link.
  Options.LinkMethod = 1;
  MDIChildWindow& recipe =
      Open(RecipeText("Current"), {"--vin", "0,Temp,C,21.5", "--vin", "2,pH,-,7.25"}, true);
  TMDIChild& child = recipe.Child();
  ASSERT_NO_FATAL_FAILURE(StartSampledRun(recipe, "Kestrum1.xlsx"));
  const std::filesystem::path file = home / "Samples" / "Kestrum1.xlsx";
  ASSERT_TRUE(RunUntil([&] { return child.NextRow() >= 8; }, 5000)) << child.NextRow();

  // What the program's end saves, read back as the spreadsheet application shows it.
  main.reset();
  SampleSaves::Save(store, true);
  const std::string read = ReadXlsxBack(file);
  EXPECT_NE(read.find("title=Kestrum\nsheet=Bath.vorn\n"), std::string::npos) << read;
  for (const char* cell : {"A1=str:Samples from Kestrum", "B2=str:Bath.vorn", "C4=str:Temp",
                           "E4=str:pH", "E5=str:-", "E6=float:7.25", "E7=float:7.25"})
    EXPECT_NE(read.find(cell), std::string::npos) << cell << "\n" << read;
  EXPECT_NE(read.find("B6=int:"), std::string::npos) << read;
  EXPECT_EQ(read.find("C6="), std::string::npos) << "an unticked channel is not sampled";
  EXPECT_FALSE(std::filesystem::exists(home / "Samples" / "Kestrum2.xlsx"));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RecipeSamplesUser, ALostRectifierWritesNoMoreRowsAndItsWindowShowsNothingRunningAfter) {
  Options.LinkMethod = 1;
  MDIChildWindow& recipe = Open(RecipeText("Current"), {"--vin", "2,pH,-,7.25"}, true);
  TMDIChild& child = recipe.Child();
  TKestrumForm& form = main->Form();

  // Running: the first element is marked, its time and the chain's count down, rows come.
  ASSERT_NO_FATAL_FAILURE(StartSampledRun(recipe, "Kestrum1.xlsx"));
  auto* element = dynamic_cast<TStdLinkForm*>(child.LinkAt(1)->View());
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->TopPanelColour(), FormLook::TitleColour(TTitleColour::Red));
  auto* remains = element->findChild<QLabel*>("RemainsLabel");
  EXPECT_FALSE(remains->text().isEmpty());
  EXPECT_FALSE(child.Shown.ChainRemainsLabel.empty());
  ASSERT_TRUE(RunUntil([&] { return child.NextRow() >= 7; }, 5000));

  // The adapter is pulled. While the boxes that say so are open (their loops let the sampling
  // timer run), and after, no row comes at the last readings.
  emulator->Say("hangup");
  emulator->Process().Wait();
  const std::int32_t rowsAtLoss = child.NextRow();
  std::int32_t rowsWhileShown = rowsAtLoss;
  prompter.whileShown = [&](const MessageRequest&) {
    RunUntil([] { return false; }, 1500);
    rowsWhileShown = std::max(rowsWhileShown, child.NextRow());
  };
  form.PollIndex = 0;
  form.TaskTimerActionExecute();
  prompter.whileShown = nullptr;
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_FALSE(rectifier->Connected);
  EXPECT_EQ(rowsWhileShown, rowsAtLoss);
  RunUntil([] { return false; }, 1500);
  EXPECT_EQ(child.NextRow(), rowsAtLoss);

  // Plugged in again and connected: the window is off-line and shows nothing running.
  emulator.reset();
  emulator = std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, home.path(), "COM6",
                                           std::vector<std::string>{"--manual-clock"});
  prompter.shown.clear();
  form.Execute(TCriticalAction::ConnectAllAction);
  LetEventsRun();
  ASSERT_TRUE(rectifier->Connected);
  EXPECT_FALSE(child.Online);
  EXPECT_NE(element->TopPanelColour(), FormLook::TitleColour(TTitleColour::Red));
  EXPECT_TRUE(remains->text().isEmpty()) << remains->text().toStdString();
  EXPECT_TRUE(child.Shown.ChainRemainsLabel.empty());
  Snapshot(recipe, "recipe-window-after-reconnect");
}

// The descriptors this process has open.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST_F(RecipeSamplesUser, ASampledRunWritesThroughNoPlantedLinkAndKeepsNoDescriptorPerSave) {
  // Another user's links in the samples folder: at the first workbook's name, and where the
  // temporary files of earlier saves were put.
  namespace fs = std::filesystem;
  const fs::path samples = home / "Samples";
  fs::create_directories(samples);
  const fs::path victim = home / "victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, samples / "Kestrum1.xlsx");
  for (const char* workbook : {"Kestrum1", "Kestrum2"})
    fs::create_symlink(victim, samples / ("." + std::string(workbook) + ".xlsx." +
                                          std::to_string(getpid()) + ".tmp"));

  Options.LinkMethod = 1;
  MDIChildWindow& recipe =
      Open(RecipeText("Current"), {"--vin", "0,Temp,C,21.5", "--vin", "2,pH,-,7.25"}, true);
  TMDIChild& child = recipe.Child();
  ASSERT_NO_FATAL_FAILURE(StartSampledRun(recipe, "Kestrum2.xlsx"));
  // A row a second, each saved at once: the descriptors stay as they were.
  ASSERT_TRUE(RunUntil([&] { return child.NextRow() >= 9; }, 5000)) << child.NextRow();
  const std::size_t before = OpenDescriptors();
  const int rows = child.NextRow();
  ASSERT_TRUE(RunUntil([&] { return child.NextRow() >= rows + 6; }, 9000)) << child.NextRow();
  LetEventsRun();
  EXPECT_EQ(OpenDescriptors(), before);

  main.reset();
  SampleSaves::Save(store, true);
  std::ifstream in(victim);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "precious");
  EXPECT_TRUE(fs::is_symlink(samples / "Kestrum1.xlsx"));
  EXPECT_FALSE(fs::is_symlink(samples / "Kestrum2.xlsx"));
  EXPECT_NE(ReadXlsxBack(samples / "Kestrum2.xlsx").find("E12=float:7.25"), std::string::npos);
  std::size_t hidden = 0;
  for (const auto& entry : fs::directory_iterator(samples))
    hidden += entry.path().filename().string().front() == '.';
  EXPECT_EQ(hidden, 2u) << "only what was planted";
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
