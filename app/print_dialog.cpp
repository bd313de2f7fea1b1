/*
 * Holds the print-size dialog's edit texts and check boxes. Sizes are shown with two decimals.
 * While the user types in one field, Scale equally ties width and height through Ratio (width
 * divided by height). Accept copies the choices out only when both sizes parse above zero.
 */
#include "app/print_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "link/value_error.h"

std::string TPrintDialog::SizeText(double value) {
  char text[64];
  // For example, 1.5 shows as "1.50".
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

double TPrintDialog::SizeValue(const std::string& text) {
  // The whole text must be the number; a leading or trailing space is not.
  if (text.empty() || text.find_first_of(" \t,") != std::string::npos)
    return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Any trailing text fails the parse, and so does a value that is not finite: both "12cm" and
  // "inf" give 0.
  return end == text.c_str() + text.size() && std::isfinite(value) ? value : 0;
}

void TPrintDialog::Prepare(const TPrintChoice& size, double ratio) {
  Ratio = ratio;
  XEdit = SizeText(size.Width);
  YEdit = SizeText(size.Height);
}

void TPrintDialog::FormActivate() {
  XEditFocused = false;
  YEditFocused = false;
  Experiment = true;
}

void TPrintDialog::XEditChange() {
  // Only the field that has focus updates the other one; with Ratio at 2, typing 10 here sets the
  // height to 5.00.
  if (XEditFocused && ScaleEqually && Ratio != 0)
    YEdit = SizeText(SizeValue(XEdit) / Ratio);
}

void TPrintDialog::YEditChange() {
  if (YEditFocused && ScaleEqually)
    XEdit = SizeText(SizeValue(YEdit) * Ratio);
}

bool TPrintDialog::Accept(TPrintChoice& choice) const {
  const double width = SizeValue(XEdit);
  const double height = SizeValue(YEdit);
  // A size of 0 or less would print nothing, or divide by zero when scaling.
  if (!(width > 0) || !(height > 0)) {
    ValueError::Show("Width and height must be numbers above 0");
    return false;
  }
  choice.Width = width;
  choice.Height = height;
  choice.Information = Information;
  choice.CenterHorizontally = CenterHorizontally;
  choice.CenterVertically = CenterVertically;
  return true;
}
