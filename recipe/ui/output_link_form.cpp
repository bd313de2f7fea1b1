#include "recipe/ui/output_link_form.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace {

// A check box that only shows its state: no click, key or shortcut ticks it, and it takes no
// focus; it is drawn enabled or disabled as the box it shows, and a click on it is the frame's.
class ShownCheckBox final : public QCheckBox {
 public:
  ShownCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void nextCheckState() override {}
};

}  // namespace

namespace OutBoxLayout {

std::array<QCheckBox*, 8> Create(QWidget* panel) {
  // Two columns of four rows, 13 pixels a box. A check box of this machine's style and font is
  // taller than that, so the boxes draw a smaller tick box and, where a text would still be cut,
  // take a smaller font: the boxes keep their places without overlapping or cutting their text.
  constexpr std::array<int, 4> rows = {8, 21, 34, 48};
  constexpr int boxHeight = 13;
  constexpr int smallestFontPixels = 8;
  std::array<QCheckBox*, 8> boxes{};
  for (int i = 0; i < 8; ++i) {
    auto* box = new ShownCheckBox(QStringLiteral("n/a"), panel);
    box->setObjectName(QStringLiteral("Out%1CheckBox").arg(i + 1));
    box->setStyleSheet(
        QStringLiteral("QCheckBox { spacing: 3px; } "
                       "QCheckBox::indicator { width: 11px; height: 11px; }"));
    const bool left = i < 4;
    box->setGeometry(left ? 4 : 68, rows[i % 4], left ? 61 : 57, boxHeight);
    boxes[i] = box;
  }
  QFont font = panel->font();
  int pixels = QFontInfo(font).pixelSize();
  while (boxes[0]->minimumSizeHint().height() > boxHeight && pixels > smallestFontPixels) {
    font.setPixelSize(--pixels);
    boxes[0]->setFont(font);
  }
  if (boxes[0]->font() != panel->font())
    for (QCheckBox* box : boxes)
      box->setFont(font);
  return boxes;
}

}  // namespace OutBoxLayout

TOutputLinkForm::TOutputLinkForm(TOutputLink& link, QWidget* parent) : TStdLinkForm(link, parent) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  outputsPanel_ = new QWidget(Body());
  outputsPanel_->setObjectName("OutputsPanel");
  column->addWidget(outputsPanel_);
  outBoxes_ = OutBoxLayout::Create(outputsPanel_);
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
