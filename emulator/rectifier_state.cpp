/*
 * Holds one emulated rectifier's state. The constructor copies version, flash block and dual out
 * of the options into their own fields, and the chain settings are a name/value list searched in
 * order.
 */
#include "emulator/rectifier_state.h"

RectifierState::RectifierState(UnitOptions startOptions)
    : options(std::move(startOptions)),
      version(options.version),
      block(options.block),
      dual(options.dual) {
  player.SetOutputs(static_cast<std::uint8_t>(options.outputs));
  ApplyPlayerSettings();
}

const std::string* RectifierState::Setting(std::string_view command) const {
  for (const auto& [name, value] : settings)
    if (name == command)
      return &value;
  return nullptr;
}

void RectifierState::StoreSetting(std::string command, std::string value) {
  for (auto& [name, stored] : settings)
    if (name == command) {
      stored = std::move(value);
      return;
    }
  settings.emplace_back(std::move(command), std::move(value));
}

void RectifierState::ApplyPlayerSettings() {
  // The options give the dwell in milliseconds and the player wants microseconds, so 250 ms
  // becomes 250000.
  player.settings.nolinkDwellUs = options.nolinkDwellMs * 1000;
  player.settings.cathodicAmps = options.cathodicAmps;
  player.settings.anodicAmps = options.anodicAmps;
}
