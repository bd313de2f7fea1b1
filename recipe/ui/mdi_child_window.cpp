#include "recipe/ui/mdi_child_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "link/objects_tree.h"
#include "link/tree_drag.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/chain_scroll_box.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/form_look.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/pb_page_control.h"
#include "recipe/ui/scope_screen.h"
#include "recipe/ui/std_link_form.h"

namespace {

// The smallest recipe window as designed.
constexpr QSize MinimumSize(340, 310);

// The labels ShowFields sets, by name, with the field each shows.
constexpr std::pair<const char*, std::string TMDIChildShown::*> FieldLabels[] = {
    {"ChainDurationLabel", &TMDIChildShown::ChainDurationLabel},
    {"ChainQcLabel", &TMDIChildShown::ChainQcLabel},
    {"ChainQaLabel", &TMDIChildShown::ChainQaLabel},
    {"ChainChargeLabel", &TMDIChildShown::ChainChargeLabel},
    {"ThicknessLabel", &TMDIChildShown::ThicknessLabel},
    {"ChainRemainsLabel", &TMDIChildShown::ChainRemainsLabel},
    {"OnLineQcLabel", &TMDIChildShown::OnLineQcLabel},
    {"OnLineQaLabel", &TMDIChildShown::OnLineQaLabel},
    {"OnLineQtotalLabel", &TMDIChildShown::OnLineQtotalLabel},
    {"OnLineThicknessLabel", &TMDIChildShown::OnLineThicknessLabel},
    {"ScopeChannelLabel", &TMDIChildShown::ScopeChannelLabel},
    {"TimeLabel", &TMDIChildShown::TimeLabel},
    {"RectifierLabel", &TMDIChildShown::RectifierLabel},
    {"ElectrolyteLabel", &TMDIChildShown::ElectrolyteLabel},
    {"AreaLabel", &TMDIChildShown::AreaLabel},
};

}  // namespace

MDIChildWindow::MDIChildWindow(const TRecipeWindowContext& context, TImageSource images,
                               QWidget* parent)
    : QWidget(parent), images_(std::move(images)), child_(context, this) {
  setObjectName("MDIChild");
  // The window fills its own background, as its sub-window would under it: a value drawn again
  // draws the window's background under it, not the sub-window's frame and title bar.
  setAutoFillBackground(true);
  setFont(FormLook::SmallFont());
  resize(640, 360);
  setAcceptDrops(true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  body->addWidget(BuildSidePanel());
  scrollBox_ = new ChainScrollBox(this);
  scrollBox_->Scrolled = [this] { child_.LayoutLinks(); };
  scrollBox_->Paint = [this](QPainter& painter) {
    painter.setFont(font());
    PainterChainCanvas canvas(painter);
    child_.PaintChain(canvas);
  };
  scrollBox_->viewport()->installEventFilter(this);
  scrollBox_->ChainArea()->installEventFilter(this);
  scrollBox_->viewport()->setAcceptDrops(true);
  body->addWidget(scrollBox_, 1);
  outer->addLayout(body, 1);
  BuildStatusBar();
  outer->addWidget(statusBar_);
  // At least as designed, and never smaller than its controls and status line need: a smaller
  // window would cut them.
  setMinimumSize(MinimumSize.expandedTo(outer->minimumSize()));
  // The labels the poll's values go to, found by name once.
  for (QLabel* label : findChildren<QLabel*>())
    if (!label->objectName().isEmpty())
      labels_.emplace(label->objectName().toStdString(), label);
  for (const auto& [name, field] : FieldLabels)
    fieldLabels_.emplace_back(Label(name), ShownText());

  closeTimer_ = new QTimer(this);
  closeTimer_->setObjectName("SCCloseTimer");
  closeTimer_->setInterval(1000);
  connect(closeTimer_, &QTimer::timeout, this, [this] { child_.SCCloseTimerTimer(); });
  // Runs from the window's creation; the logic sets its interval and may stop it.
  xlTimer_ = new QTimer(this);
  xlTimer_->setObjectName("XLTimer");
  connect(xlTimer_, &QTimer::timeout, this, [this] { child_.XLTimerTimer(); });

  DragStarter = [](TStdLinkForm& frame) {
    auto* drag = new QDrag(&frame);
    auto* data = new QMimeData;
    data->setData(ElementMimeType, QByteArray());
    drag->setMimeData(data);
    drag->setPixmap(frame.grab());
    drag->exec(Qt::MoveAction);
  };

  child_.FormCreate();
  pages_->setCurrentIndex(child_.Shown.ActivePage);
  ShowFields();
}

MDIChildWindow::~MDIChildWindow() {
  emit Destroying();
  child_.FormDestroy();
}

QPixmap MDIChildWindow::Image(int index) const {
  return images_ ? images_(index) : QPixmap();
}

QLabel* MDIChildWindow::Label(const char* name) const {
  // The window's own labels are shown on every poll tick: no search through the widget tree.
  if (const auto found = labels_.find(name); found != labels_.end())
    return found->second;
  return findChild<QLabel*>(name);
}

TStdLinkForm* MDIChildWindow::FrameOf(const TStdLink* link) const {
  for (const QPointer<TStdLinkForm>& frame : frames_)
    if (frame && frame->Link() == link && link != nullptr)
      return frame;
  return nullptr;
}

MDIChildWindow* MDIChildWindow::WindowOf(const TMDIChild& child) {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* window = qobject_cast<MDIChildWindow*>(widget); window && &window->child_ == &child)
      return window;
  return nullptr;
}

