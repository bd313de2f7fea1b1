#include "recipe/ohmic_drop_dlg.h"

#include <cmath>

#include "link/str_to_int.h"
#include "platform/prompter.h"
#include "recipe/recipe.h"

void TOhmicDropDlg::SetFields(const TRecipe& recipe) {
  mOhmsEdit = std::to_string(std::llround(recipe.Ohms * 1000));
  CompensateCheckBox = recipe.Compensate;
}

bool TOhmicDropDlg::FormCloseQuery() {
  try {
    const std::int32_t value = SharedUtils::StrToInt(mOhmsEdit);
    if (value >= 0 && value <= MaxMilliohms) {
      milliohms_ = value;
      return true;
    }
  } catch (const EConvertError&) {
  }
  Prompter::Current().Message({.caption = "Error",
                               .text = "Valid range is 0 - 10.000 mOhms",
                               .icon = MessageIcon::Exclamation,
                               .buttons = mbOk});
  return false;
}

void TOhmicDropDlg::Apply(TRecipe& recipe) const {
  recipe.Ohms = milliohms_ / 1000.0;
  recipe.Compensate = CompensateCheckBox;
}
