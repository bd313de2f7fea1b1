#pragma once

#include <QDialog>

class QTabWidget;

// The Debug menu's wizard (TPagesDlg): a tabbed dialog with empty pages, OK and Cancel, shown
// modally; it changes nothing. Made the first time it is needed; main thread only.
class PagesDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit PagesDialog(QWidget* parent = nullptr);

  QTabWidget* PageControl() const { return pages_; }

 private:
  QTabWidget* pages_;
};
