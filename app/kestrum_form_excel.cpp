// The spreadsheet link: the one workbook all recipe windows record their samples into.
#include <exception>
#include <filesystem>

#include "app/kestrum_form.h"
#include "link/options.h"
#include "platform/program_folder.h"
#include "platform/spreadsheet.h"
#include "recipe/mdi_child.h"

namespace {

// A workbook belongs to the link when its name holds this (case counts).
constexpr char LinkWorkbookMark[] = "Kestrum";

}  // namespace

IWorkbook* TKestrumForm::OpenExcelLink() {
  if (!ExcelLinkEnabled) {
    ExcelLinkOpen = false;
    return nullptr;
  }
  try {
    // Attach as the settings allow; Never closes the link for the run.
    using Kind = ISpreadsheetApplication::TConnectKind;
    if (Options.LinkMethod == 1) {
      spreadsheet_.Connect(Kind::RunningInstance);
    } else if (Options.LinkMethod == 2) {
      spreadsheet_.Connect(Kind::RunningOrNew);
    } else {
      ExcelLinkEnabled = false;
      ExcelLinkOpen = false;
      return nullptr;
    }
    ExcelLCID = UserDefaultLocaleId();
    const std::filesystem::path samples = ProgramFolder::Get() / "Samples";
    spreadsheet_.SetDefaultFilePath(samples, ExcelLCID);
    spreadsheet_.SetVisible(true, ExcelLCID);

    // The first open workbook whose name marks it as the link's.
    ExcelWorkbook = nullptr;
    const int count = spreadsheet_.WorkbookCount();
    for (int i = 1; i <= count && ExcelWorkbook == nullptr; ++i) {
      ISpreadsheetWorkbook& workbook = spreadsheet_.Workbook(i);
      if (workbook.Name().find(LinkWorkbookMark) != std::string::npos)
        ExcelWorkbook = &workbook;
    }
    // Else a new one, from the template when there is one; its name carries the mark, so the
    // next attempt finds it instead of adding another.
    if (ExcelWorkbook == nullptr) {
      const std::filesystem::path templ = samples / "Kestrum.xls";
      std::error_code error;
      ExcelWorkbook = &spreadsheet_.AddWorkbook(
          std::filesystem::exists(templ, error) ? std::optional(templ) : std::nullopt, ExcelLCID);
      ExcelWorkbook->SetTitle(LinkWorkbookMark, ExcelLCID);
    }
    ExcelLinkOpen = true;
    return ExcelWorkbook;
  } catch (...) {
    ExcelLinkEnabled = false;
    ExcelLinkOpen = false;
    return nullptr;
  }
}

void TKestrumForm::ExcelLinkClick() {
  ExcelLinkEnabled = true;
  ExcelLinkOpen = false;
  // The user asked for the link: a store started now is the running one.
  spreadsheet_.StartedByUser();
  OpenExcelLink();
  for (TMDIChild* window : MDIChildren())
    window->OpenExcelSheet();
}
