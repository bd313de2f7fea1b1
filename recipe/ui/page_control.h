#pragma once

#include <QSize>
#include <QTabWidget>
#include <optional>

// The recipe window's page control (Design, On-line, Samples, Scope): a tab widget that lays its
// tabs and pages out again, and redraws itself whole, only when a layout request from its pages
// or tabs changes one of its size hints. Qt's tab widget does both on every request, and the
// on-line page asks on every poll tick, when its labels take the new charges and times; the
// labels still redraw themselves. Resizes, styles and tabs added or removed lay it out as usual.
// Owned by its parent widget; main thread only.
class PageControl final : public QTabWidget {
  Q_OBJECT

 public:
  using QTabWidget::QTabWidget;

 protected:
  bool event(QEvent* event) override;

 private:
  // The size hints as the last layout request that went through left them.
  struct THints {
    QSize size, minimum, tabs;
    bool operator==(const THints&) const = default;
  };
  std::optional<THints> laidOutFor_;
};
