#pragma once

#include <cstdint>
#include <string>

// The "Define loop cycle" dialog: how often a loop runs; 0 removes it. OK takes only a whole
// number of 0 to 2147483647. Its window (LoopDlgWindow) shows the count and asks FormCloseQuery
// on OK. Made once by the recipe dialogs' windows; main thread only.
class TLoopDlg {
 public:
  static constexpr int MaxLength = 10;

  void SetFields(std::int32_t count);
  // OK's check; a text that is no count shows the "Error" box and keeps the dialog open.
  bool FormCloseQuery();
  // The count of the last valid OK.
  std::int32_t Count() const { return count_; }

  std::string CountEdit;

 private:
  std::int32_t count_ = 0;
};
