// File|Print and File|Printer Setup.
#include <exception>

#include "app/general_error.h"
#include "app/kestrum_form.h"
#include "app/recipe_print.h"
#include "recipe/mdi_child.h"

void TKestrumForm::PrintClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  // Opening the target, measuring and printing all run inside GeneralError::Guard; each early
  // return below gives false, and a finished print gives true.
  GeneralError::Guard([&] {
    std::unique_ptr<IPrintTarget> target = mainDialogs_.OpenPrintTarget();
    if (!target)
      return false;
    // The window's shown size is read once, so the page is measured and printed at the same width
    // and height.
    const std::int32_t width = window->Shown.Width;
    const std::int32_t height = window->Shown.Height;
    const RecipePrint::TPageMeasures page = RecipePrint::Measure(*target, width, height);
    // The size and options first, then, with no printer, the PDF file's name.
    TPrintChoice choice = RecipePrint::ProposedSize(page);
    if (!mainDialogs_.ExecutePrintDialog(choice, page.Ratio) || !target->AskOutput())
      return false;
    // The choice from the dialog is fitted to the measured page only after both questions have
    // been answered.
    RecipePrint::FitPage(choice, page);
    RecipePrint::Print(*window, width, height, choice, InfoForm.Text(), *target);
    return true;
  });
}

// PrintClick opens its own print target each time it runs.
void TKestrumForm::PrinterSetupClick() {
  mainDialogs_.ExecutePrinterSetup();
}
