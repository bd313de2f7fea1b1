#pragma once

#include <string>
#include <vector>

#include "link/net_form.h"

// The RS-485 line test: while it runs, the chosen port carries 22 bytes 0x55 ("U", alternating
// bits) every 100 ms, unframed and unlogged, so the user can measure the line's terminating
// resistors with an instrument; nothing is read back. The logic holds the port hold and the
// timer's state; its window (TermResistDlgWindow) runs the timer and calls BurstTimerTick. Made
// once with the main window; main thread only.
class TTermResistDlg {
 public:
  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally; it returns once the dialog has closed.
    virtual void ShowModal() = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
  };

  static constexpr int TimerInterval = 100;  // ms
  static constexpr std::size_t BurstLength = 22;

  TTermResistDlg(TNetForm& net, IView& view) : net_(net), view_(view) {}

  // Shows the dialog; when it has closed, the test's hold ends and the port is closed.
  void Execute();
  // "Start": opens the chosen port with net address "00"; the timer starts only when the port
  // was granted and opened. A second Start is refused by the hold and the test goes on.
  void StartClick();
  // One burst; a failed write stops the test with one message naming the port and the reason.
  void BurstTimerTick();
  // "Cancel", and any other way the dialog closes: the timer stops.
  void FormClose();

  const std::vector<std::string>& Ports() const { return ports_; }
  std::string PortText = "COM1";  // PCPortComboBox
  bool TimerEnabled() const { return timerEnabled_; }

 private:
  void SetTimer(bool enabled);

  TNetForm& net_;
  IView& view_;
  std::vector<std::string> ports_ = {"COM1", "COM2", "COM3", "COM4"};
  bool timerEnabled_ = false;
  TNetForm::PortHold hold_;
};
