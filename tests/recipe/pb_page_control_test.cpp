/*
 * Tests the page control in two fixtures. In the first, the control sits in a laid-out window and
 * an event filter counts paints and painted areas. This checks which widgets repaint when a value
 * label's text or the tab font changes. In the second, the control stands alone with four pages,
 * and tab clicks, Ctrl+Tab, the Changing callback, SetPageEnabled and owner drawing are checked.
 * Each fixture shows its widgets and runs pending events before it watches or records anything, so
 * the first show never counts.
 */
#include "recipe/ui/pb_page_control.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "tests/support/event_loop.h"

namespace {

// Counts the paint events of the widgets it watches, and the area they painted.
class PaintCounter final : public QObject {
 public:
  // Once installed, every event for the widget passes through eventFilter before the widget gets
  // it, so paints are counted as they are delivered.
  void Watch(QWidget* widget) { widget->installEventFilter(this); }
  // A widget that has not painted since it was watched has no entry and reports 0. Using find
  // instead of operator[] keeps this const lookup from inserting an entry.
  int Of(QObject* widget) const {
    const auto found = counts_.find(widget);
    return found == counts_.end() ? 0 : found->second;
  }
  // A widget with no recorded paint gives an empty region, so a contains check against it holds
  // trivially.
  QRegion AreaOf(QObject* widget) const {
    const auto found = areas_.find(widget);
    return found == areas_.end() ? QRegion() : found->second;
  }

 protected:
  // Regions are united across paint events, so a test can check everything painted between two
  // points and not just the last paint.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++counts_[watched];
      areas_[watched] += static_cast<QPaintEvent*>(event)->region();
    }
    // Returning false lets every event, paint included, reach the widget, so watching never
    // changes what gets drawn.
    return false;
  }

 private:
  // Both maps are keyed by the watched object's address, the same pointer a test later passes to
  // Of or AreaOf.
  std::map<QObject*, int> counts_;
  std::map<QObject*, QRegion> areas_;
};

// A page control in a window: a page of values (a caption and a value label in a grid, as the
// on-line page has them) and a wider page that sets the control's size hints.
class PageControlTest : public testing::Test {
 protected:
  // The value label goes through a grid layout, so a text change has to pass through layout to
  // affect size. The second page's 400x300 minimum makes the control's size hints come from that
  // page rather than the small value page.
  PageControlTest() {
    auto* layout = new QVBoxLayout(&host);
    pages = new TPBPageControl(&host);
    layout->addWidget(pages);

    auto* values = new QWidget;
    auto* grid = new QGridLayout(values);
    grid->addWidget(new QLabel("Qc:", values), 0, 0);
    value = new QLabel("1.0 mC", values);
    grid->addWidget(value, 0, 1);
    pages->addTab(values, "On-line");
    auto* wide = new QWidget;
    wide->setMinimumSize(400, 300);
    pages->addTab(wide, "Scope");

    host.resize(500, 400);
    host.show();
    LetEventsRun();
    // Watching starts only after the show and its events have run, so the paints from first
    // showing are in no count.
    paints.Watch(pages);
    paints.Watch(pages->tabBar());
    paints.Watch(value);
  }

  QWidget host;
  TPBPageControl* pages = nullptr;
  QLabel* value = nullptr;
  PaintCounter paints;
};

// The texts all have the same width, so the label's size hint never changes. Only the label should
// repaint; a tab bar paint would mean the control relaid itself out.
TEST_F(PageControlTest, AValueThatKeepsTheSizeHintsRedrawsOnlyItsLabel) {
  for (const char* text : {"2.0 mC", "3.0 mC", "4.0 mC"}) {
    value->setText(text);
    LetEventsRun();
  }

  // Each setText followed by running events should paint the label at least once, so three texts
  // give at least 3; extra paints are tolerated.
  EXPECT_GE(paints.Of(value), 3);
  EXPECT_EQ(paints.Of(pages->tabBar()), 0);
  // The control paints only what shows through the label.
  const QRect label(value->mapTo(pages, QPoint(0, 0)), value->size());
  // The label's rectangle is mapped into the control's coordinates and must contain the bounding
  // box of all the control painted. The streamed size reports how much was painted when it does
  // not.
  EXPECT_TRUE(QRegion(label).contains(paints.AreaOf(pages).boundingRect()))
      << "painted: " << paints.AreaOf(pages).boundingRect().width() << "x"
      << paints.AreaOf(pages).boundingRect().height();
}

// 120 wide digits need more than the wide page's 400-pixel minimum, which the first check
// confirms. The larger hint must then reach the control and the host's layout.
TEST_F(PageControlTest, AValueThatWidensThePageLaysTheWindowOutAgain) {
  value->setText(QString(120, QChar('8')));
  LetEventsRun();

  const int needed = value->minimumSizeHint().width();
  EXPECT_GT(needed, 400);
  EXPECT_GE(pages->minimumSizeHint().width(), needed);
  // The window's layout has heard of the wider page.
  EXPECT_GE(host.layout()->minimumSize().width(), needed);
  EXPECT_GE(host.minimumSizeHint().width(), needed);
  // A tab bar repaint shows the relayout reached the control itself and not just the label.
  EXPECT_GT(paints.Of(pages->tabBar()), 0);
}

// Tripling the point size must make the tab bar taller and leave it exactly at its new size hint,
// not merely repainted at the old height.
TEST_F(PageControlTest, ALargerTabFontLaysTheTabsOutAgain) {
  const int before = pages->tabBar()->height();
  QFont large = pages->tabBar()->font();
  large.setPointSize(large.pointSize() * 3);

  pages->tabBar()->setFont(large);
  LetEventsRun();

  EXPECT_GT(pages->tabBar()->height(), before);
  EXPECT_EQ(pages->tabBar()->height(), pages->tabBar()->sizeHint().height());
}

