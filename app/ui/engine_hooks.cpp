/*
 * Passes the command engine's calls straight on to the main window's task timer, its Gauge1
 * progress bar and its Memo1 memo, and keeps no state of its own.
 */
#include "app/ui/engine_hooks.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include "app/ui/kestrum_form_window.h"
#include "link/net_monitor.h"
#include "platform/ui/qt_text.h"

bool EngineHooks::TaskTimerEnabled() const {
  return window_.TaskTimer()->isActive();
}

void EngineHooks::SetTaskTimerEnabled(bool enabled) {
  if (enabled)
    window_.TaskTimer()->start();
  else
    window_.TaskTimer()->stop();
}

bool EngineHooks::ProgressVisible() const {
  return !window_.Gauge1()->isHidden();
}

void EngineHooks::StepProgress() {
  QProgressBar* gauge = window_.Gauge1();
  // A QProgressBar ignores a value outside its range, so steps past the maximum leave the gauge
  // full.
  gauge->setValue(gauge->value() + 1);
}

void EngineHooks::AddMessage(const std::string& line) {
  // A request line keeps its CR; the memo's line needs none.
  window_.Memo1()->appendPlainText(QtText::ToQString(TNetMonitor::Shown(line)));
}

void EngineHooks::ClearMessages() {
  window_.Memo1()->clear();
}
