#include "recipe/ui/output_link_form.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/qt_text.h"

namespace OutBoxLayout {

std::array<QCheckBox*, 8> Create(QWidget* panel) {
  // The rows of the form's own layout, moved down only as far as a box in the panel's font needs
  // to show its tick and text whole.
  constexpr std::array<int, 4> rows = {8, 21, 34, 48};
  std::array<QCheckBox*, 8> boxes{};
  for (int i = 0; i < 8; ++i) {
    auto* box = new QCheckBox(QStringLiteral("n/a"), panel);
    box->setObjectName(QStringLiteral("Out%1CheckBox").arg(i + 1));
    boxes[i] = box;
  }
  const int boxHeight = std::max(13, boxes[0]->minimumSizeHint().height());
  int top = 0;
  for (int row = 0; row < 4; ++row) {
    top = std::max(rows[row], row == 0 ? 0 : top + boxHeight);
    boxes[row]->setGeometry(4, top, 61, boxHeight);
    boxes[row + 4]->setGeometry(68, top, 57, boxHeight);
  }
  return boxes;
}

}  // namespace OutBoxLayout

TOutputLinkForm::TOutputLinkForm(TOutputLink& link, QWidget* parent) : TStdLinkForm(link, parent) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  panel2_ = new QWidget(Body());
  panel2_->setObjectName("Panel2");
  column->addWidget(panel2_);
  outBoxes_ = OutBoxLayout::Create(panel2_);
  panel2_->setEnabled(false);
}

void TOutputLinkForm::ShowLink(const TStdLink& link) {
  TStdLinkForm::ShowLink(link);
  const auto& output = static_cast<const TOutputLink&>(link);
  for (std::size_t i = 0; i < outBoxes_.size(); ++i) {
    outBoxes_[i]->setText(QtText::ToQString(output.OutBoxes[i].Caption));
    outBoxes_[i]->setEnabled(output.OutBoxes[i].Enabled);
    outBoxes_[i]->setChecked(output.OutBoxes[i].Checked);
  }
}
