#include "recipe/ui/mdi_child_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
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
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "link/objects_tree.h"
#include "link/tree_drag.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/chain_scroll_box.h"
#include "recipe/ui/form_look.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/page_control.h"
#include "recipe/ui/scope_screen.h"
#include "recipe/ui/std_link_form.h"

namespace {

// The electrolyte's picture in the main window's image list.
constexpr int ElectrolyteImage = 7;
constexpr int Panel5Width = 210;

const char* const TimeBaseNames[] = {"TB250", "TB1", "TB5", "TB10", "TB50"};
const char* const TimeBaseCaptions[] = {"4k", "1k", "200", "100", "20"};

void SetText(QLabel* label, const std::string& text) {
  const QString shown = QtText::ToQString(text);
  if (label->text() != shown)
    label->setText(shown);
}

void MakeRed(QLabel* label) {
  QPalette red = label->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(red);
}

// Controls of the pages whose behaviour comes later: shown, but they take no clicks.
void ShowOnly(QWidget* control) {
  control->setAttribute(Qt::WA_TransparentForMouseEvents);
  control->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

MDIChildWindow::MDIChildWindow(const TRecipeWindowContext& context, TImageSource images,
                               QWidget* parent)
    : QWidget(parent), images_(std::move(images)), child_(context, this) {
  setObjectName("MDIChild");
  setFont(FormLook::SmallFont());
  setMinimumSize(340, 310);
  resize(640, 360);
  setAcceptDrops(true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  body->addWidget(BuildPanel5());
  scrollBox_ = new ChainScrollBox(this);
  scrollBox_->Scrolled = [this] { child_.LayoutLinks(); };
  scrollBox_->Paint = [this](QPainter& painter) {
    painter.setFont(font());
    PainterChainCanvas canvas(painter);
    child_.PaintChain(canvas);
  };
  scrollBox_->viewport()->installEventFilter(this);
  scrollBox_->PaintBox1()->installEventFilter(this);
  scrollBox_->viewport()->setAcceptDrops(true);
  body->addWidget(scrollBox_, 1);
  outer->addLayout(body, 1);
  BuildStatusBar();
  outer->addWidget(statusBar_);

  closeTimer_ = new QTimer(this);
  closeTimer_->setObjectName("SCCloseTimer");
  closeTimer_->setInterval(1000);
  connect(closeTimer_, &QTimer::timeout, this, [this] { child_.SCCloseTimerTimer(); });

  DragStarter = [](TStdLinkForm& frame) {
    auto* drag = new QDrag(&frame);
    auto* data = new QMimeData;
    data->setData(ElementMimeType, QByteArray());
    drag->setMimeData(data);
    drag->setPixmap(frame.grab());
    drag->exec(Qt::MoveAction);
  };

  child_.FormCreate();
  pages_->setCurrentIndex(child_.ActivePage);
  ShowFields();
}

MDIChildWindow::~MDIChildWindow() {
  emit Destroying();
  child_.FormDestroy();
}

// --- Building the form

QWidget* MDIChildWindow::BuildPanel5() {
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel5");
  panel->setFixedWidth(Panel5Width);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  pages_ = new PageControl(panel);
  pages_->setObjectName("Design_OnlinePageControl");
  // The four page tabs side by side in the narrow panel.
  pages_->tabBar()->setUsesScrollButtons(false);
  pages_->tabBar()->setExpanding(false);
  pages_->tabBar()->setStyleSheet("QTabBar::tab { padding: 2px 4px; }");
  pages_->addTab(BuildDesignPage(), tr("Design"));
  pages_->addTab(BuildOnlinePage(), tr("On-line"));
  pages_->addTab(BuildSamplesPage(), tr("Samples"));
  pages_->addTab(BuildScopePage(), tr("Scope"));
  connect(pages_, &QTabWidget::currentChanged, this,
          [this](int index) { child_.ActivePage = index; });
  layout->addWidget(pages_, 1);

  layout->addWidget(BuildRelations());
  repeatForever_ = new QCheckBox(tr("Repeat forever"), panel);
  repeatForever_->setObjectName("RepeatForeverCheckBox");
  connect(repeatForever_, &QCheckBox::clicked, this,
          [this](bool checked) { child_.RepeatForeverCheckBoxClick(checked); });
  layout->addWidget(repeatForever_);
  return panel;
}

QLabel* MDIChildWindow::AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  labels_.emplace(name, label);
  return label;
}

QWidget* MDIChildWindow::BuildDesignPage() {
  auto* page = new QWidget;
  page->setObjectName("DesignTabSheet");
  auto* grid = new QGridLayout(page);
  const std::pair<const char*, const char*> rows[] = {{"Duration:", "ChainDurationLabel"},
                                                      {"Qc:", "ChainQcLabel"},
                                                      {"Qa:", "ChainQaLabel"},
                                                      {"Qtotal:", "ChainChargeLabel"},
                                                      {"Thickness:", "ThicknessLabel"}};
  int row = 0;
  for (const auto& [caption, name] : rows) {
    grid->addWidget(new QLabel(tr(caption), page), row, 0);
    QLabel* value = AddLabel(page, name);
    if (std::string_view(name) == "ChainQaLabel")
      MakeRed(value);
    grid->addWidget(value, row++, 1);
  }
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* MDIChildWindow::BuildOnlinePage() {
  auto* page = new QWidget;
  page->setObjectName("OnlineTabSheet");
  auto* layout = new QVBoxLayout(page);
  auto* remains = new QHBoxLayout;
  remains->addWidget(new QLabel(tr("Remains:"), page));
  remains->addWidget(AddLabel(page, "ChainRemainsLabel"), 1);
  layout->addLayout(remains);

  auto* charges = new QWidget(page);
  charges->setObjectName("OnlineQPanel");
  auto* grid = new QGridLayout(charges);
  grid->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, const char*> rows[] = {{"Qc:", "OnLineQcLabel"},
                                                      {"Qa:", "OnLineQaLabel"},
                                                      {"Qtotal:", "OnLineQtotalLabel"},
                                                      {"Thickness:", "OnLineThicknessLabel"}};
  int row = 0;
  for (const auto& [caption, name] : rows) {
    grid->addWidget(new QLabel(tr(caption), charges), row, 0);
    QLabel* value = AddLabel(charges, name);
    if (std::string_view(name) == "OnLineQaLabel")
      MakeRed(value);
    grid->addWidget(value, row++, 1);
  }
  layout->addWidget(charges);
  layout->addStretch(1);
  return page;
}

QWidget* MDIChildWindow::BuildSamplesPage() {
  auto* page = new QWidget;
  page->setObjectName("SamplesTabSheet");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setObjectName("VInScrollBox");
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget;

  constexpr int RowHeight = 17;
  constexpr int ColumnWidths[] = {50, 47, 23};
  vinGrid_ = new QTableWidget(8, 3, inner);
  vinGrid_->setObjectName("VinStringGrid");
  vinGrid_->horizontalHeader()->hide();
  vinGrid_->verticalHeader()->hide();
  vinGrid_->setShowGrid(false);
  vinGrid_->setFrameShape(QFrame::NoFrame);
  vinGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vinGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vinGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int gridWidth = 0;
  for (int column = 0; column < 3; ++column) {
    vinGrid_->setColumnWidth(column, ColumnWidths[column]);
    gridWidth += ColumnWidths[column];
  }
  for (int row = 0; row < 8; ++row) {
    vinGrid_->setRowHeight(row, RowHeight);
    for (int column = 0; column < 3; ++column)
      vinGrid_->setItem(row, column, new QTableWidgetItem);
  }
  vinGrid_->setGeometry(0, 0, gridWidth, 8 * RowHeight);

  // Per channel: into the spreadsheet, and the channel the scope shows.
  for (int k = 0; k < 8; ++k) {
    xlBoxes_[k] = new QCheckBox(inner);
    xlBoxes_[k]->setObjectName(QString("XLBox%1").arg(k));
    xlBoxes_[k]->setToolTip(tr("Include this sample in Excel record?"));
    xlBoxes_[k]->setGeometry(gridWidth + 4, k * RowHeight, 13, RowHeight);
    ShowOnly(xlBoxes_[k]);
    scopeButtons_[k] = new QRadioButton(inner);
    scopeButtons_[k]->setObjectName(QString("ScopeButton%1").arg(k));
    scopeButtons_[k]->setToolTip(tr("Select sample channel for the scope"));
    scopeButtons_[k]->setGeometry(gridWidth + 20, k * RowHeight, 13, RowHeight);
    scopeButtons_[k]->setAutoExclusive(false);
    ShowOnly(scopeButtons_[k]);
  }
  inner->setMinimumSize(gridWidth + 36, 8 * RowHeight);
  scroll->setWidget(inner);
  layout->addWidget(scroll);
  return page;
}

QWidget* MDIChildWindow::BuildScopePage() {
  auto* page = new QWidget;
  page->setObjectName("ScopeTabSheet");
  auto* layout = new QVBoxLayout(page);
  auto* panel = new QWidget(page);
  panel->setObjectName("ScopePanel");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  scopePaintBox_ = new ScopeScreen(child_.ScopeTrace, child_.ScopePaintBoxWidth,
                                   child_.ScopePaintBoxHeight, panel);
  scopePaintBox_->setMinimumHeight(60);
  panelLayout->addWidget(scopePaintBox_, 1);
  auto* captions = new QHBoxLayout;
  captions->addWidget(AddLabel(panel, "ScopeChannelLabel"), 1);
  captions->addWidget(AddLabel(panel, "TimeLabel"));
  panelLayout->addLayout(captions);
  layout->addWidget(panel, 1);

  auto* buttons = new QGridLayout;
  buttons->setHorizontalSpacing(2);
  for (int i = 0; i < 5; ++i) {
    timeBaseButtons_[i] = new QRadioButton(tr(TimeBaseCaptions[i]), page);
    timeBaseButtons_[i]->setObjectName(TimeBaseNames[i]);
    timeBaseButtons_[i]->setAutoExclusive(false);
    ShowOnly(timeBaseButtons_[i]);
    buttons->addWidget(timeBaseButtons_[i], i / 3, i % 3);
  }
  buttons->addWidget(new QLabel(tr("sps"), page), 1, 2);
  layout->addLayout(buttons);
  return page;
}

QWidget* MDIChildWindow::BuildRelations() {
  auto* group = new QGroupBox(tr("Relations"), this);
  group->setObjectName("GroupBox2");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);

  image1_ = AddLabel(group, "Image1");
  image1_->setFixedSize(16, 16);
  grid->addWidget(image1_, 0, 0);
  grid->addWidget(AddLabel(group, "RectifierLabel"), 0, 1);

  image2_ = AddLabel(group, "Image2");
  image2_->setFixedSize(16, 16);
  image2_->setPixmap(Image(ElectrolyteImage));
  grid->addWidget(image2_, 1, 0);
  QLabel* electrolyte = AddLabel(group, "ElectrolyteLabel");
  grid->addWidget(electrolyte, 1, 1);
  electrolyteMenu_ = new QMenu(this);
  electrolyteMenu_->setObjectName("ElectrolytePopupMenu");
  QAction* remove = electrolyteMenu_->addAction(tr("Remove"));
  remove->setObjectName("Remove1");
  connect(remove, &QAction::triggered, this, [this] { child_.Remove1Click(); });
  for (QLabel* label : {image2_, electrolyte}) {
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& at) { electrolyteMenu_->popup(label->mapToGlobal(at)); });
  }

