#pragma once

#include <array>

class IKestrumFrame;

// What the simulator's dialog asks of its window. Main thread only.
class ISimuDlgView {
 public:
  virtual ~ISimuDlgView() = default;
  // The buttons' states or the chosen speed changed: show them again.
  virtual void StateChanged() = 0;
  // The walk has ended: the dialog closes.
  virtual void CloseDialog() = 0;
};

// The simulator's small modal dialog: starts and stops the walk by turning the main window's
// SimulatorTimer on and off, and sets the timer's interval from the chosen speed ("50%" when
// created). The main window's logic (TKestrumForm) owns it for the program's life; its window
// (SimuDlgWindow) attaches as its view and forwards the clicks. Main thread only.
class TSimuDlg {
 public:
  // The speed items and the step time of each, in ms.
  static constexpr std::array<const char*, 4> SpeedCaptions = {"25%", "50%", "75%", "100%"};
  static constexpr std::array<int, 4> StepTimes = {2000, 1000, 750, 500};

  explicit TSimuDlg(IKestrumFrame& frame) : frame_(frame) {}
  TSimuDlg(const TSimuDlg&) = delete;
  TSimuDlg& operator=(const TSimuDlg&) = delete;

  void SetView(ISimuDlgView* view) { view_ = view; }

  void FormCreate();
  void FormActivate();
  void RunSpeedButtonClick();
  void StopSpeedButtonClick();
  // A speed item chosen (0 to 3): the timer's interval at once, also while the walk runs.
  void SpeedRadioGroupClick(int index);
  // Closes the dialog when its window shows it.
  void Close();

  int SpeedIndex() const { return speedIndex_; }
  bool RunEnabled() const { return runEnabled_; }
  bool StopEnabled() const { return stopEnabled_; }

 private:
  void SetButtons(bool run, bool stop);

  IKestrumFrame& frame_;
  ISimuDlgView* view_ = nullptr;
  int speedIndex_ = 1;
  bool runEnabled_ = true;
  bool stopEnabled_ = false;
};
