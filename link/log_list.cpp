/*
 * Defines the program-wide start log and the suffix its lines end with.
 */
#include "link/log_list.h"

namespace SharedUtils {

std::vector<std::string> LogList;

std::string SuccessText(bool success) {
  return success ? "......Success" : "......Failed";
}

}  // namespace SharedUtils
