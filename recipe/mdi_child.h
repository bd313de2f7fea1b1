#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recipe/chain_paint.h"
#include "recipe/mdi_child_shown.h"
#include "recipe/recipe.h"
#include "recipe/recipe_listener.h"
#include "recipe/recipe_view.h"
#include "recipe/scope_trace.h"

class IRecipeDialogs;
class IRecipeHost;
class IWorkbook;
class IWorksheet;
class TNetForm;
class TObjectsTree;
class TTreeNode;

// What the recipe window's logic asks of its window. Main thread only.
class IMDIChildView {
 public:
  virtual ~IMDIChildView() = default;
  // A new element: its frame goes into the chain area (ChainBox).
  virtual void LinkCreated(TStdLink& link) = 0;
  // The chain area's scroll positions in pixels.
  virtual std::int32_t HorzScrollPosition() const = 0;
  virtual std::int32_t VertScrollPosition() const = 0;
  // ChainArea's height or SizeMarker's place changed; the loops are drawn again.
  virtual void ChainAreaChanged() = 0;
  // Texts, marks and states the window shows changed: show them again.
  virtual void StateChanged() = 0;
  // The whole window is painted again (FormPaint runs).
  virtual void Repaint() = 0;
  // SCCloseTimer started or stopped.
  virtual void SetCloseTimer(bool enabled) = 0;
  // The window asks to be closed, as the system's close command would, once the current event
  // is done.
  virtual void PostClose() = 0;
  // The window comes to the front and takes the focus.
  virtual void TakeFocus() = 0;
  // No control of the window keeps the focus.
  virtual void ClearActiveControl() = 0;
};

// Where a drag over the chain area comes from: an element frame of a recipe window or a node of
// the objects tree (neither: something else).
struct TChainDragSource {
  TStdLink* Link = nullptr;
  const TTreeNode* Node = nullptr;
};

// What a recipe window is handed by whoever makes it (the main window); each must outlive the
// window.
struct TRecipeWindowContext {
  // The main window's commands for it and its status bar.
  IRecipeHost& Host;
  // Where its rectifier, electrolyte and devices are found by number; its recipe listens to it.
  TObjectsTree& Tree;
  // The engine its elements talk through; nullptr: a window that never talks.
  TNetForm* Net;
  // The dialogs it and its elements open.
  IRecipeDialogs& Dialogs;
};

// A recipe window's logic: the recipe it shows (TRecipe, which it owns and listens to) and the
// window's own state: what it shows (Shown), whether it shows the recipe downloaded into its
// rectifier (Online), the on-line values the poll reports, the scope trace, the close guard and
// timers, the layout of the element frames with the drawing of the loops, and the clicks and
// drags on the chain. Each notice of its recipe becomes the texts it shows and one StateChanged
// of its window (MDIChildWindow), which shows them and forwards the window's events. The main
// window and tests reach the recipe's fields through Recipe(). Main thread only.
class TMDIChild : private IRecipeView, private IRecipeListener {
 public:
  explicit TMDIChild(const TRecipeWindowContext& context, IMDIChildView* view = nullptr);
  ~TMDIChild() override;
  TMDIChild(const TMDIChild&) = delete;
  TMDIChild& operator=(const TMDIChild&) = delete;

  TRecipe& Recipe() { return recipe_; }
  const TRecipe& Recipe() const { return recipe_; }

  // --- Life and state
  // Creation, in its order; runs once the window's controls exist.
  void FormCreate();
  // Closing frees the window.
  void FormClose();
  void FormDestroy();
  // The close guard: False keeps the window open.
  bool FormCloseQuery();
  // SCCloseTimer fired: the close is tried again.
  void SCCloseTimerTimer();
  void FormActivate();
  void FormPaint();
  // The whole window is painted again.
  void Repaint() {
    if (view_ != nullptr)
      view_->Repaint();
  }
  // Whether the window shows the recipe downloaded into its rectifier.
  void SetOnline(bool flag) override;
  // The run state the window shows and gates editing by; enables RepeatForeverCheckBox by the
  // rectifier's own state.
  TRunState WindowRunState() override;
  // Stopped, Ended or Passive.
  bool Editable();
  // The window's caption: its file name without folder.
  void SetCaption(const std::string& caption);

