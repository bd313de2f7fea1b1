#pragma once

#include <QProgressBar>

// Gauge2 of the main window's tool bar, the poll's sign of activity: a progress bar whose new
// position is drawn with the next pass of the event loop rather than at once. It is drawn when the
// bar would draw it (once it has moved by a chunk's width, or reached either end), but together
// with everything else the poll tick changed, not in a pass of its own at the start of the tick.
// Owned by its parent widget; main thread only.
class ActivityGauge final : public QProgressBar {
  Q_OBJECT

 public:
  using QProgressBar::QProgressBar;

  // Moves the bar to value (kept within its range).
  void SetPosition(int value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Whether the bar asked for its window to be drawn while its value was set.
  bool drawAsked_ = false;
  // Whether a position the bar decided to show waits to be drawn.
  bool drawPending_ = false;
};
