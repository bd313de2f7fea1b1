/*
 * Builds the main window's widgets around the logic object form_ and carries out the window calls
 * that this logic makes. The constructor fills in the dialogs the context leaves out, builds the
 * actions before the menus and the tool bar, then attaches the tree view and runs FormCreate. Menu
 * items, buttons and the task timer call back into form_, and OnIdle runs form_.ActionsUpdate each
 * time the event loop is about to wait. Closing runs FormCloseQuery and FormClose once, guarded by
 * closed_, and the destructor deletes the recipe windows before FormDestroy.
 */
#include "app/ui/kestrum_form_window.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/general_error.h"
#include "app/ui/activity_gauge.h"
#include "app/ui/objects_tree_view.h"
#include "app/ui/screen_cursors.h"
#include "link/net_monitor.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/steady_label.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

// A type name as a menu caption: "&" is shown, not taken as the accelerator mark.
QString MenuCaption(const std::string& name) {
  // For "A&B" the caption becomes "A&&B", which the menu shows as "A&B" with no accelerator.
  return QtText::ToQString(name).replace('&', "&&");
}

// The context, with the window's own dialogs where it names none.
TKestrumFormContext WithDialogs(TKestrumFormContext context, ItemDialogs& windows,
                                IRecipeDialogs& recipeDialogs) {
  // Each pointer the caller left null is filled from this window's own dialogs, and those the
  // caller set are kept.
  const TItemDialogs itemDialogs = windows.Dialogs();
  TItemDialogs& dialogs = context.ItemDialogs;
  if (dialogs.Rectifier == nullptr)
    dialogs.Rectifier = itemDialogs.Rectifier;
  if (dialogs.Device == nullptr)
    dialogs.Device = itemDialogs.Device;
  if (dialogs.Electrolyte == nullptr)
    dialogs.Electrolyte = itemDialogs.Electrolyte;
  if (dialogs.NewNumber == nullptr)
    dialogs.NewNumber = itemDialogs.NewNumber;
  if (context.RecipeDialogs == nullptr)
    context.RecipeDialogs = &recipeDialogs;
  if (context.RectifierDialogs == nullptr)
    context.RectifierDialogs = &windows;
  return context;
}

}  // namespace

// form_ is handed pointers into itemDialogs_ and recipeDialogs_, so both have to be built before
// it. itemDialogs_ takes this window as the parameters dialog's actions.
KestrumFormWindow::KestrumFormWindow(TNetForm& net, const TKestrumFormContext& context,
                                     std::optional<std::string> commandLineFile)
    : itemDialogs_(this, net, *this),
      recipeDialogs_(this, context.WaveformDesigner, context.StopRectDialog),
      form_(*this, net, WithDialogs(context, itemDialogs_, recipeDialogs_)) {
  setObjectName("KestrumForm");
  resize(1000, 700);
  // BuildActions has to run before BuildMenus, whose Run menu takes its items from actions_.
  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildFileAndWindowMenus();
  BuildObjectsPanel();
  BuildTreePopups();
  BuildStatusBar();

  // Each timeout runs the logic's TaskTimerTimer. The timer is not started here.
  taskTimer_ = new QTimer(this);
  taskTimer_->setObjectName("TaskTimer");
  connect(taskTimer_, &QTimer::timeout, this, [this] { form_.TaskTimerTimer(); });

  // The action list's update runs whenever the program is about to wait for events.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &KestrumFormWindow::OnIdle);

  // A sub-window holding some other widget counts as none. Print is enabled only while a recipe
  // window is active.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    auto* window = sub != nullptr ? qobject_cast<MDIChildWindow*>(sub->widget()) : nullptr;
    form_.SetActiveChild(window != nullptr ? &window->Child() : nullptr);
    if (window != nullptr)
      window->Child().FormActivate();
    print_->setEnabled(window != nullptr);
  });

  treeView_->Attach(form_.Tree());
  form_.CommandLineFile = std::move(commandLineFile);
  form_.FormCreate();
  // The output dialog, made when first needed, names the outputs as the settings loaded now do.
  recipeDialogs_.SettingsLoaded();
}

KestrumFormWindow::~KestrumFormWindow() {
  // The recipe windows go while the logic that lists them is still there, also those closed
  // and not yet deleted, which the area no longer lists.
  for (QMdiSubWindow* sub : mdiArea_->findChildren<QMdiSubWindow*>())
    delete sub;
  // The view lets go of the logic's tree before FormDestroy, the last call made on the logic.
  treeView_->Detach();
  form_.FormDestroy();
}

