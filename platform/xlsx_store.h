#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/io_status.h"
#include "platform/spreadsheet.h"

// The spreadsheet application on Linux: workbooks held in memory, each written as an .xlsx file
// "Kestrum<N>.xlsx" (N the lowest number with no file) in the default file path, the samples
// folder. A file of an earlier run is never overwritten. Each save rebuilds the whole file in a
// temporary file beside it and renames it into place, so a save cut short leaves the previous file
// whole. A change is saved at once when the last save is older than the pace; otherwise SaveDue,
// which a timer calls, saves it later. The pace is at least MinimumPaceMs and twenty times the
// last save's length, so saving a growing workbook takes at most a twentieth of the main thread.
// The program owns one for its whole run and saves it a last time at exit. Main thread only.
class XlsxStore final : public ISpreadsheetApplication {
 public:
  static constexpr std::int64_t MinimumPaceMs = 1000;
  static constexpr int PaceFactor = 20;
  static constexpr std::uint32_t MaxRows = 1048576;
  static constexpr std::uint32_t MaxColumns = 16384;

  explicit XlsxStore(std::filesystem::path samplesFolder);
  ~XlsxStore() override;

  // ISpreadsheetApplication
  void Connect(TConnectKind kind) override;
  void SetDefaultFilePath(const std::filesystem::path& folder, TLocaleId locale) override;
  void SetVisible(bool visible, TLocaleId locale) override;
  int WorkbookCount() override;
  ISpreadsheetWorkbook& Workbook(int index) override;
  ISpreadsheetWorkbook& AddWorkbook(const std::optional<std::filesystem::path>& templ,
                                    TLocaleId locale) override;
  void StartedByUser() override { running_ = true; }

  // Saves every changed workbook whose pace has passed (all changed ones when force); the
  // names of those whose save failed. A failed one keeps its samples and is tried again.
  std::vector<std::string> SaveDue(bool force = false);

  // A workbook whose saves began to fail, or that is saved again after failing.
  struct SaveNotice {
    std::string name;            // "Kestrum1"
    std::filesystem::path file;  // where it is saved
    IoStatus status;             // why its last save failed; ok: saved again
  };
  // What changed since the last call, each change once: the workbooks whose last save failed
  // and that were not told of yet, and those told of whose last save succeeded.
  std::vector<SaveNotice> TakeSaveNotices();
  // The outcome of the named workbook's last save; ok for none.
  IoStatus LastSaveOf(const std::string& name) const;
  // Where the named workbook is saved; empty for none.
  std::filesystem::path FileOf(const std::string& name) const;
  // The pace the next save of the named workbook waits for.
  std::int64_t PaceMs(const std::string& name) const;

  class Book;

 private:
  std::filesystem::path FileOfNumber(int number) const;
  // The lowest N with neither a file Kestrum<N>.xlsx nor a workbook of that name.
  int FreeNumber() const;

  bool running_ = false;
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<Book>> books_;
  friend class Book;
};
