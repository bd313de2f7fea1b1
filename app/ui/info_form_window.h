#pragma once

#include <QWidget>

#include "app/info_form.h"

class QPlainTextEdit;

// The information window: the main window's TInfoForm in a read-only memo filling the window;
// stays on top, centred. Its
// close box is not carried out: it asks for Window|Information's command instead
// (CloseRequested), which closes it and clears the item's check. Made the first time it is
// needed and kept until exit.
// Main thread only.
class InfoFormWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit InfoFormWindow(TInfoForm& form, QWidget* parent = nullptr);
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
  TInfoForm& form_;
  QPlainTextEdit* memo_;
  bool closing_ = false;
};
