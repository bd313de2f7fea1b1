#pragma once

#include <QDialog>

#include "recipe/electrolyte_params_dlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The window of the electrolyte setup dialog ("Electrolyte setup"). It holds the dialog's logic
// (TElectrolyteParamsDlg) and shows its fields; each edit has a help pop-up (what's-this).
// Created once with the main window; main thread only.
class ElectrolyteParamsDlgWindow final : public QDialog, private TElectrolyteParamsDlg::IView {
  Q_OBJECT

 public:
  explicit ElectrolyteParamsDlgWindow(QWidget* parent = nullptr);

  TElectrolyteParamsDlg& Logic() { return logic_; }

  QLabel* NumberLabel() const { return numberLabel_; }
  QLineEdit* NoteEdit() const { return noteEdit_; }
  QLineEdit* MetalEdit() const { return metalEdit_; }
  QLineEdit* DensityEdit() const { return densityEdit_; }
  QLineEdit* AtomicWeightEdit() const { return atomicWeightEdit_; }
  QComboBox* OxidationComboBox() const { return oxidationComboBox_; }
  QLineEdit* EfficiencyEdit() const { return efficiencyEdit_; }
  QCheckBox* DefaultCheckBox() const { return defaultCheckBox_; }

 private:
  bool ShowModal(TElectrolyteParamsDlg::TFields& fields) override;

  TElectrolyteParamsDlg logic_;
  QLabel* numberLabel_;
  QLineEdit* noteEdit_;
  QLineEdit* metalEdit_;
  QLineEdit* densityEdit_;
  QLineEdit* atomicWeightEdit_;
  QComboBox* oxidationComboBox_;
  QLineEdit* efficiencyEdit_;
  QCheckBox* defaultCheckBox_;
};
