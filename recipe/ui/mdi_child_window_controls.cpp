// The recipe window's controls, built once: the page control with its four pages, the
// "Relations" group, "Repeat forever" and the status bar.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/ui/steady_label.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/ui/pb_page_control.h"
#include "recipe/ui/scope_screen.h"

namespace {

// The electrolyte's picture in the main window's image list.
constexpr int ElectrolyteImage = 7;
constexpr int SidePanelWidth = 210;

const char* const TimeBaseNames[] = {"TB250", "TB1", "TB5", "TB10", "TB50"};
const char* const TimeBaseCaptions[] = {"4k", "1k", "200", "100", "20"};

void MakeRed(QLabel* label) {
  QPalette red = label->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(red);
}

// A caption and a value label per row, from the grid's first row down; the anodic charge's value
// is red. The values change with every poll and keep their places while they fit, so that a new
// value draws only its label. The row after the last.
int AddValueRows(QGridLayout* grid, QWidget* parent,
                 std::initializer_list<std::pair<const char*, const char*>> rows,
                 std::string_view redName) {
  int row = 0;
  for (const auto& [caption, name] : rows) {
    grid->addWidget(new QLabel(MDIChildWindow::tr(caption), parent), row, 0);
    auto* value = new SteadyLabel(parent);
    value->setObjectName(name);
    if (name == redName)
      MakeRed(value);
    grid->addWidget(value, row++, 1);
  }
  return row;
}

// A panel of the status bar: as wide as it was made while there is room, narrower (down to
// nothing) when the window is narrow, for the panels that give way.
class StatusPanel final : public QLabel {
 public:
  StatusPanel(int width, QWidget* parent) : QLabel(parent), width_(width) {
    setMaximumWidth(width);
  }
  QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }

 private:
  int width_;
};

// A radio button of a group the window's logic keeps: a click checks it, even when it was
// checked already, and the logic clears the others.
class GroupRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override { setChecked(true); }
};

}  // namespace

QWidget* MDIChildWindow::BuildSidePanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("SidePanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  pages_ = new TPBPageControl(panel);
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
          [this](int index) { child_.Shown.ActivePage = index; });
  layout->addWidget(pages_, 1);

  layout->addWidget(BuildRelations());
  repeatForever_ = new QCheckBox(tr("Repeat forever"), panel);
  repeatForever_->setObjectName("RepeatForeverCheckBox");
  connect(repeatForever_, &QCheckBox::clicked, this, [this](bool checked) {
    repeatShown_.reset();
    child_.RepeatForeverCheckBoxClick(checked);
  });
  layout->addWidget(repeatForever_);
  // As wide as designed, or as its page tabs and controls need in a larger font.
  panel->setFixedWidth(std::max(SidePanelWidth, layout->minimumSize().width()));
  return panel;
}

QLabel* MDIChildWindow::AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QWidget* MDIChildWindow::BuildDesignPage() {
  auto* page = new QWidget;
  page->setObjectName("DesignTabSheet");
  auto* grid = new QGridLayout(page);
  const int rows = AddValueRows(grid, page,
                                {{"Duration:", "ChainDurationLabel"},
                                 {"Qc:", "ChainQcLabel"},
                                 {"Qa:", "ChainQaLabel"},
                                 {"Qtotal:", "ChainChargeLabel"},
                                 {"Thickness:", "ThicknessLabel"}},
                                "ChainQaLabel");
  grid->setRowStretch(rows, 1);
  return page;
}

