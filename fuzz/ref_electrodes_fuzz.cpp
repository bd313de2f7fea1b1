// The reference electrode files and the dialog's OK. The input is cut at NUL bytes into
// "kestrum.ref", "kestrum.pot", a name and potential typed into the dialog, and the recipe's own
// electrode name. Any two files load without harm into two lists of the same length, and the
// lists saved load back the same. The recipe's electrode, whatever bytes it holds, accepted with
// OK untouched or after picking any listed name, adds no name to the list and writes nothing. A
// new name accepted with OK is written with the lists as the dialog holds them, and the files
// read again find the recipe's electrode.
#include <string>
#include <vector>

#include "fuzz/recipe_fixture.h"
#include "platform/ascii_text.h"
#include "recipe/ref_electrode_dlg.h"
#include "recipe/ref_electrodes.h"

namespace {

// The input cut at its NUL bytes into at most count parts.
std::vector<std::string> Parts(std::string_view bytes, std::size_t count) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    const std::size_t cut = bytes.find('\0');
    if (cut == std::string_view::npos)
      break;
    parts.emplace_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + 1);
  }
  parts.emplace_back(bytes);
  return parts;
}

void WriteLists(const std::string& ref, const std::string& pot) {
  FuzzSupport::WriteFile("kestrum.ref", ref);
  FuzzSupport::WriteFile("kestrum.pot", pot);
  std::filesystem::remove(TRefElectrodes::RefFile().string() + ".bak");
  std::filesystem::remove(TRefElectrodes::PotFile().string() + ".bak");
}

// A recipe keeps at most this much of its electrode's name.
constexpr std::size_t MaxRecipeNameLength = 255;
// The listed names picked in turn, from the first.
constexpr int MaxPicks = 8;

bool SameLists(const TRefElectrodes& a, const TRefElectrodes& b) {
  return a.Names == b.Names && a.Potentials == b.Potentials;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecipeFixture fixture;
  const std::vector<std::string> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size), 5);
  WriteLists(parts[0], parts.size() > 1 ? parts[1] : std::string());

  // Loaded, saved and loaded again: the same lists.
  TRefElectrodes first;
  first.Load();
  if (first.Names.size() != first.Potentials.size())
    FuzzSupport::Fail("names and potentials of different lengths");
  if (!first.SaveBoth())
    return 0;
  TRefElectrodes again;
  again.Load();
  if (!SameLists(again, first))
    FuzzSupport::Fail("saved reference electrodes load back differently");

  // The recipe's own electrode, accepted untouched and after each pick from the list.
  if (parts.size() > 4) {
    TRecipe& recipe = fixture.NewRecipe();
    recipe.RefElectrodeName = parts[4].substr(0, MaxRecipeNameLength);
    recipe.RefElectrodePotential = 100;
    for (int pick = -1; pick < MaxPicks; ++pick) {
      TRefElectrodeDlg dialog;
      dialog.FormActivate(recipe);
      if (pick >= static_cast<int>(dialog.List.Names.size()))
        break;
      if (pick >= 0)
        dialog.NameBoxClick(pick);
      const std::vector<std::string> shown = dialog.List.Names;
      if (!dialog.FormCloseQuery())
        continue;  // a listed potential that is no valid number
      dialog.OKBtnClick();
      dialog.Store(recipe);
      if (dialog.List.Names != shown)
        FuzzSupport::Fail("OK added a name the list holds");
      TRefElectrodes after;
      after.Load();
      if (!SameLists(after, again))
        FuzzSupport::Fail("OK on a name from the list wrote the files");
      if (dialog.List.Find(dialog.NameBox) < 0)
        FuzzSupport::Fail("OK took a name the list does not hold");
    }
  }

  // A name typed into the box (which takes ten characters) and accepted with a valid potential.
  if (parts.size() < 4)
    return 0;
  TRecipe& recipe = fixture.NewRecipe();
  TRefElectrodeDlg dialog;
  dialog.FormActivate(recipe);
  dialog.NameBoxKeyDown();
  dialog.NameBox = parts[2].substr(0, TRefElectrodeDlg::NameMaxLength);
  dialog.PotentialEdit = parts[3];
  dialog.PotentialEditEnter();
  if (!dialog.FormCloseQuery())
    return 0;
  // A listed name is taken as it is, any other on one line.
  const bool added = dialog.List.Find(dialog.NameBox) < 0 &&
                     dialog.List.Find(AsciiText::OneLine(dialog.NameBox)) < 0;
  dialog.OKBtnClick();
  dialog.Store(recipe);
  TRefElectrodes after;
  after.Load();
  if (added && !SameLists(after, dialog.List))
    FuzzSupport::Fail("a name accepted with OK is written otherwise than the dialog holds it");
  if (added && after.Find(recipe.RefElectrodeName) < 0)
    FuzzSupport::Fail("the recipe's new electrode is not found in the files read again");
  return 0;
}