MDIChildWindow& KestrumFormWindow::AddRecipeWindow() {
  // The recipe windows show the pictures of the objects tree.
  auto* window = new MDIChildWindow(form_.RecipeWindowContext(),
                                    [](int index) { return TreeImageList::Image(index); });
  // The child pointer is captured so that Destroying, sent as the window goes, removes the same
  // child from the logic's list.
  TMDIChild* child = &window->Child();
  form_.AddMDIChild(*child);
  connect(window, &MDIChildWindow::Destroying, this,
          [this, child] { form_.RemoveMDIChild(*child); });
  // addSubWindow wraps the recipe window in a new QMdiSubWindow that the area owns.
  QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
  // Closing a recipe window then deletes it together with its sub-window.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Ctrl+W adds a waveform: the window's own Close keeps its other keys. Left to both, the key
  // would do nothing while the edit actions are on and close the window while they are off.
  for (QAction* action : sub->systemMenu()->actions()) {
    QList<QKeySequence> keys = action->shortcuts();
    // removeAll returns how many copies it took out, so only actions that had Ctrl+W get their key
    // list rewritten.
    if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
      action->setShortcuts(keys);
  }
  // Neither the user nor an arrangement makes it smaller than the recipe window's controls.
  sub->setMinimumSize(sub->minimumSizeHint());
  PlaceNewRecipeWindow(*sub);
  sub->show();
  return *window;
}

void KestrumFormWindow::ConnectCmd() {
  form_.Execute(TCriticalAction::ConnectCmd);
}

void KestrumFormWindow::UploadFlashData() {
  form_.Execute(TCriticalAction::UploadFlashData);
}

void KestrumFormWindow::DownloadFlashData() {
  form_.Execute(TCriticalAction::DownloadFlashData);
}

void KestrumFormWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Each top menu gets an object name, by which Menu finds it later.
  auto topMenu = [bar](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
  };

  QMenu* file = topMenu("FileMenu", tr("&File"));
  // Print while a recipe window is active; its size on screen is what gets scaled. Both go
  // before Exit with the file commands.
  print_ = new QAction(tr("&Print..."), file);
  print_->setObjectName("Print");
  print_->setEnabled(false);
  connect(print_, &QAction::triggered, this, [this] {
    if (QMdiSubWindow* sub = mdiArea_->activeSubWindow())
      if (auto* window = qobject_cast<MDIChildWindow*>(sub->widget())) {
        window->Child().Shown.Width = sub->width();
        window->Child().Shown.Height = sub->height();
      }
    form_.PrintClick();
  });
  printerSetup_ = new QAction(tr("P&rinter Setup..."), file);
  QAction* printerSetup = printerSetup_;
  printerSetup->setObjectName("PrinterSetup");
  connect(printerSetup, &QAction::triggered, this, [this] { form_.PrinterSetupClick(); });
  QAction* exit = file->addAction(tr("E&xit"));
  exit->setObjectName("Exit");
  exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  connect(exit, &QAction::triggered, this, [this] { form_.ExitClick(); });

  BuildEditMenu(topMenu("EditMenu", tr("&Edit")));

  QMenu* view = topMenu("ViewMenu", tr("&View"));
  // The logic brings the View menu's check marks up to date each time the menu opens.
  connect(view, &QMenu::aboutToShow, this, [this] { form_.UpdateViewMenu(); });
  QAction* objects = view->addAction(tr("&Objects"));
  objects->setObjectName("ViewObjects");
  objects->setCheckable(true);
  connect(objects, &QAction::triggered, this, [this] { form_.ViewObjectsClick(); });
  QAction* log = view->addAction(tr("&Log"));
  log->setObjectName("ViewLog");
  log->setCheckable(true);
  connect(log, &QAction::triggered, this, [this] { form_.ViewLogClick(); });

  BuildReferenceMenu(topMenu("ReferenceMenu", tr("Re&ference")));
  topMenu("RectifierMenu", tr("&Rectifier"));

  QMenu* run = topMenu("RunMenu", tr("R&un"));
  // The Run menu shows the shared entries of actions_, so enabling or disabling an action changes
  // every place where it appears.
  for (TCriticalAction action : {TCriticalAction::DownloadCmd, TCriticalAction::RunCmd,
                                 TCriticalAction::PauseCmd, TCriticalAction::StopCmd})
    run->addAction(actions_.at(action));
  BuildSimulator(run);

  QMenu* options = topMenu("OptionsMenu", tr("&Options"));
  QAction* autoStartSampler = options->addAction(tr("AutoStart Sampler"));
  QAction* autoStartQPT = options->addAction(tr("AutoStart QPT"));
  autoStartSampler->setObjectName("AutoStartSampler");
  autoStartQPT->setObjectName("AutoStartQPT");
  for (QAction* item : {autoStartSampler, autoStartQPT}) {
    item->setCheckable(true);
    item->setChecked(true);
    // Both start checked and hidden; the logic can show them and change their checks through
    // items_.
    item->setVisible(false);
  }
  // The commands flip the check marks; Qt's own flip on a click is undone first.
  connect(autoStartSampler, &QAction::triggered, this, [this, autoStartSampler] {
    autoStartSampler->setChecked(!autoStartSampler->isChecked());
    form_.AutoStartSamplerClick();
  });
  connect(autoStartQPT, &QAction::triggered, this, [this, autoStartQPT] {
    autoStartQPT->setChecked(!autoStartQPT->isChecked());
    form_.AutoStartQPTClick();
  });

  topMenu("WindowMenu", tr("&Window"));

  QMenu* help = topMenu("HelpMenu", tr("&Help"));
  QAction* helpContents = help->addAction(tr("&Help"));
  helpContents->setObjectName("HelpContents");
  helpContents->setShortcut(QKeySequence(Qt::Key_F1));
  connect(helpContents, &QAction::triggered, this, [this] { form_.HelpContentsClick(); });
  // The web item starts with no caption; the logic sets one through SetMenuItemCaption with
  // WebPage.
  QAction* web = help->addAction(QString());
  web->setObjectName("WebPage");
  connect(web, &QAction::triggered, this, [this] { form_.WebPageClick(); });
  QAction* newsgroup = help->addAction(tr("&Newsgroup"));
  newsgroup->setObjectName("NewsGroup");
  newsgroup->setEnabled(false);
  QAction* hotline = help->addAction(tr("&Customer Hotline"));
  hotline->setObjectName("CustomerHotline");
  hotline->setVisible(false);
  hotline->setEnabled(false);
  help->addSeparator();
  QAction* about = help->addAction(tr("&About..."));
  about->setObjectName("About");
  connect(about, &QAction::triggered, this, [this] { form_.AboutClick(); });

  QMenu* debug = topMenu("DebugMenu", tr("&Debug"));
  debug->menuAction()->setVisible(false);

  // items_ lets the logic reach these menu items by TMainMenuItem through MenuItemEnabled and the
  // other menu calls. It is assigned before the Rectifier, Options and Debug builders run.
  items_ = {
      {TMainMenuItem::AutoStartSampler, autoStartSampler},
      {TMainMenuItem::AutoStartQPT, autoStartQPT},
      {TMainMenuItem::WebPage, web},
      {TMainMenuItem::ViewObjects, objects},
      {TMainMenuItem::ViewLog, log},
  };
  BuildRectifierMenu();
  BuildOptionsMenu();
  BuildDebugMenu();
}

void KestrumFormWindow::BuildActions() {
  struct Definition {
    TCriticalAction action;
    const char* name;
    const char* caption;
  };
  const Definition definitions[] = {
      {TCriticalAction::DownloadCmd, "DownloadCmd", "Download"},
      {TCriticalAction::StopCmd, "StopCmd", "&Stop"},
      {TCriticalAction::PauseCmd, "PauseCmd", "&Pause"},
      {TCriticalAction::RunCmd, "RunCmd", "&Run"},
      {TCriticalAction::AntiBurnCmd, "AntiBurnCmd", "AntiBurn"},
      {TCriticalAction::TaskTimerAction, "TaskTimerAction", "TaskTimerAction"},
      {TCriticalAction::ConnectCmd, "ConnectCmd", "Connect"},
      {TCriticalAction::FlashAction, "FlashAction", "Flash firmware"},
      {TCriticalAction::SetIdleAction, "SetIdleAction", "&Set idle"},
      {TCriticalAction::ZeroOutputAction, "ZeroOutputAction", "&Zero output"},
      {TCriticalAction::LocalOperationAction, "LocalOperationAction", "&Local operation"},
      {TCriticalAction::SoftResetAction, "SoftResetAction", "Soft reset"},
      {TCriticalAction::ConnectAllAction, "ConnectAllAction", "&Connect all"},
      {TCriticalAction::StopNowAction, "StopNowAction", "Stop!"},
      {TCriticalAction::FlashDataAction, "FlashDataAction", "Flash data"},
      {TCriticalAction::UploadFlashData, "UploadFlashData", "Read data"},
      {TCriticalAction::DownloadFlashData, "DownloadFlashData", "Write data"},
      {TCriticalAction::SetImmediateOutputAction, "SetImmediateOutputAction",
       "Set immediate output"},
      {TCriticalAction::GetMemory, "GetMemory", "GetMemory"},
      {TCriticalAction::IRCompAction, "IRCompAction", "IR drop compensation"},
  };
  // Every action is owned by the window and runs form_.Execute with its own key.
  for (const Definition& definition : definitions) {
    auto* action = new QAction(tr(definition.caption), this);
    action->setObjectName(definition.name);
    const TCriticalAction which = definition.action;
    connect(action, &QAction::triggered, this, [this, which] { form_.Execute(which); });
    actions_[which] = action;
  }
}

