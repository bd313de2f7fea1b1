// The main window's printing dialogs: the printer chosen in File|Printer Setup, the print
// dialog, and the PDF file asked for when there is no printer.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/ui/main_dialog_windows.h"
#include "app/ui/print_dialog_window.h"
#include "app/ui/qt_print_target.h"
#include "platform/prompter.h"
#include "platform/ui/qt_text.h"

MainDialogWindows::MainDialogWindows() = default;
MainDialogWindows::~MainDialogWindows() = default;
MainDialogWindows::MainDialogWindows(MainDialogWindows&&) noexcept = default;
MainDialogWindows& MainDialogWindows::operator=(MainDialogWindows&&) noexcept = default;

std::unique_ptr<IPrintTarget> MainDialogWindows::OpenPrintTarget() {
  // The choice of File|Printer Setup: a printer, or a PDF file named there.
  if (chosenPrinter_) {
    if (chosenPrinter_->outputFormat() == QPrinter::PdfFormat &&
        !chosenPrinter_->outputFileName().isEmpty())
      return std::make_unique<QtPrintTarget>(
          std::filesystem::path(chosenPrinter_->outputFileName().toStdString()));
    return std::make_unique<QtPrintTarget>(*chosenPrinter_);
  }
  // Else the system's default printer; the system's setting is left as it is.
  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (!defaultPrinter.isNull()) {
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    return std::make_unique<QtPrintTarget>(printer);
  }
  // No printer at all: a PDF file.
  SaveFileRequest request;
  request.title = "Print to PDF file";
  request.fileName = "Kestrum.pdf";
  request.defaultExt = ".pdf";
  request.filter = "PDF file|*.pdf";
  const std::optional<std::filesystem::path> file = Prompter::Current().SaveFileName(request);
  if (!file)
    return nullptr;
  return std::make_unique<QtPrintTarget>(*file);
}

bool MainDialogWindows::ExecutePrintDialog(TPrintChoice& choice, double ratio) {
  return PrintDialog != nullptr && PrintDialog->Execute(choice, ratio);
}

void MainDialogWindows::ExecutePrinterSetup() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (chosenPrinter_) {
    printer->setPrinterName(chosenPrinter_->printerName());
    printer->setOutputFileName(chosenPrinter_->outputFileName());
  }
  QPrintDialog dialog(printer.get());
  dialog.setWindowTitle(QObject::tr("Printer Setup"));
  if (dialog.exec() == QDialog::Accepted)
    chosenPrinter_ = std::move(printer);
}
