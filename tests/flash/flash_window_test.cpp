// "Flash Programmer" offscreen: its parts, what it shows when it activates, that it stays while the
// loader is written, and the user's whole path from the main window's Rectifier menu to the
// rectifier connected again with its new firmware, against the rectifier emulator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/objects_tree_view.h"
#include "flash/ui/flash_form_window.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "tests/flash/hex_fixtures.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

using namespace HexFixtures;

namespace {

using Lines = std::vector<std::string>;

// The parts of the program as the main block wires them: the flash window does the flash.
class FlashParts final : public IProgramParts {
 public:
  // FlashOffered returns true unconditionally, so the main window offers the flash action. Flash
  // hands the rectifier to the flash window's form, so `window` must be set before that action can
  // fire; the end-to-end test sets it right after building both windows.
  bool FlashOffered() const override { return true; }
  void Flash(TRectifier& rectifier) override { window->Form().Flash(rectifier); }
  FlashFormWindow* window = nullptr;
};

// Once the window shows (modally, from the procedure), act on it.
void WhenShown(FlashFormWindow& window, std::function<void()> act) {
  // Every 5 ms the timer checks again until the flash window is the active modal widget, so the
  // act runs inside the window's own modal loop rather than before the procedure shows it. The
  // window is captured by reference and must outlive the polling.
  QTimer::singleShot(5, &window, [&window, act] {
    if (QApplication::activeModalWidget() != &window) {
      WhenShown(window, act);
      return;
    }
    act();
  });
}

// Reads the text of the window's label found by that object name.
QString Text(FlashFormWindow& window, const char* label) {
  return window.Label(label)->text();
}

class FlashWindow : public testing::Test {
 public:
  // Each test starts from default options with connecting at startup turned off, so a main window
  // never connects on its own. Shared utilities and the port table are set up before any window
  // exists. The destructor finalizes them and resets Options, so global state does not carry into
  // the next test.
  FlashWindow() {
    Options = TOptions{};
    Options.ConnectAtStartup = false;
    SharedUtils::Initialization();
    ComSetup::InitPortTable();
  }
  ~FlashWindow() override {
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  // The lines are joined with CR LF and written in binary mode, so the line ends reach the reader
  // unchanged. Each call overwrites the same PP100.hex in the temporary program folder.
  std::filesystem::path HexFile(const std::vector<std::string>& lines) {
    const std::filesystem::path file = home / "PP100.hex";
    std::ofstream(file, std::ios::binary) << File(lines);
    return file;
  }

  // The folder, clock and prompter are members, so they live for the whole test. The end-to-end
  // test consumes the prompter's scripted answers in the order they are queued.
  TempProgramFolder home;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetForm net;
};

}  // namespace

// The window is built without a parent. Without close or min/max hints, leaving it goes through
// the Exit item or button. Update is the default button but starts disabled until a file is
// loaded, and Help has F1 but is disabled.
TEST_F(FlashWindow, HasItsPartsAndNoTitleBarButtons) {
  FlashFormWindow window(net);
  EXPECT_EQ(window.windowTitle(), "Flash Programmer");
  EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(window.FileMenu()->title(), "&File");
  EXPECT_EQ(window.OpenItem()->text(), "&Open");
  EXPECT_EQ(window.ExitItem()->text(), "E&xit");
  ASSERT_EQ(window.HelpMenu()->actions().size(), 1);
  QAction* help = window.HelpMenu()->actions()[0];
  EXPECT_EQ(help->text(), "&Help");
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_FALSE(help->isEnabled());
  EXPECT_EQ(window.UpdateButton()->text(), "&Update");
  EXPECT_TRUE(window.UpdateButton()->isDefault());
  EXPECT_FALSE(window.UpdateButton()->isEnabled());
  EXPECT_EQ(window.ExitButton()->text(), "&Exit");
  EXPECT_TRUE(window.ProgressGauge()->isHidden());
  EXPECT_TRUE(window.Label("FinishedLabel")->isHidden());
  EXPECT_TRUE(window.Label("FinishedLabel")->font().bold());
  for (const char* name :
       {"FirmwareNameLabel", "FirmwareTypeLabel", "FirmwareVersionLabel", "FirmwareDateLabel",
        "OnChipNameLabel", "OnChipVersionLabel", "OnChipDateLabel", "FlashCycleLabel",
        "NewProductLabel", "NewVersionLabel", "NewDateLabel", "NewDateCaption", "NewProductCaption",
        "NewVersionCaption", "StatusLabel"})
    EXPECT_NE(window.Label(name), nullptr) << name;
  EXPECT_EQ(Text(window, "NewProductCaption"), "Product:");
  EXPECT_EQ(Text(window, "NewVersionCaption"), "Version:");
  EXPECT_EQ(Text(window, "NewDateCaption"), "Date:");
  // The image holds one byte per address and starts erased to FF, so any byte a HEX record does
  // not set stays FF.
  EXPECT_TRUE(std::all_of(window.Form().FlashImage.begin(), window.Form().FlashImage.end(),
                          [](std::uint8_t byte) { return byte == 0xFF; }))
      << "the image is all FF when the window is made";
}

TEST_F(FlashWindow, ShowsTheRectifierAndItsLoaderAndStaysWhileTheLoaderIsWritten) {
  FlashFormWindow window(net);
  TFlashForm& form = window.Form();
  TRectifier rectifier;
  rectifier.SysName = "PP 100";
  rectifier.SysArt = 22;
  // 3.495 is expected to show as "3.50", the version rounded to two decimals.
  rectifier.SysVersion = 3.495;
  rectifier.SysDate = "2023-11-02";
  form.Rectifier = &rectifier;
  form.LoaderName = "Kestrum Flash Loader";
  form.LoaderVersionText = "3.10";
  form.LoaderDate = "2021-05-12";
  form.FlashCount = "17";
  // The flag is left true as if from an earlier showing; activation must still disable Update,
  // which the check below the labels confirms.
  form.Shown.UpdateButtonEnabled = true;  // from an earlier showing
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(Text(window, "FirmwareNameLabel"), "PP 100");
  EXPECT_EQ(Text(window, "FirmwareTypeLabel"), "22");
  EXPECT_EQ(Text(window, "FirmwareVersionLabel"), "3.50");
  EXPECT_EQ(Text(window, "FirmwareDateLabel"), "2023-11-02");
  EXPECT_EQ(Text(window, "OnChipNameLabel"), "Kestrum Flash Loader");
  EXPECT_EQ(Text(window, "OnChipVersionLabel"), "3.10");
  EXPECT_EQ(Text(window, "OnChipDateLabel"), "2021-05-12");
  EXPECT_EQ(Text(window, "FlashCycleLabel"), "17");
  EXPECT_EQ(Text(window, "NewProductLabel"), "Not loaded");
  EXPECT_EQ(Text(window, "NewVersionLabel"), "Unknown");
  EXPECT_EQ(Text(window, "NewDateLabel"), "Unknown");
  for (const char* name : {"NewProductLabel", "NewVersionLabel", "NewDateLabel", "NewDateCaption",
                           "NewProductCaption", "NewVersionCaption"})
    EXPECT_FALSE(window.Label(name)->isEnabled()) << name;
  EXPECT_FALSE(window.UpdateButton()->isEnabled()) << "a file must be loaded in this showing";

  // While a transfer runs, neither Escape, Exit nor the window manager closes it.
  form.Transferring = true;
  QTest::keyClick(&window, Qt::Key_Escape);
  window.close();
  window.ExitItem()->trigger();
  QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
  EXPECT_TRUE(window.isVisible());
  form.Transferring = false;
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FlashWindow, FlashFirmwareFromTheRectifierMenuEndToEnd) {
  // The emulator serves COM6 and reports loader version 3.10 and a flash count of 3; those values
  // are expected on activation, and 3 is the base of the final flash count check.
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, home.path(), "COM6",
                       {"--loader-version", "3.10", "--flash-count", "3"});
  FlashParts parts;
  TKestrumFormContext context;
  context.Parts = &parts;
  KestrumFormWindow main(net, context);
  // The flash window is a child of the main window. FlashParts routes the main window's flash
  // request to it.
  FlashFormWindow flash(net, &main);
  parts.window = &flash;
  TKestrumForm& form = main.Form();
  auto item = std::make_unique<TRectifier>();
  item->Number = 1;
  item->PCPort = "COM6";
  TRectifier& rectifier = *item;
  TTreeNode* node =
      form.Tree().AddChild(form.Tree().RectifiersNode(), "1: Bath line", std::move(item));
  rectifier.UpdateNode(3, nullptr);
  main.show();
  // The deferred start-up runs first, then Connect all must connect the rectifier. Selecting its
  // tree node is what puts the flash action in the Rectifier menu.
  form.ActionsUpdate();  // the deferred start-up
  form.Execute(TCriticalAction::ConnectAllAction);
  ASSERT_TRUE(rectifier.Connected);
  main.TreeView()->setCurrentItem(main.TreeView()->ItemOf(node));
  QAction* flashAction = main.Action(TCriticalAction::FlashAction);
  ASSERT_TRUE(main.Menu("RectifierMenu")->actions().contains(flashAction));
  EXPECT_EQ(flashAction->text(), "Flash firmware");

