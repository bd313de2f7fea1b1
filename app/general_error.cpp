/*
 * Shows failures in an error box. Guard runs a handler and turns any exception into a box and a
 * false answer.
 */
#include "app/general_error.h"

#include "app/product_messages.h"

namespace GeneralError {

void Show(const std::exception& error) {
  ProductMessages::ShowBox(error.what(), MessageIcon::Error);
}

void ShowUnknown() {
  ProductMessages::ShowBox("Unknown error", MessageIcon::Error);
}

bool Guard(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (const std::exception& error) {
    Show(error);
  } catch (...) {
    ShowUnknown();
  }
  return false;
}

}  // namespace GeneralError
