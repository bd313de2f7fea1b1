/*
 * Tests the Qt main window that hosts the form. The window builds the menus, tool bars, objects
 * tree view, devices splitter, log memo, gauges and task timer, and the form's frame calls reach
 * these widgets. Most tests show the window and spin the event loop until the deferred start-up
 * has run, then inspect the widgets. Others check that the tree view mirrors the model, when
 * paints happen, how the single-instance listener brings the window forward, and which splitter
 * width is saved. A silent line on COM1 makes connecting fail without any message.
 */
#include "app/ui/kestrum_form_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/mult_inst.h"
#include "app/ui/instance_listener.h"
#include "app/ui/objects_tree_view.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "link/tree_child.h"
#include "platform/instance_guard.h"
#include "recipe/link_types.h"
#include "tests/app/fake_parts.h"
#include "tests/app/fake_rectifier_dialogs.h"
#include "tests/link/net_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Initializes SharedUtils and resets Options before and after each test, so settings and log do
// not leak between tests.
class MainWindow : public testing::Test {
 protected:
  MainWindow() {
    SharedUtils::Initialization();
    Options = TOptions{};
  }
  ~MainWindow() override {
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  // Writes configs.cfg with only an [Editor] section in CRLF lines, so every other setting keeps
  // its default.
  void WriteConfig(const std::string& editorSection) {
    std::ofstream(folder / "configs.cfg", std::ios::binary) << "[Editor]\r\n"
                                                            << editorSection << "\r\n\r\n";
  }

  // Showing the window triggers the deferred start-up, and the loop runs until StartUpPending
  // clears. The ASSERT returns only from this helper, not from the test.
  static void ShowAndStart(KestrumFormWindow& window) {
    window.show();
    ASSERT_TRUE(RunUntil([&] { return !window.Form().StartUpPending; }));
  }

  // Everything EnableMainUI switches, in one answer: all on, all off, or mixed.
  static std::optional<bool> MainUIEnabled(KestrumFormWindow& window) {
    // Gathers the enabled states of the visible top-level menus, each tool bar and the tree; the
    // tree is always included, so the list is never empty.
    std::vector<bool> states;
    for (QAction* menu : window.menuBar()->actions())
      if (menu->isVisible())  // a hidden action always reads as disabled
        states.push_back(menu->isEnabled());
    for (QToolBar* bar : window.findChildren<QToolBar*>())
      states.push_back(bar->isEnabled());
    states.push_back(window.TreeView()->isEnabled());
    if (std::all_of(states.begin(), states.end(), [](bool s) { return s; }))
      return true;
    if (std::none_of(states.begin(), states.end(), [](bool s) { return s; }))
      return false;
    return std::nullopt;
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  // The engine, and the rectifiers' line where nothing answers: connecting fails without a word.
  ScriptedLine silentLine{"COM1"};
  TNetForm net;
};

TEST_F(MainWindow, MenusToolBarsAndTreeStayOffUntilTheDeferredStartUp) {
  KestrumFormWindow window(net);
  // Ten top-level menus; DebugMenu is hidden, so MainUIEnabled leaves it out.
  EXPECT_EQ(window.menuBar()->actions().size(), 10);
  for (const char* name : {"FileMenu", "EditMenu", "ViewMenu", "ReferenceMenu", "RectifierMenu",
                           "RunMenu", "OptionsMenu", "WindowMenu", "HelpMenu", "DebugMenu"})
    EXPECT_NE(window.Menu(name), nullptr) << name;
  EXPECT_FALSE(window.Menu("DebugMenu")->menuAction()->isVisible());
  EXPECT_EQ(MainUIEnabled(window), std::optional<bool>(false));
  // The timer stays stopped until the start-up runs.
  EXPECT_FALSE(window.TaskTimer()->isActive());

  ShowAndStart(window);

  EXPECT_EQ(MainUIEnabled(window), std::optional<bool>(true));
  EXPECT_TRUE(window.TaskTimer()->isActive());
  // With no config file the interval is the 1000 that FormCreate sets.
  EXPECT_EQ(window.TaskTimer()->interval(), 1000);
  EXPECT_FALSE(window.Menu("DebugMenu")->menuAction()->isVisible());
  EXPECT_EQ(window.windowTitle(), "Kestrum");
}

TEST_F(MainWindow, TreeShowsTheThreeRootsAndFollowsTheModel) {
  KestrumFormWindow window(net);
  ObjectsTreeView* tree = window.TreeView();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Rectifiers");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Devices");
  EXPECT_EQ(tree->topLevelItem(2)->text(0), "Electrolytes");

  TObjectsTree& model = window.Form().Tree();
  // Adding, re-iconing, sorting and deleting in the model reach the view at once, with no
  // event-loop turn in between.
  TTreeNode* b = model.AddChild(model.RectifiersNode(), "2: B", nullptr);
  model.AddChild(model.RectifiersNode(), "1: A", nullptr);
  b->SetImageIndex(0);
  b->SetOverlayIndex(0);
  model.SortChildren(model.RectifiersNode(), TKestrumForm::CompareTreeNodes);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), "1: A");
  EXPECT_EQ(root->child(1)->text(0), "2: B");
  EXPECT_FALSE(root->child(1)->icon(0).isNull());
  model.Delete(b);
  EXPECT_EQ(root->childCount(), 1);
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
 public:
  // Returns false, so the paint still goes on to the widget.
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(MainWindow, AnIconChangePaintsWithTheNextEventTheConnectingMarkAtOnce) {
  KestrumFormWindow window(net);
  TObjectsTree& model = window.Form().Tree();
  auto item = std::make_unique<TRectifier>();
  item->Number = 3;
  TRectifier& rectifier = *item;
  TTreeNode* node = model.AddChild(model.RectifiersNode(), "New", std::move(item));
  // Sets the node from the rectifier's state before the window shows.
  rectifier.UpdateNode(3, node);
  window.show();
  window.TreeView()->expandAll();
  // Lets the first paints finish before the counter is installed.
  QTest::qWait(20);
  PaintCounter counter(*window.TreeView()->viewport());
  QTreeWidgetItem* shown = window.TreeView()->ItemOf(node);
  const QIcon before = shown->icon(0);

  // The state changes: the item is set at once, painted when the event loop runs.
  rectifier.SetConnected(true);
  rectifier.SetRunState(Running);
  // The item's icon changes at once, but no paint has happened yet.
  EXPECT_NE(shown->icon(0).cacheKey(), before.cacheKey());
  EXPECT_EQ(counter.paints, 0);
  QTest::qWait(20);
  EXPECT_GE(counter.paints, 1);

  // The handshake blocks the main thread: the connecting mark is painted before it starts.
  counter.paints = 0;
  // RepaintNow paints exactly once, without the event loop running.
  model.RepaintNow();
  EXPECT_EQ(counter.paints, 1);
}

