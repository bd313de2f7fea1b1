#include "recipe/ui/waveform_link_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace {

constexpr int BottomStripHeight = 18;

// A painter as the canvas an element paints its preview on.
class PainterCanvas final : public ILinkCanvas {
 public:
  PainterCanvas(QPainter& painter, QSize size) : painter_(painter), size_(size) {}

  std::int32_t Width() const override { return size_.width(); }
  std::int32_t Height() const override { return size_.height(); }
  void Polyline(TCanvasColour colour, std::int32_t penWidth,
                const std::vector<TCanvasPoint>& points) override {
    QPolygon polygon;
    for (const TCanvasPoint& point : points)
      polygon << QPoint(point.X, point.Y);
    painter_.setPen(QPen(QColor::fromRgb(colour), penWidth, Qt::SolidLine));
    painter_.drawPolyline(polygon);
  }

 private:
  QPainter& painter_;
  QSize size_;
};

// The preview area: its element paints on it.
class PreviewBox final : public QWidget {
 public:
  PreviewBox(TStdLinkForm& form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (form_.Link() == nullptr)
      return;
    QPainter painter(this);
    PainterCanvas canvas(painter, size());
    form_.Link()->PaintPreview(canvas);
  }

 private:
  TStdLinkForm& form_;
};

}  // namespace

TWaveformLinkForm::TWaveformLinkForm(TWaveformLink& link, QWidget* parent)
    : TStdLinkForm(link, parent) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The preview: bevel, paint box and remaining time on top of each other.
  auto* preview = new QWidget(Body());
  auto* stack = new QGridLayout(preview);
  stack->setContentsMargins(0, 0, 0, 0);
  bevel1_ = new QFrame(preview);
  bevel1_->setObjectName("Bevel1");
  bevel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bevel1_->setLineWidth(1);
  paintBox1_ = new PreviewBox(*this, preview);
  paintBox1_->setObjectName("PaintBox1");
  remainsLabel_ = new QLabel(preview);
  remainsLabel_->setObjectName("RemainsLabel");
  remainsLabel_->setAlignment(Qt::AlignCenter);
  remainsLabel_->setAttribute(Qt::WA_TranslucentBackground);
  remainsLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  stack->addWidget(bevel1_, 0, 0);
  stack->addWidget(paintBox1_, 0, 0);
  stack->addWidget(remainsLabel_, 0, 0);
  column->addWidget(preview, 1);

  panel2_ = new QWidget(Body());
  panel2_->setObjectName("Panel2");
  panel2_->setFixedHeight(BottomStripHeight);
  auto* strip = new QVBoxLayout(panel2_);
  strip->setContentsMargins(0, 0, 0, 0);
  durationLabel_ = new QLabel(panel2_);
  durationLabel_->setObjectName("DurationLabel");
  durationLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  durationLabel_->setToolTip(QStringLiteral("Duration"));
  strip->addWidget(durationLabel_);
  column->addWidget(panel2_);
}

void TWaveformLinkForm::ShowLink(const TStdLink& link) {
  TStdLinkForm::ShowLink(link);
  const auto& waveform = static_cast<const TWaveformLink&>(link);
  durationLabel_->setText(QtText::ToQString(waveform.DurationLabel));
  remainsLabel_->setText(QtText::ToQString(waveform.RemainsLabel));
  paintBox1_->update();
}
