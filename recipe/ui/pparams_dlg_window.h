#pragma once

#include <array>
#include <string>

#include "recipe/pparams_dlg.h"
#include "recipe/ui/property_dialog.h"

class QCheckBox;
class QLineEdit;

// The "PMF Process Parameters" window: the fields of TPParamsDlg with their hints; OK holds
// while a number field holds no whole number. Made once by the recipe dialogs' windows; main
// thread only.
class PParamsDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit PParamsDlgWindow(QWidget* parent = nullptr);

  // Shows params; OK stores every field into it and answers true.
  bool Execute(TProcessParams& params, const std::string& fileName);

  QLineEdit* RecipeEdit() const { return recipeEdit_; }
  // By TPParamsDlg::NumberControls.
  QLineEdit* NumberEdit(int index) const { return numberEdits_.at(index); }
  QCheckBox* ClampCheckBox() const { return clamp_; }

 protected:
  bool OkQuery() override;

 private:
  TPParamsDlg logic_;
  TProcessParams edited_;
  QLineEdit* recipeEdit_;
  std::array<QLineEdit*, 5> numberEdits_{};
  QCheckBox* clamp_;
};
