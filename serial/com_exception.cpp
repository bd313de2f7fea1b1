/*
 * Holds the message text of each port error code and builds EComPort exceptions from a code and an
 * operating-system error number, adding that number to the text only when it is positive.
 */
#include "serial/com_exception.h"

#include <system_error>

const std::array<const char*, 25> PortErrorTexts = {
    "",
    "Unable to open com port",
    "WriteFile function failed",
    "ReadFile function failed",
    "Invalid Async parameter",
    "PurgeComm function failed",
    "Unable to get async status",
    "SetCommState function failed",
    "SetCommTimeouts failed",
    "SetupComm function failed",
    "ClearCommError function failed",
    "GetCommModemStatus function failed",
    "EscapeCommFunction function failed",
    "TransmitCommChar function failed",
    "Cannot set property while connected",
    "EnumPorts function failed",
    "Failed to store settings",
    "Failed to load settings",
    "Link (un)registration failed",
    "Cannot change led state if ComPort is selected",
    "Cannot wait for event if event thread is created",
    "WaitForEvent method failed",
    "A component is linked to OnRxBuf event",
    "Registry error",
    "Port Not Open",
};

namespace ComPortError {

EComPort Make(int code, long long winError) {
  // A code outside 1 to 24 gets an empty text. Make(1, 13) gives the code-1 text followed by "
  // (Error: 13)" and WinCode 13; Make(24, -24) gives "Port Not Open" alone and WinCode -1.
  std::string text = code >= 1 && code <= 24 ? PortErrorTexts[static_cast<std::size_t>(code)] : "";
  if (winError > 0)
    return EComPort(code, static_cast<int>(winError),
                    text + " (Error: " + std::to_string(winError) + ")");
  return EComPort(code, -1, text);
}

std::string SystemMessage(long long winError) {
  return std::system_category().message(static_cast<int>(winError));
}

}  // namespace ComPortError
