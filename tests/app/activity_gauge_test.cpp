#include "app/ui/activity_gauge.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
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

// The style of the application, counting how often it draws a progress bar into pixels (with the
// raster engine, as into a window's backing store, an image or a pixmap) and into anything else.
class CountingStyle final : public QProxyStyle {
 public:
  mutable int shown = 0;
  mutable int elsewhere = 0;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ProgressBar) {
      ++(painter->paintEngine()->type() == QPaintEngine::Raster ? shown : elsewhere);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// A window whose own painting under its children is a colour that changes without its children
// knowing (none: nothing).
class Backdrop final : public QWidget {
 public:
  QColor colour;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (colour.isValid())
      QPainter(this).fillRect(rect(), colour);
  }
};

// A bar in a window of its own, as the tool bar holds the activity gauge.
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

  Backdrop window;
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

TEST(ActivityGauge, DrawsAPositionAgainFromItsPixelsOnlyOverTheSamePixels) {
  CountingStyle stockStyle, gaugeStyle;
  BarWindow<QProgressBar> stock;
  BarWindow<ActivityGauge> gauge;
  stock.bar->setStyle(&stockStyle);
  gauge.bar->setStyle(&gaugeStyle);
  LetEventsRun();
  // A round of the poll's ticks, as in a whole round of them, each compared with the bar's
  // pixels. The bar draws other positions in the first round, which starts from 0, than in those
  // that start from the full bar.
  auto round = [&](const char* which) {
    for (int tick = 0; tick < 20; ++tick) {
      if (stock.bar->value() >= 100) {
        stock.bar->setValue(0);
        gauge.bar->SetPosition(0);
      }
      stock.bar->setValue(stock.bar->value() + 5);
      gauge.bar->SetPosition(gauge.bar->value() + 5);
      LetEventsRun();
      EXPECT_EQ(gauge.OnScreen(), stock.OnScreen()) << which << ", tick " << tick;
    }
  };
  round("first round");
  round("second round");
  const int drawnFirst = gaugeStyle.shown;
  EXPECT_GT(drawnFirst, 0);
  round("third round");
  EXPECT_EQ(gaugeStyle.shown, drawnFirst) << "every position shown again from its pixels";
  EXPECT_GT(gaugeStyle.elsewhere, 0) << "the bar noted what it showed";
  EXPECT_EQ(gaugeStyle.shown + gaugeStyle.elsewhere, stockStyle.shown)
      << "drawn when the bar draws";

  // What lies under the bar changes without the bar being told: drawn afresh over it.
  for (auto* window : {&stock.window, &gauge.window}) {
    window->colour = QColor(0x30, 0x60, 0x90);
    window->update();
  }
  LetEventsRun();
  EXPECT_EQ(gauge.OnScreen(), stock.OnScreen());
  round("over another colour");
  EXPECT_GT(gaugeStyle.shown, drawnFirst);
}

TEST(ActivityGauge, KeepsThePositionWithinItsRange) {
  ActivityGauge gauge;
  gauge.SetPosition(140);
  EXPECT_EQ(gauge.value(), 100);
  gauge.SetPosition(-3);
  EXPECT_EQ(gauge.value(), 0);
}

}  // namespace
