#pragma once

#include "recipe/ohmic_drop_dlg.h"
#include "recipe/ui/property_dialog.h"

class QCheckBox;
class QLineEdit;
class TRecipe;

// The "Ohmic drop compensation" window: the drop in milliohms and the compensation mark of
// TOhmicDropDlg; OK holds while the drop is out of range. Made once by the recipe dialogs'
// windows; main thread only.
class OhmicDropDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit OhmicDropDlgWindow(QWidget* parent = nullptr);

  // Shows the recipe's drop; OK stores it in the recipe and answers true.
  bool Execute(TRecipe& recipe);

  QLineEdit* mOhmsEdit() const { return edit_; }
  QCheckBox* CompensateCheckBox() const { return compensate_; }

 protected:
  bool OkQuery() override;

 private:
  TOhmicDropDlg logic_;
  QLineEdit* edit_;
  QCheckBox* compensate_;
};
