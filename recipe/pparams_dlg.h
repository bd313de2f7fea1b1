#pragma once

#include <array>
#include <string>

#include "recipe/process_params.h"

// The "PMF Process Parameters" dialog: the PMF process parameters of a recipe window, in memory
// only. Its window (PParamsDlgWindow) shows the fields with their hints and asks GetFields on OK.
// Made once by the recipe dialogs' windows; main thread only.
class TPParamsDlg {
 public:
  static constexpr std::size_t RecipeNameMaxLength = 82;

  // A number field: its control's name, caption, unit (empty for none) and hint.
  struct TNumberControl {
    const char* Name;
    const char* Caption;
    const char* Unit;
    const char* Hint;
  };
  // In the order OK stores them.
  static const std::array<TNumberControl, 5> NumberControls;
  static constexpr const char* RecipeEditHint = "ST99:0";
  static constexpr const char* ClampCheckBoxHint = "N97:5";

  void SetFields(const TProcessParams& params);
  // OK: every number is checked first. A text that is no whole number shows the value-error box
  // and is answered by its control's name, the record left whole; otherwise the record takes
  // every field and the answer is nullptr.
  const char* GetFields(TProcessParams& params) const;

  std::string RecipeEdit;
  // By NumberControls: recipe number, flow rate, temperature, purge, GPM multiplier.
  std::array<std::string, 5> NumberEdits;
  bool ClampCheckBox = false;
};