TEST_F(MainWindow, AddMenuCaptionsAreTheTypeNamesWordForWord) {
  // Only these types, whatever an earlier test in this process registered; none left after.
  SharedUtils::LinkTypeList.Clear();
  // The destructor clears the list even if an ASSERT ends the test early.
  struct ClearAfter {
    ~ClearAfter() { SharedUtils::LinkTypeList.Clear(); }
  } clearAfter;
  for (const char* name : {"Waveform", "Serial device", "Immediate output", "R&D"})
    SharedUtils::LinkTypeList.Add(name, nullptr);
  KestrumFormWindow window(net);
  QMenu* add = window.Menu("AddMenu");
  ASSERT_NE(add, nullptr);
  QStringList shown;
  QList<QAction*> items;
  for (QAction* item : add->actions())
    if (item->isVisible()) {  // the hidden items of types no registry entry carries aside
      shown << item->iconText();
      items << item;
    }
  EXPECT_EQ(shown, (QStringList{"Waveform", "Serial device", "Immediate output", "R&D"}));
  // The menu text doubles the ampersand so that it shows as a character rather than a mnemonic,
  // while iconText keeps the type name as registered.
  EXPECT_EQ(items.at(3)->text(), "R&&D");

  EXPECT_EQ(window.MenuItem(TMainMenuItem::WebPage)->text(), "Kestrum on the &web");
  // Both items are hidden, checked and disabled.
  for (TMainMenuItem item : {TMainMenuItem::AutoStartQPT, TMainMenuItem::AutoStartSampler}) {
    QAction* action = window.MenuItem(item);
    EXPECT_FALSE(action->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_FALSE(action->isEnabled());
  }
  QAction* exit = nullptr;
  for (QAction* item : window.Menu("FileMenu")->actions())
    if (item->objectName() == "Exit")
      exit = item;
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(MainWindow, PanelTakesItsWidthAndVisibilityFromTheSettings) {
  WriteConfig("ViewDevicesWidth=260");
  {
    KestrumFormWindow window(net);
    ShowAndStart(window);
    EXPECT_EQ(window.DevicesPanel()->width(), 260);
    // The window's size never changes the panel's width.
    for (int width : {700, 1300, 900}) {
      window.resize(width, 600);
      // The wait and the event processing let the resize and splitter layout run before the width
      // is read.
      QTest::qWait(0);
      QCoreApplication::processEvents();
      EXPECT_EQ(window.DevicesPanel()->width(), 260) << width;
    }
  }
  WriteConfig("ViewDevices=FALSE\r\nViewDevicesWidth=240");
  KestrumFormWindow window(net);
  ShowAndStart(window);
  EXPECT_FALSE(window.DevicesPanel()->isVisible());
  // The splitter handle hides and shows along with the panel.
  EXPECT_FALSE(window.DevicesSplitter()->handle(1)->isVisible());
  window.Form().ViewObjectsClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.DevicesPanel()->isVisible());
  EXPECT_TRUE(window.DevicesSplitter()->handle(1)->isVisible());
  // The width from the file comes back when the panel shows again.
  EXPECT_EQ(window.DevicesPanel()->width(), 240);
}

TEST_F(MainWindow, OnlyADragOfTheSplitterChangesTheWidthThatIsSaved) {
  KestrumFormWindow window(net);
  ShowAndStart(window);
  QWidget* handle = window.DevicesSplitter()->handle(1);
  const QPoint start = handle->rect().center();
  const QPoint end = start + QPoint(55, 0);
  // Builds synthetic mouse events and sends them straight to the splitter handle, with no real
  // pointer.
  auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, end, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::NoButton);
  // The drag moves the handle 55 pixels from the default width of 200 that FormCreate set: 200 +
  // 55 = 255.
  EXPECT_EQ(window.DevicesPanel()->width(), 255);

  // Hidden by View|Objects, the panel keeps the width for the file.
  window.findChild<QAction*>("ViewObjects")->trigger();
  EXPECT_FALSE(window.DevicesPanel()->isVisible());
  // Resizing while the panel is hidden must not change the width that is saved.
  window.resize(600, 500);
  // Closing writes the config file that is read below.
  window.close();

  const std::string saved = ReadFileBytes(folder / "configs.cfg");
  EXPECT_NE(saved.find("\r\nViewDevices=FALSE\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nViewDevicesWidth=255\r\n"), std::string::npos);
}