// Four pages, as the recipe window has them, the second disabled.
class PBPageControlTest : public testing::Test {
 protected:
  // Page 1 is disabled in every test here. The signal is connected after the pages are added, so
  // the index change from adding the first tab is never recorded in changes.
  PBPageControlTest() {
    for (const char* caption : {"Design", "On-line", "Samples", "Scope"})
      pages.addTab(new QWidget, caption);
    pages.setTabEnabled(1, false);
    pages.resize(400, 300);
    pages.show();
    LetEventsRun();
    QObject::connect(&pages, &QTabWidget::currentChanged,
                     [this](int index) { changes.push_back(index); });
  }
  // Backwards sends Key_Backtab with Shift added to Control, the combination Qt delivers for
  // Ctrl+Shift+Tab.
  void CtrlTab(bool backwards = false) {
    QTest::keyClick(&pages, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
  }

  TPBPageControl pages;
  std::vector<int> changes;
};

// The click on enabled tab 2 shows that clicks do reach the bar, so staying on page 0 after
// clicking tab 1 comes from its disabled state.
TEST_F(PBPageControlTest, ADisabledTabTakesNoClick) {
  const QPoint onTab = pages.tabBar()->tabRect(1).center();
  QTest::mouseClick(pages.tabBar(), Qt::LeftButton, Qt::NoModifier, onTab);
  EXPECT_EQ(pages.currentIndex(), 0);
  QTest::mouseClick(pages.tabBar(), Qt::LeftButton, Qt::NoModifier,
                    pages.tabBar()->tabRect(2).center());
  EXPECT_EQ(pages.currentIndex(), 2);
}

// With page 1 disabled and page 3 hidden, only pages 0 and 2 take part. Forward goes 0 to 2 and
// wraps to 0; backward from 0 wraps to 2.
TEST_F(PBPageControlTest, CtrlTabSkipsDisabledAndHiddenPagesBothWays) {
  pages.setTabVisible(3, false);
  CtrlTab();
  EXPECT_EQ(pages.currentIndex(), 2);
  CtrlTab();
  EXPECT_EQ(pages.currentIndex(), 0) << "round past the hidden Scope page";
  CtrlTab(true);
  EXPECT_EQ(pages.currentIndex(), 2);
  // Each move emits currentChanged once, so the record is exactly the three pages reached.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
}

// While Changing returns false, Ctrl+Tab neither turns the page nor emits currentChanged.
TEST_F(PBPageControlTest, CtrlTabTurnsThePageOnlyWhenTheControlAllowsIt) {
  bool allowed = false;
  pages.Changing = [&allowed] { return allowed; };
  CtrlTab();
  EXPECT_EQ(pages.currentIndex(), 0);
  EXPECT_TRUE(changes.empty());
  allowed = true;
  CtrlTab();
  EXPECT_EQ(pages.currentIndex(), 2);
  // A lone enabled page goes nowhere.
  pages.setTabEnabled(0, false);
  pages.setTabEnabled(3, false);
  CtrlTab();
  EXPECT_EQ(pages.currentIndex(), 2);
}

// Enabling or disabling another page leaves the shown page alone. Disabling the shown page moves
// to the first enabled page.
TEST_F(PBPageControlTest, APageDisabledWhileItShowsGivesWayToTheFirstPage) {
  pages.setCurrentIndex(2);
  // Another page disabled or enabled: the page stays.
  pages.SetPageEnabled(1, true);
  pages.SetPageEnabled(1, false);
  EXPECT_EQ(pages.currentIndex(), 2);
  // Its own: the first page, not the next one (Scope) as Qt's tab bar would show.
  pages.SetPageEnabled(2, false);
  EXPECT_FALSE(pages.isTabEnabled(2));
  EXPECT_EQ(pages.currentIndex(), 0);
  // 2 comes from setCurrentIndex and 0 from the disabling, so the control moved straight to page 0
  // without stopping on Scope.
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  // The first page disabled itself: the first enabled one.
  pages.SetPageEnabled(0, false);
  EXPECT_EQ(pages.currentIndex(), 3);
}

TEST_F(PBPageControlTest, OwnerDrawingStaysOnAndADisabledCaptionIsEmbossed) {
  // Turning owner drawing off is not taken: it reads back as on.
  pages.SetOwnerdraw(false);
  EXPECT_TRUE(pages.Ownerdraw());
  // The tab is drawn on black, so any white or grey pixel came from DrawTab. Index 1 is the
  // disabled tab.
  QImage image(80, 24, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  pages.DrawTab(painter, 1, image.rect(), false);
  painter.end();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      colours.insert(image.pixel(x, y) & 0xFFFFFF);
  EXPECT_TRUE(colours.contains(0xFFFFFF)) << "the white shadow";
  EXPECT_TRUE(colours.contains(0x808080)) << "the grey caption";

  // The user's drawing replaces the control's.
  std::vector<int> drawn;
  pages.OnDrawTab = [&drawn](QPainter&, int index, const QRect&, bool active) {
    // Active tabs are recorded as -index-1, so an active tab 0 becomes -1 and stays distinct from
    // an inactive 0.
    drawn.push_back(active ? -index - 1 : index);
  };
  pages.repaint();
  // repaint paints at once, without running events. Every tab, disabled tab 1 included, goes to
  // OnDrawTab once in index order, with only tab 0 active.
  EXPECT_EQ(drawn, (std::vector<int>{-1, 1, 2, 3}));
}

}  // namespace
