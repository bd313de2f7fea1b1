#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_settings.h"
#include "link/options.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

// The command engine on the rectifier emulator's line: a program folder, a fake clock (pauses
// pass at once), the scripted prompter, the engine with the default settings, and the emulator on
// COM6, started by the test with its options. The settings record is reset afterwards.
class EmulatorLineRig : public testing::Test {
 protected:
  EmulatorLineRig() {
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
  }
  ~EmulatorLineRig() override { Options = TOptions(); }

  void Start(const std::vector<std::string>& options = {}) {
    emulator = std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, home.path(), "COM6", options);
  }

  TempProgramFolder home;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  std::unique_ptr<EmulatorRig> emulator;
  TNetForm net;
};
