#pragma once

#include <string>

class TMDIChild;

// The file properties dialog ("Properties of  [<caption>]"): a recipe window's description,
// creator and area beside its bindings and designed totals, which follow the area as it is
// typed. A running recipe's properties are only shown (Editable false). Its window
// (FilePropDlgWindow) shows the fields; the program keeps one. Main thread only.
class TFilePropDlg {
 public:
  // The window's values into the fields.
  void ShowProperties(TMDIChild& window);
  // The area as typed: the totals' charges and thickness for it.
  void AreaEditChange(const std::string& text);
  // OK: description and creator (each at most 255 characters), and the area when it reads as a
  // number other than 0 (the recipe keeps only one above 0). Marks nothing.
  void ApplyProperties();

  TMDIChild* Window = nullptr;
  std::string Caption;
  std::string DescriptionMemo;
  std::string CreatorEdit;
  std::string AreaEdit;
  std::string RectifierLabel;
  std::string ElectrolyteLabel;
  std::string ChainDurationLabel;
  std::string ChainChargeLabel;
  std::string ChainQcLabel;
  std::string ChainQaLabel;
  std::string ThicknessLabel;
  // OK, the memo, the creator and the area take input: the recipe is not running.
  bool Editable = true;

 private:
  void ShowCharges(float area);
};