QWidget* MDIChildWindow::BuildOnlinePage() {
  auto* page = new QWidget;
  page->setObjectName("OnlineTabSheet");
  auto* layout = new QVBoxLayout(page);
  auto* remains = new QHBoxLayout;
  remains->addWidget(new QLabel(tr("Remains:"), page));
  auto* remaining = new SteadyLabel(page);
  remaining->setObjectName("ChainRemainsLabel");
  remains->addWidget(remaining, 1);
  layout->addLayout(remains);

  auto* charges = new QWidget(page);
  charges->setObjectName("OnlineQPanel");
  onlineQPanel_ = charges;
  auto* grid = new QGridLayout(charges);
  grid->setContentsMargins(0, 0, 0, 0);
  AddValueRows(grid, charges,
               {{"Qc:", "OnLineQcLabel"},
                {"Qa:", "OnLineQaLabel"},
                {"Qtotal:", "OnLineQtotalLabel"},
                {"Thickness:", "OnLineThicknessLabel"}},
               "OnLineQaLabel");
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
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  vinGrid_ = new ChannelGrid(inner);
  innerLayout->addWidget(vinGrid_);
  innerLayout->addStretch(1);

  // Per channel, in its row of the grid: into the spreadsheet, and the channel the scope shows.
  for (int k = 0; k < 8; ++k) {
    xlBoxes_[k] = new QCheckBox;
    xlBoxes_[k]->setObjectName(QString("XLBox%1").arg(k));
    xlBoxes_[k]->setToolTip(tr("Include this sample in Excel record?"));
    // Only the user's clicks reach the logic; checks set from the logic run no handler.
    connect(xlBoxes_[k], &QCheckBox::clicked, this, [this, k](bool checked) {
      checksShown_.reset();
      child_.XLBoxClick(k, checked);
      ShowFields();
    });
    scopeButtons_[k] = new GroupRadioButton;
    scopeButtons_[k]->setObjectName(QString("ScopeButton%1").arg(k));
    scopeButtons_[k]->setToolTip(tr("Select sample channel for the scope"));
    scopeButtons_[k]->setAutoExclusive(false);
    connect(scopeButtons_[k], &QRadioButton::clicked, this, [this, k] {
      checksShown_.reset();
      child_.ScopeButtonClick(k);
      ShowFields();
    });
    vinGrid_->SetControls(k, xlBoxes_[k], scopeButtons_[k]);
  }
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
  scopePaintBox_ = new ScopeScreen(child_.ScopeTrace(), child_.ScopePaintBoxWidth,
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
    timeBaseButtons_[i] = new GroupRadioButton(tr(TimeBaseCaptions[i]), page);
    timeBaseButtons_[i]->setObjectName(TimeBaseNames[i]);
    timeBaseButtons_[i]->setAutoExclusive(false);
    connect(timeBaseButtons_[i], &QRadioButton::clicked, this, [this, i] {
      checksShown_.reset();
      child_.TimeBaseClick(static_cast<std::uint8_t>(i));
      ShowFields();
    });
    buttons->addWidget(timeBaseButtons_[i], i / 3, i % 3);
  }
  buttons->addWidget(new QLabel(tr("sps"), page), 1, 2);
  layout->addLayout(buttons);
  return page;
}

QWidget* MDIChildWindow::BuildRelations() {
  auto* group = new QGroupBox(tr("Relations"), this);
  group->setObjectName("RelationsGroupBox");
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);

  bindingImage_ = AddLabel(group, "BindingImage");
  bindingImage_->setFixedSize(16, 16);
  grid->addWidget(bindingImage_, 0, 0);
  grid->addWidget(AddLabel(group, "RectifierLabel"), 0, 1);

  electrolyteImage_ = AddLabel(group, "ElectrolyteImageLabel");
  electrolyteImage_->setFixedSize(16, 16);
  electrolyteImage_->setPixmap(Image(ElectrolyteImage));
  grid->addWidget(electrolyteImage_, 1, 0);
  QLabel* electrolyte = AddLabel(group, "ElectrolyteLabel");
  grid->addWidget(electrolyte, 1, 1);
  electrolyteMenu_ = new QMenu(this);
  electrolyteMenu_->setObjectName("ElectrolytePopupMenu");
  QAction* remove = electrolyteMenu_->addAction(tr("Remove"));
  remove->setObjectName("RemoveElectrolyte");
  connect(remove, &QAction::triggered, this, [this] { child_.RemoveElectrolyteClick(); });
  for (QLabel* label : {electrolyteImage_, electrolyte}) {
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& at) { electrolyteMenu_->popup(label->mapToGlobal(at)); });
  }

  QLabel* areaCaption = AddLabel(group, "AreaCaption", tr("A"));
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
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);
  // The panels' widths as designed, widened for what the first two show (the modified mark and
  // the preset Voc) in a larger font; the others grow as the second does, and give way first
  // when the window is narrow, so that the first two are never cut.
  constexpr int Widths[] = {50, 150, 100, 50};
  const QFontMetrics metrics(font());
  constexpr int TextMargin = 8;
  const int modified = metrics.horizontalAdvance("Modified") + TextMargin;
  const int presetVoc = metrics.horizontalAdvance("Preset Voc: -00000 mV") + TextMargin;
  const double growth = std::max(1.0, static_cast<double>(presetVoc) / Widths[1]);
  for (int i = 0; i < 4; ++i) {
    const int wanted = i == 0 ? modified : static_cast<int>(Widths[i] * growth);
    statusPanels_[i] = new StatusPanel(std::max(Widths[i], wanted), statusBar_);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    statusPanels_[i]->setMinimumWidth(i < 2 ? statusPanels_[i]->maximumWidth() : 0);
    statusPanels_[i]->setFrameShape(QFrame::Panel);
    statusPanels_[i]->setFrameShadow(QFrame::Sunken);
    if (i == 2)
      statusPanels_[i]->setAlignment(Qt::AlignCenter);
    statusBar_->addWidget(statusPanels_[i]);
  }
}
