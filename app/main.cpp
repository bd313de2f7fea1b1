// The program's main block: the module start-up steps in their fixed order, the main window, the
// message loop, and the module shutdown steps.
#include <QSocketNotifier>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/kestrum_form.h"
#include "app/mult_inst.h"
#include "app/ui/instance_listener.h"
#include "app/ui/kestrum_application.h"
#include "app/ui/kestrum_form_window.h"
#include "link/shared_utils.h"
#include "platform/cp1252.h"
#include "platform/termination_signals.h"
#include "platform/ui/message_box_prompter.h"

namespace {

// Steps that the parts still to come fill in, each at its place in the order.

// The serial layer links serial devices that no port name points to into ports/.
void LinkUnlinkedSerialDevices() {}
// The port table takes its presets, the installed ports and the port sections of configs.cfg.
void InitPortTable() {}
// The command engine's current-process text starts as "No process".
void InitCommandEngine() {}
// The element types "Waveform" and "Serial device" register.
void RegisterWaveformAndSerialDevice() {}
// The element type "Immediate output" registers.
void RegisterImmediateOutput() {}

// The recipe file to open: the first argument that is not one of the window system's options.
std::optional<std::string> CommandLineFile(int argc, char** argv) {
  if (argc < 2)
    return std::nullopt;
  return Cp1252::FromUtf8(argv[1]);
}

// The running instance: shows the main window and runs the message loop until it closes.
int RunFirstInstance(KestrumApplication& application, KestrumFormWindow& window, int signalPipe) {
  InstanceListener listener([&window] { window.ComeForward(); });
  if (MultInst::Role() == MultInst::TInstanceRole::First &&
      !listener.Listen(MultInst::SocketFile()))
    MultInst::Unguard();

  // SIGTERM and SIGINT close the program as File|Exit does.
  std::optional<QSocketNotifier> signalWatch;
  if (signalPipe >= 0) {
    signalWatch.emplace(signalPipe, QSocketNotifier::Read);
    QObject::connect(&*signalWatch, &QSocketNotifier::activated, &window, [&window, signalPipe] {
      if (TerminationSignals::Drain(signalPipe))
        window.Form().Exit1Click();
    });
  }

  window.show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const int signalPipe = TerminationSignals::Install();
  // Takes the window system's own options out of argc and argv.
  KestrumApplication application(argc, argv);
  MessageBoxPrompter prompter;
  Prompter::SetCurrent(&prompter);

  int status = 0;
  try {
    SharedUtils::Initialization();
    LinkUnlinkedSerialDevices();
    InitPortTable();
    InitCommandEngine();
    RegisterWaveformAndSerialDevice();
    MultInst::Initialization();
    RegisterImmediateOutput();

    QCoreApplication::setApplicationName(ProductName);
    {
      KestrumFormWindow window({}, CommandLineFile(argc, argv));
      if (MultInst::Role() != MultInst::TInstanceRole::Second) {
        status = RunFirstInstance(application, window, signalPipe);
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
  SharedUtils::Finalization();
  Prompter::SetCurrent(nullptr);
  return status;
}
