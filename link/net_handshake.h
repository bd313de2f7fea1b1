#pragma once

#include <string>

class TNetForm;
class TRectifier;

// The connection handshake: wake the rectifier's interface, read its system information (once
// more after "RunVorn" for firmware from 2.2 up to 3.0), check the firmware range, ask whether it
// can be flashed, and check or learn its serial number. Runs on the engine of the communication
// window; main thread.
namespace NetHandshake {

// The engine's own commands stay quiet for this long after "Dummy" while the interface wakes.
inline constexpr int WakeDelayMs = 500;

// True when the rectifier answered its system information with exactly four keyed lines, its
// firmware is accepted, and its serial number passes the identity rule. Holds the port for its
// whole length and releases it on every path; never throws.
bool EstablishComm(TNetForm& net, TRectifier& rectifier);

// True when the rectifier's firmware lies from 3.04 to 3.49; otherwise shows the
// "Incompatible Firmware Version" box and answers false.
bool CheckFirmware(const TRectifier& rectifier);

// The box's text for firmware outside the range; empty for firmware within it.
std::string FirmwareMessage(const TRectifier& rectifier);

// A version written with two decimals, rounded half away from zero at whole millionths
// (3.495 gives "3.50").
std::string TwoDecimals(double version);

}  // namespace NetHandshake
