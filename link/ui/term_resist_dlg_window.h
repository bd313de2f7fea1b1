#pragma once

#include <QDialog>

#include "link/term_resist_dlg.h"

class QComboBox;
class QTimer;

// The window of the RS-485 line test. It holds the test's logic (TTermResistDlg), runs its
// 100 ms timer in the main thread and stops it however the dialog closes. Created once with the
// main window; main thread only.
class TermResistDlgWindow final : public QDialog, private TTermResistDlg::IView {
  Q_OBJECT

 public:
  TermResistDlgWindow(TNetForm& net, QWidget* parent = nullptr);

  TTermResistDlg& Logic() { return logic_; }
  QComboBox* PCPortComboBox() const { return pcPortComboBox_; }
  QTimer* BurstTimer() const { return burstTimer_; }

 protected:
  void done(int result) override;

 private:
  void ShowModal() override { exec(); }
  void SetTimerEnabled(bool enabled) override;

  TTermResistDlg logic_;
  QComboBox* pcPortComboBox_;
  QTimer* burstTimer_;
};
