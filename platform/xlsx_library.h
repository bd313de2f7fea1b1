#pragma once

#include <xlsxwriter.h>

// libxlsxwriter, the library the sampling workbooks are written with, loaded the first time a
// workbook is written rather than with the program: it brings a cryptography library along that
// nothing else needs, and most runs never sample. The library is the system's (Debian's
// libxlsxwriter), found as the loader finds any system library. Any thread.
namespace XlsxLibrary {

// The library's calls the workbooks use.
struct TCalls {
  decltype(&::workbook_new_opt) NewWorkbook;
  decltype(&::workbook_set_properties) SetProperties;
  decltype(&::workbook_add_worksheet) AddWorksheet;
  decltype(&::worksheet_write_string) WriteString;
  decltype(&::worksheet_write_number) WriteNumber;
  decltype(&::workbook_close) CloseWorkbook;
  decltype(&::lxw_strerror) ErrorText;
};

// The calls, the library loaded now when it was not yet; nullptr when it cannot be loaded (it is
// not installed, or lacks one of them), and then at every later call too.
const TCalls* Calls();

}  // namespace XlsxLibrary
