#pragma once

#include <QDialog>
#include <array>

#include "link/flash_data_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The window of the "Flash Data Dialog". It holds the dialog's logic (TFlashDataDialog), shows
// its fields and writes the user's edits back before "Read" and "Write". Created once with the
// main window; main thread only.
class FlashDataDialogWindow final : public QDialog, private TFlashDataDialog::IView {
  Q_OBJECT

 public:
  FlashDataDialogWindow(TNetForm& net, QWidget* parent = nullptr);

  TFlashDataDialog& Logic() { return logic_; }
  QLineEdit* Edit(const char* name) const;
  QCheckBox* CheckBox(const char* name) const;
  QRadioButton* PolarityButton(int index) const {
    return polarity_.at(static_cast<std::size_t>(index));
  }
  QComboBox* MinTimeUnitComboBox() const { return minTimeUnitComboBox_; }

 private:
  void ShowModal() override;
  void FieldsChanged() override { ShowFields(); }
  void ShowFields();
  void TakeFields();

  TFlashDataDialog logic_;
  std::array<QRadioButton*, 2> polarity_{};
  std::array<QCheckBox*, 4> endModes_{};
  QCheckBox *current_, *voltage_, *ref_;
  QComboBox* minTimeUnitComboBox_;
};
