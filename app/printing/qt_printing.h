#pragma once

#include <memory>

#include "app/printing.h"

class QPrinter;

// Printing on Qt's print support: the printer (or PDF file) chosen in File|Printer Setup, kept
// for the program's run, and the print targets on it. Main thread only.
class QtPrinting final : public IPrinting {
 public:
  QtPrinting();
  ~QtPrinting() override;

  std::unique_ptr<IPrintTarget> OpenPrintTarget() override;
  void ExecutePrinterSetup() override;

 private:
  // The printer (or PDF file) chosen in File|Printer Setup; none until then.
  std::unique_ptr<QPrinter> chosenPrinter_;
};
