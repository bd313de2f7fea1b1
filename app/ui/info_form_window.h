#pragma once

#include <QWidget>

#include "app/small_forms.h"

class QPlainTextEdit;

// The information window: TInfoForm's memo, read-only, filling the window; stays on top. Its
// close box is not carried out: it asks for Window|Information's command instead
// (CloseRequested), which closes it and clears the item's check. Made once by the main block.
// Main thread only.
class InfoFormWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit InfoFormWindow(QWidget* parent = nullptr);
  TInfoForm& Form() { return form_; }
  // Shows the logic's caption and text again.
  void Refresh();
  // Hides the window for real (the command's close).
  void CloseWindow();

 signals:
  void CloseRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TInfoForm form_;
  QPlainTextEdit* memo_;
  bool closing_ = false;
};
