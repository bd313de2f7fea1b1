#pragma once

#include <string>

class TRecipe;

// The "Ohmic drop compensation" dialog: the recipe's ohmic drop in whole milliohms and whether
// the rectifier compensates it. OK takes only 0 to 10000 mOhms. Its window (OhmicDropDlgWindow)
// shows the fields and asks FormCloseQuery on OK. Made once by the recipe dialogs' windows; main
// thread only.
class TOhmicDropDlg {
 public:
  static constexpr int MaxMilliohms = 10000;

  // The recipe's drop, rounded to whole milliohms.
  void SetFields(const TRecipe& recipe);
  // OK's check: mOhmsEdit holds a whole number of 0 to 10000; otherwise the "Error" box says so
  // and the dialog stays open.
  bool FormCloseQuery();
  // After a valid OK: the recipe takes the drop in ohms and the compensation mark. Marks nothing.
  void Apply(TRecipe& recipe) const;

  std::string mOhmsEdit;
  bool CompensateCheckBox = false;

 private:
  int milliohms_ = 0;
};
