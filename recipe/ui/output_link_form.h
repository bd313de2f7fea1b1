#pragma once

#include <array>

#include "recipe/out_link.h"
#include "recipe/ui/std_link_form.h"

class QCheckBox;

// The frame of an immediate-output element: the eight outputs as check boxes that only show
// them: a named output's box is drawn enabled and an unused one's ("n/a") disabled, and neither
// takes a click, a key or the focus.
class TOutputLinkForm final : public TStdLinkForm {
  Q_OBJECT

 public:
  TOutputLinkForm(TOutputLink& link, QWidget* parent);

  QWidget* OutputsPanel() const { return outputsPanel_; }
  // Out1CheckBox .. Out8CheckBox by index.
  QCheckBox* OutBox(int index) const { return outBoxes_.at(index); }

 protected:
  void ShowLink(const TStdLink& link) override;

 private:
  QWidget* outputsPanel_;
  std::array<QCheckBox*, 8> outBoxes_{};
};

namespace OutBoxLayout {

// Places the eight boxes Out1CheckBox .. Out8CheckBox on panel in two columns of four, as the
// element frame shows them; the boxes only show what they are set to.
std::array<QCheckBox*, 8> Create(QWidget* panel);

}  // namespace OutBoxLayout
