/*
 * Writes a Python script beside the workbook, runs it with the system interpreter and returns the
 * printed lines.
 */
#include "tests/support/xlsx_read_back.h"

#include <fstream>

#include "tests/support/command_output.h"

std::string ReadXlsxBack(const std::filesystem::path& file) {
  // Empty cells are skipped; each value carries its Python type name, so "B2=int:5" and "B2=str:5"
  // tell a number from text.
  const std::string script =
      "import sys, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "print('title=' + str(wb.properties.title))\n"
      "for ws in wb.worksheets:\n"
      "  print('sheet=' + ws.title)\n"
      "  for row in ws.iter_rows():\n"
      "    for c in row:\n"
      "      if c.value is not None:\n"
      "        print(c.coordinate + '=' + type(c.value).__name__ + ':' + str(c.value))\n";
  // Each call writes over any earlier read.py in that folder.
  const std::filesystem::path scriptFile = file.parent_path() / "read.py";
  std::ofstream(scriptFile) << script;
  // The Debian interpreter, which has the Debian python3-openpyxl.
  const std::string command =
      "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "'";
  return CommandOutput(command);
}