void MDIChildWindow::RenderChain(QPainter& painter) {
  // ChainArea spans the chain from its origin; the frames sit where the chain places them.
  scrollBox_->ChainArea()->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  for (TStdLink* link = child_.Recipe().FirstLink(); link != nullptr; link = link->Next)
    if (TStdLinkForm* frame = FrameOf(link)) {
      const TCanvasPoint at = child_.LinkPosition(link);
      frame->render(&painter, QPoint(at.X, at.Y));
    }
}

TStdLink* MDIChildWindow::DraggedLink() const {
  return draggedFrame_ ? draggedFrame_->Link() : nullptr;
}

// --- Showing the logic

void MDIChildWindow::StateChanged() {
  if (stale_)
    return;
  stale_ = true;
  // A queued call, not a timer: the fields show as soon as the current event is done, and the
  // call goes with the window should it go first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (stale_)
          ShowFields();
      },
      Qt::QueuedConnection);
}

void MDIChildWindow::ShowFields() {
  if (pages_ == nullptr)
    return;
  ++showCount_;
  const TMDIChildShown& shown = child_.Shown;
  if (captionShown_ != shown.Caption) {
    captionShown_ = shown.Caption;
    setWindowTitle(QtText::ToQString(captionShown_));
  }

  for (std::size_t i = 0; i < fieldLabels_.size(); ++i)
    if (QLabel* label = fieldLabels_[i].first)
      fieldLabels_[i].second.Show(*label, shown.*FieldLabels[i].second);

  // The tab bar redraws whenever a tab is enabled, even when it was already. A page that is
  // disabled while it shows gives way to Design, as the logic's page does.
  if (const std::array<bool, 4> tabs{true, shown.OnlineTabSheetEnabled,
                                     shown.SamplesTabSheetEnabled, shown.ScopeTabSheetEnabled};
      tabsShown_ != tabs) {
    tabsShown_ = tabs;
    for (int page = 1; page < 4; ++page)
      if (pages_->isTabEnabled(page) != tabs[page])
        pages_->SetPageEnabled(page, tabs[page]);
  }
  if (chargesShown_ != shown.OnlineQPanelVisible) {
    chargesShown_ = shown.OnlineQPanelVisible;
    onlineQPanel_->setVisible(shown.OnlineQPanelVisible);
  }
  // The page shown follows the logic's unless its tab is disabled.
  if (pages_->currentIndex() != shown.ActivePage && shown.ActivePage >= 0 && shown.ActivePage < 4 &&
      (*tabsShown_)[shown.ActivePage])
    pages_->setCurrentIndex(shown.ActivePage);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 3; ++column)
      if (std::optional<std::string>& cell = gridShown_[row][column];
          cell != shown.VinStringGrid[row][column]) {
        cell = shown.VinStringGrid[row][column];
        vinGrid_->item(row, column)->setText(QtText::ToQString(*cell));
      }
  if (const TShownChecks checks{shown.ChannelControls, shown.CheckedTimeBase};
      checksShown_ != checks) {
    checksShown_ = checks;
    for (int k = 0; k < 8; ++k) {
      const TChannelControl& control = shown.ChannelControls[k];
      xlBoxes_[k]->setChecked(control.XLBox.Checked);
      xlBoxes_[k]->setEnabled(control.XLBox.Enabled);
      scopeButtons_[k]->setChecked(control.ScopeButton.Checked);
      scopeButtons_[k]->setEnabled(control.ScopeButton.Enabled);
    }
    for (int i = 0; i < 5; ++i)
      timeBaseButtons_[i]->setChecked(shown.CheckedTimeBase == i);
  }
  scopePaintBox_->update();
  ShowXLTimer();

  if (shownImage_ != shown.BindingImageIndex) {
    shownImage_ = shown.BindingImageIndex;
    bindingImage_->setPixmap(Image(shownImage_));
  }
  if (repeatShown_ != shown.RepeatForeverCheckBox) {
    repeatShown_ = shown.RepeatForeverCheckBox;
    repeatForever_->setChecked(shown.RepeatForeverCheckBox.Checked);
    repeatForever_->setEnabled(shown.RepeatForeverCheckBox.Enabled);
  }
  for (int i = 0; i < 4; ++i)
    statusShown_[i].Show(*statusPanels_[i], shown.StatusTexts[i]);
  // What the controls' own signals asked for while they were set is shown already.
  stale_ = false;
}