  // --- The recipe's operations the main window calls on a recipe window
  TStdLink* LinkAt(std::uint16_t position) const { return recipe_.LinkAt(position); }
  std::uint16_t SelectedLinkCount() const { return recipe_.SelectedLinkCount(); }
  void DeselectAll() { recipe_.DeselectAll(); }
  bool UsesReferenceType() const { return recipe_.UsesReferenceType(); }
  std::int32_t DurationSeconds() const { return recipe_.DurationSeconds(); }
  void SetModified(bool flag) { recipe_.SetModified(flag); }
  void SetVoc(double value) { recipe_.SetVoc(value); }
  bool LoadFromFile(const std::string& name) { return recipe_.LoadFromFile(name); }
  // Success shows "File saved succesfully" in the main window.
  bool SaveToFile(const std::string& name);

  // --- Bindings and settings
  void RemoveElectrolyteClick();
  void RepeatForeverCheckBoxClick(bool checked);
  void AreaLabelClick();
  // A drag of an objects-tree node over the window (drop only a rectifier or an electrolyte, in
  // the editable states), and its drop.
  bool FormDragOver(const TTreeNode* node);
  void FormDragDrop(const TTreeNode* node);

  // --- Layout and drawing
  TCanvasPoint LinkPosition(const TStdLink* link) const;
  void LayoutLinks();
  bool ChainExtent(std::int32_t& width, std::int32_t& height);
  void UpdateScrollArea();
  // The loops as drawing steps, shortest loop first, in the paint box's coordinates.
  std::vector<TChainPrimitive> LoopPrimitives(const IChainTextMeasure& measure);
  void PaintChain(IChainCanvas& canvas);

  // --- Clicks and drags
  void WMLinkClick(int kind, TStdLink& link);
  void ChainAreaClick();
  void ChainAreaDblClick();
  bool ChainAreaDragOver(const TChainDragSource& source, std::int32_t x, std::int32_t y);
  void ChainAreaDragDrop(const TChainDragSource& source, std::int32_t x, std::int32_t y);
  // The element whose title strip was last pressed for a drag, until the drag starts or the
  // press ends; nullptr for none.
  TStdLink* DragCandidate() const { return dragCandidate_; }
  void ClearDragCandidate() { dragCandidate_ = nullptr; }

  // --- On-line values
  void SetChainRemainsText(const std::string& text) override;
  void SetRemainingTime(const TChainDuration& remaining);
  void SetOnlineQc(double q);
  void SetOnlineQa(double q);
  void SetOnlineQtotal(double q);
  void SetOnlineValues(const TChargeData& charge, bool derived);
  void ClearOnlineValues();
  void UpdateOnlineCharges();
  // The running element's marker: selects the element at a 1-based position, and only it
  // (nullptr when the chain is shorter); while a recipe runs the element then acts (a
  // serial-device element talks to its instrument).
  TStdLink* SelectLinkAt(std::uint16_t position);
  // Takes the marker away: the first selected element with a red title strip is deselected.
  void ResetMarkedLink();
  // A sampler channel's reading: its cell in the channel grid, and its value when it is one.
  void SetChannelReading(int channel, const std::string& text, std::optional<double> value);
  // The scope's latest sweep, drawn for the paint box's size.
  void SetScopeTrace(TScopeTrace trace);
  // Empties the readings' column of the channel grid.
  void ClearChannelValues();
  // A run starts with spreadsheet sampling wanted (or the spreadsheet link opened): the sheet
  // named after the recipe file is found or added and its header written; sampling is on when
  // all that worked. Never fails to its caller.
  void OpenExcelSheet();
  // XLTimer fired: one row of the ticked channels' readings while the recipe runs.
  void XLTimerTimer();
  // The page control shows a page (0 Design, 1 On-line, 2 Samples, 3 Scope).
  void SetActivePage(int page);

  const TChargeData& OnlineCharge() const { return onlineCharge_; }
  bool OnlineQtotalDerived() const { return onlineQtotalDerived_; }
  const TChainDuration& Remaining() const { return remaining_; }
  std::int64_t ElapsedSeconds() const { return elapsedSeconds_; }
  bool Sampling() const { return sampling_; }
  // The sheet row of the next sample.
  std::int32_t NextRow() const { return nextRow_; }
  // The worksheet samples go into; nullptr before the first OpenExcelSheet that found one.
  IWorksheet* Sheet() const { return sheet_; }
  // The latest sweep; the window paints it.
  const TScopeTrace& ScopeTrace() const { return scopeTrace_; }

  // --- Samples and scope settings
  void SetXLInterval(std::uint8_t index);
  void SetScopeTime(std::uint8_t index);
  void ApplyXLMask();
  void ApplyScopeChannel();
  void ShowScopeChannel();
  // The user's clicks on the Samples and Scope pages. Each marks the recipe modified without
  // taking the window off-line; the scope's settings are queued for the rectifier.
  void XLBoxClick(int channel, bool checked);
  void ScopeButtonClick(int channel);
  void TimeBaseClick(std::uint8_t index);
  void TB250Click() { TimeBaseClick(0); }
  void TB1Click() { TimeBaseClick(1); }
  void TB5Click() { TimeBaseClick(2); }
  void TB10Click() { TimeBaseClick(3); }
  void TB50Click() { TimeBaseClick(4); }

