#include "platform/ui/steady_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

void LetEventsRun() {
  QCoreApplication::processEvents();
}

// Counts the paint events of the widgets it watches, with the area painted, and the layout
// requests they get.
class EventCounter final : public QObject {
 public:
  void Watch(QWidget* widget) { widget->installEventFilter(this); }
  int Paints(QObject* widget) const { return Count(paints_, widget); }
  int LayoutRequests(QObject* widget) const { return Count(layouts_, widget); }
  QRegion Painted(QObject* widget) const {
    const auto found = areas_.find(widget);
    return found == areas_.end() ? QRegion() : found->second;
  }
  void Clear() {
    paints_.clear();
    layouts_.clear();
    areas_.clear();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints_[watched];
      areas_[watched] += static_cast<QPaintEvent*>(event)->region();
    } else if (event->type() == QEvent::LayoutRequest) {
      ++layouts_[watched];
    }
    return false;
  }

 private:
  static int Count(const std::map<QObject*, int>& counts, QObject* widget) {
    const auto found = counts.find(widget);
    return found == counts.end() ? 0 : found->second;
  }
  std::map<QObject*, int> paints_;
  std::map<QObject*, int> layouts_;
  std::map<QObject*, QRegion> areas_;
};

// A label's look, for a table of them.
struct Look {
  const char* name;
  int margin = 0;
  int indent = -1;
  QFrame::Shape frame = QFrame::NoFrame;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int minimumWidth = 0;
};

TEST(SteadyLabel, ItsRoomForATextIsTheSizeHintALabelHasWithIt) {
  const Look looks[] = {
      {"plain"},
      {"margin", 3},
      {"indent left", 0, 7},
      {"indent centred", 0, 7, QFrame::NoFrame, Qt::AlignCenter},
      {"indent top", 0, 5, QFrame::NoFrame, Qt::AlignTop | Qt::AlignHCenter},
      {"frame", 0, -1, QFrame::Panel},
      {"frame and margin", 2, -1, QFrame::Box, Qt::AlignRight | Qt::AlignBottom},
      {"minimum width", 0, -1, QFrame::NoFrame, Qt::AlignLeft | Qt::AlignVCenter, 200},
  };
  const QString texts[] = {"0:16:39",    "Task: Bath12.vorn",      "a\tb",
                           "two\nlines", QString(150, QChar('8')), " 12.5 mC "};
  for (const Look& look : looks) {
    SteadyLabel steady;
    QLabel label;
    for (QLabel* each : {static_cast<QLabel*>(&steady), &label}) {
      each->setMargin(look.margin);
      each->setIndent(look.indent);
      each->setFrameShape(look.frame);
      each->setAlignment(look.alignment);
      each->setMinimumWidth(look.minimumWidth);
    }
    for (int round = 0; round < 2; ++round)  // worked out, then remembered
      for (const QString& text : texts) {
        label.setText(text);
        EXPECT_EQ(steady.Room(text), label.sizeHint()) << look.name << ": " << text.toStdString();
        steady.SetText(text);
        EXPECT_EQ(steady.text(), text);
        EXPECT_EQ(steady.sizeHint(), label.sizeHint()) << look.name;
      }
  }
}

TEST(SteadyLabel, OneLineTextsOfTheSameAdvanceTakeTheSameRoom) {
  // What a poll brings: times and charges whose digits change, and texts of other widths.
  const QString texts[] = {
      "0:16:39",    "0:16:38",    "0:11:11",  "1:00:00",          "12.35 mC",
      "12.36 mC",   "11.11 mC",   "99.99 mC", "100.0 mC",         "-",
      "0.0 \u00b5", "1.1 \u00b5", "Forever",  "Task: Bath1.vorn", "Task: Bath2.vorn"};
  QLabel label;
  const QFontMetricsF metrics(label.font());
  int pairs = 0;
  for (const QString& a : texts)
    for (const QString& b : texts)
      if (&a != &b && metrics.horizontalAdvance(a) == metrics.horizontalAdvance(b)) {
        label.setText(a);
        const QSize roomOfA = label.sizeHint();
        label.setText(b);
        EXPECT_EQ(label.sizeHint(), roomOfA) << a.toStdString() << " / " << b.toStdString();
        ++pairs;
      }
  EXPECT_GT(pairs, 0);
}

