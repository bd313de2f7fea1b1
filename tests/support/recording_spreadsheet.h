/*
 * Fakes a spreadsheet application. Its workbooks and worksheets keep a reference back to it and
 * send every call through its Call, so one calls list keeps them all in order and throwAtCall
 * counts calls of every kind together. Books are owned by the application and sheets by their
 * book. AddWorkbook names books Kestrum1, Kestrum2 from the count so far, and sheets are logged as
 * book/sheet.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/spreadsheet.h"

// A spreadsheet application for tests: records every call in order ("Connect RunningOrNew",
// "Cell Kestrum1/Sheet1 A1 Samples from Kestrum"), and plays what a test
// sets: no application running, a start that fails, a throw at the k-th call (1-based).
class RecordingSpreadsheet final : public ISpreadsheetApplication {
 public:
  class Sheet final : public IWorksheet {
   public:
    Sheet(RecordingSpreadsheet& app, std::string path) : app_(app), path_(std::move(path)) {}
    void SetName(const std::string& name) override { app_.Call("SetName " + path_ + " " + name); }
    void SetCell(const std::string& cell, const std::string& text) override {
      app_.Call("Cell " + path_ + " " + cell + " " + text);
    }
    void SetCell(const std::string& cell, std::int64_t value) override {
      // The trailing i keeps whole numbers apart from doubles in the log: 3 is logged as 3i, while
      // 3.0 becomes 3.000000.
      app_.Call("Cell " + path_ + " " + cell + " " + std::to_string(value) + "i");
    }
    void SetCell(const std::string& cell, double value) override {
      app_.Call("Cell " + path_ + " " + cell + " " + std::to_string(value));
    }

   private:
    RecordingSpreadsheet& app_;
    std::string path_;
  };

  class Book final : public ISpreadsheetWorkbook {
   public:
    Book(RecordingSpreadsheet& app, std::string name) : app_(app), name_(std::move(name)) {}
    std::string Name() override {
      app_.Call("Name " + name_);
      return name_;
    }
    void SetTitle(const std::string& text, TLocaleId locale) override {
      app_.Call("SetTitle " + name_ + " " + text + " " + std::to_string(locale));
      title = text;
    }
    IWorksheet& Worksheet(const std::string& name) override {
      app_.Call("Worksheet " + name_ + " " + name);
      // Looks up the name the sheet was created with; SetName only logs, so a sheet keeps
      // answering to its old name.
      for (auto& [sheetName, sheet] : sheets)
        if (sheetName == name)
          return *sheet;
      throw ESpreadsheet("no sheet " + name);
    }
    IWorksheet& AddWorksheetBeforeFirst() override {
      app_.Call("AddWorksheetBeforeFirst " + name_);
      // Named from the count before inserting: with two sheets the new one is Sheet3, placed
      // first.
      const std::string name = "Sheet" + std::to_string(sheets.size() + 1);
      sheets.insert(sheets.begin(), {name, std::make_unique<Sheet>(app_, name_ + "/" + name)});
      return *sheets.front().second;
    }
    std::string title;
    std::vector<std::pair<std::string, std::unique_ptr<Sheet>>> sheets;

   private:
    RecordingSpreadsheet& app_;
    std::string name_;
  };

  void Connect(TConnectKind kind) override {
    const bool running = kind == TConnectKind::RunningInstance;
    Call(std::string("Connect ") + (running ? "RunningInstance" : "RunningOrNew"));
    // RunningInstance fails unless something is running; RunningOrNew fails only when startFails
    // is set; either success leaves the application running.
    if (running ? !isRunning : startFails)
      throw ESpreadsheet("cannot attach");
    isRunning = true;
  }
  void SetDefaultFilePath(const std::filesystem::path& folder, TLocaleId locale) override {
    Call("SetDefaultFilePath " + folder.string() + " " + std::to_string(locale));
  }
  void SetVisible(bool visible, TLocaleId locale) override {
    Call("SetVisible " + std::to_string(visible) + " " + std::to_string(locale));
  }
  int WorkbookCount() override {
    Call("WorkbookCount");
    return static_cast<int>(books.size());
  }
  ISpreadsheetWorkbook& Workbook(int index) override {
    Call("Workbook " + std::to_string(index));
    // Indexes are 1-based; at() throws std::out_of_range for 0 or for an index past the end.
    return *books.at(static_cast<std::size_t>(index - 1));
  }
  ISpreadsheetWorkbook& AddWorkbook(const std::optional<std::filesystem::path>& templ,
                                    TLocaleId locale) override {
    Call("AddWorkbook " + (templ ? templ->filename().string() : std::string("(empty)")) + " " +
         std::to_string(locale));
    return AddBook("Kestrum" + std::to_string(books.size() + 1));
  }
  void StartedByUser() override {
    Call("StartedByUser");
    isRunning = true;
  }

  // Adds a book without logging a call, to set up workbooks that are already open.
  Book& AddBook(const std::string& name) {
    books.push_back(std::make_unique<Book>(*this, name));
    return *books.back();
  }

  bool isRunning = false;
  bool startFails = false;
  int throwAtCall = 0;  // 0: never
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<Book>> books;

 private:
  void Call(const std::string& call) {
    calls.push_back(call);
    // The call is recorded before the throw, so a failing call still shows in calls; with
    // throwAtCall 3 the third call overall throws.
    if (static_cast<int>(calls.size()) == throwAtCall)
      throw ESpreadsheet("failed at " + call);
  }
};
