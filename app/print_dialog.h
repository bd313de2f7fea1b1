#pragma once

#include <string>

// The size and options File|Print asks for.
struct TPrintChoice {
  double Width = 0;  // cm
  double Height = 0;
  bool Information = false;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
};

// The print dialog's logic (caption "Print"): the printed size in centimetres in two edits that
// follow each other while Scale Equally is checked, and the options. Only the user's own typing
// updates the other edit: a change the program makes while the edit is not focused triggers
// nothing. Its window (PrintDialogWindow) owns it. Main thread only.
class TPrintDialog {
 public:
  // Before the dialog shows: the ratio (width over height) and both sizes with two decimals.
  void Prepare(const TPrintChoice& size, double ratio);
  // Each activation: no edit is being typed in, Experiment is checked.
  void FormActivate();
  void XEditEnter() { XEditFocused = true; }
  void XEditExit() { XEditFocused = false; }
  void YEditEnter() { YEditFocused = true; }
  void YEditExit() { YEditFocused = false; }
  // The edits' texts changed.
  void XEditChange();
  void YEditChange();
  // OK: true with both sizes and the options when both are numbers above 0; otherwise the
  // "Value error" box, and the dialog stays open.
  bool Accept(TPrintChoice& choice) const;

  double Ratio = 1.0;
  bool XEditFocused = false;
  bool YEditFocused = false;
  std::string XEdit;
  std::string YEdit;
  bool SelectedElement = false;  // disabled
  bool Experiment = true;
  bool Information = false;
  bool ScaleEqually = true;
  bool CenterHorizontally = false;
  bool CenterVertically = false;  // disabled

  // A size with two decimals ("10.00"), and a typed size read back (decimal point "."; what is
  // not a number reads as 0).
  static std::string SizeText(double value);
  static double SizeValue(const std::string& text);
};
