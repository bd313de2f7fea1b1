/*
 * Copies a recipe window's values into the dialog's text fields and remembers that window.
 * AreaEditChange recomputes the charge and thickness labels through ShowCharges as the area is
 * typed. ApplyProperties writes description, creator and area back to the recipe. Both of those do
 * nothing until ShowProperties has set Window.
 */
#include "recipe/file_prop_dlg.h"

#include "link/key_value_readers.h"
#include "link/quantity_texts.h"
#include "recipe/electrolyte.h"
#include "recipe/mdi_child.h"

namespace {

constexpr std::size_t TextMaxLength = 255;

}  // namespace

void TFilePropDlg::ShowProperties(TMDIChild& window) {
  Window = &window;
  const TRecipe& recipe = window.Recipe();
  Caption = "Properties of  [" + window.Shown.Caption + "]";
  DescriptionMemo = recipe.Description;
  CreatorEdit = recipe.Creator;
  AreaEdit = SharedUtils::FixedText(recipe.Area, 3);
  // Rectifier number 0 means no rectifier is bound.
  RectifierLabel = recipe.RectifierNumber == 0 ? "None" : std::to_string(recipe.RectifierNumber);
  const TElectrolyte* electrolyte = recipe.FindBoundElectrolyte();
  ElectrolyteLabel = electrolyte != nullptr ? electrolyte->Name : "None";
  ChainDurationLabel = recipe.DesignDuration.Valid
                           ? SharedUtils::DurationToText(recipe.DesignDuration.Microseconds)
                           : std::string();
  ShowCharges(recipe.Area);
  Editable = window.Editable();
}

void TFilePropDlg::ShowCharges(float area) {
  const TRecipe& recipe = Window->Recipe();
  const TChargeData& charge = recipe.DesignCharge;
  // Without a valid designed charge all four labels go blank, so no stale totals remain from an
  // earlier area.
  if (!charge.Valid) {
    ChainChargeLabel.clear();
    ChainQcLabel.clear();
    ChainQaLabel.clear();
    ThicknessLabel.clear();
    return;
  }
  ChainChargeLabel = SharedUtils::ChargeToText(charge.Q);
  ChainQcLabel = SharedUtils::ChargeToText(charge.Qc);
  ChainQaLabel = SharedUtils::ChargeToText(charge.Qa);
  // The area passed in is the typed one, not the recipe's, so the thickness follows the edit
  // before OK.
  ThicknessLabel = SharedUtils::FixedText(recipe.Thickness(area, charge.Q), 1) + " \xB5";
}

void TFilePropDlg::AreaEditChange(const std::string& text) {
  AreaEdit = text;
  if (Window == nullptr)
    return;
  float area = 0;
  // Text that does not read as a number is passed on as area 0.
  if (!SharedUtils::TextToSingle(text, area))
    area = 0;
  ShowCharges(area);
}

void TFilePropDlg::ApplyProperties() {
  if (Window == nullptr)
    return;
  TRecipe& recipe = Window->Recipe();
  // Longer texts keep only their first TextMaxLength (255) characters.
  recipe.Description = DescriptionMemo.substr(0, TextMaxLength);
  recipe.Creator = CreatorEdit.substr(0, TextMaxLength);
  float area = 0;
  // An unreadable area, or 0, leaves the recipe's area unchanged.
  if (SharedUtils::TextToSingle(AreaEdit, area) && area != 0)
    recipe.SetArea(area);
}