// A panel of fixed width as a recipe window's page has them: a caption with a value in a
// stretching cell, and below it a grid of captions and values. Built of steady labels, or of
// ordinary ones to compare with.
class ValuePanel {
 public:
  template <typename Label>
  static ValuePanel Make() {
    ValuePanel panel;
    panel.window = std::make_unique<QWidget>();
    panel.window->setFixedWidth(210);
    auto* column = new QVBoxLayout(panel.window.get());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Remains:", panel.window.get()));
    panel.values.push_back(new Label(panel.window.get()));
    row->addWidget(panel.values.back(), 1);
    column->addLayout(row);
    auto* grid = new QGridLayout;
    const char* const captions[] = {"Qc:", "Qa:", "Qtotal:"};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(captions[i], panel.window.get()), i, 0);
      panel.values.push_back(new Label(panel.window.get()));
      grid->addWidget(panel.values.back(), i, 1);
    }
    column->addLayout(grid);
    column->addStretch(1);
    panel.window->resize(210, 150);
    panel.window->show();
    return panel;
  }

  void Set(std::size_t value, const QString& text) { SteadyLabel::SetTextOf(*values[value], text); }

  std::unique_ptr<QWidget> window;
  std::vector<QLabel*> values;
};

QImage PaintedWhole(QWidget& window) {
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage OnScreen(QWidget& window) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

TEST(SteadyLabel, APanelOfSteadyLabelsLooksAsOneOfOrdinaryLabelsWhateverItsTexts) {
  ValuePanel steady = ValuePanel::Make<SteadyLabel>();
  ValuePanel ordinary = ValuePanel::Make<QLabel>();
  LetEventsRun();
  struct Step {
    std::size_t value;
    QString text;
  };
  // Times and charges as a poll brings them, a charge too long for its column and back, a wider
  // and a narrower window.
  const std::vector<Step> steps = {
      {0, "0:16:39"},
      {1, "12.35 mC"},
      {2, "0.00 mC"},
      {3, "12.35 mC"},
      {0, "0:16:38"},
      {1, "12.36 mC"},
      {3, "12.36 mC"},
      {0, "0:16:37"},
      {1, "123456789.123456 mC"},
      {0, "0:16:36"},
      {1, "12.37 mC"},
      {3, "12.37 mC"},
      {0, "Forever"},
      {0, ""},
      {0, "0:16:35"},
      {2, "1.5 mC"},
      {2, "<b>1.5</b> mC"},
      {2, "1.6 mC"},
      {1, "12.38 mC"},
  };
  int step = 0;
  bool held = false;
  for (const Step& each : steps) {
    if (step == 10) {
      steady.window->setFixedWidth(260);
      ordinary.window->setFixedWidth(260);
    }
    steady.Set(each.value, each.text);
    ordinary.Set(each.value, each.text);
    LetEventsRun();
    for (std::size_t i = 0; i < steady.values.size(); ++i)
      EXPECT_EQ(steady.values[i]->geometry(), ordinary.values[i]->geometry())
          << "step " << step << ", value " << i;
    const QImage shown = PaintedWhole(*steady.window);
    EXPECT_EQ(shown, PaintedWhole(*ordinary.window)) << "step " << step;
    EXPECT_EQ(OnScreen(*steady.window), shown) << "step " << step;
    for (QLabel* value : steady.values)
      held = held || static_cast<SteadyLabel*>(value)->Held();
    ++step;
  }
  EXPECT_TRUE(held) << "the steady labels held their places";
}

TEST(SteadyLabel, TextsTakenWhileHiddenShowAsOrdinaryLabelsShowThem) {
  // A recipe window's page that is not the current one takes every poll's values unseen.
  ValuePanel steady = ValuePanel::Make<SteadyLabel>();
  ValuePanel ordinary = ValuePanel::Make<QLabel>();
  LetEventsRun();
  for (ValuePanel* panel : {&steady, &ordinary}) {
    panel->Set(1, "12.35 mC");
    LetEventsRun();
    panel->window->hide();
    for (const char* text : {"12.36 mC", "123456789.1 mC", "11.11 mC"})
      panel->Set(1, text);
    panel->Set(0, "0:16:39");
    panel->window->show();
  }
  LetEventsRun();
  for (std::size_t i = 0; i < steady.values.size(); ++i) {
    EXPECT_EQ(steady.values[i]->geometry(), ordinary.values[i]->geometry()) << "value " << i;
    EXPECT_FALSE(static_cast<SteadyLabel*>(steady.values[i])->Held()) << "value " << i;
  }
  EXPECT_EQ(PaintedWhole(*steady.window), PaintedWhole(*ordinary.window));
  EXPECT_EQ(OnScreen(*steady.window), PaintedWhole(*steady.window));
}

TEST(SteadyLabel, ANewTextOfTheSameRoomRepaintsOnlyTheLabel) {
  ValuePanel panel = ValuePanel::Make<SteadyLabel>();
  LetEventsRun();
  auto* remains = static_cast<SteadyLabel*>(panel.values[0]);
  remains->SetText("0:16:39");
  LetEventsRun();
  remains->SetText("0:16:38");  // the same room: held from here on
  LetEventsRun();
  ASSERT_TRUE(remains->Held());
  const QRect place = remains->geometry();

  EventCounter events;
  events.Watch(panel.window.get());
  events.Watch(remains);
  events.Watch(panel.values[1]);
  for (const char* text : {"0:16:37", "0:16:36", "0:16:35"}) {
    remains->SetText(text);
    LetEventsRun();
  }
  EXPECT_EQ(remains->text(), "0:16:35");
  EXPECT_EQ(remains->geometry(), place);
  EXPECT_EQ(events.Paints(remains), 3);
  EXPECT_EQ(events.Paints(panel.values[1]), 0);
  EXPECT_EQ(events.LayoutRequests(panel.window.get()), 0) << "nothing laid out again";
  EXPECT_TRUE(events.Painted(panel.window.get()).subtracted(QRegion(place)).isEmpty())
      << "the panel paints only what shows through the label";

  // A text that needs more room lets the place go and is laid out.
  events.Clear();
  remains->SetText("Forever and ever");
  EXPECT_FALSE(remains->Held());
  LetEventsRun();
  EXPECT_GT(events.LayoutRequests(panel.window.get()), 0);
}

TEST(SteadyLabel, RichTextAndAResizeOfItsPanelLetThePlaceGo) {
  ValuePanel panel = ValuePanel::Make<SteadyLabel>();
  LetEventsRun();
  auto* value = static_cast<SteadyLabel*>(panel.values[1]);
  value->SetText("1.0 mC");
  LetEventsRun();
  value->SetText("2.0 mC");
  ASSERT_TRUE(value->Held());

  value->SetText("<i>2.0</i> mC");
  EXPECT_FALSE(value->Held());
  EXPECT_EQ(value->text(), "<i>2.0</i> mC");
  LetEventsRun();
  value->SetText("3.0 mC");
  LetEventsRun();
  value->SetText("4.0 mC");
  ASSERT_TRUE(value->Held());

  panel.window->setFixedWidth(300);
  LetEventsRun();
  EXPECT_FALSE(value->Held());
  EXPECT_EQ(value->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// A value on a tab page, as a recipe window shows them: what lies under it is the tab widget's
// frame, which the label fills in itself while held.
TEST(SteadyLabel, ANewTextOnATabPageDrawsTheLabelAloneAndTheSamePixels) {
  QWidget window;
  window.setAutoFillBackground(true);
  auto* column = new QVBoxLayout(&window);
  auto* tabs = new QTabWidget(&window);
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel("Qc:", page), 0, 0);
  auto* value = new SteadyLabel(page);
  grid->addWidget(value, 0, 1);
  grid->setRowStretch(1, 1);
  tabs->addTab(page, "On-line");
  column->addWidget(tabs);
  window.resize(210, 120);
  window.show();
  LetEventsRun();
  // Texts of the same characters in another order: the same room.
  for (const char* text : {"1.2 mC", "2.1 mC", "1.2 mC"}) {
    value->SetText(text);
    LetEventsRun();
  }
  ASSERT_TRUE(value->Held());
  EXPECT_TRUE(value->Covers()) << "the tab widget's frame is one colour under the label";

  EventCounter events;
  for (QWidget* widget : {static_cast<QWidget*>(&window), static_cast<QWidget*>(tabs), page,
                          static_cast<QWidget*>(value)})
    events.Watch(widget);
  for (const char* text : {"2.1 mC", "1.2 mC", "2.1 mC"}) {
    value->SetText(text);
    LetEventsRun();
  }
  EXPECT_EQ(events.Paints(value), 3);
  EXPECT_EQ(events.Paints(page), 0) << "the page under the label is not drawn again";
  EXPECT_EQ(events.Paints(tabs), 0) << "nor the tab widget's frame";
  EXPECT_EQ(events.Paints(&window), 0);
  EXPECT_EQ(OnScreen(window), PaintedWhole(window));

  // Under a new background colour the label fills in the new one.
  QPalette green = window.palette();
  green.setColor(QPalette::Button, Qt::darkGreen);
  green.setColor(QPalette::Window, Qt::darkGreen);
  window.setPalette(green);
  LetEventsRun();
  EXPECT_FALSE(value->Covers());
  for (const char* text : {"1.2 mC", "2.1 mC"}) {
    value->SetText(text);
    LetEventsRun();
    EXPECT_EQ(OnScreen(window), PaintedWhole(window)) << text;
  }
}

// The style of the application, counting the texts it draws.
class TextCountingStyle final : public QProxyStyle {
 public:
  mutable int texts = 0;

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                    bool enabled, const QString& text,
                    QPalette::ColorRole role = QPalette::NoRole) const override {
    ++texts;
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
  }
};

// A window with a caption and a value that shows one of a few texts by turns, as the main
// window's status bar shows the task the poll is on.
template <typename Label>
struct TaskBar {
  explicit TaskBar(QStyle& style) {
    auto* row = new QHBoxLayout(&window);
    row->addWidget(new QLabel("Ready", &window), 1);
    value = new Label(&window);
    value->setMinimumWidth(200);
    value->setStyle(&style);
    row->addWidget(value);
    window.resize(360, 30);
    window.show();
  }
  QWidget window;
  QLabel* value = nullptr;
};

TEST(SteadyLabel, TextsShownByTurnsAreDrawnAgainFromTheirPixelsAsAnOrdinaryLabelDrawsThem) {
  TextCountingStyle steadyStyle, ordinaryStyle;
  TaskBar<SteadyLabel> steady(steadyStyle);
  TaskBar<QLabel> ordinary(ordinaryStyle);
  EventCounter events;
  events.Watch(steady.value);
  LetEventsRun();
  const QString texts[] = {"Task: System", "Task: Bath1.vorn", "Task: Bath12.vorn",
                           "Task: Bath2.vorn", "Task: Bath3.vorn"};
  for (int round = 0; round < 3; ++round)
    for (const QString& text : texts) {
      SteadyLabel::SetTextOf(*steady.value, text);
      ordinary.value->setText(text);
      LetEventsRun();
      const QImage shown = OnScreen(steady.window);
      EXPECT_EQ(shown, OnScreen(ordinary.window)) << round << ": " << text.toStdString();
      EXPECT_EQ(shown, PaintedWhole(steady.window)) << round << ": " << text.toStdString();
    }
  auto* value = static_cast<SteadyLabel*>(steady.value);
  ASSERT_TRUE(value->Held());
  ASSERT_TRUE(value->Covers());
  // Drawn whole by the window (the grabs above draw the label's text too): once a text has
  // shown twice, its pixels are shown again without drawing it.
  steadyStyle.texts = 0;
  events.Clear();
  for (const QString& text : texts) {
    value->SetText(text);
    ordinary.value->setText(text);
    LetEventsRun();
    EXPECT_EQ(OnScreen(steady.window), OnScreen(ordinary.window)) << text.toStdString();
  }
  EXPECT_EQ(events.Paints(value), 5);
  EXPECT_EQ(steadyStyle.texts, 0);

  // In another colour it draws its texts again.
  QPalette blue = value->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  for (QLabel* label : {steady.value, ordinary.value})
    label->setPalette(blue);
  for (const QString& text : texts) {
    value->SetText(text);
    ordinary.value->setText(text);
    LetEventsRun();
    EXPECT_EQ(OnScreen(steady.window), OnScreen(ordinary.window)) << text.toStdString();
  }
  EXPECT_GT(steadyStyle.texts, 0);
}

// A label over more than one colour, or over a widget placed beneath it, is drawn over what lies
// under it as any label.
TEST(SteadyLabel, OverMoreThanOneColourTheLabelIsDrawnOverWhatLiesUnderIt) {
  ValuePanel panel = ValuePanel::Make<SteadyLabel>();
  auto* value = static_cast<SteadyLabel*>(panel.values[1]);
  QPalette stripes = panel.window->palette();
  QLinearGradient gradient(0, 0, 0, 150);
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, Qt::darkBlue);
  stripes.setBrush(QPalette::Window, gradient);
  panel.window->setPalette(stripes);
  panel.window->setAutoFillBackground(true);
  LetEventsRun();
  value->SetText("1.0 mC");
  LetEventsRun();
  value->SetText("2.0 mC");
  LetEventsRun();
  ASSERT_TRUE(value->Held());
  EXPECT_FALSE(value->Covers());
  EventCounter events;
  events.Watch(panel.window.get());
  value->SetText("3.0 mC");
  LetEventsRun();
  EXPECT_GT(events.Paints(panel.window.get()), 0);
  EXPECT_EQ(OnScreen(*panel.window), PaintedWhole(*panel.window));
}

}  // namespace
