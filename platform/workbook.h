#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A failure of the spreadsheet behind a workbook: a sheet that is not there, a call the
// spreadsheet refused, a link that went away.
class ESpreadsheet : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One worksheet of a workbook. Cells are named as the spreadsheet names them ("A1", "C6"). Each
// call may throw ESpreadsheet. Owned by its workbook and valid as long as it is; main thread only.
class IWorksheet {
 public:
  virtual ~IWorksheet() = default;
  virtual void SetName(const std::string& name) = 0;
  // One cell takes a text (CP1252 bytes), a whole number or a floating value.
  virtual void SetCell(const std::string& cell, const std::string& text) = 0;
  virtual void SetCell(const std::string& cell, std::int64_t value) = 0;
  virtual void SetCell(const std::string& cell, double value) = 0;
};

// The workbook the spreadsheet link records samples into: what recipe windows need of it. The
// spreadsheet link owns it; it lives as long as the link is open. Main thread only.
class IWorkbook {
 public:
  virtual ~IWorkbook() = default;
  // The worksheet of that name; throws ESpreadsheet when the workbook has none.
  virtual IWorksheet& Worksheet(const std::string& name) = 0;
  // A new worksheet placed before the first one, with the spreadsheet's own name until named.
  virtual IWorksheet& AddWorksheetBeforeFirst() = 0;
};
