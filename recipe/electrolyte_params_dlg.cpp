/*
 * Turns an electrolyte into the dialog's text fields and back. Execute keeps the opening fields so
 * that Store can tell whether the oxidation-state text was changed, then relabels and re-sorts the
 * branch.
 */
#include "recipe/electrolyte_params_dlg.h"

#include "link/key_value_readers.h"
#include "link/objects_tree.h"
#include "link/quantity_texts.h"

namespace {

constexpr std::size_t MaxText = 255;

std::string OxidationText(int state) {
  // Positive states get a plus sign: 2 gives "+2", -1 gives "-1" and 0 gives "0".
  return state > 0 ? "+" + std::to_string(state) : std::to_string(state);
}

}  // namespace

TElectrolyteParamsDlg::TFields TElectrolyteParamsDlg::Fields(const TElectrolyte& electrolyte) {
  TFields fields;
  fields.Number = std::to_string(electrolyte.Number);
  fields.Note = electrolyte.Name;
  fields.Metal = electrolyte.Metal;
  // The numbers are shown rounded and read back on OK, so a density of 8.9087 becomes 8.909 even
  // when it is left untouched.
  fields.Density = SharedUtils::FixedText(electrolyte.Density, 3);
  fields.AtomicWeight = SharedUtils::FixedText(electrolyte.AtomicWeight, 3);
  for (int state = 1; state <= 4; ++state)
    fields.OxidationStates.push_back(OxidationText(state));
  fields.OxidationState = OxidationText(electrolyte.OxidationState);
  fields.Efficiency = SharedUtils::FixedText(electrolyte.Efficiency, 1);
  fields.DefaultElectrolyte = electrolyte.Default;
  return fields;
}

void TElectrolyteParamsDlg::Store(const TFields& opened, const TFields& fields,
                                  TElectrolyte& electrolyte) {
  electrolyte.Name = fields.Note.substr(0, MaxText);
  electrolyte.Metal = fields.Metal.substr(0, MaxText);
  SharedUtils::TextToSingle(fields.Density, electrolyte.Density);
  SharedUtils::TextToSingle(fields.AtomicWeight, electrolyte.AtomicWeight);
  // Comparing against the opening text keeps a state outside 1..4, such as 6 shown as "+6", when
  // the combo is left alone; once the text changes, "+3" stores 3 and any unlisted text stores 0.
  if (fields.OxidationState != opened.OxidationState) {
    electrolyte.OxidationState = 0;
    for (std::size_t i = 0; i < fields.OxidationStates.size(); ++i)
      if (fields.OxidationState == fields.OxidationStates[i])
        electrolyte.OxidationState = static_cast<std::int8_t>(i + 1);
  }
  SharedUtils::TextToSingle(fields.Efficiency, electrolyte.Efficiency);
  // The default mark is set last; the siblings' labels are refreshed afterwards by Execute.
  electrolyte.SetDefault(fields.DefaultElectrolyte);
}

bool TElectrolyteParamsDlg::Execute(TElectrolyte& electrolyte) {
  const TFields opened = Fields(electrolyte);
  TFields fields = opened;
  if (!view_.ShowModal(fields))
    return false;
  Store(opened, fields, electrolyte);
  // A new default takes the brackets from the old one, so the whole branch is relabelled.
  electrolyte.RefreshSiblings();
  if (TTreeNode* node = TreeChildUnit::FindNode(&electrolyte); node && node->Parent())
    node->Tree().AlphaSort(node->Parent());
  return true;
}
