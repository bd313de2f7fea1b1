/*
 * Keeps the simulator dialog's button states and chosen speed, and turns run, stop and speed
 * clicks into changes to the frame's simulator timer. After each change it asks the attached view,
 * if there is one, to show the state again.
 */
#include "app/simu_dlg.h"

#include "app/kestrum_frame.h"

void TSimuDlg::FormCreate() {
  speedIndex_ = 1;
  if (view_ != nullptr)
    view_->StateChanged();
}

void TSimuDlg::FormActivate() {
  SetButtons(true, false);
}

void TSimuDlg::RunSpeedButtonClick() {
  SetButtons(false, true);
  frame_.SetSimulatorTimerEnabled(true);
}

void TSimuDlg::StopSpeedButtonClick() {
  SetButtons(true, false);
  frame_.SetSimulatorTimerEnabled(false);
}

void TSimuDlg::SpeedRadioGroupClick(int index) {
  // An index outside the four items is ignored, so neither the speed nor the timer's interval
  // changes.
  if (index < 0 || index >= static_cast<int>(StepTimes.size()))
    return;
  speedIndex_ = index;
  frame_.SetSimulatorTimerInterval(StepTimes[static_cast<std::size_t>(index)]);
  if (view_ != nullptr)
    view_->StateChanged();
}

void TSimuDlg::Close() {
  if (view_ != nullptr)
    view_->CloseDialog();
}

void TSimuDlg::SetButtons(bool run, bool stop) {
  runEnabled_ = run;
  stopEnabled_ = stop;
  if (view_ != nullptr)
    view_->StateChanged();
}
