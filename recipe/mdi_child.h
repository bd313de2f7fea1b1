#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/tree_child_listener.h"
#include "recipe/chain_paint.h"
#include "recipe/link_owner.h"
#include "recipe/loop_list.h"
#include "recipe/process_params.h"
#include "recipe/scope_trace.h"
#include "recipe/std_link.h"

class IRecipeDialogs;
class IRecipeHost;
class TNetForm;
class TObjectsTree;
class TTreeNode;

// What the recipe window's logic asks of its window. Main thread only.
class IMDIChildView {
 public:
  virtual ~IMDIChildView() = default;
  // A new element: its frame goes into the chain area (ScrollBox1).
  virtual void LinkCreated(TStdLink& link) = 0;
  // The chain area's scroll positions in pixels.
  virtual std::int32_t HorzScrollPosition() const = 0;
  virtual std::int32_t VertScrollPosition() const = 0;
  // PaintBox1's height or SizeMarker's place changed; the loops are drawn again.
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

// A check box or radio button as the logic sees it.
struct TCheckState {
  bool Checked = false;
  bool Enabled = true;
};

// The spreadsheet box and scope button of one sampler channel.
struct TChannelControl {
  TCheckState XLBox;
  TCheckState ScopeButton;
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
  // Where its rectifier, electrolyte and devices are found by number; it listens to it.
  TObjectsTree& Tree;
  // The engine its elements talk through; nullptr: a window that never talks.
  TNetForm* Net;
  // The dialogs it and its elements open.
  IRecipeDialogs& Dialogs;
};

// A recipe window's logic: one recipe as a chain of elements with loops, its bindings to a
// rectifier and an electrolyte by number, its settings, its modified and on-line state, the
// designed totals, the on-line values the poll reports, its file and its close guard. It owns
// its elements: an element is freed through DeleteLink or with the window. The texts, marks and
// states the window shows are public fields named after their controls; its window
// (MDIChildWindow) shows them when told (IMDIChildView) and forwards the window's events. Its
// outside contacts (main window, objects tree, engine, dialogs) are handed in at construction.
// It listens to the objects tree: a change of the rectifier or electrolyte bound to it by number
// is shown again, and a rectifier that goes (by number, or the object it holds) unbinds it.
// Main thread only.
class TMDIChild : public ILinkOwner, private ITreeChildListener {
 public:
  explicit TMDIChild(const TRecipeWindowContext& context, IMDIChildView* view = nullptr);
  ~TMDIChild() override;
  TMDIChild(const TMDIChild&) = delete;
  TMDIChild& operator=(const TMDIChild&) = delete;

  // --- Life and state
  // Creation, in its order; runs once the window's controls exist.
  void FormCreate();
  void NewRecipe();
  // Closing frees the window.
  void FormClose();
  void FormDestroy();
  // The close guard: False keeps the window open.
  bool FormCloseQuery();
  // SCCloseTimer fired: the close is tried again.
  void SCCloseTimerTimer();
  void FormActivate();
  void FormPaint();

  void SetModified(bool flag) override;
  // Whether the window shows the recipe downloaded into its rectifier.
  void SetOnline(bool flag) override;
  // The run state the window shows and gates editing by; enables RepeatForeverCheckBox by the
  // rectifier's own state.
  TRunState WindowRunState() override;
  // Stopped, Ended or Passive.
  bool Editable();

  // --- Bindings and settings
  // Binds the rectifier with this number (none has it, or 0: none) and shows the binding.
  void BindRectifier(std::uint16_t number);
  // Looks the rectifier up by number again and shows what depends on it.
  void RefreshRectifierBinding();
  void BindElectrolyte(std::uint16_t number);
  // Shows the bound electrolyte again.
  void ShowElectrolyte();
  void Remove1Click();
  void SetArea(float value);
  void ShowArea();
  void SetVoc(double value);
  void SetRepeatForever(bool value);
  void RepeatForeverCheckBoxClick(bool checked);
  void AreaLabelClick();
  // A drag of an objects-tree node over the window (drop only a rectifier or an electrolyte, in
  // the editable states), and its drop.
  bool FormDragOver(const TTreeNode* node);
  void FormDragDrop(const TTreeNode* node);

