#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/port_names.h"

namespace SerialPort {

// Where the installed ports are read from: the ports/ folder of the program folder, or what a
// test puts in its place.
using PortListSource = std::function<PortNames::Listing()>;

// Replaces the contents of list with the names of the installed serial ports, sorted without
// regard to the case of a to z (COM1, COM10, COM2; names equal but for case in byte order).
// Leaves the list untouched when the ports cannot be read; a read error part-way keeps the names
// found before it. Never fails.
void EnumComPorts(std::vector<std::string>& list);
void EnumComPorts(std::vector<std::string>& list, const PortListSource& source);

}  // namespace SerialPort