  QLabel* areaCaption = AddLabel(group, "Label5", tr("A"));
  QLabel* area = AddLabel(group, "AreaLabel");
  grid->addWidget(areaCaption, 2, 0);
  grid->addWidget(area, 2, 1);
  for (QLabel* label : {areaCaption, area}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }
  grid->setColumnStretch(1, 1);
  return group;
}

void MDIChildWindow::BuildStatusBar() {
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  statusBar_->setSizeGripEnabled(false);
  constexpr int Widths[] = {50, 150, 100, 50};
  for (int i = 0; i < 4; ++i) {
    statusPanels_[i] = new QLabel(statusBar_);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    // The first panel is as wide as "Modified" in this font, should that be wider.
    const int wanted =
        i == 0 ? statusPanels_[i]->fontMetrics().horizontalAdvance("Modified") + 8 : 0;
    statusPanels_[i]->setFixedWidth(std::max(Widths[i], wanted));
    statusPanels_[i]->setFrameShape(QFrame::Panel);
    statusPanels_[i]->setFrameShadow(QFrame::Sunken);
    if (i == 2)
      statusPanels_[i]->setAlignment(Qt::AlignCenter);
    statusBar_->addWidget(statusPanels_[i]);
  }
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
  setWindowTitle(QtText::ToQString(child_.Caption));

  const std::pair<const char*, const std::string*> labels[] = {
      {"ChainDurationLabel", &child_.ChainDurationLabel},
      {"ChainQcLabel", &child_.ChainQcLabel},
      {"ChainQaLabel", &child_.ChainQaLabel},
      {"ChainChargeLabel", &child_.ChainChargeLabel},
      {"ThicknessLabel", &child_.ThicknessLabel},
      {"ChainRemainsLabel", &child_.ChainRemainsLabel},
      {"OnLineQcLabel", &child_.OnLineQcLabel},
      {"OnLineQaLabel", &child_.OnLineQaLabel},
      {"OnLineQtotalLabel", &child_.OnLineQtotalLabel},
      {"OnLineThicknessLabel", &child_.OnLineThicknessLabel},
      {"ScopeChannelLabel", &child_.ScopeChannelLabel},
      {"TimeLabel", &child_.TimeLabel},
      {"RectifierLabel", &child_.RectifierLabel},
      {"ElectrolyteLabel", &child_.ElectrolyteLabel},
      {"AreaLabel", &child_.AreaLabel},
  };
  for (const auto& [name, text] : labels)
    if (QLabel* label = Label(name))
      SetText(label, *text);

  // The tab bar redraws whenever a tab is enabled, even when it was already.
  if (pages_->isTabEnabled(1) != child_.OnlineTabSheetEnabled)
    pages_->setTabEnabled(1, child_.OnlineTabSheetEnabled);
  if (pages_->currentIndex() != child_.ActivePage && pages_->isTabEnabled(child_.ActivePage))
    pages_->setCurrentIndex(child_.ActivePage);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 3; ++column)
      vinGrid_->item(row, column)->setText(QtText::ToQString(child_.VinStringGrid[row][column]));
  for (int k = 0; k < 8; ++k) {
    const TChannelControl& control = child_.ChannelControls[k];
    xlBoxes_[k]->setChecked(control.XLBox.Checked);
    xlBoxes_[k]->setEnabled(control.XLBox.Enabled);
    scopeButtons_[k]->setChecked(control.ScopeButton.Checked);
    scopeButtons_[k]->setEnabled(control.ScopeButton.Enabled);
  }
  for (int i = 0; i < 5; ++i)
    timeBaseButtons_[i]->setChecked(child_.CheckedTimeBase == i);
  scopePaintBox_->update();

  if (shownImage_ != child_.Image1Index) {
    shownImage_ = child_.Image1Index;
    image1_->setPixmap(Image(shownImage_));
  }
  repeatForever_->setChecked(child_.RepeatForeverCheckBox.Checked);
  repeatForever_->setEnabled(child_.RepeatForeverCheckBox.Enabled);
  for (int i = 0; i < 4; ++i)
    SetText(statusPanels_[i], child_.StatusBar1[i]);
  // What the controls' own signals asked for while they were set is shown already.
  stale_ = false;
}

