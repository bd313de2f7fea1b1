#pragma once

#include <QDialog>

#include "app/options_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class TMDIChild;

// The settings dialog ("Settings..."): its pages on a page control (the disabled "Editor" and
// "Alarms" pages greyed), the controls of each page with their help contexts, "Ok" and
// "Cancel". Holds the TOptionsDialog logic: shows the controls the logic sets and hands each
// change of the user to it. Made the first time it is needed and kept until exit; main thread
// only.
class OptionsDialogWindow final : public QDialog, private TOptionsDialog::IView {
  Q_OBJECT

 public:
  explicit OptionsDialogWindow(QWidget* parent = nullptr);

  // Options|Settings... for the recipe window (nullptr: none).
  bool Execute(TMDIChild* window, IOptionsDialogHost& host) { return logic_.Execute(window, host); }
  // The service view enables "Use QuickCommands".
  void SetServiceView(bool on) { logic_.SetServiceView(on); }
  TOptionsDialog& Logic() { return logic_; }

  QTabWidget* Pages() const { return pageControl_; }

 private:
  // TOptionsDialog::IView
  void ShowControls(const TOptionsDialog::TControls& controls) override;
  bool ShowModal() override;

  void BuildEditorPage();
  void BuildRectifiersPage();
  void BuildTimingPage();
  void BuildMiscPage();
  void BuildDefaultsPage();
  void BuildAlarmsPage();
  void BuildVrefPage();
  void BuildCommLogPage();
  void BuildRemotePanelPage();
  void BuildExcelPage();
  void SetHelpContexts();
  void FitTabs();

  // A check box of a page whose clicks set `field`, then run `handler` (may be null).
  QCheckBox* AddCheckBox(QWidget* page, const char* name, const QString& caption,
                         bool TOptionsDialog::TControls::*field,
                         void (TOptionsDialog::*handler)() = nullptr);
  // An edit of a page whose typing sets `field`.
  QLineEdit* AddEdit(QWidget* page, const char* name,
                     std::string TOptionsDialog::TControls::*field);
  // A group of radio buttons whose clicks set `field` to the button's index.
  QGroupBox* AddRadioGroup(QWidget* parent, const char* name, const QString& caption,
                           const QStringList& items, int TOptionsDialog::TControls::*field,
                           QButtonGroup*& buttons);

  TOptionsDialog logic_{*this};
  // While the controls are being shown, their change signals are not the user's.
  bool showing_ = false;

  QTabWidget* pageControl_ = nullptr;
  Qt::TextElideMode tabsElideMode_ = Qt::ElideNone;  // the style's, where the tabs have room
  QCheckBox* useQuickCommands_ = nullptr;
  QSlider* timerTrackBar_ = nullptr;
  QLabel* intervalLabel_ = nullptr;
  QLabel* timeFixedLabel_ = nullptr;
  QCheckBox* alarmBeep_ = nullptr;
  QLineEdit* recipeDirectory_ = nullptr;
  QGroupBox* sampleIntervalGroup_ = nullptr;
  QButtonGroup* linkMethodButtons_ = nullptr;
  QButtonGroup* sampleIntervalButtons_ = nullptr;
  // Every check box and edit with the field it shows.
  std::vector<std::pair<QCheckBox*, bool TOptionsDialog::TControls::*>> checkBoxes_;
  std::vector<std::pair<QLineEdit*, std::string TOptionsDialog::TControls::*>> edits_;
};
