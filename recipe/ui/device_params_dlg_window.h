#pragma once

#include <QDialog>

#include "recipe/device_params_dlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The window of the device setup dialog ("Devices setup"). It holds the dialog's logic
// (TDeviceParamsDlg) and shows its fields. Created once with the main window; main thread only.
class DeviceParamsDlgWindow final : public QDialog, private TDeviceParamsDlg::IView {
  Q_OBJECT

 public:
  explicit DeviceParamsDlgWindow(QWidget* parent = nullptr);

  TDeviceParamsDlg& Logic() { return logic_; }

  QLineEdit* NumberEdit() const { return numberEdit_; }
  QLineEdit* NoteEdit() const { return noteEdit_; }
  QCheckBox* DefaultCheckBox() const { return defaultCheckBox_; }
  QComboBox* PCPortComboBox() const { return pcPortComboBox_; }
  QLineEdit* AddressEdit() const { return addressEdit_; }
  QComboBox* CommandEndComboBox() const { return commandEndComboBox_; }

 private:
  bool ShowModal(TDeviceParamsDlg::TFields& fields) override;

  TDeviceParamsDlg logic_;
  QLineEdit* numberEdit_;
  QLineEdit* noteEdit_;
  QCheckBox* defaultCheckBox_;
  QComboBox* pcPortComboBox_;
  QLineEdit* addressEdit_;
  QComboBox* commandEndComboBox_;
};
