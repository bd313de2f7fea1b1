#include "recipe/ohmic_drop_dlg.h"

#include "link/quantity_texts.h"
#include "link/rounding.h"
#include "link/str_to_int.h"
#include "platform/prompter.h"
#include "recipe/recipe.h"

void TOhmicDropDlg::SetFields(const TRecipe& recipe) {
  // Ohms as its file holds it, in decimals: 0.0025 is 2.5 mOhms, which goes to 2.
  const std::optional<std::int64_t> milliohms = Rounding::DecimalProduct(recipe.Ohms, 1000, 1);
  // A drop beyond 64 bits is shown as it is; OK takes only 0 to 10000.
  mOhmsEdit =
      milliohms ? std::to_string(*milliohms) : SharedUtils::FixedText(recipe.Ohms * 1000, 0);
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
