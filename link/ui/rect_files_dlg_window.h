#pragma once

#include <QDialog>

class QListWidget;
class QPlainTextEdit;

// The rectifier files dialog: labels "RAM drive" and "Flash drive", a memo and a list of three
// placeholder files that accepts every drag over it; it shows fixed contents and changes nothing,
// not even when something is dropped on the list or one of its entries is dragged away. Opened
// modally by the main window's Files command and the parameters dialog's "FDir". Created once
// with the main window; main thread only.
class RectFilesDlgWindow final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int HelpContext = 0;  // the dialog's own: the help file's contents

  explicit RectFilesDlgWindow(QWidget* parent = nullptr);

  QListWidget* FlashFilesList() const { return flashFiles_; }
  QPlainTextEdit* RamFilesMemo() const { return ramFiles_; }

 private:
  QListWidget* flashFiles_;
  QPlainTextEdit* ramFiles_;
};
