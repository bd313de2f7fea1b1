// The main window's printing dialogs: the printer chosen in File|Printer Setup, the print
// dialog, and the PDF file asked for when there is no printer.
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/print_dialog_window.h"
#include "app/ui/qt_print_target.h"
#include "platform/ui/made_when_needed.h"
#include "platform/ui/qt_text.h"

// Here, where the printer chosen is a complete type.
MainDialogWindows::MainDialogWindows() = default;

MainDialogWindows::~MainDialogWindows() {
  FreeWindows();
}

MainDialogWindows::MainDialogWindows(MainDialogWindows&& other) noexcept {
  *this = std::move(other);
}

MainDialogWindows& MainDialogWindows::operator=(MainDialogWindows&& other) noexcept {
  if (this == &other)
    return *this;
  FreeWindows();
  // Handed and made alike, then nothing is left with the other.
  NetForm = other.NetForm;
  ComSetup = other.ComSetup;
  OptionsDialog = other.OptionsDialog;
  PagesDlg = other.PagesDlg;
  PrintDialog = other.PrintDialog;
  AboutBox = other.AboutBox;
  InfoForm = other.InfoForm;
  RectifierDialogs = other.RectifierDialogs;
  DualAnode = other.DualAnode;
  mainWindow_ = other.mainWindow_;
  net_ = other.net_;
  madeNetForm_ = other.madeNetForm_;
  madeComSetup_ = other.madeComSetup_;
  madeOptionsDialog_ = other.madeOptionsDialog_;
  madePagesDlg_ = other.madePagesDlg_;
  madePrintDialog_ = other.madePrintDialog_;
  madeAboutBox_ = other.madeAboutBox_;
  madeInfoForm_ = other.madeInfoForm_;
  madeFlash_ = other.madeFlash_;
  optionsServiceView_ = other.optionsServiceView_;
  chosenPrinter_ = std::move(other.chosenPrinter_);
  other.ForgetWindows();
  return *this;
}

PrintDialogWindow* MainDialogWindows::PrintDialogNow() {
  if (PrintDialog == nullptr && mainWindow_ != nullptr)
    PrintDialog = &MadeWhenNeeded<PrintDialogWindow>(madePrintDialog_, mainWindow_);
  return PrintDialog;
}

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
  // No printer at all: a PDF file, named once the size is chosen.
  return std::make_unique<QtPrintTarget>(std::filesystem::path());
}

bool MainDialogWindows::ExecutePrintDialog(TPrintChoice& choice, double ratio) {
  PrintDialogWindow* dialog = PrintDialogNow();
  return dialog != nullptr && dialog->Execute(choice, ratio);
}

void MainDialogWindows::ExecutePrinterSetup() {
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
