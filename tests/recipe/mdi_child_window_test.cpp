// The recipe window as a user meets it: frames placed and loops painted, clicks on the title
// strips and the empty chain area, drags of elements, drops from the objects tree, and closing
// while the port is held.
#include "recipe/ui/mdi_child_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "link/tree_drag.h"
#include "recipe/ui/chain_scroll_box.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/pb_page_control.h"
#include "recipe/ui/std_link_form.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/event_loop.h"

namespace {

class WindowTest : public RecipeWindowTest {
 protected:
  WindowTest() {
    LinkForms::RegisterBuiltIn();
    SharedUtils::InitScreenMetrics(1280, 1024);  // gap 12, pen 5
    form = std::make_unique<MDIChildWindow>(Context());
    form->resize(900, 400);
  }
  ~WindowTest() override { form.reset(); }

  TMDIChild& Child() { return form->Child(); }
  QWidget* Viewport() { return form->ChainBox()->viewport(); }
  QWidget* Strip(std::uint16_t position) {
    return form->FrameOf(Child().LinkAt(position))->TopPanel();
  }
  std::vector<std::int32_t> Numbers() {
    std::vector<std::int32_t> numbers;
    for (const TStdLink* link = Child().Recipe().FirstLink(); link != nullptr; link = link->Next)
      numbers.push_back(link->Number);
    return numbers;
  }
  void AddElements(int count) {
    for (int i = 0; i < count; ++i)
      Child().Recipe().AddLink("Immediate output", nullptr);
    Child().LayoutLinks();
  }
  // Presses a title strip and moves the mouse by distance with the button held.
  void PressAndMove(QWidget* strip, int distance) {
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));
    QMouseEvent move(QEvent::MouseMove, QPointF(20 + distance, 7),
                     strip->mapToGlobal(QPointF(20 + distance, 7)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
  }
  // A drag of mime data arriving at a point of the chain area's visible part.
  bool DropOnChainArea(const QMimeData& data, QPoint at) {
    // As a real drag: it enters, moves, then drops.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    if (!move.isAccepted())
      return false;
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &drop);
    return true;
  }
  static std::unique_ptr<QMimeData> TreeData(const TTreeNode& node) {
    auto data = std::make_unique<QMimeData>();
    data->setData(TreeDrag::MimeType, QByteArray::fromStdString(TreeDrag::Encode(node)));
    return data;
  }

  std::unique_ptr<MDIChildWindow> form;
};

TEST_F(WindowTest, FramesStandWhereTheChainPutsThemAndLoopsArePainted) {
  AddElements(3);
  SetLoop(Child(), 3, 2, 4);
  Child().LayoutLinks();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(form->FrameOf(Child().LinkAt(1))->pos(), QPoint(10, 10));
  EXPECT_EQ(form->FrameOf(Child().LinkAt(3))->pos(), QPoint(10 + 2 * (12 + 130), 10));
  EXPECT_EQ(form->minimumSize(), QSize(340, 310));
  EXPECT_EQ(form->ChainBox()->ChainArea()->height(), Child().Shown.PaintBoxHeight);

  // The level line of the loop, blue, half way between the frames' middles.
  const QImage painted = form->ChainBox()->ChainArea()->grab().toImage();
  const int levelY = 10 + 150 + 1024 / 16;
  const int middle = (10 + 12 + 130 + 65 + 10 + 2 * (12 + 130) + 65) / 2;
  EXPECT_EQ(painted.pixelColor(middle, levelY), QColor(Qt::blue));
  EXPECT_EQ(painted.pixelColor(middle, levelY - 10), QColor(Qt::white));

  // Scrolled, the frames move with the chain.
  form->resize(400, 400);
  QApplication::processEvents();
  QScrollBar* bar = form->ChainBox()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(30);
  EXPECT_EQ(Child().LinkAt(1)->Left, 10 - 30);
  EXPECT_EQ(form->FrameOf(Child().LinkAt(1))->pos(), QPoint(10 - 30, 10));
  EXPECT_EQ(form->ChainBox()->ChainArea()->pos(), QPoint(-30, 0));
}