  // --- Files (FileName and Modified stay as they are)
  bool LoadFromFile(const std::string& name);
  bool SaveToFile(const std::string& name);

  // --- Chain
  TStdLink* AddLink(const std::string& name, const TStdLink* templateLink);
  void RemoveLink(TStdLink* link);
  void DeleteLink(TStdLink* link);
  void MoveLink(TStdLink* link, TStdLink* before);
  void Renumber();
  std::uint16_t FirstFreeLinkNumber() const;
  TStdLink* LinkAt(std::uint16_t position) const;
  std::uint16_t IndexOfLink(const TStdLink* link) const;
  bool FirstSelectedLink(TStdLink*& link) const;
  TStdLink* NextSelectedLink(TStdLink* from) const;
  std::uint16_t SelectedLinkCount() const;
  void DeselectAll();
  bool IsInLoop(const TStdLink* link) const;
  TStdLink* LoopOwner(const TStdLink* link) const;
  bool HasCrossingLoops() const;
  bool LoopHasInnerLoop(TStdLink* start, TStdLink* end) const;
  void OrderLinks(TStdLink*& first, TStdLink*& second) const;
  TLoopList BuildLoopList();
  void FreeLoopList(TLoopList& list);
  void ClearLoopLevels();
  std::uint16_t AssignLoopLevel(TStdLink* start, TStdLink* end);
  bool UsesReferenceType() const;

  // --- Totals
  void CalcChainTotals(bool& DurationValid, TChargeData& Charge, std::int64_t& Duration) const;
  void UpdateDesignTotals(bool Recalculate);
  float Thickness(float area, double charge) const;
  // The designed duration in whole seconds, within 0..2147483647.
  std::int32_t DurationSeconds() const;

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
  void PaintBox1Click();
  void PaintBox1DblClick();
  bool PaintBox1DragOver(const TChainDragSource& source, std::int32_t x, std::int32_t y);
  void PaintBox1DragDrop(const TChainDragSource& source, std::int32_t x, std::int32_t y);
  // The element whose title strip was last pressed for a drag, until the drag starts or the
  // press ends; nullptr for none.
  TStdLink* DragCandidate() const { return dragCandidate_; }
  void ClearDragCandidate() { dragCandidate_ = nullptr; }

  // --- On-line values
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
  // A run starts with spreadsheet sampling wanted.
  void OpenExcelSheet();
  // The page control shows a page (0 Design, 1 On-line, 2 Samples, 3 Scope).
  void SetActivePage(int page);

  // --- Samples and scope settings
  void SetXLInterval(std::uint8_t index);
  void SetScopeTime(std::uint8_t index);
  void ApplyXLMask();
  void ApplyScopeChannel();
  void ShowScopeChannel();

  // --- ILinkOwner
  TRectifier* GetRectifier() const override { return Rectifier; }
  TNetForm* GetNet() const override { return net_; }
  const TObjectsTree* GetTree() const override { return &tree_; }
  IRecipeDialogs& GetDialogs() const override { return dialogs_; }
  std::uint16_t GetRectifierNumber() const override { return RectifierNumber; }
  double GetVoc() const override { return Voc; }
  bool GetOldPointTimes() const override { return OldPointTimes; }
  void SetChainRemainsText(const std::string& text) override;
  TChainDuration GetDesignDuration() const override { return DesignDuration; }
  bool GetRepeatForever() const override { return RepeatForever; }
  void SetElapsedSeconds(std::int64_t seconds) override { ElapsedSeconds = seconds; }
  void LinkClick(int kind, TStdLink& link) override { WMLinkClick(kind, link); }

  // What the window was handed.
  IRecipeHost& Host() const { return host_; }
  TObjectsTree& Tree() const { return tree_; }

  void SetView(IMDIChildView* view) { view_ = view; }
  // The window's caption: its file name without folder.
  void SetCaption(const std::string& caption);

