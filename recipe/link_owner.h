#pragma once

#include <cstdint>
#include <string>

#include "link/rectifier.h"

class IRecipeDialogs;
class TNetForm;
class TObjectsTree;
class TStdLink;

// A duration that may be unknown: a chain with an element of unknown duration has none.
struct TChainDuration {
  bool Valid = false;
  std::int64_t Microseconds = 0;
};

// Everything an element needs of the recipe that owns it and of the window showing that recipe.
// The recipe (TRecipe) implements it and passes on to its window what is the window's; an element
// keeps a pointer to its owner for its whole life. Main thread only.
class ILinkOwner {
 public:
  virtual ~ILinkOwner() = default;

  // The bound rectifier, nullptr when none is bound.
  virtual TRectifier* GetRectifier() const = 0;
  // The command engine the window talks through; nullptr for a window that never talks.
  virtual TNetForm* GetNet() const = 0;
  // The objects tree the window was given, whose devices elements refer to by number; nullptr for
  // a window without one.
  virtual const TObjectsTree* GetTree() const = 0;
  // The dialogs the window and its elements open (the element editors among them).
  virtual IRecipeDialogs& GetDialogs() const = 0;
  // The number of the bound rectifier, 0 when none.
  virtual std::uint16_t GetRectifierNumber() const = 0;
  // The preset open-circuit voltage in mV.
  virtual double GetVoc() const = 0;
  // The recipe file being read stores point times in units of XScale percent (old files).
  virtual bool GetOldPointTimes() const = 0;
  // The run state the window shows; elements are coloured by it.
  virtual TRunState WindowRunState() = 0;
  virtual void SetOnline(bool online) = 0;
  // The remaining time of the whole chain on the window's on-line page.
  virtual void SetChainRemainsText(const std::string& text) = 0;
  virtual void SetModified(bool modified) = 0;
  // The designed duration of the whole chain, loops included.
  virtual TChainDuration GetDesignDuration() const = 0;
  virtual bool GetRepeatForever() const = 0;
  // The elapsed run time of the whole recipe the running element last reported.
  virtual void SetElapsedSeconds(std::int64_t seconds) = 0;
  // A click on an element's title strip: kind 0 plain, 1 with Ctrl, 2 right button, 3 double
  // click. The element may be freed by what the window does.
  virtual void LinkClick(int kind, TStdLink& link) = 0;
};