void KestrumFormWindow::BuildToolBar() {
  toolBar_ = addToolBar(tr("Tools"));
  toolBar_->setObjectName("CoolBar");
  toolBar_->setMovable(false);

  // The progress gauge shows a long operation and is hidden otherwise; the activity gauge ticks
  // with the poll.
  auto* gauges = new QWidget(toolBar_);
  // A fixed size policy keeps the box at its size hint, so the tool bar does not stretch the
  // gauges.
  gauges->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(gauges);
  layout->setContentsMargins(4, 0, 4, 0);
  progressGauge_ = new QProgressBar(gauges);
  progressGauge_->setObjectName("ProgressGauge");
  progressGauge_->setFixedWidth(160);
  progressGauge_->setTextVisible(false);
  // It stays hidden until ShowProgress, and StepProgress does nothing while it is hidden.
  progressGauge_->setVisible(false);
  activityGauge_ = new ::ActivityGauge(gauges);
  activityGauge_->setObjectName("ActivityGauge");
  activityGauge_->setFixedWidth(60);
  activityGauge_->setTextVisible(false);
  // This is QProgressBar's own setValue rather than SetPosition, so the first position is set
  // without the deferred drawing.
  activityGauge_->setValue(0);
  layout->addWidget(progressGauge_);
  layout->addWidget(activityGauge_);
  toolBar_->addWidget(gauges);
  BuildEditButtons();
}

void KestrumFormWindow::BuildObjectsPanel() {
  devicesSplitter_ = new QSplitter(Qt::Horizontal, this);
  devicesSplitter_->setObjectName("DevicesSplitter");
  // Children cannot be collapsed, so dragging the handle never shrinks the panel or the area to
  // nothing.
  devicesSplitter_->setChildrenCollapsible(false);

  devicesPanel_ = new QWidget(devicesSplitter_);
  devicesPanel_->setObjectName("DevicesPanel");
  auto* panelLayout = new QVBoxLayout(devicesPanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);

  // Caption bar with the close button.
  auto* captionBar = new QWidget(devicesPanel_);
  captionBar->setObjectName("DevicesCaption");
  captionBar->setAutoFillBackground(true);
  captionBar->setBackgroundRole(QPalette::Mid);
  auto* captionLayout = new QHBoxLayout(captionBar);
  captionLayout->setContentsMargins(6, 2, 2, 2);
  // Stretch 1 lets the label take the room and pushes the close button to the right.
  captionLayout->addWidget(new QLabel(tr("Objects"), captionBar), 1);
  auto* closeButton = new QToolButton(captionBar);
  closeButton->setObjectName("DevicesCloseButton");
  closeButton->setText("X");
  closeButton->setAutoRaise(true);
  // The close button runs the same command as View|Objects.
  connect(closeButton, &QToolButton::clicked, this, [this] { form_.ViewObjectsClick(); });
  captionLayout->addWidget(closeButton);
  panelLayout->addWidget(captionBar);

  treeView_ = new ObjectsTreeView(images_, devicesPanel_);
  panelLayout->addWidget(treeView_, 1);

  // The log below the tree is made the first time it shows (see LogMemo).

  mdiArea_ = new QMdiArea(devicesSplitter_);
  mdiArea_->setObjectName("MDIArea");
  // Recipe windows that do not fit side by side are scrolled to.
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  devicesSplitter_->addWidget(devicesPanel_);
  devicesSplitter_->addWidget(mdiArea_);
  // With stretch 0 and 1, a resize gives all of the change to the recipe area, and the panel keeps
  // its width.
  devicesSplitter_->setStretchFactor(0, 0);
  devicesSplitter_->setStretchFactor(1, 1);
  setCentralWidget(devicesSplitter_);
  // The viewport is watched for resizes, so that placed recipe windows are kept inside it.
  mdiArea_->viewport()->installEventFilter(this);

  // Only a drag of the splitter by the user changes the width the panel keeps.
  connect(devicesSplitter_, &QSplitter::splitterMoved, this, [this] {
    // sizes() reports 0 for a hidden widget, and that must not replace the remembered width.
    // value(0, devicesWidth_) falls back when the list is empty.
    if (!devicesPanel_->isHidden())
      devicesWidth_ = devicesSplitter_->sizes().value(0, devicesWidth_);
  });
  // The splitter is watched so that each resize or show applies the kept panel width again.
  devicesSplitter_->installEventFilter(this);
}

void KestrumFormWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  statusPanels_[0] = new QLabel(bar);
  statusPanels_[0]->setObjectName("MessagePanel");
  // The task panel takes a new text on every poll tick: it keeps its place while the text fits,
  // so that only the panel is drawn again, not the whole bar laid out and drawn.
  statusPanels_[1] = new SteadyLabel(bar);
  statusPanels_[1]->setObjectName("TaskPanel");
  // The message panel takes the stretch, and the task panel keeps at least 200 pixels.
  statusPanels_[1]->setMinimumWidth(200);
  bar->addWidget(statusPanels_[0], 1);
  bar->addWidget(statusPanels_[1]);
}

void KestrumFormWindow::showEvent(QShowEvent* event) {
  // Watched until it first appears on the screen, when the recipe area has settled.
  if (!recipeAreaSettled_ && windowHandle() != nullptr)
    windowHandle()->installEventFilter(this);
  QMainWindow::showEvent(event);
}

bool KestrumFormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == devicesSplitter_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    ApplyPanelWidth();
  else if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize)
    KeepPlacedRecipeWindowsInside();
  else if (watched == windowHandle() && event->type() == QEvent::Expose &&
           windowHandle()->isExposed()) {
    // Only the first exposure counts: the filter is removed and recipeAreaSettled_ stays true.
    recipeAreaSettled_ = true;
    windowHandle()->removeEventFilter(this);
  }
  // No event is swallowed; each watched event still reaches its object.
  return QMainWindow::eventFilter(watched, event);
}

void KestrumFormWindow::ApplyPanelWidth() {
  if (devicesPanel_->isHidden())
    return;
  // The panel gets devicesWidth_ and the area the rest. With a 1000-pixel splitter, a 5-pixel
  // handle and a width of 250, the sizes are 250 and 745. A width larger than the room gives the
  // area 0.
  const int total = devicesSplitter_->width() - devicesSplitter_->handleWidth();
  devicesSplitter_->setSizes({devicesWidth_, std::max(0, total - devicesWidth_)});
}

void KestrumFormWindow::OnIdle() {
  // A hidden window skips the update, so nothing runs before the window is first shown.
  if (!isVisible())
    return;
  if (form_.StartUpPending) {
    // The deferred start-up runs as an ordinary event, so that its failures reach the error box.
    if (!startUpQueued_) {
      // aboutToBlock fires before every wait, but startUpQueued_ allows only one queued call at a
      // time.
      startUpQueued_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The flag is cleared first, so an update that throws does not block the next call
            // from being queued.
            startUpQueued_ = false;
            form_.ActionsUpdate();
          },
          Qt::QueuedConnection);
    }
    return;
  }
  // This slot is not reached through event delivery, so the exception is caught here. Only its
  // text is kept, and a queued call shows it later as a runtime_error.
  try {
    form_.ActionsUpdate();
  } catch (const std::exception& error) {
    const std::string text = error.what();
    QMetaObject::invokeMethod(
        this, [text] { GeneralError::Show(std::runtime_error(text)); }, Qt::QueuedConnection);
  }
}

