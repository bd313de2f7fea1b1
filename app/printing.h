#pragma once

#include <memory>

#include "app/print_target.h"

// Printing on the system's printers: File|Printer Setup's choice and the job File|Print starts.
// On Qt's print support, which the program loads only when it first prints (PrintingPart). Main
// thread only.
class IPrinting {
 public:
  virtual ~IPrinting() = default;

  // Where File|Print prints: the printer chosen in File|Printer Setup, else the system's default
  // printer, else a PDF file whose name the target asks once the size is chosen (AskOutput).
  virtual std::unique_ptr<IPrintTarget> OpenPrintTarget() = 0;
  // File|Printer Setup: the system's print dialog; what is chosen there is what Print uses.
  virtual void ExecutePrinterSetup() = 0;
};

// The printing part's entry: a new IPrinting, which the caller owns.
extern "C" IPrinting* KestrumPrinting();