void MDIChildWindow::ShowXLTimer() {
  const TMDIChildShown& shown = child_.Shown;
  // A new interval restarts the period; an unchanged one leaves the running period alone.
  if (shown.XLTimerInterval > 0 && xlTimer_->interval() != shown.XLTimerInterval)
    xlTimer_->setInterval(shown.XLTimerInterval);
  if (!shown.XLTimerEnabled)
    xlTimer_->stop();
  else if (!xlTimer_->isActive() && shown.XLTimerInterval > 0)
    xlTimer_->start();
}

void MDIChildWindow::Repaint() {
  update();
  scrollBox_->ChainArea()->update();
}

void MDIChildWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  child_.FormPaint();
  statusShown_[1].Show(*statusPanels_[1], child_.Shown.StatusTexts[1]);
}

void MDIChildWindow::LinkCreated(TStdLink& link) {
  TStdLinkForm* frame = LinkForms::CreateForm(link, scrollBox_->viewport());
  frame->TopPanel()->installEventFilter(this);
  frames_.emplace_back(frame);
  // Frames freed with their elements leave the list.
  std::erase_if(frames_, [](const QPointer<TStdLinkForm>& f) { return f.isNull() || !f->Link(); });
}

std::int32_t MDIChildWindow::HorzScrollPosition() const {
  return scrollBox_ != nullptr ? scrollBox_->horizontalScrollBar()->value() : 0;
}

std::int32_t MDIChildWindow::VertScrollPosition() const {
  return scrollBox_ != nullptr ? scrollBox_->verticalScrollBar()->value() : 0;
}

void MDIChildWindow::ChainAreaChanged() {
  const TMDIChildShown& shown = child_.Shown;
  scrollBox_->SetExtent(shown.PaintBoxHeight, shown.SizeMarkerLeft, shown.SizeMarkerTop);
}

void MDIChildWindow::SetCloseTimer(bool enabled) {
  if (enabled)
    closeTimer_->start();
  else
    closeTimer_->stop();
}

void MDIChildWindow::PostClose() {
  QMetaObject::invokeMethod(
      this, [this] { CloseWindow(); }, Qt::QueuedConnection);
}

void MDIChildWindow::CloseWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void MDIChildWindow::TakeFocus() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (QMdiArea* area = sub->mdiArea())
      area->setActiveSubWindow(sub);
  activateWindow();
  setFocus();
}

void MDIChildWindow::ClearActiveControl() {
  if (QWidget* focused = focusWidget())
    focused->clearFocus();
}

// --- Events

void MDIChildWindow::closeEvent(QCloseEvent* event) {
  if (!child_.FormCloseQuery()) {
    event->ignore();
    return;
  }
  child_.FormClose();
  // Inside the recipe area the sub-window goes and takes this window with it.
  if (qobject_cast<QMdiSubWindow*>(parentWidget()) == nullptr)
    setAttribute(Qt::WA_DeleteOnClose);
  event->accept();
}

