#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recipe/ref_electrodes.h"

class TRecipe;

// "Select reference electrode": the user picks or types the electrode of a recipe window and its
// potential; the list of electrodes (TRefElectrodes) is loaded fresh at each showing and written
// by Remove, and by OK for a new name or an entered potential. The window's own electrode is
// always in the list shown, with the window's potential, which is shown and picked; OK writes the
// list as shown, while Remove writes the files' own potentials for the entries it keeps, so the
// window's value enters the files only with an OK that writes them. Its window
// (RefElectrodeDlgWindow) mirrors the fields and forwards the handlers. Made once by the recipe
// dialogs' windows; main thread only.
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

 private:
  // A listed name as it is; any other on one line, as the list's files and the recipe's keep it.
  std::string ListedName(const std::string& name) const;

  // Beside List.Potentials: the potential each entry has in the files (the window's own for its
  // electrode when the files lack it).
  std::vector<std::string> filePotentials_;
};
