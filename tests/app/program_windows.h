#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/designer_when_needed.h"
#include "flash/ui/flash_form_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/ui/stop_rect_box_when_needed.h"
#include "platform/cp1252.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/mdi_child_window.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/app/window_program.h"

// The program's windows put together as its main block does: the designer and the "Rectifier
// action" box before the main window, the dialogs of its menus made for it once it is there, each
// window made the first time it is needed; nothing is shown yet. Rectifier 1 "Bath line" is in
// the tree, marked connected as having reported a coulomb meter, a scope and eight sampler inputs
// with names of different lengths; the task timer waits an hour, so that nothing asks it while
// the test runs. Made after the program's set-up (WindowProgram) and the engine.
class ProgramWindows {
 public:
  explicit ProgramWindows(TNetForm& net) {
    Options.TaskTimerInterval = 3'600'000;
    context.WaveformDesigner = &designer;
    context.StopRectDialog = &stopRectBox.Logic();
    context.MainDialogs = &mainDialogs;
    main = std::make_unique<KestrumFormWindow>(net, context);
    mainDialogs.MakeForMainWindow(*main, net);

    rectifier = &WindowProgram::AddBathLine(main->Form());
    rectifier->FlashData.QMeter = true;
    rectifier->FlashData.HasVin = true;
    rectifier->HasScope = true;
    const char* const names[8][2] = {
        {"Temperature", "°C"},  {"Voltage", "V"},  {"Current", "A"}, {"pH", "-"},
        {"Conductivity", "mS"}, {"Flow", "l/min"}, {"Level", "cm"},  {"Pressure", "bar"}};
    for (int k = 0; k < 8; ++k) {
      TSamplerChannel& channel = rectifier->SamplerChannels[k];
      channel.Present = true;
      channel.Enabled = true;
      channel.Name = Cp1252::FromUtf8(names[k][0]);
      channel.Unit = Cp1252::FromUtf8(names[k][1]);
    }
    rectifier->SetConnected(true);
  }
  ~ProgramWindows() {
    mainDialogs.FreeWindows();
    main.reset();
  }
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Opens the recipe text as a file of that name in folder, bound to rectifier 1; its window.
  MDIChildWindow& OpenRecipe(const std::filesystem::path& folder, const std::string& name,
                             const std::string& text) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text << "[Rectifier]\r\nNumber=1\r\n\r\n";
    main->OpenRecipeFile(file.string());
    QMdiSubWindow* sub = main->MdiArea()->subWindowList().last();
    main->MdiArea()->setActiveSubWindow(sub);
    return *qobject_cast<MDIChildWindow*>(sub->widget());
  }

  DesignerWhenNeeded designer;
  StopRectBoxWhenNeeded stopRectBox;
  MainDialogWindows mainDialogs;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> main;
  TRectifier* rectifier = nullptr;
};