TEST_F(WindowTest, ClicksSelectAndColourTheTitleStrips) {
  AddElements(3);
  form->show();
  QTest::mouseClick(Strip(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));
  QTest::mouseClick(Strip(3), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 7));
  const TStdLinkForm* first = form->FrameOf(Child().LinkAt(1));
  const TStdLinkForm* second = form->FrameOf(Child().LinkAt(2));
  EXPECT_TRUE(Child().LinkAt(1)->Selected);
  EXPECT_TRUE(Child().LinkAt(3)->Selected);
  EXPECT_EQ(first->TopPanelColour(), QColor(Qt::blue));
  EXPECT_NE(second->TopPanelColour(), QColor(Qt::blue));

  // A click on a frame's body is not one on the empty area; a click on the empty area is.
  QTest::mouseClick(form->FrameOf(Child().LinkAt(2)), Qt::LeftButton, Qt::NoModifier,
                    QPoint(60, 100));
  EXPECT_EQ(Child().SelectedLinkCount(), 2);
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  EXPECT_EQ(Child().SelectedLinkCount(), 0);

  // While the rectifier runs the window's recipe, clicks change nothing; selected is red.
  TRectifier& rectifier = AddRectifier(1);
  Child().Recipe().BindRectifier(1);
  QTest::mouseClick(Strip(2), Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));
  Child().Online = true;
  rectifier.SetRunState(Running);
  Child().LinkAt(2)->UpdateTopPanel();
  EXPECT_EQ(second->TopPanelColour(), QColor(Qt::red));
  QTest::mouseClick(Strip(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  EXPECT_FALSE(Child().LinkAt(1)->Selected);
  EXPECT_TRUE(Child().LinkAt(2)->Selected);
}

TEST_F(WindowTest, DragsStartPastTheDragDistanceAndMoveElements) {
  AddElements(3);
  SetLoop(Child(), 3, 2, 6);
  form->show();
  std::vector<const TStdLink*> started;
  QPoint dropAt;
  bool accepted = false;
  form->DragStarter = [&](TStdLinkForm& frame) {
    started.push_back(frame.Link());
    QMimeData data;
    data.setData(MDIChildWindow::ElementMimeType, QByteArray());
    accepted = DropOnChainArea(data, dropAt);
  };
  const int distance = QApplication::startDragDistance();

  PressAndMove(Strip(1), distance - 1);
  EXPECT_TRUE(started.empty());
  QTest::mouseRelease(Strip(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));

  // The first element past the last frame: to the end.
  dropAt = QPoint(600, 50);
  PressAndMove(Strip(1), distance);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(form->FrameOf(Child().LinkAt(3))->pos().x(), 10 + 2 * 142);
  QTest::mouseRelease(Strip(3), Qt::LeftButton, Qt::NoModifier, QPoint(20, 7));

  // The loop's end (number 3) in front of everything: the loop turns round.
  dropAt = QPoint(4, 50);
  PressAndMove(Strip(2), distance);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(Child().LinkAt(2)->LoopTarget, Child().LinkAt(1));
  EXPECT_EQ(Child().LinkAt(2)->LoopCount, 6);
  EXPECT_EQ(Child().LinkAt(1)->LoopTarget, nullptr);
  EXPECT_TRUE(Child().Recipe().Modified);

  // Dropped below the frames: refused.
  dropAt = QPoint(300, 200);
  PressAndMove(Strip(1), distance);
  EXPECT_EQ(started.size(), 3u);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(form->DraggedLink(), nullptr);
}

TEST_F(WindowTest, NoDragWithOneElementOrWhileRunning) {
  AddElements(1);
  form->show();
  int started = 0;
  form->DragStarter = [&](TStdLinkForm&) { ++started; };
  PressAndMove(Strip(1), 50);
  EXPECT_EQ(started, 0);

  AddElements(1);
  TRectifier& rectifier = AddRectifier(1);
  Child().Recipe().BindRectifier(1);
  Child().Online = true;
  rectifier.SetRunState(Paused);
  PressAndMove(Strip(2), 50);
  EXPECT_EQ(started, 0);
  rectifier.SetRunState(Stopped);
  PressAndMove(Strip(2), 50);
  EXPECT_EQ(started, 1);
}

TEST_F(WindowTest, TreeDropsBindOnlyRectifiersAndElectrolytes) {
  AddRectifier(4);
  AddElectrolyte(5, "Zinc");
  tree.AddChild(tree.DevicesNode(), "d", std::make_unique<TTreeChild>());
  form->show();
  TTreeNode* rectifier = tree.RectifiersNode()->Item(0);
  TTreeNode* electrolyte = tree.ElectrolytesNode()->Item(0);

  // Anywhere in the window: the relations, the pages, the chain area.
  auto data = TreeData(*rectifier);
  QDragEnterEvent enter(QPoint(20, 300), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPoint(20, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  EXPECT_EQ(Child().Recipe().RectifierNumber, 4);
  LetEventsRun();
  EXPECT_EQ(form->Label("RectifierLabel")->text(), "#4");
  EXPECT_EQ(form->StatusBar()->findChild<QLabel*>("StatusPanel0")->text(), "Modified");

  EXPECT_TRUE(DropOnChainArea(*TreeData(*electrolyte), QPoint(300, 250)));
  EXPECT_EQ(Child().Recipe().ElectrolyteNumber, 5);
  LetEventsRun();
  EXPECT_EQ(form->Label("ElectrolyteLabel")->text(), " Zinc");

  EXPECT_FALSE(DropOnChainArea(*TreeData(*tree.DevicesNode()->Item(0)), QPoint(300, 250)));
  QMimeData stranger;
  stranger.setText("5");
  EXPECT_FALSE(DropOnChainArea(stranger, QPoint(300, 250)));

  // A window whose recipe runs takes nothing.
  static_cast<TRectifier*>(rectifier->Data())->SetRunState(AntiBurning);
  Child().Online = true;
  EXPECT_FALSE(DropOnChainArea(*TreeData(*electrolyte), QPoint(300, 250)));
}

TEST_F(WindowTest, ControlsShowTheLogic) {
  form->show();
  EXPECT_FALSE(form->Design_OnlinePageControl()->isTabEnabled(1));
  EXPECT_EQ(form->Design_OnlinePageControl()->currentIndex(), 0);
  EXPECT_EQ(form->Label("ChainDurationLabel")->text(), "-");
  EXPECT_EQ(form->Label("TimeLabel")->text(), "25 ms");
  Child().SetOnline(true);
  LetEventsRun();
  EXPECT_TRUE(form->Design_OnlinePageControl()->isTabEnabled(1));
  Child().SetOnlineQc(2);
  LetEventsRun();
  EXPECT_EQ(form->Label("OnLineQcLabel")->text(), "2.0 C");
  Child().SetCaption("plate.vorn");
  LetEventsRun();
  EXPECT_EQ(form->windowTitle(), "plate.vorn");

  // The user's click on "Repeat forever" reaches the logic.
  Child().SetModified(false);
  LetEventsRun();
  QCheckBox* repeat = form->RepeatForeverCheckBox();
  QTest::mouseClick(repeat, Qt::LeftButton, Qt::NoModifier, QPoint(5, repeat->height() / 2));
  EXPECT_TRUE(Child().Recipe().RepeatForever);
  EXPECT_TRUE(Child().Recipe().Modified);
  EXPECT_FALSE(Child().Online);

  // The area and its caption open the file properties; the pop-up removes the electrolyte.
  QTest::mouseClick(form->Label("AreaLabel"), Qt::LeftButton);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"FilePropertiesClick"}));
  AddElectrolyte(2, "Tin");
  Child().Recipe().BindElectrolyte(2);
  form->ElectrolytePopupMenu()->actions().front()->trigger();
  LetEventsRun();
  EXPECT_EQ(form->Label("ElectrolyteLabel")->text(), "  None");
}

