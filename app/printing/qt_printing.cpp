#include "app/printing/qt_printing.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "app/printing/qt_print_target.h"

QtPrinting::QtPrinting() = default;
QtPrinting::~QtPrinting() = default;

std::unique_ptr<IPrintTarget> QtPrinting::OpenPrintTarget() {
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
  // No printer at all: a PDF file, named once the size is chosen.
  return std::make_unique<QtPrintTarget>(std::filesystem::path());
}

void QtPrinting::ExecutePrinterSetup() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (chosenPrinter_) {
    printer->setPrinterName(chosenPrinter_->printerName());
    printer->setOutputFileName(chosenPrinter_->outputFileName());
  }
  QPrintDialog dialog(printer.get());
  dialog.setWindowTitle(QObject::tr("Printer Setup"));
  // The dialog chooses where File|Print prints; it prints nothing itself.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QObject::tr("&Use this printer"));
  if (dialog.exec() == QDialog::Accepted)
    chosenPrinter_ = std::move(printer);
}

IPrinting* KestrumPrinting() {
  return new QtPrinting;
}
