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
  const std::string potential = std::to_string(recipe.RefElectrodePotential);
  // The window's electrode is always offered; a listed one keeps the potential of the files.
  if (List.Find(recipe.RefElectrodeName) < 0)
    List.Add(recipe.RefElectrodeName, potential);
  NameBox = recipe.RefElectrodeName;
  PotentialEdit = potential;
  NameBoxChange();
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
  PotentialEdit.clear();
  List.SaveBoth();
  NameBox = List.Names.empty() ? std::string() : List.Names.front();
  PotentialEdit = List.Potentials.empty() ? std::string() : List.Potentials.front();
  NameBoxChange();
}

bool TRefElectrodeDlg::FormCloseQuery() {
  try {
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
  // The name as the list file holds it, for the list and the recipe alike.
  NameBox = AsciiText::OneLine(NameBox);
  const int index = List.Find(NameBox);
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
  recipe.RefElectrodeName = NameBox.substr(0, RecipeNameMaxLength);
  recipe.SetVoc(potential);
}

void TRefElectrodeDlg::FormClose() {
  List = TRefElectrodes{};
}
