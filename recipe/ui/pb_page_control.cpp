/*
 * A tab widget whose own tab bar lets the style draw only each tab's shape and hands the contents
 * to OnDrawTab or DrawTab. The bar also swallows left presses on disabled tabs and widens each tab
 * for a bold caption. SetPageEnabled leaves the current page before disabling it. keyPressEvent
 * uses NextPage to turn Ctrl+Tab into a wrap-around step over visible, enabled pages, gated by
 * Changing. event drops layout requests whose size hints equal those of the last request let
 * through.
 */
#include "recipe/ui/pb_page_control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace {

// The tab bar of the page control: the style draws each tab's shape, the control its contents;
// a press on a disabled tab goes nowhere.
class PBTabBar final : public QTabBar {
 public:
  // The bar is a Qt child of the control and keeps a reference to it, so it never outlives the
  // control.
  explicit PBTabBar(TPBPageControl& control) : QTabBar(&control), control_(control) {}

 protected:
  QSize tabSizeHint(int index) const override {
    // Room for the caption in bold, as it shows when its page is active.
    QSize size = QTabBar::tabSizeHint(index);
    QFont bold = font();
    bold.setBold(true);
    // The extra width is the bold caption's width minus the regular one; for example, 60 minus 54
    // pixels widens the tab by 6.
    const int extra = QFontMetrics(bold).horizontalAdvance(tabText(index)) -
                      fontMetrics().horizontalAdvance(tabText(index));
    return size + QSize(extra, 0);
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i))
        continue;
      QStyleOptionTab option;
      initStyleOption(&option, i);
      // Text and icon are cleared so the style draws only the shape; the control draws the
      // contents over it.
      option.text.clear();
      option.icon = QIcon();
      painter.drawControl(QStyle::CE_TabBarTabShape, option);
      const bool active = i == currentIndex();
      // Saving and restoring keeps a drawer's pen or font changes from reaching the next tab.
      painter.save();
      if (control_.OnDrawTab)
        control_.OnDrawTab(painter, i, tabRect(i), active);
      else
        control_.DrawTab(painter, i, tabRect(i), active);
      painter.restore();
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const int index = tabAt(event->position().toPoint());
    // Only a left press on an existing disabled tab is dropped; other buttons and presses outside
    // any tab (index -1) go to QTabBar.
    if (event->button() == Qt::LeftButton && index >= 0 && !isTabEnabled(index)) {
      event->accept();
      return;
    }
    QTabBar::mousePressEvent(event);
  }

 private:
  TPBPageControl& control_;
};

}  // namespace

TPBPageControl::TPBPageControl(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new PBTabBar(*this));
}

void TPBPageControl::SetOwnerdraw(bool) {
  ownerdraw_ = true;
}

void TPBPageControl::DrawTab(QPainter& painter, int index, QRect rect, bool active) const {
  const bool enabled = isTabEnabled(index);
  QFont font = tabBar()->font();
  font.setBold(active);
  painter.setFont(font);
  const QIcon icon = tabIcon(index);
  if (!icon.isNull()) {
    const QSize size = iconSize();
    const QPixmap image = icon.pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled);
    // The icon sits 4 pixels in and 2 down; the caption starts after it. With left 10 and a
    // 16-pixel icon, the icon is at 14 and the text from 30, or 32 after the 2-pixel inset.
    painter.drawPixmap(rect.left() + 4, rect.top() + 2, image);
    rect.setLeft(rect.left() + size.width() + 4);
  }
  rect.adjust(2, 2, -2, -2);
  // Ampersands are removed because drawText with these flags would print them literally.
  const QString caption = tabText(index).remove('&');
  constexpr int Flags = Qt::AlignCenter | Qt::TextSingleLine;
  if (enabled) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, Flags, caption);
    return;
  }
  // Embossed: a white caption one pixel down and right under a grey one.
  painter.setPen(Qt::white);
  painter.drawText(rect.translated(1, 1), Flags, caption);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawText(rect, Flags, caption);
}

void TPBPageControl::SetPageEnabled(int index, bool enabled) {
  // Only when disabling the current page: the first other visible, enabled page from index 0
  // becomes current; if none exists, the current page stays.
  if (!enabled && index == currentIndex())
    for (int page = 0; page < count(); ++page)
      if (page != index && isTabVisible(page) && isTabEnabled(page)) {
        setCurrentIndex(page);
        break;
      }
  setTabEnabled(index, enabled);
}

int TPBPageControl::NextPage(bool forward) const {
  const int pages = count();
  const int start = currentIndex();
  // -1 is returned when there are no pages or no current page.
  if (pages == 0 || start < 0)
    return -1;
  for (int step = 1; step < pages; ++step) {
    // With 5 pages and current 3, backward step 1 gives (3+4)%5=2 and forward step 2 gives 5%5=0.
    // Steps stop below the page count, so the current page is never returned.
    const int index = (start + (forward ? step : pages - step)) % pages;
    if (isTabVisible(index) && isTabEnabled(index))
      return index;
  }
  return -1;
}

void TPBPageControl::keyPressEvent(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  // Anything other than Tab or Backtab with Ctrl held goes to QTabWidget.
  if (!tab || !(event->modifiers() & Qt::ControlModifier)) {
    QTabWidget::keyPressEvent(event);
    return;
  }
  // The key is consumed even when no page turns, so it does not reach the parent.
  event->accept();
  const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
  const int next = NextPage(forward);
  // With no Changing set, every turn is allowed.
  if (next >= 0 && (!Changing || Changing()))
    setCurrentIndex(next);  // currentChanged is the change event
}

bool TPBPageControl::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    // The tab bar's hint is included so that a changed caption width still relays out. The first
    // request always passes because laidOutFor_ starts empty.
    const THints now{sizeHint(), minimumSizeHint(), tabBar()->sizeHint()};
    // Nothing the layout reads has changed: the same geometry would come out.
    if (laidOutFor_ == now)
      return true;
    laidOutFor_ = now;
  }
  return QTabWidget::event(event);
}
