#pragma once

#include <string>

#include "link/options.h"

// The settings the command engine reads from the program's settings record. The program hands
// the engine its own; until it does, and in tests that hand it none, the engine uses the
// defaults below. Main thread only.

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
