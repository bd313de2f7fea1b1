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
  ComboBox1 = recipe.RefElectrodeName;
  Edit1 = potential;
  ComboBox1Change();
}

void TRefElectrodeDlg::ComboBox1Change() {
  RemoveBtnEnabled = !TypingNewName && ComboBox1 != NoElectrode;
}

void TRefElectrodeDlg::ComboBox1Click(int index) {
  if (index < 0 || index >= static_cast<int>(List.Names.size()))
    return;
  ComboBox1 = List.Names[index];
  Edit1 = List.Potentials[index];
  TypingNewName = false;
  ComboBox1Change();
}

void TRefElectrodeDlg::ComboBox1KeyDown() {
  TypingNewName = true;
  RemoveBtnEnabled = false;
}

void TRefElectrodeDlg::Edit1Enter() {
  PotentialEdited = true;
}

void TRefElectrodeDlg::RemoveBtnClick() {
  const int index = List.Find(ComboBox1);
  if (ComboBox1 == NoElectrode || index < 0)
    return;
  List.Remove(index);
  Edit1.clear();
  List.SaveBoth();
  ComboBox1 = List.Names.empty() ? std::string() : List.Names.front();
  Edit1 = List.Potentials.empty() ? std::string() : List.Potentials.front();
  ComboBox1Change();
}

bool TRefElectrodeDlg::FormCloseQuery() {
  try {
    const std::int32_t potential = SharedUtils::StrToInt(Edit1);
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
  ComboBox1 = AsciiText::OneLine(ComboBox1);
  const int index = List.Find(ComboBox1);
  if (index < 0) {
    List.Add(ComboBox1, Edit1);
    List.SaveBoth();
  } else if (PotentialEdited) {
    List.Potentials[index] = Edit1;
    List.SavePotentials();
  }
}

void TRefElectrodeDlg::Store(TRecipe& recipe) const {
  const std::int32_t potential = SharedUtils::StrToInt(Edit1);
  recipe.RefElectrodePotential = potential;
  recipe.RefElectrodeName = ComboBox1.substr(0, RecipeNameMaxLength);
  recipe.SetVoc(potential);
}

void TRefElectrodeDlg::FormClose() {
  List = TRefElectrodes{};
}
