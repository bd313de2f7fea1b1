#pragma once

#include "link/com_setup.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/ui/link_forms.h"
#include "recipe/wf_link.h"

// The program's start as the main-window tests and benchmarks need it, for the length of one test
// or benchmark: default settings with no connecting at start-up, the shared helpers, the port
// table, and the element types and their frames registered as the program's start registers
// them. Main thread only.
class ProgramStart {
 public:
  ProgramStart() {
    Options = TOptions{};
    Options.ConnectAtStartup = false;
    SharedUtils::Initialization();
    ComSetup::InitPortTable();
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    DeviceLinks::Initialization();
    OutLink::Initialization();
    LinkForms::RegisterBuiltIn();
  }
  ~ProgramStart() {
    SharedUtils::LinkTypeList.Clear();
    SharedUtils::Finalization();
    Options = TOptions{};
  }
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;
};
