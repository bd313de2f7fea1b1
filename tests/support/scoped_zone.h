#pragma once

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

// One time zone and the C locale's date and time forms ("01/02/26 10:00:05") for one test; the
// old ones come back at its end.
class ScopedZoneAndLocale {
 public:
  explicit ScopedZoneAndLocale(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      oldZone_ = old, hadZone_ = true;
    setenv("TZ", zone, 1);
    tzset();
    oldLocale_ = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
  }
  ~ScopedZoneAndLocale() {
    if (hadZone_)
      setenv("TZ", oldZone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    std::setlocale(LC_TIME, oldLocale_.c_str());
  }
  ScopedZoneAndLocale(const ScopedZoneAndLocale&) = delete;
  ScopedZoneAndLocale& operator=(const ScopedZoneAndLocale&) = delete;

 private:
  std::string oldZone_;
  bool hadZone_ = false;
  std::string oldLocale_;
};