TChainDragSource MDIChildWindow::SourceOf(const QDropEvent& event) const {
  TChainDragSource source;
  const QMimeData* data = event.mimeData();
  if (data == nullptr)
    return source;
  if (data->hasFormat(ElementMimeType)) {
    // Only a drag started here carries an element of this window.
    source.Link = DraggedLink();
  } else if (data->hasFormat(TreeDrag::MimeType)) {
    source.Node = TreeDrag::Decode(child_.Tree(), data->data(TreeDrag::MimeType).toStdString());
  }
  return source;
}

void MDIChildWindow::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void MDIChildWindow::dragMoveEvent(QDragMoveEvent* event) {
  const TChainDragSource source = SourceOf(*event);
  if (source.Link == nullptr && child_.FormDragOver(source.Node))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MDIChildWindow::dropEvent(QDropEvent* event) {
  const TChainDragSource source = SourceOf(*event);
  if (source.Link != nullptr)
    return;
  child_.FormDragDrop(source.Node);
  event->acceptProposedAction();
}

bool MDIChildWindow::eventFilter(QObject* watched, QEvent* event) {
  // The panel's labels are watched before the chain area is made.
  if (scrollBox_ != nullptr &&
      (watched == scrollBox_->viewport() || watched == scrollBox_->ChainArea()))
    return ChainAreaEvent(event);
  if (auto* label = qobject_cast<QLabel*>(watched);
      label != nullptr && event->type() == QEvent::MouseButtonPress &&
      (label->objectName() == "AreaLabel" || label->objectName() == "AreaCaption")) {
    child_.AreaLabelClick();
    return true;
  }
  // Only the mouse reaches a title strip's handler; other events also come while a frame is
  // being destroyed, when it can no longer be asked for its strip.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  for (const QPointer<TStdLinkForm>& frame : frames_)
    if (frame && watched == frame->TopPanel())
      return TitleStripEvent(*frame, event);
  return QWidget::eventFilter(watched, event);
}

bool MDIChildWindow::ChainAreaEvent(QEvent* event) {
  QWidget* viewport = scrollBox_->viewport();
  const QPoint scroll(HorzScrollPosition(), VertScrollPosition());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton)
        return false;
      // A press that a frame left unhandled is not a press on the empty chain area.
      const QPoint at = viewport->mapFromGlobal(mouse->globalPosition().toPoint());
      QWidget* under = viewport->childAt(at);
      if (under != nullptr && under != scrollBox_->ChainArea())
        return false;
      if (event->type() == QEvent::MouseButtonDblClick)
        child_.ChainAreaDblClick();
      else
        child_.ChainAreaClick();
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const QPoint inPaintBox = drag->position().toPoint() + scroll;
      if (child_.ChainAreaDragOver(SourceOf(*drag), inPaintBox.x(), inPaintBox.y()))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QPoint inPaintBox = drop->position().toPoint() + scroll;
      child_.ChainAreaDragDrop(SourceOf(*drop), inPaintBox.x(), inPaintBox.y());
      drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

bool MDIChildWindow::TitleStripEvent(TStdLinkForm& frame, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        pressedFrame_ = &frame;
        pressPosition_ = mouse->globalPosition().toPoint();
      }
      return false;  // the frame tells its element, which tells the window's logic
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton) || pressedFrame_ != &frame)
        return false;
      const QPoint moved = mouse->globalPosition().toPoint() - pressPosition_;
      if (child_.DragCandidate() != nullptr && child_.DragCandidate() == frame.Link() &&
          moved.manhattanLength() >= QApplication::startDragDistance())
        StartDrag(frame);
      return false;
    }
    case QEvent::MouseButtonRelease:
      pressedFrame_ = nullptr;
      child_.ClearDragCandidate();
      return false;
    default:
      return false;
  }
}

void MDIChildWindow::StartDrag(TStdLinkForm& frame) {
  child_.ClearDragCandidate();
  pressedFrame_ = nullptr;
  draggedFrame_ = &frame;
  if (DragStarter)
    DragStarter(frame);
  draggedFrame_ = nullptr;
}
