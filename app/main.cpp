// The program's main block: the module start-up steps in their fixed order, the main window, the
// message loop, and the module shutdown steps.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/kestrum_form.h"
#include "app/leftover_files.h"
#include "app/mult_inst.h"
#include "app/object_lists.h"
#include "app/sample_saves.h"
#include "app/ui/instance_listener.h"
#include "app/ui/kestrum_application.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/program_icon.h"
#include "designer/ui/designer_when_needed.h"
#include "flash/ui/flash_form_window.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/shared_utils.h"
#include "link/ui/stop_rect_box_when_needed.h"
#include "platform/cp1252.h"
#include "platform/help.h"
#include "platform/port_names.h"
#include "platform/program_end.h"
#include "platform/program_folder.h"
#include "platform/signal_watch.h"
#include "platform/ui/browser_help_viewer.h"
#include "platform/ui/message_box_prompter.h"
#include "platform/ui/modal_end.h"
#include "platform/ui/toolkit_warm_up.h"
#include "platform/ui/window_placement.h"
#include "platform/xlsx_store.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/ui/link_forms.h"
#include "recipe/wf_link.h"
#include "serial/ui/com_setup_frm_window.h"
#include "serial/ui/main_thread_poster.h"

namespace {

// Serial devices that no port name points to get one in ports/. A device that cannot be linked
// is named on standard error; the program goes on without it.
void LinkUnlinkedSerialDevices() {
  for (const auto& [device, reason] : PortNames::AutoLink().failed)
    std::fprintf(stderr, "%s: %s not linked into ports/: %s\n", ProductName, device.c_str(),
                 reason.c_str());
}
// Start-up steps of the program's parts, each at its place in the order.

// The port table takes its presets, the installed ports and the port sections of configs.cfg.
void InitPortTable() {
  ComSetup::Initialization();
}
// The element types "Waveform" and "Serial device" register.
void RegisterWaveformAndSerialDevice() {
  WFLink::Initialization();
  DeviceLinks::Initialization();
}
// The element type "Immediate output" registers.
void RegisterImmediateOutput() {
  OutLink::Initialization();
}

// The program's parts as the main window calls them: the firmware flash is done by the flash
// window of the main window's dialogs; the rest keeps the interface's defaults.
class ProgramParts final : public IProgramParts {
 public:
  explicit ProgramParts(MainDialogWindows& dialogs) : dialogs_(dialogs) {}
  bool FlashOffered() const override { return true; }
  void Flash(TRectifier& rectifier) override {
    if (FlashFormWindow* window = dialogs_.Flash())
      window->Form().Flash(rectifier);
  }

