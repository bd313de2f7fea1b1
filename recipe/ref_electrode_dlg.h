#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recipe/ref_electrodes.h"

class TRecipe;

// "Select reference electrode": the user picks or types the electrode of a recipe window and its
// potential; the list of electrodes (TRefElectrodes) is loaded fresh at each showing and written
// by Remove, and by OK for a new name or an entered potential. The window's own electrode is
// always in the list shown; its potential shows in PotentialEdit but enters the list's files only
// when typed and accepted. Its window (RefElectrodeDlgWindow) mirrors the fields and forwards the
// handlers. Made once by the recipe dialogs' windows; main thread only.
class TRefElectrodeDlg {
 public:
  static constexpr int NameMaxLength = 10;

  // Opening for a recipe's electrode.
  void FormActivate(const TRecipe& recipe);
  // Sets the remove button's state by the name box.
  void NameBoxChange();
  // A name picked from the drop-down list.
  void NameBoxClick(int index);
  // A key pressed in the name box.
  void NameBoxKeyDown();
  void PotentialEditEnter();
  void RemoveBtnClick();
  // Every close, Cancel included: the potential must be a whole number of -3000 to 3000 mV;
  // otherwise the "Error" box says so and the dialog stays.
  bool FormCloseQuery();
  // OK, after FormCloseQuery accepted: the list takes a new name, or an entered potential.
  void OKBtnClick();
  // After OK: the recipe takes the name, the potential and, as its preset Voc, the potential.
  void Store(TRecipe& recipe) const;
  // The dialog closed: the lists go.
  void FormClose();

  bool TypingNewName = false;
  bool PotentialEdited = false;
  TRefElectrodes List;
  std::string NameBox;  // the name box's text
  std::string PotentialEdit;
  bool RemoveBtnEnabled = true;
};
