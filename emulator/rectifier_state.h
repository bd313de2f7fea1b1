#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/chain_player.h"
#include "emulator/flash_block.h"
#include "emulator/unit_options.h"

// A recipe file the rectifier keeps ("PutFile"): its name (line 0) and its lines.
struct StoredFile {
  std::string name;
  std::vector<std::string> lines;
};

// Everything an emulated rectifier holds between commands. Owned by its unit; one thread.
struct RectifierState {
  explicit RectifierState(UnitOptions startOptions);

  UnitOptions options;
  std::string version;  // what "SysInfo" reports now ("RunVorn" may change it)
  FlashBlock block;
  ChainPlayer player;
  // The values of the chain's settings as last sent ("SetChainName", "SetExpDuration", ...),
  // several value lines joined by ",".
  std::vector<std::pair<std::string, std::string>> settings;
  std::string endState;
  bool panelEnabled = true;
  bool powerOn = false;
  std::string outputMode = "Remote";
  bool alarm = false;
  std::string panelRequest;  // "LoadRecipe <name>" or "ForcePanel", told once
  std::optional<StoredFile> file;
  int dual = 0;

  // The value last sent with the command, if any.
  const std::string* Setting(std::string_view command) const;
  void StoreSetting(std::string command, std::string value);
  // Brings the options' timing and charge into the chain player.
  void ApplyPlayerSettings();
};
