#pragma once

#include <QDialog>
#include <array>

#include "link/com_setup.h"

class QComboBox;
class QPushButton;

// The "Communication setup" dialog: the table's ports and, in the group " Settings ", the baud
// rate, data bits, stop bits, parity and flow control lists of the chosen port, with OK and
// Cancel. Created once at start-up after the port table is read (its lists are filled then);
// holds the TComSetupForm logic and forwards its events to it. Main thread only.
class ComSetupFormWindow : public QDialog, private IComSetupView {
  Q_OBJECT

 public:
  explicit ComSetupFormWindow(QWidget* parent = nullptr);

  // The main window's Communication setup command.
  void Execute() { form_.Execute(); }
  TComSetupForm& Form() { return form_; }

  QComboBox* PortList;
  // By TComSetting: baud rate, data bits, stop bits, parity, flow control.
  std::array<QComboBox*, 5> SettingLists;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  // IComSetupView
  void SetPortItems(const std::vector<std::string>& names) override;
  void SetSettingItems(TComSetting setting, const std::vector<std::string>& texts) override;
  void SelectPort(int index) override;
  void SelectSetting(TComSetting setting, int index) override;
  bool ShowModal() override;

  TComSetupForm form_{*this};
};