 private:
  MainDialogWindows& dialogs_;
};

// The recipe file to open: the first argument that is not one of the window system's options.
std::optional<std::string> CommandLineFile(int argc, char** argv) {
  if (argc < 2)
    return std::nullopt;
  return Cp1252::FromUtf8(argv[1]);
}

// SIGTERM and SIGINT end the program, also while a box or dialog is open: from the start, every
// box and dialog closes as if cancelled (and any later one at once). Installed before the first
// box can show.
void InstallProgramEnd(SignalWatch* signalWatch) {
  std::function<bool()> pending;
  if (signalWatch != nullptr)
    pending = [signalWatch] { return signalWatch->Pending(); };
  ProgramEnd::Install(std::move(pending), [] { ModalEnd::EndAll(); });
}

// Takes the signals as they come, until the program's very end (a box of the teardown waits for
// one too); none is watched without the signal watch.
std::unique_ptr<QSocketNotifier> NoticeSignals(SignalWatch* signalWatch) {
  if (signalWatch == nullptr)
    return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(signalWatch->fd(), QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [signalWatch] {
    bool any = false;
    while (signalWatch->Take())
      any = true;
    if (any)
      ProgramEnd::Request();
  });
  return notifier;
}

// While the main window runs, the end closes it as File|Exit does: the task timer stops, every
// dialog closes as if cancelled, then, once the dialogs' loops have given control back, the
// window closes. Queued, so that an operation that had to finish first (a flash transfer) has
// returned.
void EndWithMainWindow(KestrumFormWindow& window) {
  ProgramEnd::SetEnder([&window] {
    QTimer::singleShot(0, &window, [&window] {
      window.TaskTimer()->stop();
      ModalEnd::EndAll();
      QTimer::singleShot(0, &window, [&window] { window.EndSession(); });
    });
  });
}

// The program ends with its main window: every other window goes with it (the communication
// window too, which has no parent and would keep the message loop running), and the loop ends.
void QuitWithMainWindow(KestrumFormWindow& window) {
  QObject::connect(&window, &KestrumFormWindow::Closed, &window, [&window] {
    for (QWidget* other : QApplication::topLevelWidgets())
      if (other != &window && other->isVisible())
        other->hide();
    QCoreApplication::quit();
  });
}

// The running instance: shows the main window and runs the message loop until it closes.
int RunFirstInstance(KestrumApplication& application, KestrumFormWindow& window) {
  InstanceListener listener([&window] { window.ComeForward(); });
  if (MultInst::Role() == MultInst::TInstanceRole::First &&
      !listener.Listen(MultInst::SocketFile()))
    MultInst::Unguard();

  // SIGTERM and SIGINT close the program as File|Exit does, also while a dialog is open.
  EndWithMainWindow(window);
  QuitWithMainWindow(window);
  window.show();
  const int status = application.exec();
  // What the teardown shows (a save that failed) the end closes from now on.
  ProgramEnd::SetEnder([] { ModalEnd::EndAll(); });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread leaves the signals to the watch.
  std::optional<SignalWatch> signalWatch;
  try {
    signalWatch.emplace(std::initializer_list<int>{SIGTERM, SIGINT});
  } catch (const std::exception&) {
    // Without the watch the signals keep their default action.
  }
  // The fonts and the image-format plug-ins are read meanwhile; the main window's first text and
  // picture wait for them.
  FontWarmUp fonts;
  // Takes the window system's own options out of argc and argv.
  KestrumApplication application(argc, argv);
  const FontWarmUp::Listing fontList = fonts.ListFonts();
  const ImageFormatsWarmUp imageFormats;
  WindowPlacement::Install();
  MessageBoxPrompter prompter;
  Prompter::SetCurrent(&prompter);
  InstallProgramEnd(signalWatch ? &*signalWatch : nullptr);
  const std::unique_ptr<QSocketNotifier> signalNotifier =
      NoticeSignals(signalWatch ? &*signalWatch : nullptr);
  BrowserHelpViewer helpViewer;
  Help::SetViewer(&helpViewer);
  // A port's ShowSetupDialog opens the "Setup" dialog.
  SerialPortSetup::InstallSetupDialog();
  MainThreadPoster::Install();

  int status = 0;
  try {
    SharedUtils::Initialization();
    LinkTypes::Initialization();
    LinkUnlinkedSerialDevices();
    InitPortTable();
    RegisterWaveformAndSerialDevice();
    MultInst::Initialization();
    // Only the running instance may: no other one of this program folder can be saving now.
    if (MultInst::RunsAlone())
      LeftoverFiles::RemoveAtStart(ProgramFolder::Get(), SharedUtils::LogFolder);
    RegisterImmediateOutput();

    QCoreApplication::setApplicationName(ProductName);
    // The splash window is never shown: it is not made. Every other window is made the first time
    // it is needed and then kept until exit, so it shows as it would had it been made now.
    LinkForms::RegisterBuiltIn();
    {
      // The command engine, before the main window that talks through it; its current-process
      // text starts as "No process". A second instance never talks and leaves nothing behind.
      TOptionsNetSettings netSettings;
      TNetForm netForm;
      netForm.SetSettings(&netSettings);
      const bool firstInstance = MultInst::Role() != MultInst::TInstanceRole::Second &&
                                 MultInst::Role() != MultInst::TInstanceRole::Refused;
      if (!firstInstance)
        netForm.KeepNothingAtExit();
      // The list files beside the program and the port sections of configs.cfg; the window
      // makes the item and recipe dialogs it hands on.
      TObjectLists objectLists;
      // The waveform designer, kept until exit: the main window's recipe dialogs open it for a
      // waveform element's Edit, so it comes first and goes last.
      DesignerWhenNeeded designer;
      // The "Rectifier action" box, asked when the window of a running recipe closes.
      StopRectBoxWhenNeeded stopRectBox;
      // The dialogs the main window's menus open, made for it once it exists.
      MainDialogWindows mainDialogs;
      // The sampling workbooks in Samples/, saved by a timer and once more at the end.
      XlsxStore sampleStore(ProgramFolder::Get() / "Samples");
      QTimer sampleSaves;
      TKestrumFormContext context;
      context.ObjectLists = &objectLists;
      context.Spreadsheet = &sampleStore;
      context.WaveformDesigner = &designer;
      context.StopRectDialog = &stopRectBox.Logic();
      context.MainDialogs = &mainDialogs;
      ProgramParts parts(mainDialogs);
      context.Parts = &parts;
      // The first window: every window shows the program's icon.
      ProgramIcon::Install();
      fonts.WaitForConfiguration();
      KestrumFormWindow window(netForm, context, CommandLineFile(argc, argv));
      // The main window's message panel tells of a workbook that cannot be saved.
      QObject::connect(&sampleSaves, &QTimer::timeout, &window, [&sampleStore, &window] {
        SampleSaves::Save(sampleStore, false, [&window](const std::string& text) {
          window.Form().ShowMessageText(text);
        });
      });
      sampleSaves.start(SampleSaves::TimerIntervalMs);
      if (firstInstance) {
        // The communication window shows the engine made above; the rest open over the window.
        mainDialogs.MakeForMainWindow(window, netForm);
        status = RunFirstInstance(application, window);
        SampleSaves::Save(sampleStore, true);
        // The port's settings are stored before the main window's logic writes the start log,
        // which then tells a failure.
        netForm.SaveAtExit();
        mainDialogs.FreeWindows();
      } else if (MultInst::Role() == MultInst::TInstanceRole::Refused) {
        std::fprintf(stderr, "%s\n", MultInst::RefusalText().c_str());
        status = 1;
      } else if (!MultInst::Answered()) {
        // The running instance never answered: say so rather than linger unseen.
        std::fprintf(stderr, "%s is already running but does not answer.\n", ProductName);
        status = 1;
      }
    }  // the main window goes; its logic writes the start log
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", ProductName, error.what());
    status = 1;
  }

  MultInst::Finalization();
  LinkTypes::Finalization();
  SharedUtils::Finalization();
  Help::SetViewer(nullptr);
  Prompter::SetCurrent(nullptr);
  ProgramEnd::Install({}, {});
  // A signal that came after the window closed is dropped rather than delivered on unblocking.
  if (signalWatch)
    while (signalWatch->Take()) {
    }
  return status;
}
