#include "link/term_resist_dlg.h"

#include <exception>

#include "link/shared_texts.h"
#include "platform/prompter.h"
#include "serial/com_exception.h"

namespace {

// The line test's net address: none, so no prefix goes out.
constexpr char NoAddress[] = "00";

}  // namespace

void TTermResistDlg::Execute() {
  view_.ShowModal();
  FormClose();
  net_.ReleasePort(hold_);
  try {
    net_.ComPort().Close();
  } catch (const std::exception&) {
    // A port that will not close is opened again by the next exchange, which reports it.
  }
}

void TTermResistDlg::SetTimer(bool enabled) {
  timerEnabled_ = enabled;
  view_.SetTimerEnabled(enabled);
}

void TTermResistDlg::StartClick() {
  TNetForm::PortHold hold = net_.OpenPort(PortText, NoAddress);
  if (!hold)
    return;
  // The engine has reported a port that did not open; its writes would only fail.
  if (!net_.ComPort().Connected())
    return;
  hold_ = std::move(hold);
  SetTimer(true);
}

void TTermResistDlg::BurstTimerTick() {
  if (!timerEnabled_)
    return;
  try {
    net_.ComPort().WriteStr(std::string(BurstLength, 'U'));
  } catch (const std::exception& error) {
    SetTimer(false);
    std::string reason = error.what();
    if (const auto* port = dynamic_cast<const EComPort*>(&error); port && port->WinCode > 0)
      reason = ComPortError::SystemMessage(port->WinCode);
    MessageRequest box;
    box.caption = SharedUtils::ProgramName;
    box.text = "The line test stopped: " + PortText + " cannot be written (" + reason + ").";
    box.icon = MessageIcon::Error;
    Prompter::Current().Message(box);
  }
}

void TTermResistDlg::FormClose() {
  SetTimer(false);
}
