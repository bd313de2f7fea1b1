#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/workbook.h"

// The spreadsheet application that sampled values are recorded into, with the calls the
// program makes of it: attach (to a running one, or start one), the default file path, making
// it visible, the open workbooks, adding a workbook and titling it. A workbook is what recipe
// windows record into (IWorkbook) plus its name and title. On Linux the application is the xlsx
// store (platform/xlsx_store.h); tests use a recording fake. Every failing call throws
// ESpreadsheet. Texts are Windows-1252 bytes. Main thread only.

// A locale identifier, passed where the application takes one.
using TLocaleId = std::uint32_t;

// The user's default locale (US English where the system says nothing else).
TLocaleId UserDefaultLocaleId();

class ISpreadsheetWorkbook : public IWorkbook {
 public:
  virtual std::string Name() = 0;
  // The workbook's title property.
  virtual void SetTitle(const std::string& title, TLocaleId locale) = 0;
};

class ISpreadsheetApplication {
 public:
  enum class TConnectKind { RunningInstance, RunningOrNew };

  virtual ~ISpreadsheetApplication() = default;
  // Attaches: to a running application only, or to a running one or a new one.
  virtual void Connect(TConnectKind kind) = 0;
  virtual void SetDefaultFilePath(const std::filesystem::path& folder, TLocaleId locale) = 0;
  // The application shows itself to the user.
  virtual void SetVisible(bool visible, TLocaleId locale) = 0;
  virtual int WorkbookCount() = 0;
  // Workbook 1 .. WorkbookCount.
  virtual ISpreadsheetWorkbook& Workbook(int index) = 0;
  // A new workbook, based on the template file when one is given.
  virtual ISpreadsheetWorkbook& AddWorkbook(const std::optional<std::filesystem::path>& templ,
                                            TLocaleId locale) = 0;
  // The user started the application by hand (Options|Open Excel link): attaching to a running
  // one finds it from now on.
  virtual void StartedByUser() {}
};

// The application of a program without one: attaching always fails.
ISpreadsheetApplication& NoSpreadsheetApplication();
