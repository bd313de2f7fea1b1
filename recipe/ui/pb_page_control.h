#pragma once

#include <QSize>
#include <QTabWidget>
#include <functional>
#include <optional>

class QPainter;

// The page control of the recipe window and the settings dialog: a tab widget whose tabs it draws
// itself (the active caption bold, a disabled page's caption embossed and its image greyed),
// whose disabled tabs take no clicks, whose page shown, once disabled, gives way to the first
// page, and whose Ctrl+Tab (Ctrl+Shift+Tab backwards) skips hidden
// and disabled pages and asks Changing before it turns the page. It lays its tabs and pages out
// again, and redraws itself whole, only when a layout request from its pages or tabs changes one
// of its size hints: Qt's tab widget does both on every request, and the on-line page asks on
// every poll tick; the labels still redraw themselves. Owned by its parent widget; main thread
// only.
class TPBPageControl final : public QTabWidget {
  Q_OBJECT

 public:
  explicit TPBPageControl(QWidget* parent = nullptr);

  // Owner drawing is always on: setting it to anything leaves it on.
  bool Ownerdraw() const { return ownerdraw_; }
  void SetOwnerdraw(bool value);

  // The user's own drawing of a tab, run in place of the control's when set; rect is the tab's.
  std::function<void(QPainter& painter, int index, const QRect& rect, bool active)> OnDrawTab;
  // Asked before Ctrl+Tab turns the page; false keeps the page (none: every change is allowed).
  std::function<bool()> Changing;

  // Enables or disables page index. The page shown, disabled, gives way to the first visible and
  // enabled page (Qt's tab bar would show the next one, whatever it holds).
  void SetPageEnabled(int index, bool enabled);

  // Draws tab index into rect as the control does when no OnDrawTab is set.
  void DrawTab(QPainter& painter, int index, QRect rect, bool active) const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The next visible and enabled page from the active one in that direction; -1 when none.
  int NextPage(bool forward) const;

  // The size hints as the last layout request that went through left them.
  struct THints {
    QSize size, minimum, tabs;
    bool operator==(const THints&) const = default;
  };
  std::optional<THints> laidOutFor_;
  bool ownerdraw_ = true;
};