  // The code area runs from the first record's address to the last record's end. 0x7F00 plus 64
  // bytes gives 0x7F40, hence "$0000 - $7F40", and the start and end sectors $0000 and $7F00.
  const std::vector<std::string> lines = {"Product: PP 100 firmware", "Version: 3.31",
                                          Data(0x0000, 200, 0x3C),    Data(0x4000, 16, 0x0D),
                                          Data(0x7F00, 64, 0x00),     EndOfFile};
  const std::filesystem::path file = HexFile(lines);
  // The answers are consumed in order: OK to the warning, then the password, then the same file
  // for each of the two Open triggers, then Cancel to the failed block of the second transfer.
  prompter.Answer(mbOk);        // the warning
  prompter.AnswerText("9371");  // the service password
  prompter.AnswerOpenFileName(file);
  prompter.AnswerOpenFileName(file);
  prompter.Answer(mbCancel);  // the second transfer's failed block
  // Clearing the transcript here means the received lines checked later come only from the flash
  // and what follows.
  emulator.ClearTranscript();

  QStringList activated, loaded, updated, again;
  int repaints = 0;
  // This runs inside the modal flash window. It records the activated labels, then loads the file
  // and updates, then repeats with a fault injected on sector 1. Exit ends the modal loop, so the
  // trigger below returns only after all of this has run.
  WhenShown(flash, [&] {
    activated << Text(flash, "OnChipNameLabel") << Text(flash, "OnChipVersionLabel")
              << Text(flash, "FlashCycleLabel") << Text(flash, "FirmwareVersionLabel");
    flash.OpenItem()->trigger();
    loaded << Text(flash, "NewProductLabel") << Text(flash, "NewVersionLabel")
           << flash.Label("StatusLabel")->text()
           << QString::number(flash.UpdateButton()->isEnabled());
    QTest::mouseClick(flash.UpdateButton(), Qt::LeftButton);
    updated << flash.Label("FinishedLabel")->text()
            << QString::number(flash.Label("FinishedLabel")->isVisible())
            << QString::number(flash.ProgressGauge()->value())
            << QString::number(flash.UpdateButton()->isEnabled())
            << flash.Label("StatusLabel")->text();
    repaints = flash.Repaints();

    // Again, and the loader refuses the first block: Cancel.
    emulator.Say("fault error LoadSectorHex 1");
    flash.OpenItem()->trigger();
    QTest::mouseClick(flash.UpdateButton(), Qt::LeftButton);
    again << flash.Label("FinishedLabel")->text();
    QTest::mouseClick(flash.ExitButton(), Qt::LeftButton);
  });
  flashAction->trigger();

