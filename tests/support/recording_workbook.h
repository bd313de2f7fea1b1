#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/workbook.h"

// A workbook for tests: keeps its sheets in order with their cells, records every call as a line
// ("find x", "add", "name Sheet1 = x", "cell x!A1") and fails every call whose line starts with
// failOn (empty: none) by throwing ESpreadsheet after recording it, as a spreadsheet that went
// away would.
class RecordingWorkbook final : public IWorkbook {
 public:
  using TValue = std::variant<std::string, std::int64_t, double>;

  class Sheet final : public IWorksheet {
    RecordingWorkbook& book_;

   public:
    Sheet(RecordingWorkbook& book, std::string name) : book_(book), name(std::move(name)) {}
    void SetName(const std::string& newName) override {
      book_.Call("name " + name + " = " + newName);
      name = newName;
    }
    void SetCell(const std::string& cell, const std::string& text) override { Set(cell, text); }
    void SetCell(const std::string& cell, std::int64_t value) override { Set(cell, value); }
    void SetCell(const std::string& cell, double value) override { Set(cell, value); }

    std::string name;
    std::map<std::string, TValue> cells;

   private:
    void Set(const std::string& cell, TValue value) {
      book_.Call("cell " + name + "!" + cell);
      cells[cell] = std::move(value);
    }
  };

  IWorksheet& Worksheet(const std::string& name) override {
    Call("find " + name);
    for (Sheet& sheet : sheets)
      if (sheet.name == name)
        return sheet;
    throw ESpreadsheet("no sheet " + name);
  }
  IWorksheet& AddWorksheetBeforeFirst() override {
    Call("add");
    sheets.emplace_front(*this, "Sheet" + std::to_string(++added_));
    return sheets.front();
  }

  // The sheet of that name; nullptr for none. Records nothing.
  Sheet* Find(const std::string& name) {
    for (Sheet& sheet : sheets)
      if (sheet.name == name)
        return &sheet;
    return nullptr;
  }

  std::list<Sheet> sheets;  // in the workbook's order
  std::vector<std::string> calls;
  std::string failOn;

 private:
  void Call(const std::string& line) {
    calls.push_back(line);
    if (!failOn.empty() && line.starts_with(failOn))
      throw ESpreadsheet("refused: " + line);
  }
  int added_ = 0;
};
