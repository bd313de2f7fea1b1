#pragma once

#include <QDialog>

#include "designer/wave_st_up.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The "Waveform function" dialog on the screen: the "X-axis" group (scale and time unit), the
// "Repetition" group (cycles), the "Function" group, the disabled "Scale" and "Precision" groups,
// OK, Cancel and Help. It holds the dialog's logic (TSetupDlg), shows what it sets and hands it
// the user's edits and clicks; OK closes only when the logic accepts the values. Each control's
// help pop-up comes through what's-this; F1 shows the focused control's topic. Made once by the
// designer's window, which is its parent; main thread only.
class SetupDialog final : public QDialog, private TSetupDlg::IView {
  Q_OBJECT

 public:
  explicit SetupDialog(QWidget* parent = nullptr);

  TSetupDlg& Logic() { return logic_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // FormCreate: the controls' help contexts.
  void SetHelpContexts();
  QGroupBox* BuildXAxisGroup();
  QGroupBox* BuildRepetitionGroup();
  QGroupBox* BuildFunctionGroup();
  // A disabled group of two radio buttons that only shows a value.
  QGroupBox* BuildShowingGroup(const char* name, const QString& title, const QString& first,
                               const QString& second, QButtonGroup*& group);
  // The help topic of the focused control, or of the nearest control around it that has one.
  std::uint32_t FocusedHelpContext() const;

  // TSetupDlg::IView
  bool ShowModal() override;
  void StateChanged() override;
  void Focus(TSetupControl control) override;

  TSetupDlg logic_;
  QLineEdit* scaleEdit_ = nullptr;
  QLineEdit* cycleEdit_ = nullptr;
  QButtonGroup* units_ = nullptr;
  QButtonGroup* functions_ = nullptr;
  QCheckBox* refElecCheckBox_ = nullptr;
  QButtonGroup* scaleGroup_ = nullptr;
  QButtonGroup* precisionGroup_ = nullptr;
  QPushButton* okButton_ = nullptr;
};