void KestrumFormWindow::ComeForward() {
  // A minimised window is restored and made active before it is shown and raised.
  if (isMinimized())
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

// Stops the timer, then tries a normal close. When the close query refuses, FormClose runs anyway,
// and closed_ makes the second close skip the query.
void KestrumFormWindow::EndSession() {
  SetTaskTimerEnabled(false);
  if (close())
    return;
  closed_ = true;
  form_.FormClose();
  close();
}

QMenu* KestrumFormWindow::Menu(const char* name) const {
  // Finds any QMenu under the menu bar with that object name, such as "RectifierMenu", or null.
  return menuBar()->findChild<QMenu*>(name);
}

void KestrumFormWindow::closeEvent(QCloseEvent* event) {
  // closed_ makes FormCloseQuery and FormClose run at most once, however many closes follow.
  if (!closed_) {
    if (!form_.FormCloseQuery()) {
      event->ignore();
      return;
    }
    closed_ = true;
    form_.FormClose();
  }
  event->accept();
  // Closed is sent on every accepted close, including those after the first.
  emit Closed();
}

void KestrumFormWindow::SetCaption(const std::string& caption) {
  setWindowTitle(QtText::ToQString(caption));
}

void KestrumFormWindow::InstallCursors() {
  ScreenCursors::Install(this);
}

void KestrumFormWindow::SetUpTreeImages() {
  images_.SetOverlay(8, 0);
  images_.SetOverlay(2, 1);
  images_.SetOverlay(10, 2);
}

void KestrumFormWindow::SetStatusText(int panel, const std::string& text) {
  // Only panel 0 (message) and panel 1 (task) exist; other numbers are ignored.
  if (panel >= 0 && panel < 2)
    SteadyLabel::SetTextOf(*statusPanels_[panel], QtText::ToQString(text));
}

std::string KestrumFormWindow::StatusText(int panel) const {
  // An unknown panel reads as an empty string.
  return panel >= 0 && panel < 2 ? QtText::FromQString(statusPanels_[panel]->text())
                                 : std::string();
}

QPlainTextEdit* KestrumFormWindow::LogMemo() {
  if (memo_ == nullptr) {
    // Most runs never show the log: it is made, hidden, holding the lines kept meanwhile, the
    // first time it is asked for.
    memo_ = new QPlainTextEdit(devicesPanel_);
    memo_->setObjectName("LogMemo");
    memo_->setReadOnly(true);
    memo_->setMaximumHeight(160);
    memo_->setVisible(false);
    devicesPanel_->layout()->addWidget(memo_);
    // Lines gathered while there was no memo are shown once and then dropped; from then on, lines
    // go to the memo directly.
    if (!logLines_.isEmpty())
      memo_->setPlainText(logLines_.join('\n'));
    logLines_.clear();
  }
  return memo_;
}

void KestrumFormWindow::SetLogLines(const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines)
    texts << QtText::ToQString(line);
  // Replaces the whole log, either in the memo or in the kept lines, whichever is in use.
  if (memo_ != nullptr)
    memo_->setPlainText(texts.join('\n'));
  else
    logLines_ = std::move(texts);
}

void KestrumFormWindow::SetLogVisible(bool visible) {
  // Hiding a log that was never made does nothing, so a hide never creates the memo.
  if (visible || memo_ != nullptr)
    LogMemo()->setVisible(visible);
}

void KestrumFormWindow::AddMemoLine(const std::string& line) {
  // A request line keeps its CR; the memo's line needs none.
  const QString shown = QtText::ToQString(TNetMonitor::Shown(line));
  if (memo_ != nullptr)
    memo_->appendPlainText(shown);
  else
    logLines_ << shown;
}

void KestrumFormWindow::ClearMemo() {
  if (memo_ != nullptr)
    memo_->clear();
  // The kept lines are cleared either way; they are already empty once the memo exists.
  logLines_.clear();
}

bool KestrumFormWindow::DevicesPanelVisible() const {
  return !devicesPanel_->isHidden();
}

void KestrumFormWindow::SetDevicesPanelVisible(bool visible) {
  devicesPanel_->setVisible(visible);  // the splitter's handle follows the panel
  // Showing the panel restores the remembered width, since the splitter gave its space to the area
  // while it was hidden.
  if (visible)
    ApplyPanelWidth();
}

int KestrumFormWindow::DevicesPanelWidth() const {
  return devicesWidth_;
}

void KestrumFormWindow::SetDevicesPanelWidth(int width) {
  // Negative widths become 0. The width takes effect now if the panel is visible, otherwise when
  // it is next shown.
  devicesWidth_ = std::max(0, width);
  ApplyPanelWidth();
}

