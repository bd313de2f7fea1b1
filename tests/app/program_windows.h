#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "app/ui/print_dialog_window.h"
#include "designer/ui/design_form_window.h"
#include "flash/ui/flash_form_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/net_form_window.h"
#include "link/ui/stop_rect_dialog_window.h"
#include "platform/cp1252.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/mdi_child_window.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/app/window_program.h"

// The program's windows put together as its main block does: the designer and the "Rectifier
// action" box before the main window, the forms that live until exit after it, each handed to
// the main window's dialogs; nothing is shown yet. Rectifier 1 "Bath line" is in the tree,
// marked connected as having reported a coulomb meter, a scope and eight sampler inputs with
// names of different lengths; the task timer waits an hour, so that nothing asks it while the
// test runs. Made after the program's set-up (WindowProgram) and the engine.
class ProgramWindows {
 public:
  explicit ProgramWindows(TNetForm& net) {
    Options.TaskTimerInterval = 3'600'000;
    context.WaveformDesigner = &designForm.Form();
    context.StopRectDialog = &stopRectDialog.Logic();
    context.MainDialogs = &mainDialogs;
    main = std::make_unique<KestrumFormWindow>(net, context);
    netForm = std::make_unique<NetFormWindow>(net);
    comSetup = std::make_unique<ComSetupFormWindow>(main.get());
    options = std::make_unique<OptionsDialogWindow>(main.get());
    pages = std::make_unique<PagesDialog>(main.get());
    print = std::make_unique<PrintDialogWindow>(main.get());
    about = std::make_unique<AboutBoxWindow>(std::filesystem::path("about.jpg"), main.get());
    info = std::make_unique<InfoFormWindow>(main->Form().InfoForm, main.get());
    QObject::connect(info.get(), &InfoFormWindow::CloseRequested, main.get(),
                     [this] { main->Form().Information1Click(); });
    flash = std::make_unique<FlashFormWindow>(net, main.get());
    mainDialogs.NetForm = netForm.get();
    mainDialogs.ComSetup = comSetup.get();
    mainDialogs.OptionsDialog = options.get();
    mainDialogs.PagesDlg = pages.get();
    mainDialogs.PrintDialog = print.get();
    mainDialogs.AboutBox = about.get();
    mainDialogs.InfoForm = info.get();
    mainDialogs.RectifierDialogs = &main->Dialogs();
    mainDialogs.DualAnode = &main->RecipeDialogs().DualAnode();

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
    mainDialogs = MainDialogWindows();
    flash.reset();
    info.reset();
    about.reset();
    print.reset();
    pages.reset();
    options.reset();
    comSetup.reset();
    netForm.reset();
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

  DesignFormWindow designForm;
  StopRectDialogWindow stopRectDialog;
  MainDialogWindows mainDialogs;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> main;
  std::unique_ptr<NetFormWindow> netForm;
  std::unique_ptr<ComSetupFormWindow> comSetup;
  std::unique_ptr<OptionsDialogWindow> options;
  std::unique_ptr<PagesDialog> pages;
  std::unique_ptr<PrintDialogWindow> print;
  std::unique_ptr<AboutBoxWindow> about;
  std::unique_ptr<InfoFormWindow> info;
  std::unique_ptr<FlashFormWindow> flash;
  TRectifier* rectifier = nullptr;
};
