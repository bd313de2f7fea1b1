#pragma once

#include "link/net_host.h"

class KestrumFormWindow;

// The main window's controls as the command engine uses them: the task timer, the progress gauge
// Gauge1 and the memo Memo1. Lives beside the main window, which it must not outlive. Main
// thread only.
class EngineHooks final : public INetMainWindow {
 public:
  explicit EngineHooks(KestrumFormWindow& window) : window_(window) {}

  bool TaskTimerEnabled() const override;
  void SetTaskTimerEnabled(bool enabled) override;
  bool ProgressVisible() const override;
  void StepProgress() override;
  void AddMessage(const std::string& line) override;
  void ClearMessages() override;

 private:
  KestrumFormWindow& window_;
};