// A rectifier that disconnects (as Flash firmware disconnects it) disables the On-line page:
// the window on it shows Design, never the next page; on Scope it stays there.
TEST_F(WindowTest, ADisconnectShowsDesignInPlaceOfADisabledPage) {
  TRectifier& rectifier = AddRectifier(1);
  rectifier.FlashData.HasVin = true;
  rectifier.HasScope = true;
  Child().Recipe().BindRectifier(1);
  Child().SetOnline(true);
  form->show();
  LetEventsRun();
  TPBPageControl& pages = *form->Design_OnlinePageControl();
  for (const int shown : {1, 3}) {
    SCOPED_TRACE(shown);
    rectifier.SetConnected(true);
    Child().SetOnline(true);
    LetEventsRun();
    pages.setCurrentIndex(shown);
    rectifier.Disconnect();
    LetEventsRun();
    EXPECT_FALSE(pages.isTabEnabled(1));
    EXPECT_EQ(pages.currentIndex(), shown == 1 ? 0 : 3);
    EXPECT_EQ(Child().Shown.ActivePage, pages.currentIndex());
  }
}

TEST_F(WindowTest, CloseWaitsForTheBusyPortThenAsksAgain) {
  QPointer<MDIChildWindow> window = form.release();
  window->show();
  window->Child().SetModified(true);
  net.PortInUse = true;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->SCCloseTimer()->isActive());
  EXPECT_EQ(window->SCCloseTimer()->interval(), 1000);
  EXPECT_TRUE(prompter.shown.empty());

  // The timer fires once the exchange is over: the close runs with its question.
  net.PortInUse = false;
  prompter.Answer(mbNo);
  window->Child().SCCloseTimerTimer();
  EXPECT_FALSE(window->SCCloseTimer()->isActive());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Save file before closing?");
}

}  // namespace
