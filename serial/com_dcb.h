#pragma once

#include <cstdint>

#include "platform/serial_device.h"
#include "serial/com_types.h"

class TCustomComPort;

namespace ComDcb {

// The bits per second a baud rate setting stands for (`custom` for brCustom).
std::int32_t RateOf(TBaudRate rate, std::int32_t custom);

// The device-control record for a port's settings. Pure: reads the port, changes nothing.
SerialDcb Build(const TCustomComPort& port);

// One character's time on the line (start bit, data bits, parity bit, stop bits) in
// milliseconds; 0 when the rate is 0 or less.
double FrameMs(const TCustomComPort& port);

// Write time-outs no healthy line reaches: per byte the larger of 100 ms and two character
// times, plus 1000 ms.
std::int32_t LineWriteMultiplier(const TCustomComPort& port);
inline constexpr std::int32_t LineWriteConstant = 1000;

}  // namespace ComDcb
