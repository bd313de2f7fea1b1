// Every window and dialog of the program opened as the program opens it, on a 1024 x 768 screen,
// at the default font and at a font half as large again: each lies on the screen's available
// area; no two visible controls side by side overlap; no control is cut by the one that holds
// it; no text is cut (a caption wider than its control, a status line's piece past the window's
// edge, wrapped lines that do not fit) or elided where there is room for it; the controls of a
// grid's row share its vertical centre. Every page of the page controls is looked at, the recipe
// window's too. CTest runs the default font again with QT_FONT_DPI=144, as a user with that
// setting sees the program: every window scaled by 1.5, the screen 683 x 512 to them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <functional>
#include <map>
#include <vector>

#include "app/ui/item_dialogs.h"
#include "app/ui/program_icon.h"
#include "link/net_form.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "platform/prompter.h"
#include "platform/ui/message_box_prompter.h"
#include "platform/ui/window_placement.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/app/every_window.h"
#include "tests/app/layout_checks.h"
#include "tests/app/program_windows.h"
#include "tests/app/window_program.h"
#include "tests/app/window_watch.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_program_folder.h"

namespace {

// The font the desktop gives the program, made larger by scale.
QFont DesktopFont(double scale) {
  QFont font;
  font.setPointSizeF(font.pointSizeF() * scale);
  return font;
}

// The program on the test's screen at the font of the test's parameter: the windows the user
// opens, each checked as it shows (LayoutChecks::FaultsOnEveryPage) and then closed.
class WindowLayout : public testing::TestWithParam<double> {
 public:
  WindowLayout() : defaultFont_(QApplication::font()) {
    QApplication::setFont(DesktopFont(GetParam()));
    Prompter::SetCurrent(&boxes);
    SerialPortSetup::InstallSetupDialog();
    WindowPlacement::Install();
    ProgramIcon::Install();
  }
  ~WindowLayout() override {
    Prompter::SetCurrent(nullptr);
    QApplication::setFont(defaultFont_);
  }

  // Runs open, which opens windows as the user would; each window it shows is checked under
  // name (its title added).
  void Open(const std::string& name, const std::function<void()>& open) {
    caseName_ = name;
    open();
    RunUntil([this] { return watch.Idle(); });
    caseName_.clear();
  }
  // The faults seen, by window.
  std::map<std::string, QStringList> faults;
  // The windows each case showed.
  std::map<std::string, int> shownCount;

  // The program's own icon, shipped inside it, not the toolkit's.
  static bool ShowsTheProgramsIcon(const QWidget& window) {
    const QIcon program = QApplication::windowIcon();
    return !program.isNull() && window.windowIcon().cacheKey() == program.cacheKey();
  }

  // The name of a window's picture: the case and the font.
  static QString Picture(const std::string& name) {
    return QString::fromStdString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") +
           (GetParam() == 1.0 ? "" : "-large") +
           (QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0 ? "" : "-scaled");
  }

 private:
  QFont defaultFont_;
  std::string caseName_;

 public:
  TempProgramFolder home;
  MessageBoxPrompter boxes;
  TNetForm net;
  // Last: it starts in the program folder above and ends before it.
  WindowProgram setUp;
  ProgramWindows program{net};
  EveryWindow tour{program, net, home.path()};
  MDIChildWindow* recipe = nullptr;
  WindowWatch watch{[this](QWidget& window) {
    const std::string name = caseName_ + " (" + window.windowTitle().toStdString() + ")";
    ++shownCount[caseName_];
    QStringList found = LayoutChecks::FaultsOnEveryPage(window, Picture(name));
    // Over the main window, the communication window too.
    const QWidget& main = *program.main;
    if (&window != &main && !main.frameGeometry().contains(window.frameGeometry().center()))
      found << "the window is not over the main window";
    // The IR compensation window, which the program gives no place of its own, opens centred
    // over the main window it belongs to.
    if (window.objectName() == "IRCompForm" &&
        (window.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() > 2)
      found << "the window is not centred over the main window";
    if (!ShowsTheProgramsIcon(window))
      found << "the window does not show the program's icon";
    if (!found.isEmpty())
      faults[name] << found;
    tour.WhileOpen(window);
  }};
};

TEST_P(WindowLayout, EveryWindowLiesOnTheScreenWithNothingCutOverlappingOrOffItsRow) {
  // 1024 x 768 pixels, which a scaled desktop shows as fewer (683 x 512 at 1.5 times).
  const QScreen& screen = *QGuiApplication::primaryScreen();
  const QSizeF pixels = QSizeF(screen.availableGeometry().size()) * screen.devicePixelRatio();
  ASSERT_NEAR(pixels.width(), 1024, 1);
  ASSERT_NEAR(pixels.height(), 768, 1);
  KestrumFormWindow& main = *program.main;

  // The main window as the program shows it, with a recipe window.
  watch.KeepOpen.insert(&main);
  Open("main window", [&] { main.show(); });
  recipe = &tour.OpenRecipe();
  LetEventsRun();
  faults["main window with a recipe window"]
      << LayoutChecks::FaultsOnEveryPage(main, Picture("main window"));
  EXPECT_FALSE(ProgramIcon::Icon().availableSizes().isEmpty());
  EXPECT_TRUE(ShowsTheProgramsIcon(main));
  for (const QMdiSubWindow* sub : main.MdiArea()->subWindowList())
    EXPECT_TRUE(ShowsTheProgramsIcon(*sub)) << sub->windowTitle().toStdString();
  // Each channel's controls on the channel's row of the Samples page.
  recipe->Design_OnlinePageControl()->setCurrentIndex(2);
  LetEventsRun();
  QTableWidget& grid = *recipe->VinStringGrid();
  for (int k = 0; k < 8; ++k)
    for (const QWidget* control : {qobject_cast<QWidget*>(recipe->XLBox(k)),
                                   qobject_cast<QWidget*>(recipe->ScopeButton(k))}) {
      const QRect row = grid.visualRect(grid.model()->index(k, 0));
      const QPoint centre = control->mapTo(recipe, control->rect().center());
      const QPoint rowCentre = grid.viewport()->mapTo(recipe, row.center());
      EXPECT_NEAR(centre.y(), rowCentre.y(), 2) << LayoutChecks::Name(control).toStdString();
    }
  recipe->Design_OnlinePageControl()->setCurrentIndex(0);

  for (const auto& [name, open] : tour.Openings()) {
    Open(name, open);
    EXPECT_GT(shownCount[name], 0) << name << " showed no window";
  }

  for (const auto& [name, found] : faults)
    EXPECT_TRUE(found.isEmpty()) << name << ":\n" << found.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, WindowLayout, testing::Values(1.0, 1.5),
                         [](const testing::TestParamInfo<double>& info) {
                           return info.param == 1.0 ? std::string("DefaultFont")
                                                    : std::string("FontHalfAsLargeAgain");
                         });

}  // namespace
