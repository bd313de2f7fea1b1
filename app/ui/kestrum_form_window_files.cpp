// The main window's File and Window menus, its speed-button panel, and the recipe area as the
// file and window commands use it: making, closing, showing and arranging recipe windows.
#include <QAction>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "platform/ui/window_placement.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

// The geometry a recipe window was given when it opened, while nothing else has changed it.
constexpr const char* PlacedGeometry = "kestrumPlacedGeometry";

// Anything dragged over the cool bar is accepted there; dropping it does nothing.
class AcceptDrags final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
      case QEvent::Drop:
        event->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

void KestrumFormWindow::BuildFileAndWindowMenus() {
  // File: the commands go before Exit.
  QMenu* file = Menu("FileMenu");
  QAction* exit = file->findChild<QAction*>("Exit");
  AddMenuItem(file, "NewRecipe", tr("&New"), &TKestrumForm::NewRecipeClick, exit);
  QAction* open = AddMenuItem(file, "OpenCmd", tr("&Open..."), &TKestrumForm::OpenCmdExecute, exit);
  open->setShortcut(QKeySequence(Qt::Key_F3));
  QAction* save = AddMenuItem(file, "SaveCmd", tr("&Save"), &TKestrumForm::SaveCmdExecute, exit);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setEnabled(false);  // no window has changes yet
  QAction* saveAs =
      AddMenuItem(file, "SaveAs", tr("Save &as..."), &TKestrumForm::SaveAsClick, exit);
  QAction* close =
      AddMenuItem(file, "CloseRecipe", tr("&Close"), &TKestrumForm::CloseRecipeClick, exit);
  AddMenuItem(file, "CloseAllRecipes", tr("Close A&ll"), &TKestrumForm::CloseAllRecipesClick, exit);
  file->insertSeparator(exit);
  QAction* properties = AddMenuItem(file, "FileProperties", tr("&Properties..."),
                                    &TKestrumForm::FilePropertiesClick, exit);
  QAction* processSetup = AddMenuItem(file, "PMFProcessSetup", tr("PMF process setup..."),
                                      &TKestrumForm::PMFProcessSetupClick, exit);
  processSetup->setEnabled(false);  // nothing enables it
  file->insertSeparator(exit);
  file->insertAction(exit, print_);
  file->insertAction(exit, printerSetup_);
  file->insertSeparator(exit);
  connect(file, &QMenu::aboutToShow, this, [this] { form_.FileMenuClick(); });

  // Window.
  QMenu* window = Menu("WindowMenu");
  AddMenuItem(window, "Tile", tr("&Tile"), &TKestrumForm::TileClick);
  AddMenuItem(window, "Cascade", tr("&Cascade"), &TKestrumForm::CascadeClick);
  AddMenuItem(window, "ArrangeIcons", tr("&Arrange Icons"), &TKestrumForm::ArrangeIconsClick);
  AddMenuItem(window, "WindowCloseAllRecipes", tr("Close A&ll"),
              &TKestrumForm::CloseAllRecipesClick);
  QAction* information = AddMenuItem(window, "InformationWindow", tr("&Information"), nullptr);
  information->setShortcut(QKeySequence(Qt::Key_F11));
  // The command flips the check mark; Qt's own flip on a click is undone first.
  information->setCheckable(true);
  connect(information, &QAction::triggered, this, [this, information] {
    information->setChecked(!information->isChecked());
    form_.InformationWindowClick();
  });
  QAction* toolbar =
      AddMenuItem(window, "ShowToolbar", tr("T&oolbar"), &TKestrumForm::ShowToolbarClick);
  toolbar->setShortcut(QKeySequence(Qt::Key_F12));
  toolbar->setCheckable(true);
  toolbar->setChecked(true);
  for (QAction* hidden : {information, toolbar}) {
    hidden->setVisible(false);
    hidden->setEnabled(false);
  }

  // The speed-button panel on the cool bar, before the gauges.
  speedPanel_ = new QToolBar(tr("Speed buttons"), this);
  speedPanel_->setObjectName("SpeedPanel");
  speedPanel_->setMovable(false);
  speedPanel_->addAction(open);
  speedPanel_->addAction(save);
  speedPanel_->addAction(print_);
  insertToolBar(toolBar_, speedPanel_);
  auto* accept = new AcceptDrags(this);
  for (QToolBar* bar : {speedPanel_, toolBar_}) {
    bar->setAcceptDrops(true);
    bar->installEventFilter(accept);
  }

  items_.insert({
      {TMainMenuItem::SaveCmd, save},
      {TMainMenuItem::SaveAs, saveAs},
      {TMainMenuItem::CloseRecipe, close},
      {TMainMenuItem::FileProperties, properties},
      {TMainMenuItem::PMFProcessSetup, processSetup},
      {TMainMenuItem::InformationWindow, information},
      {TMainMenuItem::ShowToolbar, toolbar},
  });
}

MDIChildWindow* KestrumFormWindow::RecipeWindowOf(const TMDIChild& child) const {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (auto* window = qobject_cast<MDIChildWindow*>(sub->widget());
        window != nullptr && &window->Child() == &child)
      return window;
  return nullptr;
}

TMDIChild& KestrumFormWindow::CreateRecipeWindow() {
  return AddRecipeWindow().Child();
}

void KestrumFormWindow::DestroyRecipeWindow(TMDIChild& child) {
  if (MDIChildWindow* window = RecipeWindowOf(child))
    delete window->parentWidget();  // the sub-window, and the recipe window with it
}