void MDIChildWindow::Repaint() {
  update();
  scrollBox_->PaintBox1()->update();
}

void MDIChildWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  child_.FormPaint();
  SetText(statusPanels_[1], child_.StatusBar1[1]);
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
  scrollBox_->SetExtent(child_.PaintBoxHeight, child_.SizeMarkerLeft, child_.SizeMarkerTop);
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
  if (watched == scrollBox_->viewport() || watched == scrollBox_->PaintBox1())
    return ChainAreaEvent(event);
  if (auto* label = qobject_cast<QLabel*>(watched);
      label != nullptr && event->type() == QEvent::MouseButtonPress &&
      (label->objectName() == "AreaLabel" || label->objectName() == "Label5")) {
    child_.AreaLabelClick();
    return true;
  }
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
      if (under != nullptr && under != scrollBox_->PaintBox1())
        return false;
      if (event->type() == QEvent::MouseButtonDblClick)
        child_.PaintBox1DblClick();
      else
        child_.PaintBox1Click();
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const QPoint inPaintBox = drag->position().toPoint() + scroll;
      if (child_.PaintBox1DragOver(SourceOf(*drag), inPaintBox.x(), inPaintBox.y()))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QPoint inPaintBox = drop->position().toPoint() + scroll;
      child_.PaintBox1DragDrop(SourceOf(*drop), inPaintBox.x(), inPaintBox.y());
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
