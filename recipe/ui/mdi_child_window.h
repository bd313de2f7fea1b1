#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/shown_text.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/pb_page_control.h"

class ChainScrollBox;
class ChannelGrid;
class QCheckBox;
class QLabel;
class QMenu;
class QPainter;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class ScopeScreen;
class TStdLinkForm;

// A recipe window: the chain area with the element frames and their loops, the page control
// (Design, On-line, Samples, Scope), the "Relations" group with the bound rectifier, electrolyte
// and area, "Repeat forever" and the status bar. It owns its logic (TMDIChild), shows what the
// logic decides and forwards the window's events to it; element frames come from LinkForms, and
// a frame's title strip starts drags of its element. The logic's "show your fields again" marks
// the window stale; the fields are shown once when the event loop next runs, however often the
// logic asked meanwhile. Lives in the main window's recipe area (or alone); frees itself once
// closed. Main thread only.
class MDIChildWindow final : public QWidget, private IMDIChildView {
  Q_OBJECT

 public:
  // The pictures of the main window's image list, by index.
  using TImageSource = std::function<QPixmap(int index)>;

  // Builds the window, runs the logic's creation and shows its fields; the window itself is not
  // shown yet. The logic gets what the window is handed, which must outlive the window; the
  // binding pictures come from images (none: no pictures).
  explicit MDIChildWindow(const TRecipeWindowContext& context, TImageSource images = {},
                          QWidget* parent = nullptr);
  ~MDIChildWindow() override;

  TMDIChild& Child() { return child_; }

  // How many times the window has shown its fields (its controls set from the logic's).
  int ShowCount() const { return showCount_; }

  // Starts the drag of an element whose frame's title strip was pressed and moved past the
  // drag distance. The default is a move drag of the window's element format; tests replace it.
  std::function<void(TStdLinkForm& frame)> DragStarter;
  // The element being dragged from this window; nullptr when none.
  TStdLink* DraggedLink() const;
  // The format an element drag is offered under.
  static constexpr char ElementMimeType[] = "application/x-kestrum-chain-element";

  // Controls by their names, for the program's other windows and for tests.
  ChainScrollBox* ChainBox() const { return scrollBox_; }
  TPBPageControl* Design_OnlinePageControl() const { return pages_; }
  QLabel* Label(const char* name) const;
  QCheckBox* RepeatForeverCheckBox() const { return repeatForever_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  ChannelGrid* VinStringGrid() const { return vinGrid_; }
  ScopeScreen* ScopePaintBox() const { return scopePaintBox_; }
  QTimer* SCCloseTimer() const { return closeTimer_; }
  QTimer* XLTimer() const { return xlTimer_; }
  QCheckBox* XLBox(int channel) const { return xlBoxes_.at(channel); }
  QRadioButton* ScopeButton(int channel) const { return scopeButtons_.at(channel); }
  // The time-base buttons TB250, TB1, TB5, TB10 and TB50 by index.
  QRadioButton* TimeBaseButton(int index) const { return timeBaseButtons_.at(index); }
  QMenu* ElectrolytePopupMenu() const { return electrolyteMenu_; }
  // The frame showing link; nullptr for none.
  TStdLinkForm* FrameOf(const TStdLink* link) const;
  // The window of a recipe window's logic; nullptr when it has none (a window that is only logic).
  static MDIChildWindow* WindowOf(const TMDIChild& child);

  // Draws the chain as the window shows it, from the chain's origin whatever the scroll: the
  // loops, and over them each element frame with everything on it, in window pixels under the
  // painter's transform (a print scales it).
  void RenderChain(QPainter& painter);

 signals:
  // The window is going; its logic is still whole.
  void Destroying();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildSidePanel();
  QWidget* BuildDesignPage();
  QWidget* BuildOnlinePage();
  QWidget* BuildSamplesPage();
  QWidget* BuildScopePage();
  QWidget* BuildRelations();
  void BuildStatusBar();
  QLabel* AddLabel(QWidget* parent, const char* name, const QString& text = QString());
  QPixmap Image(int index) const;

  bool ChainAreaEvent(QEvent* event);
  bool TitleStripEvent(TStdLinkForm& frame, QEvent* event);
  void StartDrag(TStdLinkForm& frame);
  TChainDragSource SourceOf(const QDropEvent& event) const;
  void CloseWindow();
  // Sets every control from the logic's fields, once per stale mark.
  void ShowFields();
  // XLTimer follows the logic's interval and enabling.
  void ShowXLTimer();

  // IMDIChildView
  void LinkCreated(TStdLink& link) override;
  std::int32_t HorzScrollPosition() const override;
  std::int32_t VertScrollPosition() const override;
  void ChainAreaChanged() override;
  void StateChanged() override;
  void Repaint() override;
  void SetCloseTimer(bool enabled) override;
  void PostClose() override;
  void TakeFocus() override;
  void ClearActiveControl() override;

  ChainScrollBox* scrollBox_ = nullptr;
  TPBPageControl* pages_ = nullptr;
  QCheckBox* repeatForever_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  std::array<QLabel*, 4> statusPanels_{};
  ChannelGrid* vinGrid_ = nullptr;
  ScopeScreen* scopePaintBox_ = nullptr;
  std::array<QCheckBox*, 8> xlBoxes_{};
  std::array<QRadioButton*, 8> scopeButtons_{};
  std::array<QRadioButton*, 5> timeBaseButtons_{};
  QLabel* bindingImage_ = nullptr;
  QLabel* electrolyteImage_ = nullptr;
  QMenu* electrolyteMenu_ = nullptr;
  QTimer* closeTimer_ = nullptr;
  QTimer* xlTimer_ = nullptr;
  QWidget* onlineQPanel_ = nullptr;
  // The labels AddLabel made, by name.
  std::map<std::string, QLabel*, std::less<>> labels_;
  // The labels ShowFields sets (FieldLabels' order) with what they show; the status bar's panels'.
  std::vector<std::pair<QLabel*, ShownText>> fieldLabels_;
  std::array<ShownText, 4> statusShown_;
  // The check marks and enabling of the channels' boxes and buttons and of the time-base buttons,
  // of "Repeat forever", and whether the charges show, as last set; none before the first and
  // after a click on one of them (a click marks a box before the logic decides on it).
  struct TShownChecks {
    std::array<TChannelControl, 8> channels;
    int timeBase = 0;
    bool operator==(const TShownChecks&) const = default;
  };
  std::optional<TShownChecks> checksShown_;
  // The page tabs' enabling as last set (only the window sets it) and the caption as last set.
  std::optional<std::array<bool, 4>> tabsShown_;
  std::string captionShown_;
  std::optional<TCheckState> repeatShown_;
  std::optional<bool> chargesShown_;
  // The texts of the channel grid's cells as last set, none before the first (ShowFields is
  // their only writer).
  std::array<std::array<std::optional<std::string>, 3>, 8> gridShown_;
  std::vector<QPointer<TStdLinkForm>> frames_;
  QPointer<TStdLinkForm> pressedFrame_;
  QPoint pressPosition_;
  QPointer<TStdLinkForm> draggedFrame_;
  TImageSource images_;
  int shownImage_ = -1;
  bool stale_ = false;
  int showCount_ = 0;

  TMDIChild child_;
};
