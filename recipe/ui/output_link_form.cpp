#include "recipe/ui/output_link_form.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace OutBoxLayout {

std::array<QCheckBox*, 8> Create(QWidget* panel) {
  constexpr std::array<int, 4> rows = {8, 21, 34, 48};
  constexpr int boxHeight = 13;
  std::array<QCheckBox*, 8> boxes{};
  for (int i = 0; i < 8; ++i) {
    auto* box = new QCheckBox(panel);
    box->setObjectName(QStringLiteral("Out%1CheckBox").arg(i + 1));
    const bool left = i < 4;
    box->setGeometry(left ? 4 : 68, rows[i % 4], left ? 61 : 57, boxHeight);
    boxes[i] = box;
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
