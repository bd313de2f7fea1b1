/*
 * Checks and reads the percentage typed in the scale dialog; FormCloseQuery and Execute both go
 * through ParsePercent, so a text refused at closing is refused when read.
 */
#include "designer/scale_amp_dlg.h"

#include "link/key_value_readers.h"
#include "link/value_error.h"

std::optional<std::uint16_t> TScaleAmpDlg::ParsePercent(std::string_view text) {
  std::int32_t value = 0;
  // Read into 32 bits first so that negative and too-large values can be refused before narrowing.
  if (!SharedUtils::TextToInteger(text, value) || value < 0 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

bool TScaleAmpDlg::FormCloseQuery(std::string_view text) {
  if (ParsePercent(text))
    return true;
  ValueError::Show("Valid scale value is an integer in the range 0-65535");
  view_.FocusScaleEdit();
  return false;
}

bool TScaleAmpDlg::Execute(std::uint16_t& percent) {
  if (!view_.ShowModal())
    return false;
  // OK was let through only with a valid text.
  const std::optional<std::uint16_t> value = ParsePercent(view_.ScaleText());
  if (!value)
    return false;
  percent = *value;
  return true;
}
