#pragma once

#include <array>
#include <functional>
#include <string>

#include "recipe/recipe_dialogs.h"

class TMDIChild;
class TNetForm;
class TRectifier;

// "Update Voc": before a recipe that uses a reference electrode goes down, the user keeps the
// open circuit potential (Voc) the recipe holds, takes the one the rectifier measures now, or
// adds none. This is the dialog's logic; the recipe dialogs' window shows the texts and gives the
// choice back. Made for each question; main thread only.
class TVocDlg {
 public:
  // The text above the buttons, line by line.
  static const std::array<const char*, 6> TextLines;

  // Without a rectifier the result is false and nothing is shown. Otherwise ActualVoc is what
  // the rectifier measures now through the engine (0 with ActualVocRead false when it cannot be
  // read, or without an engine: the dialog then offers no update to it), StoredVoc the recipe's
  // voc, and dialogs shows the question; each button but "Cancel download" sets the recipe's Voc
  // through setVoc, and only then is the result true.
  bool Execute(IRecipeDialogs& dialogs, TNetForm* net, TRectifier* rectifier, double voc,
               const std::function<void(double)>& setVoc);
  // For a recipe window: its dialogs, engine, bound rectifier and Voc; the choice goes through
  // its SetVoc.
  bool Execute(TMDIChild& window);

  // The captions of the first two buttons, with the values in whole mV; the first says when
  // there is no actual value.
  std::string AddOnlineVocCaption() const;
  std::string AddExpVocCaption() const;

  TMDIChild* Window = nullptr;  // the window of the last Execute
  double ActualVoc = 0;         // mV
  bool ActualVocRead = true;    // false: the rectifier gave no reading
  double StoredVoc = 0;         // mV
};
