/*
 * Builds a failure carrying the errno code and the system's text for it.
 */
#include "platform/io_status.h"

#include <system_error>

IoStatus IoStatus::Failure(int code) {
  return {false, code, std::generic_category().message(code)};
}
