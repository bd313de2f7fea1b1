// File|Print and File|Printer Setup as a user meets them, offscreen, with no printer installed:
// the size is asked before the PDF's name, and the printed page shows the recipe as its window
// does (read back as pixels with pdftoppm and as text with pdftotext).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/print_dialog_window.h"
#include "link/net_form.h"
#include "recipe/chain_layout.h"
#include "recipe/std_link.h"
#include "recipe/ui/mdi_child_window.h"
#include "tests/app/window_program.h"
#include "tests/support/command_output.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// Two current pulses, the second repeating the first three more times.
const char* const LoopedPulses =
    "[Header]\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nCycles=100\r\n"
    "Vertex=0,800\r\nVertex=10,800\r\nVertex=10,-800\r\nVertex=20,-800\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nCycles=50\r\n"
    "Vertex=0,-600\r\nVertex=5,600\r\nVertex=10,-600\r\n\r\n"
    "[Loops]\r\nLoop=2,1,3\r\n\r\n";

// Pixels near colour in the rectangle.
int CountNear(const QImage& image, const QRect& area, QColor colour) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) < 60 &&
          std::abs(pixel.green() - colour.green()) < 60 &&
          std::abs(pixel.blue() - colour.blue()) < 60)
        ++count;
    }
  return count;
}

class PrintWindow : public testing::Test {
 public:
  PrintWindow() {
    context.MainDialogs = &dialogs;
    main = std::make_unique<KestrumFormWindow>(net, context);
    printDialog = std::make_unique<PrintDialogWindow>(main.get());
    dialogs.PrintDialog = printDialog.get();
    main->resize(1000, 700);
    main->show();
    main->Form().ActionsUpdate();  // the deferred start-up
    std::ofstream(home / "Looped.vorn", std::ios::binary) << LoopedPulses;
    main->OpenRecipeFile((home / "Looped.vorn").string());
    sub = main->MdiArea()->subWindowList().value(0);
    sub->resize(600, 360);
    main->MdiArea()->setActiveSubWindow(sub);
    LetEventsRun();
    main->Form().ActionsUpdate();
  }
  ~PrintWindow() override {
    dialogs.PrintDialog = nullptr;
    printDialog.reset();
    main.reset();
  }

  void Click(const char* item) {
    QAction* action = main->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    LetEventsRun();
  }

  TempProgramFolder home;
  WindowProgram program;
  ScriptedPrompter prompter;
  TNetForm net;
  MainDialogWindows dialogs;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> main;
  std::unique_ptr<PrintDialogWindow> printDialog;
  QMdiSubWindow* sub = nullptr;
};

TEST_F(PrintWindow, TheSizeIsAskedBeforeThePdfAndThePageShowsTheRecipeAsItsWindowDoes) {
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a printer is installed";
  const fs::path pdf = home / "Looped.pdf";
  prompter.AnswerFileName(pdf);

  // The print dialog comes first: no file question yet. The text block is asked for.
  std::size_t fileQuestionsAtDialog = 99;
  double widthCm = 0;
  WhenShown(*printDialog, [&] {
    fileQuestionsAtDialog = prompter.fileQuestions.size();
    widthCm = printDialog->findChild<QLineEdit*>("XEdit")->text().toDouble();
    printDialog->findChild<QCheckBox*>("Information")->setChecked(true);
    QTest::mouseClick(printDialog->findChild<QPushButton*>("PrintButton"), Qt::LeftButton);
  });
  Click("Print");
  EXPECT_EQ(fileQuestionsAtDialog, 0u);
  ASSERT_EQ(prompter.fileQuestions.size(), 1u);
  EXPECT_EQ(prompter.fileQuestions[0].defaultExt, ".pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(prompter.shown.empty());

  // The page as a picture at 72 dots an inch: one pixel a point.
  const std::string page = (home / "page").string();
  CommandOutput("pdftoppm -r 72 -png -singlefile '" + pdf.string() + "' '" + page + "'");
  QImage image(QString::fromStdString(page + ".png"));
  ASSERT_FALSE(image.isNull());
  if (const char* folder = std::getenv("KESTRUM_SNAPSHOTS")) {
    image.save(QString("%1/printed-page.png").arg(folder));
    fs::copy_file(pdf, fs::path(folder) / "printed-page.pdf", fs::copy_options::overwrite_existing);
  }

  // Where the picture lies: at the printable area's corner, widthCm wide for the window's width.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
  const double scale = widthCm / 2.54 * 72 / sub->width();
  const TChainLayout& layout = SharedUtils::ChainLayout;
  TMDIChild& child = *main->Form().MDIChildren().front();
  ASSERT_EQ(child.Recipe().LinkCount(), 2);
  const QColor trace(0x00, 0x80, 0x00);  // a current waveform's preview
  const QColor loop(0x00, 0x00, 0xFF);   // the first loop level
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TStdLink* link = child.Recipe().LinkAt(static_cast<std::uint16_t>(k + 1));
    const double left = layout.LeftMargin + k * (layout.LinkGap + link->Width);
    const QRect element(static_cast<int>(printable.left() + left * scale),
                        static_cast<int>(printable.top() + layout.TopMargin * scale),
                        static_cast<int>(link->Width * scale),
                        static_cast<int>(link->Height * scale));
    EXPECT_GT(CountNear(image, element, trace), 10) << "the element's preview is drawn";
  }
  // The loop under the frames.
  const int framesBottom = static_cast<int>(
      printable.top() + (layout.TopMargin + child.Recipe().LinkAt(1)->Height) * scale);
  const QRect underFrames(static_cast<int>(printable.left()), framesBottom,
                          static_cast<int>(sub->width() * scale), static_cast<int>(40 * scale));
  EXPECT_GT(CountNear(image, underFrames, loop), 5) << "the loop line is drawn";

  // The text block is still there, and the element's texts too.
  const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("Experiment: Looped.vorn"), std::string::npos) << text;
  EXPECT_NE(text.find("Element #2:"), std::string::npos) << text;
}

// Runs act on the system's print dialog once it is the modal window.
void WhenPrintDialogShows(std::function<void(QPrintDialog&)> act) {
  QTimer::singleShot(10, [act] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      WhenPrintDialogShows(act);
      return;
    }
    act(*dialog);
  });
}

TEST_F(PrintWindow, PrinterSetupConfirmsWithAButtonThatSaysWhatItDoes) {
  QString okText;
  WhenPrintDialogShows([&](QPrintDialog& dialog) {
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
      okText = buttons->button(QDialogButtonBox::Ok)->text();
    dialog.reject();
  });
  Click("PrinterSetup");
  EXPECT_EQ(okText, "&Use this printer");
}

}  // namespace