  // What the window was handed.
  IRecipeHost& Host() const { return host_; }
  TObjectsTree& Tree() const { return recipe_.Tree(); }
  void SetView(IMDIChildView* view) { view_ = view; }

  // What the window shows.
  TMDIChildShown Shown;
  bool Online = false;
  std::vector<std::string> PostList;  // command and value lines queued for the rectifier
  std::array<double, 8> ChannelValues{};
  // ScopePaintBox's size in pixels, as the window last laid it out; the poll computes the trace
  // for it.
  std::int32_t ScopePaintBoxWidth = 0;
  std::int32_t ScopePaintBoxHeight = 0;

 private:
  // IRecipeView: what the recipe asks of its window.
  void LinkCreated(TStdLink& link) override;
  void LinkAppended(TStdLink& link) override;
  void LinkDeleting(TStdLink& link) override;
  void SetElapsedSeconds(std::int64_t seconds) override { elapsedSeconds_ = seconds; }
  void LinkClick(int kind, TStdLink& link) override { WMLinkClick(kind, link); }

  // IRecipeListener: the recipe's changes become what the window shows.
  void RecipeChanged(TRecipe& recipe, TRecipeChanges what) override;
  void ShowRectifier();
  void ShowElectrolyte();
  void ShowArea();
  void ShowDesignTotals();
  void ShowModified();
  void ShowRepeatForever();
  void ShowXLInterval();
  void ShowScopeTime();
  // What the bound rectifier reported: coulomb meter, sampler inputs, scope and channels.
  void ShowChannels(const TRectifier& rectifier);
  // Whether the page control's page (0 Design, 1 On-line, 2 Samples, 3 Scope) is enabled.
  bool PageEnabled(int page) const;
  // After a change of the pages' enabling: a page that was enabled while shown and is disabled
  // now gives way to Design.
  void LeaveDisabledPage(bool shownWasEnabled);
  // A click's edit: the recipe differs from its file, but still from what the rectifier runs.
  void SetModifiedOnline();
  // The sheet this window samples into, found again, or a new one under a free name.
  IWorksheet& FindOrAddSheet(IWorkbook& book, const std::string& name);
  void WriteSheetHeader(IWorksheet& sheet, const std::string& name, const TRectifier& rectifier);
  void WriteSampleRow(IWorksheet& sheet, const TRectifier& rectifier);

  // The window shows its fields again; while a notice is taken in, once at its end.
  void Show();
  // Holds the window's shows from a notice's start to its end, where it shows once.
  class TShowOnce {
   public:
    explicit TShowOnce(TMDIChild& window) : window_(window) { ++window_.showHolds_; }
    ~TShowOnce();
    TShowOnce(const TShowOnce&) = delete;
    TShowOnce& operator=(const TShowOnce&) = delete;

   private:
    TMDIChild& window_;
  };
  // A reported cathodic or anodic charge, its label and the total.
  void SetOnlinePartCharge(double& charge, std::string& label, double q);
  // The horizontal and vertical scroll positions of the chain area.
  TCanvasPoint ScrollPosition() const;
  bool CloseRunningWindow();
  // Off-line: the running element's mark and every remaining time go.
  void ClearRunMarks();
  // The rectifier can report what runs: connected, and its line not known to be lost (a lost
  // line's box may be open before the rectifier is marked disconnected).
  bool RectifierReachable(const TRectifier& rectifier) const;
  bool SaveForClose(bool keepName);

  IRecipeHost& host_;
  IMDIChildView* view_;
  TRecipe recipe_;
  TStdLink* dragCandidate_ = nullptr;
  TChargeData onlineCharge_;
  bool onlineQtotalDerived_ = false;
  TChainDuration remaining_;
  std::int64_t elapsedSeconds_ = 0;
  bool sampling_ = false;
  // 32 bits: a long run at 1 s passes 65,535 rows in under a day.
  std::int32_t nextRow_ = 0;
  IWorksheet* sheet_ = nullptr;
  // The workbook and name of the sheet this window added: opening it again goes on below its
  // last row.
  const IWorkbook* startedBook_ = nullptr;
  std::string startedSheet_;
  TScopeTrace scopeTrace_;
  int showHolds_ = 0;
};
