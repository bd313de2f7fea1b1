#pragma once

#include <array>
#include <stdexcept>
#include <string>

// A failure of a serial port: the port's error code (1 to 24) and the operating system's error
// code (errno), -1 when there is none.
class EComPort : public std::runtime_error {
 public:
  EComPort(int code, int winCode, const std::string& message)
      : std::runtime_error(message), WinCode(winCode), Code(code) {}

  int WinCode;
  int Code;
};

// The message text of each error code, indexed by code (index 0 is unused).
extern const std::array<const char*, 25> PortErrorTexts;

namespace ComPortError {

// The exception for a code and an OS error: with an OS error above 0 the text is followed by
// " (Error: n)" and WinCode is that error, else the text stands alone and WinCode is -1.
EComPort Make(int code, long long winError);

// The OS's own text for an error number.
std::string SystemMessage(long long winError);

}  // namespace ComPortError
