#pragma once

#include <QWidget>

#include "recipe/scope_trace.h"

// ScopePaintBox: the recipe window's scope screen. Paints the trace of the latest sweep over its
// background, the zero line in black for a bipolar rectifier and the trace in white, and tells
// the window's logic its size, which the poll computes the next trace for. A child of the Scope
// page; main thread only.
class ScopeScreen final : public QWidget {
  Q_OBJECT

 public:
  // trace and the two sizes belong to the window's logic, which outlives this widget.
  ScopeScreen(const TScopeTrace& trace, std::int32_t& width, std::int32_t& height, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const TScopeTrace& trace_;
  std::int32_t& width_;
  std::int32_t& height_;
};
