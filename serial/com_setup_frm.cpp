#include "serial/com_setup_frm.h"

#include <exception>

#include "serial/com_port.h"
#include "serial/com_select.h"

void TComSetupFrm::Execute(TCustomComPort& port) {
  const std::array<TComSelect*, 6> combos = view_.Combos();

  // Each list shows the port's current value.
  for (TComSelect* combo : combos)
    combo->SetComPort(&port);
  for (TComSelect* combo : combos)
    combo->UpdateSettings();

  if (!view_.ShowModal())
    return;

  // One batch: an open port takes every chosen setting at once when it ends.
  port.BeginUpdate();
  try {
    for (TComSelect* combo : combos)
      combo->ApplySettings();
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    try {
      port.EndUpdate();
    } catch (...) {
      // The write that failed first is the one to report.
    }
    std::rethrow_exception(failure);
  }
  port.EndUpdate();
}
