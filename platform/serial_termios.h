#pragma once

#include <termios.h>

#include "platform/serial_device.h"

// The terminal settings for one device-control record: raw (no echo, no line editing, no
// CR/LF translation, no signal characters), receiver on, modem lines ignored for opening and
// reading, XON/XOFF only when asked for.
struct TermiosPlan {
  termios settings{};
  int rate = 0;             // bits per second
  bool customRate = false;  // a rate without a standard speed constant: set through termios2
};

namespace SerialTermios {

// Builds the settings for `dcb`. EINVAL for what the terminal layer cannot do: a rate of 0 or
// less, 1.5 stop bits with more than 5 data bits, 2 stop bits with 5, DTR handshake, DSR output
// flow or DSR sensitivity, and values out of range.
int Build(const SerialDcb& dcb, TermiosPlan& plan);

// The speed constant for a standard rate, or 0 when the rate has none.
speed_t StandardSpeed(int rate);

// Raw settings for a terminal just opened, before any device-control record is applied.
void MakeRaw(termios& settings);

}  // namespace SerialTermios
