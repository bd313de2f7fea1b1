#pragma once

#include <QDialog>
#include <array>

#include "link/rectifier_params_dlg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class FittingScrollArea;
class RectFilesDlgWindow;

// The window of "Rectifier properties". It holds the dialog's logic (TRectifierParamsDlg), shows
// its controls, writes each edit back into them and runs the logic's handlers; OK closes only
// when the logic's value check passes. "FDir" opens the rectifier files dialog it is handed. A
// right click on any control offers "What's This", the control's help pop-up.
// Created once with the main window; main thread only.
class RectifierParamsDlgWindow final : public QDialog, private TRectifierParamsDlg::IView {
  Q_OBJECT

 public:
  RectifierParamsDlgWindow(TNetForm& net, TRectifierParamsDlg::IActions& actions,
                           RectFilesDlgWindow& rectFiles, QWidget* parent = nullptr);

  TRectifierParamsDlg& Logic() { return logic_; }

  // The controls by their names, for tests.
  QLineEdit* Edit(const char* name) const;
  QCheckBox* CheckBox(const char* name) const;
  QRadioButton* RadioButton(const char* name) const;
  QComboBox* PCPortComboBox() const { return pcPortComboBox_; }
  QComboBox* MinTimeUnitComboBox() const { return minTimeUnitComboBox_; }
  QPushButton* ConnectButton() const { return connectButton_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* ReadDataButton() const { return readDataButton_; }
  QPushButton* WriteDataButton() const { return writeDataButton_; }
  QGroupBox* FlashDataGroup() const { return flashDataGroup_; }
  QGroupBox* SpeedGroup() const { return speedGroup_; }
  QGroupBox* ReportedGroup() const { return reportedGroup_; }
  QLabel* ConnectedLamp() const { return connectedLamp_; }
  QLabel* ReportedLabel(const char* name) const;
  QPlainTextEdit* DiskMemo() const { return diskMemo_; }

 private:
  bool ShowModal() override;
  void ControlsChanged() override { ShowControls(); }
  void FocusControl(TRectifierParamsDlg::TControl control) override;

  void Build();
  QWidget* BuildLimits();
  QWidget* BuildModes();
  QWidget* BuildConnection();
  QWidget* BuildReported();
  QWidget* BuildFlashData();
  // The logic's controls into the widgets, and the widgets' contents into the controls.
  void ShowControls();
  void TakeControls();
  // Takes the widgets, runs a handler of the logic and shows the result.
  template <class Handler>
  void Run(Handler handler);

  TRectifierParamsDlg logic_;
  RectFilesDlgWindow& rectFiles_;
  QLineEdit *numberEdit_, *noteEdit_;
  QLineEdit *maxUcEdit_, *maxUaEdit_, *voltageUnitEdit_;
  QLineEdit *maxIcEdit_, *maxIaEdit_, *currentUnitEdit_;
  QLineEdit *maxRefcEdit_, *maxRefaEdit_, *refUnitEdit_;
  QCheckBox *asymmetricalCheckBox_, *currentCheckBox_, *voltageCheckBox_, *refCheckBox_,
      *bothCheckBox_;
  QRadioButton *unipolarRadioButton_, *bipolarRadioButton_;
  std::array<QRadioButton*, 4> endModeRadioButtons_{};
  QLineEdit *minTimeScaleEdit_, *reversePauseEdit_;
  QComboBox *minTimeUnitComboBox_, *pcPortComboBox_;
  QLineEdit* addressEdit_;
  QCheckBox *useSerialNumberCheckBox_, *defaultCheckBox_;
  QLabel *serialNumberLabel_, *connectedLamp_;
  QPushButton *connectButton_, *okButton_, *readDataButton_, *writeDataButton_;
  FittingScrollArea* bodyScroll_ = nullptr;  // the controls above the buttons
  QGroupBox *reportedGroup_, *flashDataGroup_, *speedGroup_;
  QLineEdit *flashCycleEdit_, *serialNumberEdit_, *applicationsEdit_, *manufacturerEdit_;
  std::array<QCheckBox*, 4> endModeCheckBoxes_{};
  QPlainTextEdit* diskMemo_;
  QProgressBar* memoryGauge_;
};
