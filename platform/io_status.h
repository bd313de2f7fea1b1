#pragma once

#include <string>

// The outcome of reading or writing a file: success, or the system's text for what went wrong
// ("No such file or directory") with its errno code. Callers show their own message; the text is
// for logs and diagnostics.
struct IoStatus {
  bool ok = true;
  int code = 0;       // errno of the failure, 0 when ok
  std::string error;  // the system's text for code, empty when ok

  static IoStatus Success() { return {}; }
  static IoStatus Failure(int code);
  static IoStatus Failure(int code, std::string error) { return {false, code, std::move(error)}; }

  explicit operator bool() const { return ok; }
};