  // "3.30" is the firmware version the emulator reports before flashing. The loader fields come
  // from the emulator's arguments.
  EXPECT_EQ(activated, (QStringList{"Kestrum Flash Loader", "3.10", "3", "3.30"}));
  // Each label value is expected with one leading space. A "1" means Update became enabled once
  // the file loaded.
  EXPECT_EQ(loaded, (QStringList{" PP 100 firmware", " 3.31", "Code Area: $0000 - $7F40", "1"}));
  EXPECT_EQ(updated,
            (QStringList{"Finished", "1", "100", "0", "Start sector: $0000 End sector: $7F00"}));
  // The count expected is two repaints plus one for each of 255 examined blocks.
  EXPECT_EQ(repaints, 2 + 255) << "a repaint per examined block";
  EXPECT_EQ(again, QStringList{"Not finished"});
  EXPECT_FALSE(flash.isVisible());

  // The warning and the password came first; the flashed rectifier is connected again.
  ASSERT_GE(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text.substr(0, 48),
            "This will change the firmware inside rectifier #");
  // The second prompt is the "Flash Error" for the refused block, which the script answered with
  // Cancel.
  EXPECT_EQ(prompter.shown[1].caption, "Flash Error");
  EXPECT_EQ(prompter.textsAsked.size(), 1u);
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_EQ(prompter.beeps, 1);
  const Lines received = emulator.ReceivedAtLeast(1);
  // The check keeps only the lines from RunFlash onward, which holds the reconnect sequence after
  // the flash.
  const Lines after(std::find(received.begin(), received.end(), "RunFlash"), received.end());
  // Connect all after the flash: the handshake, the reported block, then the recipe check asks
  // the run state.
  EXPECT_EQ(after, (Lines{"RunFlash", "Dummy", "SysInfo", "GetFlashable", "GetSerialNumber",
                          "GetRectifierInfo", "RunStatus"}))
      << "Connect all after the flash";
  EXPECT_TRUE(net.UseQuickCommands());

  // The emulator dumps its flash to image.bin, which must equal the form's image byte for byte. At
  // 0x4000, the 16 bytes of 0D must be followed by an erased FF. The flash count must go from 3 to
  // 4, so only the completed transfer counts.
  const std::filesystem::path image = home / "image.bin";
  emulator.Say("image " + image.string());
  std::ifstream in(image, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, std::string(flash.Form().FlashImage.begin(), flash.Form().FlashImage.end()));
  EXPECT_EQ(bytes.substr(0x4000, 17), std::string(16, '\x0D') + '\xFF');
  EXPECT_NE(emulator.Say("show").find("flash-count=4"), std::string::npos)
      << "the cancelled transfer counts no flash";
}
