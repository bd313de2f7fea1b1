#pragma once

#include <QDialog>
#include <array>

#include "recipe/out_link.h"

class QCheckBox;
class QPushButton;

// The immediate-output element's editor ("Immediate output"): the eight outputs to tick. The
// boxes take the names they are made with, for good, those not wired ("n/a") disabled; the program
// makes it with the names of the settings loaded at start-up, so renamed outputs show here after
// the next start. Main thread only.
class TOutDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TOutDialog(const TOutNames& names, QWidget* parent = nullptr);

  // The boxes take states, then the dialog runs modally. OK: states takes the boxes' states and
  // the result is true; Cancel leaves them as they were.
  bool Execute(TOutStates& states);

  // Out1CheckBox .. Out8CheckBox by index.
  QCheckBox* OutBox(int index) const { return outBoxes_.at(index); }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  std::array<QCheckBox*, 8> outBoxes_{};
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};