TEST_F(MainWindow, LogItemShowsTheStartLogBelowTheTree) {
  KestrumFormWindow window(net);
  ShowAndStart(window);
  // Made the first time it shows.
  EXPECT_EQ(window.findChild<QPlainTextEdit*>("LogMemo"), nullptr);
  QAction* log = window.MenuItem(TMainMenuItem::ViewLog);
  log->trigger();
  EXPECT_TRUE(window.LogMemo()->isVisible());
  // The memo holds the log list, here its single load entry.
  EXPECT_EQ(window.LogMemo()->toPlainText(), "LoadConfigFile......Failed");
  log->trigger();
  EXPECT_FALSE(window.LogMemo()->isVisible());
  // The progress gauge stays hidden while the activity bar shows.
  EXPECT_FALSE(window.ProgressGauge()->isVisible());
  EXPECT_TRUE(window.ActivityBar()->isVisible());
}

TEST_F(MainWindow, ARunningInstanceComesForwardAndAnswersOnlyItsRequest) {
  KestrumFormWindow window(net);
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  // The guard and the listener use a socket in the temporary folder, and the listener calls
  // ComeForward when it answers.
  InstanceGuard guard(MultInst::InstanceName, folder.path());
  InstanceListener listener([&window] { window.ComeForward(); });
  ASSERT_TRUE(listener.Listen(guard.SocketFile()));

  // Asks from another thread so the main thread's event loop keeps running and can serve the
  // listener. The wait allows the ask's own timeout plus a 5000 ms margin, and the thread is
  // always joined.
  auto ask = [&guard](std::string message, int timeoutMs) {
    std::optional<std::string> answer;
    std::atomic<bool> done = false;
    std::thread asker([&] {
      answer = guard.Ask(message, timeoutMs);
      done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, timeoutMs + 5000);
    asker.join();
    EXPECT_TRUE(finished);
    return answer;
  };

  // "7" gets no answer within 300 ms and the window stays minimized, whereas "1" is answered with
  // "2" and brings the window forward.
  EXPECT_EQ(ask("7", 300), std::nullopt);
  EXPECT_TRUE(window.isMinimized());
  EXPECT_EQ(ask("1", 5000), std::optional<std::string>("2"));
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(MainWindow, TheRunAndRectifierMenusOfferTheOperatingCommands) {
  auto captions = [](QMenu* menu) {
    QStringList texts;
    for (QAction* item : menu->actions())
      if (item->isVisible())
        texts << (item->isSeparator() ? "-" : item->text());
    return texts;
  };
  {
    // Without the flash-data dialog.
    IRectifierDialogs none;
    TKestrumFormContext bare;
    bare.RectifierDialogs = &none;
    KestrumFormWindow window(net, bare);
    EXPECT_EQ(captions(window.Menu("RunMenu")),
              (QStringList{"Download", "&Run", "&Pause", "&Stop", "-", "Si&mulate"}));
    EXPECT_EQ(captions(window.Menu("RectifierMenu")),
              (QStringList{"&Local operation", "&Set idle", "&Zero output", "Soft reset", "-",
                           "&New", "&Connect all", "Set immediate output", "IR drop compensation",
                           "Dual anode..."}));
    EXPECT_EQ(window.Action(TCriticalAction::StopNowAction)->text(), "Stop!");
    EXPECT_EQ(window.Action(TCriticalAction::ConnectCmd)->text(), "Connect");
    EXPECT_EQ(window.Action(TCriticalAction::UploadFlashData)->text(), "Read data");
    EXPECT_EQ(window.Action(TCriticalAction::DownloadFlashData)->text(), "Write data");
    EXPECT_EQ(window.Action(TCriticalAction::SoftResetAction)->objectName(), "SoftResetAction");
  }
  // The firmware commands come with their procedures; Flash data stays for the service view.
  std::vector<std::string> log;
  FakeParts parts(log);
  parts.flash = [](TRectifier&) {};
  FakeRectifierDialogs rectifierDialogs;
  rectifierDialogs.flashDataDialog = [](TRectifier&) {};
  TKestrumFormContext context;
  context.Parts = &parts;
  context.RectifierDialogs = &rectifierDialogs;
  KestrumFormWindow window(net, context);
  // After the first ten captions, only a separator and the firmware command are visible.
  EXPECT_EQ(captions(window.Menu("RectifierMenu")).mid(10), (QStringList{"-", "Flash firmware"}));
  EXPECT_TRUE(window.Menu("RectifierMenu")
                  ->actions()
                  .contains(window.Action(TCriticalAction::FlashDataAction)));
  // The flash-data action sits in the menu but stays hidden.
  EXPECT_FALSE(window.Action(TCriticalAction::FlashDataAction)->isVisible());
}

TEST_F(MainWindow, AnActionRunsItsHandlerThroughTheCriticalList) {
  KestrumFormWindow window(net);
  TTreeNode* root = window.Form().Tree().RectifiersNode();
  // The tree takes ownership through the unique_ptr.
  auto* rectifier = new TRectifier;
  rectifier->Number = 3;
  TTreeNode* node =
      window.Form().Tree().AddChild(root, "3: Bath", std::unique_ptr<TTreeChild>(rectifier));
  window.TreeView()->setCurrentItem(window.TreeView()->ItemOf(node));
  ASSERT_EQ(window.TreeView()->SelectedNode(), node);
  TRectifier* selected = nullptr;
  // A selection made in the tree view reaches the form's own lookup.
  EXPECT_TRUE(window.Form().GetSelectedRectifier(selected));
  EXPECT_EQ(selected, rectifier);

  ScriptedPrompter prompter;
  // Answering No only shows the box, which the caption check confirms.
  prompter.Answer(mbNo);
  window.Action(TCriticalAction::StopNowAction)->trigger();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Stop rectifier!");

  // The tick and the root's expansion reach the widgets.
  window.ActivityBar()->setValue(100);
  window.Form().TaskTimerTimer();
  // One tick of the form's timer handler brings the bar from 100 to 5.
  EXPECT_EQ(window.ActivityBar()->value(), 5);
  EXPECT_TRUE(window.TaskTimer()->isActive());
  // Connect all expands the Rectifiers root in the view and leaves the timer running as before.
  window.Action(TCriticalAction::ConnectAllAction)->trigger();
  EXPECT_TRUE(window.TreeView()->ItemOf(root)->isExpanded());
  EXPECT_TRUE(window.TaskTimer()->isActive()) << "back as it was before the command";
}

}  // namespace
