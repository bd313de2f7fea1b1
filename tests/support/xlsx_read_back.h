#pragma once

#include <filesystem>
#include <string>

// What openpyxl reads from a workbook, as the spreadsheet application would show it: the title,
// then per sheet its name and each cell as "A1=type:value", one a line. The reading script is
// written beside the file.
std::string ReadXlsxBack(const std::filesystem::path& file);
