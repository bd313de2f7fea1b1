/*
 * Backs the reference-electrode dialog: a named list of electrodes and potentials loaded from
 * files, a name box, a potential edit, and the choice stored into a recipe. FormActivate loads the
 * list and puts the recipe's electrode into it. FormCloseQuery checks the potential, OKBtnClick
 * writes a new name or an edited potential back to the files, Store copies both into the recipe,
 * and FormClose empties the state. filePotentials_ runs parallel to List and holds what the files
 * gave, so a removal never saves the recipe's own potential.
 */
#include "recipe/ref_electrode_dlg.h"

#include "link/str_to_int.h"
#include "platform/ascii_text.h"
#include "platform/prompter.h"
#include "recipe/recipe.h"

namespace {

constexpr const char* NoElectrode = "(None)";
constexpr std::int32_t MaxPotential = 3000;  // mV either way
constexpr std::size_t RecipeNameMaxLength = 255;

}  // namespace

void TRefElectrodeDlg::FormActivate(const TRecipe& recipe) {
  TypingNewName = false;
  PotentialEdited = false;
  List.Load();
  // Taken before the recipe's potential overwrites its entry in List.
  filePotentials_ = List.Potentials;
  // The window's electrode is always offered, with the window's potential. Its name is looked up
  // as the files would hold it, so that OK finds it again.
  const std::string name = ListedName(recipe.RefElectrodeName);
  const std::string potential = std::to_string(recipe.RefElectrodePotential);
  if (const int index = List.Find(name); index >= 0) {
    List.Potentials[index] = potential;
  } else {
    List.Add(name, potential);
    // Keeps filePotentials_ the same length and order as List.
    filePotentials_.push_back(potential);
  }
  NameBox = name;
  PotentialEdit = potential;
  NameBoxChange();
}

std::string TRefElectrodeDlg::ListedName(const std::string& name) const {
  // A name already listed is kept as it is; otherwise it is reduced to one line of ASCII text.
  return List.Find(name) >= 0 ? name : AsciiText::OneLine(name);
}

void TRefElectrodeDlg::NameBoxChange() {
  RemoveBtnEnabled = !TypingNewName && NameBox != NoElectrode;
}

void TRefElectrodeDlg::NameBoxClick(int index) {
  if (index < 0 || index >= static_cast<int>(List.Names.size()))
    return;
  NameBox = List.Names[index];
  PotentialEdit = List.Potentials[index];
  TypingNewName = false;
  NameBoxChange();
}

void TRefElectrodeDlg::NameBoxKeyDown() {
  TypingNewName = true;
  RemoveBtnEnabled = false;
}

void TRefElectrodeDlg::PotentialEditEnter() {
  PotentialEdited = true;
}

void TRefElectrodeDlg::RemoveBtnClick() {
  const int index = List.Find(NameBox);
  if (NameBox == NoElectrode || index < 0)
    return;
  List.Remove(index);
  // Erased at the same index, so the two lists stay parallel.
  filePotentials_.erase(filePotentials_.begin() + index);
  PotentialEdit.clear();
  // The entries kept go back to the files with the potentials the files gave them.
  const TRefElectrodes kept{List.Names, filePotentials_};
  kept.SaveBoth();
  NameBox = List.Names.empty() ? std::string() : List.Names.front();
  PotentialEdit = List.Potentials.empty() ? std::string() : List.Potentials.front();
  NameBoxChange();
}

bool TRefElectrodeDlg::FormCloseQuery() {
  try {
    // A non-number throws EConvertError and, like an out-of-range value, falls through to the
    // error and keeps the dialog open.
    const std::int32_t potential = SharedUtils::StrToInt(PotentialEdit);
    if (potential >= -MaxPotential && potential <= MaxPotential)
      return true;
  } catch (const EConvertError&) {
  }
  Prompter::Current().Message({.caption = "Error",
                               .text = "Valid potential range is \xB1"
                                       "3000 mV",
                               .icon = MessageIcon::Exclamation,
                               .buttons = mbOk});
  return false;
}

void TRefElectrodeDlg::OKBtnClick() {
  // The name as the list's files hold it, for the list and the recipe alike.
  NameBox = ListedName(NameBox);
  const int index = List.Find(NameBox);
  // An unlisted name saves both files; a listed one saves only the potentials, and only if the
  // edit was entered.
  if (index < 0) {
    List.Add(NameBox, PotentialEdit);
    List.SaveBoth();
  } else if (PotentialEdited) {
    List.Potentials[index] = PotentialEdit;
    List.SavePotentials();
  }
}

void TRefElectrodeDlg::Store(TRecipe& recipe) const {
  const std::int32_t potential = SharedUtils::StrToInt(PotentialEdit);
  recipe.RefElectrodePotential = potential;
  // The name is cut to 255 characters, and the potential also becomes the recipe's Voc.
  recipe.RefElectrodeName = NameBox.substr(0, RecipeNameMaxLength);
  recipe.SetVoc(potential);
}

void TRefElectrodeDlg::FormClose() {
  List = TRefElectrodes{};
  filePotentials_.clear();
}
