/*
 * Moves the PMF process parameters between a TProcessParams record and the dialog's text fields.
 * Numbers pairs each NumberControls entry with its record field, so SetFields and GetFields walk
 * both in the same index order.
 */
#include "recipe/pparams_dlg.h"

#include "link/str_to_int.h"
#include "link/value_error.h"

const std::array<TPParamsDlg::TNumberControl, 5> TPParamsDlg::NumberControls = {{
    {"RecipeNumberEdit", "Number", "", "N97:2"},
    {"FlowRateEdit", "Flowrate", "GPM", "N97:1"},
    {"TempEdit", "Temperature", "F", "N97:3"},
    {"PurgeEdit", "Purge", "GPM", "N97:6"},
    {"GPMMultEdit", "Multiplier", "", "N97:7"},
}};

namespace {

// The record's numbers in the order of NumberControls.
std::array<std::int32_t*, 5> Numbers(TProcessParams& params) {
  return {&params.RecipeNumber, &params.FlowRate, &params.Temperature, &params.Purge,
          &params.GPMMultiplier};
}

}  // namespace

void TPParamsDlg::SetFields(const TProcessParams& params) {
  RecipeEdit = params.RecipeName.substr(0, RecipeNameMaxLength);
  // Numbers needs a non-const record to point into, so SetFields reads through a local copy.
  TProcessParams copy = params;
  const std::array<std::int32_t*, 5> numbers = Numbers(copy);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    NumberEdits[i] = std::to_string(*numbers[i]);
  ClampCheckBox = params.Clamp;
}

const char* TPParamsDlg::GetFields(TProcessParams& params) const {
  std::array<std::int32_t, 5> values{};
  // All five texts are parsed before anything is stored. A bad field therefore leaves the record
  // exactly as it was, and the first bad one in NumberControls order is the one reported.
  for (std::size_t i = 0; i < values.size(); ++i) {
    try {
      values[i] = SharedUtils::StrToInt(NumberEdits[i]);
    } catch (const EConvertError&) {
      ValueError::Show("'" + NumberEdits[i] + "' is not a valid integer value.");
      return NumberControls[i].Name;
    }
  }
  // The name is cut to RecipeNameMaxLength (82) on the way in as well as when it is shown.
  params.RecipeName = RecipeEdit.substr(0, RecipeNameMaxLength);
  const std::array<std::int32_t*, 5> numbers = Numbers(params);
  for (std::size_t i = 0; i < values.size(); ++i)
    *numbers[i] = values[i];
  params.Clamp = ClampCheckBox;
  return nullptr;
}
