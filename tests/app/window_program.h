#pragma once

#include <memory>
#include <string>

#include "app/kestrum_form.h"
#include "link/com_setup.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/ui/link_forms.h"
#include "recipe/wf_link.h"

// What the program sets up before its main window, for offscreen tests of the whole window:
// default settings that connect nothing at start, the shared helpers, the port table and the
// three element types with their frames. Undone when it goes. Made after the test's program
// folder, where the shared helpers make the logs folder.
class WindowProgram {
 public:
  WindowProgram() {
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
  ~WindowProgram() {
    SharedUtils::LinkTypeList.Clear();
    SharedUtils::Finalization();
    Options = TOptions{};
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // Rectifier 1 "Bath line" on the emulator's port COM6, in the main window's tree.
  static TRectifier& AddBathLine(TKestrumForm& form) {
    auto item = std::make_unique<TRectifier>();
    item->Number = 1;
    item->PCPort = "COM6";
    TRectifier& rectifier = *item;
    form.Tree().AddChild(form.Tree().RectifiersNode(), "1: Bath line", std::move(item));
    rectifier.UpdateNode(3, nullptr);
    return rectifier;
  }

  // A pulse played long enough to outlast a test or benchmark (60000 periods of 20 ms), then
  // outputs 1 and 8, bound to the rectifier with that number.
  static std::string LongRecipe(int rectifierNumber) {
    return "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
           "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\n"
           "Cycles=60000\r\nPrecision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\n"
           "Vertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
           "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n"
           "[Rectifier]\r\nNumber=" +
           std::to_string(rectifierNumber) + "\r\n\r\n";
  }
};
