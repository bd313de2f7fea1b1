#pragma once

#include "recipe/ref_electrode_dlg.h"
#include "recipe/ui/property_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TRecipe;

// The "Select reference electrode" window: the name box with the list of electrodes, the
// potential and "Remove from list" of TRefElectrodeDlg, whose handlers it runs; no close, Cancel
// included, goes through while the potential is out of range. Made once by the recipe dialogs'
// windows; main thread only.
class RefElectrodeDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit RefElectrodeDlgWindow(QWidget* parent = nullptr);

  // Shows the recipe's electrode; OK stores the choice in the recipe (and its preset Voc) and
  // answers true.
  bool Execute(TRecipe& recipe);

  QComboBox* NameBox() const { return comboBox_; }
  QLineEdit* PotentialEdit() const { return edit_; }
  QPushButton* RemoveBtn() const { return removeBtn_; }

  void reject() override;

 protected:
  bool OkQuery() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The logic's fields into the controls, and back.
  void ShowFields();
  void TakeFields();

  TRefElectrodeDlg logic_;
  QComboBox* comboBox_;
  QLineEdit* edit_;
  QPushButton* removeBtn_;
  bool showing_ = false;
};
