#pragma once

#include <string>
#include <vector>

// The start log: one line per load or save of a configuration file ("LoadConfigFile......Success")
// and the serial-port count found at start-up, in the order added, duplicates kept. The main
// window shows it in its log view and writes it to "LogStart.txt" in the logs folder at exit.
// Program-wide; emptied by Initialization and Finalization. Main thread only.
namespace SharedUtils {

extern std::vector<std::string> LogList;

// The suffix of a start-log line: "......Success" for true, "......Failed" for false.
std::string SuccessText(bool success);

}  // namespace SharedUtils
