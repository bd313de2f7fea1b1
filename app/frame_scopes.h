#pragma once

#include "app/kestrum_frame.h"

// Scoped states of the main window that a command must give back on every path.

// The task timer off for the length of a command, then as it was.
class TTaskTimerPause {
 public:
  explicit TTaskTimerPause(IKestrumFrame& frame)
      : frame_(frame), wasEnabled_(frame.TaskTimerEnabled()) {
    frame_.SetTaskTimerEnabled(false);
  }
  ~TTaskTimerPause() { frame_.SetTaskTimerEnabled(wasEnabled_); }
  TTaskTimerPause(const TTaskTimerPause&) = delete;
  TTaskTimerPause& operator=(const TTaskTimerPause&) = delete;

 private:
  IKestrumFrame& frame_;
  bool wasEnabled_;
};

// The task timer on at the end of a scope, whatever happened in it.
class TTaskTimerOnAtEnd {
 public:
  explicit TTaskTimerOnAtEnd(IKestrumFrame& frame) : frame_(frame) {}
  ~TTaskTimerOnAtEnd() { frame_.SetTaskTimerEnabled(true); }
  TTaskTimerOnAtEnd(const TTaskTimerOnAtEnd&) = delete;
  TTaskTimerOnAtEnd& operator=(const TTaskTimerOnAtEnd&) = delete;

 private:
  IKestrumFrame& frame_;
};

// The hourglass over the whole program for the length of a scope.
class TBusyScreenCursor {
 public:
  explicit TBusyScreenCursor(IKestrumFrame& frame) : frame_(frame) {
    frame_.SetScreenCursorBusy(true);
  }
  ~TBusyScreenCursor() { frame_.SetScreenCursorBusy(false); }
  TBusyScreenCursor(const TBusyScreenCursor&) = delete;
  TBusyScreenCursor& operator=(const TBusyScreenCursor&) = delete;

 private:
  IKestrumFrame& frame_;
};
