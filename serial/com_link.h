#pragma once

#include <functional>

class TCustomComPort;

// A client's set of notification handlers on a port (the packet cutter is one client). The
// client owns its link; the port's link list only refers to it. A link is registered with at
// most one port at a time, while that port is closed. Each handler may be unassigned; they run
// where the port delivers its events.
class TComLink {
 public:
  std::function<void(TCustomComPort& sender, bool onOff)> OnConnection;  // port opened or closed
  std::function<void(TCustomComPort& sender, const char* buffer, int count)> OnRxBuf;
  std::function<void(TCustomComPort& sender, const char* buffer, int count)> OnTxBuf;
  std::function<void(TCustomComPort& sender)> OnTxEmpty;
  std::function<void(TCustomComPort& sender)> OnRxFlag;
  std::function<void(TCustomComPort& sender, bool onOff)> OnCTSChange;
  std::function<void(TCustomComPort& sender, bool onOff)> OnDSRChange;
  std::function<void(TCustomComPort& sender, bool onOff)> OnRLSDChange;
  std::function<void(TCustomComPort& sender)> OnRing;
  std::function<void(TCustomComPort& sender, bool onOff)> OnTx;  // transmission running
  std::function<void(TCustomComPort& sender, bool onOff)> OnRx;  // reception running
};
