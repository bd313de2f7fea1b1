#pragma once

#include <QImage>
#include <QMap>
#include <QPaintDevice>
#include <QProgressBar>
#include <memory>

// The activity gauge of the main window's tool bar, the poll's sign of activity: a progress bar
// whose new position is drawn with the next pass of the event loop rather than at once. It is drawn
// when the bar would draw it (once it has moved by a chunk's width, or reached either end), but
// together with everything else the poll tick changed, not in a pass of its own at the start of the
// tick.
//
// What the bar shows at each position over what lies under it is kept, as the window showed it,
// and shown again from there when the bar is at that position again over the same pixels and
// looks the same (range, orientation, palette, size, state): the style's drawing of the bar is
// then done into nothing, only so that the bar notes what it showed, from which it decides when
// to draw next. Owned by its parent widget; main thread only.
class ActivityGauge final : public QProgressBar {
  Q_OBJECT

 public:
  explicit ActivityGauge(QWidget* parent = nullptr);
  ~ActivityGauge() override;

  // Moves the bar to value (kept within its range).
  void SetPosition(int value);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // While the bar notes a position shown from kept pixels, where its painting goes (nowhere) and
  // what it draws (its range and position in no room); while it decides, itself without text.
  QPaintDevice* redirected(QPoint* offset) const override;
  void initStyleOption(QStyleOptionProgressBar* option) const override;

 private:
  // What the bar's pixels depend on besides its value and what lies under it.
  struct TLook {
    QSize size;
    int minimum = 0, maximum = 0, alignment = 0, orientation = 0, textDirection = 0, direction = 0,
        group = 0;
    bool textVisible = false, inverted = false, enabled = false, active = false, focus = false,
         hovered = false;
    QString format;
    qint64 palette = 0;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const;
  void Forget();
  void Paint(QPaintEvent* event);

  // Whether the bar asked for its window to be drawn while its value was set.
  bool drawAsked_ = false;
  // Whether a position the bar decided to show waits to be drawn.
  bool drawPending_ = false;
  // What the window showed under the bar before the kept positions were drawn over it.
  QImage under_;
  // The window's pixels with the bar at each position drawn over under_, in look_.
  QMap<int, QImage> kept_;
  TLook look_;
  // The device the bar's painting goes to while it only notes a position; set while it does.
  std::unique_ptr<QPaintDevice> nowhere_;
  bool noting_ = false;
  // Whether the bar is deciding whether a new value is to be drawn.
  bool deciding_ = false;
};
