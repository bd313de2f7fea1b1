#include "app/ui/activity_gauge.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QScreen>
#include <memory>

#include "tests/support/event_loop.h"

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// A bar in a window of its own, as the tool bar holds Gauge2.
template <typename Bar>
struct BarWindow {
  BarWindow() {
    auto* layout = new QHBoxLayout(&window);
    bar = new Bar(&window);
    bar->setFixedWidth(60);
    bar->setTextVisible(false);
    bar->setValue(0);
    layout->addWidget(bar);
    window.resize(80, 30);
    window.show();
    bar->installEventFilter(&counter);
  }
  QImage OnScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
  }

  QWidget window;
  Bar* bar = nullptr;
  PaintCounter counter;
};

TEST(ActivityGauge, ShowsWhatABarShowsButDrawsItWithTheEventLoop) {
  BarWindow<QProgressBar> stock;
  BarWindow<ActivityGauge> gauge;
  LetEventsRun();
  int drawnGauge = 0;
  // Two rounds of the poll's ticks: a step of 5, after a start again at 0 once full.
  for (int tick = 0; tick < 42; ++tick) {
    stock.counter.paints = gauge.counter.paints = 0;
    const bool full = stock.bar->value() >= 100;
    if (full) {
      stock.bar->setValue(0);
      gauge.bar->SetPosition(0);
    }
    stock.bar->setValue(stock.bar->value() + 5);
    gauge.bar->SetPosition(gauge.bar->value() + 5);
    EXPECT_EQ(gauge.bar->value(), stock.bar->value());
    // Inside the tick only the start again is drawn, once a step follows it.
    EXPECT_EQ(gauge.counter.paints, full ? 1 : 0) << "tick " << tick;
    LetEventsRun();
    EXPECT_LE(gauge.counter.paints, stock.counter.paints) << "tick " << tick;
    drawnGauge += gauge.counter.paints;
    EXPECT_EQ(gauge.OnScreen(), stock.OnScreen()) << "tick " << tick;
  }
  EXPECT_GT(drawnGauge, 0);
  EXPECT_LT(drawnGauge, 42) << "not every step is drawn, as with the bar";
}

TEST(ActivityGauge, KeepsThePositionWithinItsRange) {
  ActivityGauge gauge;
  gauge.SetPosition(140);
  EXPECT_EQ(gauge.value(), 100);
  gauge.SetPosition(-3);
  EXPECT_EQ(gauge.value(), 0);
}

}  // namespace
