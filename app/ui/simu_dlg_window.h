#pragma once

#include <QDialog>

#include "app/simu_dlg.h"

class QRadioButton;
class QToolButton;

// The simulator's dialog: the "Speed" radio group and the Run and Stop buttons, without caption
// text, a fixed single border with the system menu. Shows the main window's TSimuDlg and hands
// it the clicks; the main window makes it once and shows it modally for each simulation. Main
// thread only.
class SimuDlgWindow final : public QDialog, private ISimuDlgView {
  Q_OBJECT

 public:
  SimuDlgWindow(TSimuDlg& logic, QWidget* parent);
  ~SimuDlgWindow() override;

  QToolButton* RunSpeedButton() const { return run_; }
  QToolButton* StopSpeedButton() const { return stop_; }
  QRadioButton* SpeedItem(int index) const { return speeds_[index]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // ISimuDlgView
  void StateChanged() override;
  void CloseDialog() override;

  TSimuDlg& logic_;
  QRadioButton* speeds_[4] = {};
  QToolButton* run_ = nullptr;
  QToolButton* stop_ = nullptr;
};
