#include "recipe/ui/waveform_link_form.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

namespace {

constexpr int BottomStripHeight = 18;

// A waveform's preview as its element paints it: the lines in the order drawn.
struct TPreviewLine {
  TCanvasColour Colour = 0;
  std::int32_t PenWidth = 0;
  std::vector<TCanvasPoint> Points;
  bool operator==(const TPreviewLine&) const = default;
};

// The canvas that keeps what is painted on it, to be drawn later or compared.
class RecordingCanvas final : public ILinkCanvas {
 public:
  explicit RecordingCanvas(QSize size) : size_(size) {}

  std::int32_t Width() const override { return size_.width(); }
  std::int32_t Height() const override { return size_.height(); }
  void Polyline(TCanvasColour colour, std::int32_t penWidth,
                const std::vector<TCanvasPoint>& points) override {
    lines_.push_back({colour, penWidth, points});
  }

  std::vector<TPreviewLine> TakeLines() { return std::move(lines_); }

 private:
  QSize size_;
  std::vector<TPreviewLine> lines_;
};

// The preview area: the picture its element paints, kept as a pixmap that is painted again only
// when the picture or the area's size changes, with the remaining time over it. The label covers
// the whole area at a size held to the area's, so that a new remaining time lays nothing out
// again; its text is centred in it, and it draws only the band across the middle where its text
// lies (its contents rectangle, as far in from the left as from the right and from the top as
// from the bottom, so that the text stands where it stands centred in the whole area), so that a
// new remaining time draws the picture and the frames under that band, not under the whole area.
class PreviewBox final : public QWidget {
 public:
  PreviewBox(TStdLinkForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    remains_ = new QLabel(this);
    remains_->setObjectName("RemainsLabel");
    remains_->setAlignment(Qt::AlignCenter);
    remains_->setAttribute(Qt::WA_TranslucentBackground);
    remains_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  QLabel* Remains() const { return remains_; }

  // Shows text as the remaining time.
  void ShowRemains(const std::string& text) {
    // The band holds the text with room to spare for glyphs that reach beyond their advance; it
    // grows for a longer text and stays wide for the shorter ones after it.
    const QFontMetrics metrics = remains_->fontMetrics();
    const int spare = std::max({0, -metrics.minLeftBearing(), -metrics.minRightBearing()}) + 2;
    const QSize needed(static_cast<int>(text.size()) * metrics.maxWidth() + 2 * spare,
                       2 * metrics.height());
    if (const QSize band = band_.expandedTo(needed); band != band_) {
      band_ = band;
      FitBand();
    }
    remainsText_.Show(*remains_, text);
  }

  // The element changed: the preview is drawn again if its picture did.
  void Refresh() {
    if (size() != recordedSize_)
      return;  // the next paint records it at its new size
    std::vector<TPreviewLine> lines = Record();
    if (lines == lines_)
      return;
    lines_ = std::move(lines);
    picture_ = QPixmap();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (size() != recordedSize_) {
      lines_ = Record();
      recordedSize_ = size();
      picture_ = QPixmap();
    }
    if (lines_.empty())
      return;
    QPainter painter(this);
    // Drawn larger than on the screen (a print): the lines themselves, not the screen's pixels.
    if (painter.deviceTransform().m11() > devicePixelRatioF() + 0.01) {
      DrawLines(painter);
      return;
    }
    if (picture_.isNull())
      picture_ = Picture();
    painter.drawPixmap(0, 0, picture_);
  }
  void resizeEvent(QResizeEvent* event) override {
    remains_->setFixedSize(event->size());
    FitBand();
    QWidget::resizeEvent(event);
  }

 private:
  std::vector<TPreviewLine> Record() const {
    RecordingCanvas canvas(size());
    if (form_.Link() != nullptr)
      form_.Link()->PaintPreview(canvas);
    return canvas.TakeLines();
  }

  QPixmap Picture() const {
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawLines(painter);
    return picture;
  }

  // The label's margins that leave the band in its middle.
  void FitBand() {
    if (!band_.isValid())
      return;  // no text yet
    const int across = std::max(0, (width() - band_.width()) / 2);
    const int down = std::max(0, (height() - band_.height()) / 2);
    if (remains_->contentsMargins() != QMargins(across, down, across, down))
      remains_->setContentsMargins(across, down, across, down);
  }

  void DrawLines(QPainter& painter) const {
    for (const TPreviewLine& line : lines_) {
      QPolygon polygon;
      for (const TCanvasPoint& point : line.Points)
        polygon << QPoint(point.X, point.Y);
      painter.setPen(QPen(QColor::fromRgb(line.Colour), line.PenWidth, Qt::SolidLine));
      painter.drawPolyline(polygon);
    }
  }

  TStdLinkForm& form_;
  std::vector<TPreviewLine> lines_;
  QSize recordedSize_{-1, -1};
  QPixmap picture_;
  QLabel* remains_;
  ShownText remainsText_;
  // The size of the band the label draws in.
  QSize band_;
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
  previewBevel_ = new QFrame(preview);
  previewBevel_->setObjectName("PreviewBevel");
  previewBevel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  previewBevel_->setLineWidth(1);
  auto* paintBox = new PreviewBox(*this, preview);
  previewArea_ = paintBox;
  previewArea_->setObjectName("PreviewArea");
  remainsLabel_ = paintBox->Remains();
  stack->addWidget(previewBevel_, 0, 0);
  stack->addWidget(previewArea_, 0, 0);
  column->addWidget(preview, 1);

  durationStrip_ = new QWidget(Body());
  durationStrip_->setObjectName("DurationStrip");
  durationStrip_->setFixedHeight(BottomStripHeight);
  auto* strip = new QVBoxLayout(durationStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  durationLabel_ = new QLabel(durationStrip_);
  durationLabel_->setObjectName("DurationLabel");
  durationLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  durationLabel_->setToolTip(QStringLiteral("Duration"));
  strip->addWidget(durationLabel_);
  column->addWidget(durationStrip_);
}

void TWaveformLinkForm::ShowLink(const TStdLink& link) {
  TStdLinkForm::ShowLink(link);
  const auto& waveform = static_cast<const TWaveformLink&>(link);
  // Only what changed is drawn again: a new remaining time is its label alone.
  durationText_.Show(*durationLabel_, waveform.DurationLabel);
  static_cast<PreviewBox*>(previewArea_)->ShowRemains(waveform.RemainsLabel);
  static_cast<PreviewBox*>(previewArea_)->Refresh();
}
