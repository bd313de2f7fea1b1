#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link/options.h"

// The general sections of configs.cfg ([General], [Editor], [Rectifiers], [Reference], [Excel],
// [Immediate outputs], [Alarms], [Logs]) read into and written from a settings record. The port
// sections that follow them belong to the port table; the reader passes over them.
namespace ConfigFile {

// The file's name in the program folder.
inline constexpr char FileName[] = "configs.cfg";

// Delivers the next line into line; false at the end or after a failure.
using NextLine = std::function<bool(std::string& line)>;

// Reads the general sections from the lines next delivers. A section starts at a line that is
// exactly one of the eight headers and ends at an empty line; every other line of a section, cut
// to 255 characters, is offered to each key of that section (last one wins); lines outside the
// eight sections are passed over. Keys that are missing keep the record's values.
void ReadOptions(const NextLine& next, TOptions& options);

// Reads the file into options. True when the whole file was read; a missing file or a read error
// gives false and keeps whatever was read before it. A damaged file (a line holding a control byte)
// is read to its end but gives false too. A file that exists and was not read whole is kept as
// "configs.cfg.bak" before Save next replaces it.
bool Load(const std::filesystem::path& file, TOptions& options);

// Saves lines to file (atomically, CR LF). A file Load did not read whole is first copied to
// "<name>.bak"; when that copy fails nothing is saved. True when the file was saved.
bool Save(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The eight general sections in the file's order, each closed by an empty line.
std::vector<std::string> GeneralSectionLines(const TOptions& options);

// "DefaultArea=" text: the value as a double in 23 characters, a blank or "-", one digit, ".",
// 14 digits, "E", the exponent's sign and 4 digits (" 1.00000000000000E+0000").
std::string AreaText(float area);

// The alarm settings and MustDownloadAfterStop go back to their start values after every load:
// they may be switched on for one run only. AlarmIgnore and AlarmBeep keep what was loaded.
void ResetAlarmSettings(TOptions& options);

}  // namespace ConfigFile