  // --- The window's own fields
  std::uint16_t RectifierNumber = 0;
  std::uint16_t ElectrolyteNumber = 0;
  float Area = 0;  // cm2; only values above 0 are stored
  bool RepeatForever = false;
  TChargeData OnlineCharge;
  bool OnlineQtotalDerived = false;
  TChainDuration Remaining;
  double Voc = 0;  // mV
  bool Online = false;
  std::uint8_t TimeBase = 0;
  std::uint8_t SampleInterval = 0;
  TRectifier* Rectifier = nullptr;
  TStdLink* SimulationLink = nullptr;
  bool Modified = false;
  std::string FileName;
  std::uint16_t LinkCount = 0;
  TStdLink* FirstLink = nullptr;
  TStdLink* LastLink = nullptr;
  std::string Creator;
  std::string Description;
  std::array<std::uint8_t, 4> FileVersion{};  // as written, the first number first
  std::string RefElectrodeName;
  std::int32_t RefElectrodePotential = 0;  // mV
  double Ohms = 0;
  bool Compensate = false;
  std::uint16_t DigitalCompensation = 0;
  TProcessParams ProcessParams;
  bool OldPointTimes = false;
  TChainDuration DesignDuration;
  TChargeData DesignCharge;
  std::int64_t ElapsedSeconds = 0;
  std::array<TChannelControl, 8> ChannelControls;
  std::vector<std::string> PostList;  // command and value lines queued for the rectifier
  std::array<double, 8> ChannelValues{};
  std::uint16_t NextRow = 0;
  bool Sampling = false;
  std::uint8_t SampleMask = 0;
  std::uint8_t ScopeChannel = 0;
  TScopeTrace ScopeTrace;  // the latest sweep; the window paints it

  // --- What the window shows
  std::string Caption;
  // The chain area: PaintBox1's height and SizeMarker's place, which sets the scroll range.
  std::int32_t PaintBoxHeight = 0;
  std::int32_t SizeMarkerLeft = 0;
  std::int32_t SizeMarkerTop = 0;
  // Design page.
  std::string ChainDurationLabel;
  std::string ChainQcLabel;
  std::string ChainQaLabel;
  std::string ChainChargeLabel;
  std::string ThicknessLabel;
  // On-line page.
  bool OnlineTabSheetEnabled = false;
  std::string ChainRemainsLabel;
  std::string OnLineQcLabel;
  std::string OnLineQaLabel;
  std::string OnLineQtotalLabel;
  std::string OnLineThicknessLabel;
  // Samples page: per channel its name, value and unit.
  std::array<std::array<std::string, 3>, 8> VinStringGrid;
  // Scope page.
  std::string ScopeChannelLabel = "Channel";
  std::string TimeLabel = "Time";
  int CheckedTimeBase = 1;  // the time-base button checked, by index
  // ScopePaintBox's size in pixels, as the window last laid it out.
  std::int32_t ScopePaintBoxWidth = 0;
  std::int32_t ScopePaintBoxHeight = 0;
  // The page control's page: 0 Design, 1 On-line, 2 Samples, 3 Scope.
  int ActivePage = 0;
  // Relations.
  int Image1Index = 0;  // the main window's picture of the rectifier binding
  std::string RectifierLabel;
  std::string ElectrolyteLabel;
  std::string AreaLabel;
  TCheckState RepeatForeverCheckBox;
  std::array<std::string, 4> StatusBar1;  // the status bar's panels
  bool SCCloseTimerEnabled = false;
  std::int32_t XLTimerInterval = 0;  // ms
  bool XLTimerEnabled = true;

 private:
  // ITreeChildListener: the objects tree's items.
  void ItemChanged(TTreeChild& item, TItemChanges what) override;
  void ItemDeleting(TTreeChild& item) override;

  // The rectifier with this number in the window's tree; nullptr for 0 or none.
  TRectifier* FindBound(std::uint16_t number) const;
  // The window shows its fields again.
  void Show();
  void Unlink(TStdLink* link);
  void InsertBefore(TStdLink* link, TStdLink* before);
  void FreeAllLinks();
  bool CloseRunningWindow();
  bool SaveForClose(bool keepName);

  IRecipeHost& host_;
  TObjectsTree& tree_;
  TNetForm* net_;
  IRecipeDialogs& dialogs_;
  IMDIChildView* view_;
  std::vector<TLinkPtr> links_;  // every element the window owns, in the chain or not
  TStdLink* dragCandidate_ = nullptr;
};
