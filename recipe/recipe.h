#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "link/listeners.h"
#include "link/tree_child_listener.h"
#include "recipe/link_owner.h"
#include "recipe/process_params.h"
#include "recipe/recipe_chain.h"
#include "recipe/recipe_listener.h"

class IRecipeDialogs;
class IRecipeView;
class TElectrolyte;
class TNetForm;
class TObjectsTree;

// One recipe: its chain of elements with their loops (TRecipeChain), the designed totals, the
// bindings to a rectifier and an electrolyte by number with the substrate area, and what its
// file keeps (names, reference electrode, ohmic drop, Voc, repeat forever, the sampling and scope
// settings, the file's version). It owns its elements and is their owner (ILinkOwner); what an
// element asks that is the window's goes to the view it was handed (none: nothing is shown, and
// the run state is Passive). It listens to the objects tree: a change of the rectifier or
// electrolyte bound to it by number is taken in, and a rectifier that goes (by number, or the
// object it holds) unbinds it. Each operation announces what it changed to the recipe's
// listeners once it is done (IRecipeListener). The fields are the recipe's data: whoever writes
// one directly (a property dialog) calls SetModified(true) after, as every edit does. Its recipe
// window (TMDIChild) owns it; the tree, engine and dialogs are handed in and must outlive it.
// Main thread only.
class TRecipe : public TRecipeChain, public ILinkOwner, private ITreeChildListener {
 public:
  // The engine may be nullptr for a recipe that never talks; view nullptr for one without a
  // window.
  TRecipe(TObjectsTree& tree, TNetForm* net, IRecipeDialogs& dialogs, IRecipeView* view = nullptr);
  ~TRecipe() override;

  void AddListener(IRecipeListener& listener) { listeners_.Add(listener); }
  void RemoveListener(IRecipeListener& listener) { listeners_.Remove(listener); }

  // The values of a new recipe, the default rectifier and electrolyte of the tree bound.
  void NewRecipe();
  // True: an edit; the totals follow it. False: saved or freshly read.
  void SetModified(bool flag) override;

  // --- The chain (the look-ups and loop queries are TRecipeChain's)
  // A new element of the registered type name (nullptr for none), its common data copied from
  // templateLink when given, appended with the lowest free number. Neither marks the recipe
  // modified nor lays out the other frames.
  TStdLink* AddLink(const std::string& name, const TStdLink* templateLink);
  void RemoveLink(TStdLink* link);
  void DeleteLink(TStdLink* link);
  // An element of this recipe leaves it, out of the chain and without frame or owner, to be held
  // apart from any window (the edit commands' holders); nullptr when the recipe does not own it.
  TLinkPtr HandOutLink(TStdLink* link);
  // A held element is appended keeping its number: this recipe owns it and its window shows it.
  // nullptr, the element left in held, when no frame could be made.
  TStdLink* TakeLink(TLinkPtr& held);
  // link before before (nullptr: to the end), marking the recipe modified; nothing when link is
  // before, or either is not in the chain.
  void MoveLink(TStdLink* link, TStdLink* before);
  void Renumber();

  // --- Totals
  void CalcChainTotals(bool& DurationValid, TChargeData& Charge, std::int64_t& Duration) const;
  // Every element's Recalculate first when Recalculate is set; then DesignDuration and
  // DesignCharge.
  void UpdateDesignTotals(bool Recalculate);
  // The plated thickness in µm for the bound electrolyte; 0 when it cannot be computed.
  float Thickness(float area, double charge) const;
  // The designed duration in whole seconds, within 0..2147483647.
  std::int32_t DurationSeconds() const;

  // --- Bindings
  // Binds the rectifier with this number (none has it, or 0: none).
  void BindRectifier(std::uint16_t number);
  // The bound rectifier's state is taken in again: the totals follow its ratings.
  void RefreshRectifierBinding();
  void BindElectrolyte(std::uint16_t number);
  // The bound electrolyte's data is taken in again: the thickness follows it.
  void RefreshElectrolyteBinding();
  // The rectifier with the bound number in the tree now (a renumbered one is not); nullptr for
  // none.
  TRectifier* FindBoundRectifier() const;
  const TElectrolyte* FindBoundElectrolyte() const;
  // Only values above 0 are taken.
  void SetArea(float value);

  // --- What the file keeps
  // Marks the recipe modified without an edit's other steps: the window stays on-line.
  void SetVoc(double value);
  void SetRepeatForever(bool value);
  void SetSampleInterval(std::uint8_t index);
  void SetTimeBase(std::uint8_t index);

  // --- Files (FileName and Modified stay as they are)
  // The chain emptied, then the file read into the recipe; its reader's answer.
  bool LoadFromFile(const std::string& name);
  bool SaveToFile(const std::string& name);

  // --- ILinkOwner
  TRectifier* GetRectifier() const override { return Rectifier; }
  TNetForm* GetNet() const override { return net_; }
  const TObjectsTree* GetTree() const override { return &tree_; }
  IRecipeDialogs& GetDialogs() const override { return dialogs_; }
  std::uint16_t GetRectifierNumber() const override { return RectifierNumber; }
  double GetVoc() const override { return Voc; }
  bool GetOldPointTimes() const override { return OldPointTimes; }
  TRunState WindowRunState() override;
  void SetOnline(bool flag) override;
  void SetChainRemainsText(const std::string& text) override;
  TChainDuration GetDesignDuration() const override { return DesignDuration; }
  bool GetRepeatForever() const override { return RepeatForever; }
  void SetElapsedSeconds(std::int64_t seconds) override;
  void LinkClick(int kind, TStdLink& link) override;

  TObjectsTree& Tree() const { return tree_; }

  // --- The recipe's data
  std::uint16_t RectifierNumber = 0;
  std::uint16_t ElectrolyteNumber = 0;
  TRectifier* Rectifier = nullptr;  // the object bound, nullptr for none
  float Area = 0;                   // cm2; only values above 0 are stored
  bool RepeatForever = false;
  double Voc = 0;  // mV
  bool Modified = false;
  std::string FileName;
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
  // Index of the spreadsheet sampling interval: 1 s, 10 s, 1 min, 10 min, 1 h.
  static constexpr std::uint8_t SampleIntervalCount = 5;
  std::uint8_t SampleInterval = 0;
  std::uint8_t SampleMask = 0;  // bit k: channel k goes into the spreadsheet
  std::uint8_t ScopeChannel = 0;
  std::uint8_t TimeBase = 0;  // index of the scope time base

 private:
  // Gathers what the operations under way change; the outermost one announces it as it ends.
  class TChangeScope {
   public:
    explicit TChangeScope(TRecipe& recipe) : recipe_(recipe) { ++recipe_.depth_; }
    ~TChangeScope();
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;

   private:
    TRecipe& recipe_;
  };

  void Changed(TRecipeChanges what) { pending_ |= what; }
  void LinkFreeing(TStdLink& link) override;

  // ITreeChildListener: the objects tree's items.
  void ItemChanged(TTreeChild& item, TItemChanges what) override;
  void ItemDeleting(TTreeChild& item) override;

  TObjectsTree& tree_;
  TNetForm* net_;
  IRecipeDialogs& dialogs_;
  IRecipeView* view_;
  TListeners<IRecipeListener> listeners_;
  TRecipeChanges pending_ = 0;
  int depth_ = 0;
};
