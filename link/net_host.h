#pragma once

#include <string>

#include "link/options.h"

// What the command engine takes from the program around it: three settings of the settings
// record and a few controls of the main window. The program installs its own; until it does, and
// in tests that install none, the engine uses the defaults below. Main thread only.

// The settings the engine reads on every exchange.
class INetSettings {
 public:
  virtual ~INetSettings() = default;
  // Commands in the quick-command table go on the line as "*" and their index.
  virtual bool UseQuickCommands() const = 0;
  // Replies still queued before a send are dropped silently rather than reported.
  virtual bool IgnoreBufferChars() const = 0;
  // The monitor is saved as a log file before it is cleared, and at exit.
  virtual bool LogAllCommunication() const = 0;
};

// The settings' initial values, as fields a test may change.
class TNetSettingDefaults final : public INetSettings {
 public:
  bool UseQuickCommands() const override { return useQuickCommands; }
  bool IgnoreBufferChars() const override { return ignoreBufferChars; }
  bool LogAllCommunication() const override { return logAllCommunication; }

  bool useQuickCommands = true;
  bool ignoreBufferChars = true;
  bool logAllCommunication = false;
};

// The settings as the program's settings record holds them now.
class TOptionsNetSettings final : public INetSettings {
 public:
  bool UseQuickCommands() const override { return Options.UseQuickCommands; }
  bool IgnoreBufferChars() const override { return Options.IgnoreBufferChars; }
  bool LogAllCommunication() const override { return Options.LogAllCommunication; }
};

// The controls of the main window a send touches: the task timer (paused while a line goes out),
// the progress gauge of long operations (one step per line) and the message memo (where stale
// replies are listed).
class INetMainWindow {
 public:
  virtual ~INetMainWindow() = default;
  virtual bool TaskTimerEnabled() const = 0;
  virtual void SetTaskTimerEnabled(bool enabled) = 0;
  virtual bool ProgressVisible() const = 0;
  virtual void StepProgress() = 0;
  virtual void AddMessage(const std::string& line) = 0;
  virtual void ClearMessages() = 0;
};

// No main window yet: no timer runs, no gauge shows, the memo keeps nothing.
class TNoMainWindow final : public INetMainWindow {
 public:
  bool TaskTimerEnabled() const override { return false; }
  void SetTaskTimerEnabled(bool) override {}
  bool ProgressVisible() const override { return false; }
  void StepProgress() override {}
  void AddMessage(const std::string&) override {}
  void ClearMessages() override {}
};