bool KestrumFormWindow::TaskTimerEnabled() const {
  return taskTimer_->isActive();
}

void KestrumFormWindow::SetTaskTimerEnabled(bool enabled) {
  if (enabled)
    taskTimer_->start();
  else
    taskTimer_->stop();
}

void KestrumFormWindow::SetTaskTimerInterval(int ms) {
  taskTimer_->setInterval(ms);
}

int KestrumFormWindow::ActivityGauge() const {
  return activityGauge_->value();
}

void KestrumFormWindow::SetActivityGauge(int position) {
  // Goes through SetPosition, which clamps the value to the range and holds back the window's
  // redraw until the next pass of the event loop.
  activityGauge_->SetPosition(position);
}

void KestrumFormWindow::ShowProgress(int maximum) {
  // A negative maximum becomes 0, and the gauge starts again at 0 each time it is shown.
  progressGauge_->setRange(0, std::max(0, maximum));
  progressGauge_->setValue(0);
  progressGauge_->setVisible(true);
}

void KestrumFormWindow::HideProgress() {
  progressGauge_->setVisible(false);
}

void KestrumFormWindow::StepProgress() {
  // Steps only while the gauge is shown; past the maximum, the bar keeps its value.
  if (!progressGauge_->isHidden())
    progressGauge_->setValue(progressGauge_->value() + 1);
}

void KestrumFormWindow::RepaintStatusBar() {
  // repaint draws at once rather than queueing an update, so the status bar and the gauge show
  // their state even while the caller keeps the event loop from running.
  statusBar()->repaint();
  progressGauge_->repaint();
}

void KestrumFormWindow::SetScreenCursorBusy(bool busy) {
  // One override at a time: nested busy scopes of one command do not stack.
  if (busy == screenCursorBusy_)
    return;
  screenCursorBusy_ = busy;
  // Qt's override cursors stack, so each set must be undone by exactly one restore, and the flag
  // keeps the two balanced.
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void KestrumFormWindow::SetWindowCursorBusy(bool busy) {
  // This sets only the window's own cursor; widgets that have a cursor of their own keep it,
  // unlike with the screen-wide override.
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

TTreeNode* KestrumFormWindow::SelectedNode() const {
  return treeView_->SelectedNode();
}

void KestrumFormWindow::ExpandNode(TTreeNode* node) {
  // A node with no item in the view is skipped.
  if (QTreeWidgetItem* item = treeView_->ItemOf(node))
    item->setExpanded(true);
}

bool KestrumFormWindow::MenuItemEnabled(TMainMenuItem item) const {
  return items_.at(item)->isEnabled();
}

void KestrumFormWindow::SetMenuItemEnabled(TMainMenuItem item, bool enabled) {
  items_.at(item)->setEnabled(enabled);
}

bool KestrumFormWindow::MenuItemChecked(TMainMenuItem item) const {
  return items_.at(item)->isChecked();
}

void KestrumFormWindow::SetMenuItemChecked(TMainMenuItem item, bool checked) {
  items_.at(item)->setChecked(checked);
}

void KestrumFormWindow::SetMenuItemCaption(TMainMenuItem item, const std::string& caption) {
  // The text is set as given, so an & in it still marks the accelerator, unlike with MenuCaption.
  items_.at(item)->setText(QtText::ToQString(caption));
}

void KestrumFormWindow::AddLinkTypeItem(int index, const std::string& name) {
  // Every call adds a new item, so calling twice with one index gives two items. A click passes
  // the index to AddLinkTypeClick.
  QAction* item = addMenu_->addAction(MenuCaption(name));
  connect(item, &QAction::triggered, this, [this, index] { form_.AddLinkTypeClick(index); });
}

void KestrumFormWindow::EnableMainUI(bool enable) {
  // Disables the top menus through their menu actions, then every tool bar and the tree; the
  // recipe windows and the status bar are left as they are.
  for (QAction* menu : menuBar()->actions())
    menu->setEnabled(enable);
  for (QToolBar* bar : findChildren<QToolBar*>())
    bar->setEnabled(enable);
  treeView_->setEnabled(enable);
}

int KestrumFormWindow::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, both sizes read as 0.
  return screen ? screen->geometry().width() : 0;
}

int KestrumFormWindow::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

void KestrumFormWindow::Close() {
  // Goes through closeEvent like any other close, so the logic can still refuse it.
  close();
}