bool KestrumFormWindow::CloseRecipeWindow(TMDIChild& child) {
  MDIChildWindow* window = RecipeWindowOf(child);
  if (window == nullptr)
    return false;
  // The sub-window asks the recipe window, whose close guard decides; a closed one is freed
  // with the next events and counts no more.
  if (!window->parentWidget()->close())
    return false;
  form_.RemoveMDIChild(child);
  return true;
}

void KestrumFormWindow::ShowRecipeWindow(TMDIChild& child) {
  MDIChildWindow* window = RecipeWindowOf(child);
  if (window == nullptr)
    return;
  auto* sub = static_cast<QMdiSubWindow*>(window->parentWidget());
  if (sub->isMinimized())
    sub->showNormal();
  sub->show();
  mdiArea_->setActiveSubWindow(sub);
  window->setFocus();
}

void KestrumFormWindow::PlaceNewRecipeWindow(QMdiSubWindow& sub) {
  // As large as designed, or as the area where that is smaller (never below its minimum).
  constexpr QSize DesignedSize(720, 420);
  const QRect area = mdiArea_->viewport()->rect();
  const QSize size = DesignedSize.boundedTo(area.size()).expandedTo(sub.minimumSize());
  // The window opened last, when it still stands in the area as a window.
  std::optional<QPoint> previous;
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  for (auto other = windows.rbegin(); other != windows.rend(); ++other)
    if (*other != &sub) {
      if ((*other)->isVisible() && !(*other)->isMinimized() && !(*other)->isMaximized())
        previous = (*other)->pos();
      break;
    }
  // A step as high as the title bar, as the area's own cascade steps.
  QStyleOptionTitleBar titleBar;
  titleBar.initFrom(&sub);
  titleBar.titleBarFlags = sub.windowFlags();
  const int step = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, &sub);
  sub.setGeometry(WindowPlacement::CascadePlace(area, size, previous, step));
  if (!recipeAreaSettled_)
    sub.setProperty(PlacedGeometry, sub.geometry());
}

void KestrumFormWindow::KeepPlacedRecipeWindowsInside() {
  // The recipe opened at start is placed before the main window is on the screen; the window
  // manager then frames the main window, at times a pixel smaller than asked (openbox): the area
  // settles. Until the main window first appears, a window still where it was placed, untouched
  // since, stays wholly inside the area, moved and made smaller as little as it takes (not below
  // its minimum): made smaller too, since a window that fills the area (a small screen, a large
  // font) has nowhere to move. Once the main window is on the screen the area changes size only
  // as the user makes it (a smaller main window, a wider objects panel): the windows then keep
  // their sizes and places and the area scrolls, so not even the first resize after a placement
  // is followed.
  if (recipeAreaSettled_)
    return;
  const QRect area = mdiArea_->viewport()->rect();
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    const QVariant placed = sub->property(PlacedGeometry);
    if (!placed.isValid() || placed.toRect() != sub->geometry() || sub->isMinimized() ||
        sub->isMaximized()) {
      sub->setProperty(PlacedGeometry, QVariant());
      continue;
    }
    if (area.contains(sub->geometry()))
      continue;
    sub->setGeometry(
        WindowPlacement::FrameOnArea(sub->geometry(), QMargins(), sub->minimumSize(), area));
    sub->setProperty(PlacedGeometry, sub->geometry());
  }
}

void KestrumFormWindow::TileRecipeWindows() {
  QList<QMdiSubWindow*> tiled;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub->isVisible() && !sub->isMinimized())
      tiled << sub;
  if (tiled.isEmpty())
    return;
  // Horizontally: each window as wide as the area, one above the other, sharing its height; a
  // window keeps its minimum size, and the area scrolls to those that no longer fit, narrowed by
  // its vertical scroll bar then.
  const QScrollBar& across = *mdiArea_->horizontalScrollBar();
  const QScrollBar& down = *mdiArea_->verticalScrollBar();
  const QRect shown = mdiArea_->viewport()->rect();
  const QSize room(shown.width() + (down.isVisible() ? down.width() : 0),
                   shown.height() + (across.isVisible() ? across.height() : 0));
  const int share = room.height() / static_cast<int>(tiled.size());
  std::vector<int> heights;
  int total = 0;
  for (QMdiSubWindow* sub : tiled) {
    const bool last = sub == tiled.back();
    heights.push_back(std::max(last ? room.height() - total : share, sub->minimumHeight()));
    total += heights.back();
  }
  const int width = room.width() - (total > room.height() ? down.sizeHint().width() : 0);
  int top = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    QMdiSubWindow* sub = tiled[static_cast<qsizetype>(i)];
    if (sub->isMaximized())
      sub->showNormal();
    sub->setGeometry(0, top, std::max(width, sub->minimumWidth()), heights[i]);
    top += heights[i];
  }
}

void KestrumFormWindow::CascadeRecipeWindows() {
  mdiArea_->cascadeSubWindows();
}

void KestrumFormWindow::ArrangeRecipeIcons() {
  // The minimised windows line up along the bottom of the area.
  const QRect area = mdiArea_->viewport()->rect();
  int left = 0;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub->isMinimized()) {
      sub->move(left, area.height() - sub->height());
      left += sub->width();
    }
}

bool KestrumFormWindow::SpeedPanelVisible() const {
  return !speedPanel_->isHidden();
}

void KestrumFormWindow::SetSpeedPanelVisible(bool visible) {
  speedPanel_->setVisible(visible);
}
