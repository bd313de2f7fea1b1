#pragma once

#include <array>

class TComSelect;
class TCustomComPort;

// The port setup dialog's logic: six setting selectors (port, baud rate, data
// bits, stop bits, parity, flow control), that show a port's current settings and on OK write
// the chosen ones to it in one batch. The window (ComSetupFrmWindow) owns the selectors and this
// logic; one dialog serves one call of EditComPort. Main thread.
class TComSetupFrm {
 public:
  // What the logic needs of its window.
  class View {
   public:
    virtual ~View() = default;
    // Port, baud rate, data bits, stop bits, parity and flow control, in this order.
    virtual std::array<TComSelect*, 6> Combos() = 0;
    // Shows the window modally; true when it was closed with OK.
    virtual bool ShowModal() = 0;
  };

  explicit TComSetupFrm(View& view) : view_(view) {}

  // Shows the port's settings, lets the user choose, and on OK writes them: the port name first,
  // then baud rate, data bits, stop bits, parity and flow control, inside BeginUpdate/EndUpdate,
  // so an open port takes them at once at the end. The batch is ended also when a write fails;
  // the failure then passes on. Cancel writes nothing.
  void Execute(TCustomComPort& port);

 private:
  View& view_;
};
