// The real program ends within 2 s by File|Exit and by SIGTERM, whatever window is open and
// whatever could not be saved. A user preloaded into the program (tests/app/program_user) opens
// the windows as a user would and chooses File|Exit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/mult_inst.h"
#include "platform/instance_guard.h"
#include "tests/app/program_process.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace ProgramProcess;

// A station: rectifier 1 "Bath line" on COM1, and the recipe Bath.vorn bound to it.
const std::string Rectifiers = "[Rectifier]\r\nNumber=1\r\nNote=Bath line\r\nPCPort=COM1\r\n\r\n";
const std::string Recipe =
    "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\n"
    "Cycles=60000\r\nPrecision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\n"
    "Vertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Rectifier]\r\nNumber=1\r\n\r\n";

// The program as the test started it, with what its user said so far.
class RunningProgram {
 public:
  explicit RunningProgram(std::unique_ptr<QProcess> process) : process_(std::move(process)) {}

  QProcess& Process() { return *process_; }

  // When the user said word ("word <nanoseconds>"); nothing when it did not within the time.
  std::optional<Clock::time_point> Said(const std::string& word, int timeoutMs = 30000) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const std::string::size_type at = out_.find(word + " ");
      if (at != std::string::npos && (at == 0 || out_[at - 1] == '\n')) {
        const long long ns = std::stoll(out_.substr(at + word.size() + 1));
        return Clock::time_point(std::chrono::nanoseconds(ns));
      }
      if (Clock::now() > end || process_->state() == QProcess::NotRunning)
        return std::nullopt;
      process_->waitForReadyRead(50);
      out_ += process_->readAllStandardOutput().toStdString();
    }
  }

  // Waits for the end; how long it took from `from`, when it came within 10 s.
  std::optional<std::chrono::milliseconds> EndedSince(Clock::time_point from) {
    const std::optional<std::chrono::milliseconds> took =
        ProgramProcess::EndedSince(*process_, from);
    out_ += process_->readAllStandardOutput().toStdString();
    return took;
  }

  // Everything it wrote on standard output and standard error.
  const std::string& Out() const { return out_; }
  std::string Err() { return process_->readAllStandardError().toStdString(); }

 private:
  std::unique_ptr<QProcess> process_;
  std::string out_;
};

class ProgramExit : public testing::Test {
 protected:
  ProgramExit() : guard(MultInst::InstanceName, folder.path()) {}

  void SetUp() override {
    KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
    std::error_code ignored;
    fs::remove(guard.SocketFile(), ignored);
  }

  // Starts the program offscreen in the test's program folder, its user taking `steps`;
  // `inChild` runs in the child before the program.
  RunningProgram Start(const std::string& steps, const QStringList& arguments = {},
                       const std::function<void()>& inChild = {}) {
    QProcessEnvironment environment = Environment(folder.path());
    environment.insert("LD_PRELOAD", QString::fromStdString(Sanitizers::Runtimes() +
                                                            std::string(KESTRUM_PROGRAM_USER)));
    environment.insert("KESTRUM_TEST_STEPS", QString::fromStdString(steps));
    modifiedEnvironment(environment);
    return RunningProgram(ProgramProcess::Start(environment, arguments, inChild));
  }
  std::function<void(QProcessEnvironment&)> modifiedEnvironment = [](QProcessEnvironment&) {};

  // The program ends with status 0 within 2 s of `from` (the time goes into the test's record
  // under `what`).
  static void ExpectEndWithinTwoSeconds(RunningProgram& program, Clock::time_point from,
                                        const char* what) {
    ExpectEndedWithinTwoSeconds(program.Process(), program.EndedSince(from), what);
  }

  // SIGTERM once the user said "ready".
  void ExpectSigtermEndsWithinTwoSeconds(RunningProgram& program) {
    ASSERT_TRUE(program.Said("ready")) << "the window never opened\n" << program.Err();
    const Clock::time_point sent = Clock::now();
    program.Process().terminate();
    ExpectEndWithinTwoSeconds(program, sent, "sigterm_ms");
  }

  std::string StartLog() { return ReadFileBytes(folder / "logs" / "LogStart.txt"); }

  TempProgramFolder folder;
  InstanceGuard guard;
};

// --- Every window the program makes closes with the main window

struct TWindowCase {
  const char* window;   // the window's class
  const char* opening;  // the user's steps that open it
  bool rectifier;       // rectifier 1 answers on the emulator's COM1
  bool recipe;          // Bath.vorn is open
};

void PrintTo(const TWindowCase& c, std::ostream* os) {
  *os << c.window;
}

const TWindowCase ModelessWindows[] = {
    {"NetFormWindow", "trigger ShowDebug; type 9371; click OK; trigger ShowNetForm", false, false},
    // Window|Information is hidden and disabled; the window closes with the main one all the same.
    {"InfoFormWindow", "force InformationWindow", false, false},
    {"IRCompFormWindow", "select 1:; trigger IRCompAction", true, false},
};
// While one of these is open, File|Exit cannot be chosen.
const TWindowCase ModalWindows[] = {
    {"SimuDlgWindow", "trigger Simulate", false, true},
    {"DesignFormWindow", "doubleclick TopPanel", false, true},
    {"FlashFormWindow", "select 1:; trigger FlashAction; click OK; type 9371; click OK", true,
     false},
};

class WindowOpen : public ProgramExit, public testing::WithParamInterface<TWindowCase> {
 protected:
  // The program with the case's window open (on the emulator when it needs a rectifier); `then`
  // are the user's steps once the window shows.
  RunningProgram StartWithTheWindow(const std::string& then) {
    const TWindowCase& c = GetParam();
    if (c.rectifier)
      emulator.emplace(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1", std::vector<std::string>{});
    WriteFileBytes(folder / "configs.cfg", std::string("[Rectifiers]\r\nConnectAtStartup=") +
                                               (c.rectifier ? "TRUE" : "FALSE") + "\r\n\r\n");
    WriteFileBytes(folder / "rectifiers.cfg", Rectifiers);
    QStringList arguments;
    if (c.recipe) {
      WriteFileBytes(folder / "Bath.vorn", Recipe);
      arguments << QString::fromStdString((folder / "Bath.vorn").string());
    }
    return Start(
        std::string("enabled NewRecipe; ") + c.opening + "; shown " + c.window + "; " + then,
        arguments);
  }

  void ExpectSettingsSaved() {
    EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
    EXPECT_NE(StartLog().find("SaveConfigFile......Success"), std::string::npos) << StartLog();
  }

  std::optional<EmulatorRig> emulator;
};

std::string WindowName(const testing::TestParamInfo<TWindowCase>& info) {
  return info.param.window;
}

class SigtermWithTheWindowOpen : public WindowOpen {};

TEST_P(SigtermWithTheWindowOpen, EndsTheProgramWithinTwoSeconds) {
  RunningProgram program = StartWithTheWindow("say ready");
  ExpectSigtermEndsWithinTwoSeconds(program);
  ExpectSettingsSaved();
}

INSTANTIATE_TEST_SUITE_P(Modeless, SigtermWithTheWindowOpen, testing::ValuesIn(ModelessWindows),
                         WindowName);
INSTANTIATE_TEST_SUITE_P(Modal, SigtermWithTheWindowOpen, testing::ValuesIn(ModalWindows),
                         WindowName);

class FileExitWithTheWindowOpen : public WindowOpen {};

TEST_P(FileExitWithTheWindowOpen, EndsTheProgramWithinTwoSeconds) {
  RunningProgram program = StartWithTheWindow("say exit; trigger Exit");
  const std::optional<Clock::time_point> chosen = program.Said("exit");
  ASSERT_TRUE(chosen) << "the window never opened\n" << program.Err();
  ExpectEndWithinTwoSeconds(program, *chosen, "exit_ms");
  ExpectSettingsSaved();
}

INSTANTIATE_TEST_SUITE_P(Modeless, FileExitWithTheWindowOpen, testing::ValuesIn(ModelessWindows),
                         WindowName);

// The communication window open and a recipe running on-line: File|Exit asks "Rectifier action",
// Keep active lets the rectifier plate on, and the program ends.
TEST_F(ProgramExit, FileExitWithARunningRecipeKeptActiveEndsWithTheCommunicationWindowOpen) {
  // The front panel's recipes are the program folder's.
  WriteFileBytes(folder / "configs.cfg",
                 "[General]\r\nTaskTimerInterval=200\r\nRemotePanelRecipeDirectory=" +
                     folder.path().string() + "\r\n\r\n");
  WriteFileBytes(folder / "rectifiers.cfg", Rectifiers);
  WriteFileBytes(folder / "Bath.vorn", Recipe);
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1", {});
  const fs::path running = folder / "running";
  RunningProgram program = Start(
      "trigger ShowDebug; type 9371; click OK; trigger ShowNetForm; shown NetFormWindow; "
      "file " +
      running.string() + "; say exit; trigger Exit; click Keep active");

  // The rectifier's panel asks for Bath: the program downloads it, the window is on-line, and
  // the rectifier runs it.
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "RunStatus") > 0; }));
  emulator.Say("panel load Bath");
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "SetEndState") == 1; }));
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "Info") >= 2; }));
  emulator.Say("state Running");
  const std::size_t infos = Count(emulator.Received(), "Info");
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "Info") >= infos + 2; }));
  std::ofstream{running};

  const std::optional<Clock::time_point> chosen = program.Said("exit");
  ASSERT_TRUE(chosen) << program.Err();
  ExpectEndWithinTwoSeconds(program, *chosen, "exit_ms");
  EXPECT_EQ(Count(emulator.Received(), "Stop"), 0u);
  EXPECT_NE(emulator.Say("show").find("state=Running"), std::string::npos) << emulator.Say("show");
}

// --- A save that fails at exit

// registry.cfg holds more than a file of the program may grow to now, as on a full disk: its
// rewrite at exit fails; the other files fit.
class FailingStore : public ProgramExit {
 protected:
  static constexpr rlim_t FileLimit = 16 * 1024;

  void SetUp() override {
    ProgramExit::SetUp();
    registry = "[HKEY_CURRENT_USER\\Software\\Other]\r\nNotes=sz:" + std::string(FileLimit, 'x') +
               "\r\n[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\nPort=sz:COM1\r\n";
    WriteFileBytes(folder / "registry.cfg", registry);
  }

  RunningProgram StartFull(const std::string& steps) {
    return Start(steps, {}, [] {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{FileLimit, FileLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(3);
    });
  }

  // The start log tells the failure; registry.cfg is the old one, whole.
  void ExpectTheFailureLogged() {
    EXPECT_NE(StartLog().find("SaveConfigFile......Success\r\n"), std::string::npos) << StartLog();
    EXPECT_NE(StartLog().find("StorePortSettings......Failed\r\n"), std::string::npos)
        << StartLog();
    EXPECT_EQ(ReadFileBytes(folder / "registry.cfg"), registry);
  }

  std::string registry;
};

TEST_F(FailingStore, SigtermAnswersTheBoxAtOnceAndTellsTheFailureOnStandardError) {
  RunningProgram program = StartFull("enabled NewRecipe; say ready");
  ExpectSigtermEndsWithinTwoSeconds(program);
  EXPECT_NE(program.Err().find("Kestrum: Failed to store settings\n"), std::string::npos);
  EXPECT_EQ(program.Out().find("box: "), std::string::npos) << "no box waited for the user";
  ExpectTheFailureLogged();
}

TEST_F(FailingStore, FileExitShowsTheBoxToTheUser) {
  RunningProgram program = StartFull("enabled NewRecipe; trigger Exit; click OK; say answered");
  ASSERT_TRUE(program.EndedSince(Clock::now()));
  EXPECT_EQ(program.Process().exitCode(), 0);
  EXPECT_NE(program.Out().find("box: Failed to store settings\n"), std::string::npos)
      << program.Out();
  ExpectTheFailureLogged();
}

// A program folder the user may only read: every save fails, and SIGTERM still ends the program
// at once. As root the program runs as "nobody", whom the folder's mode keeps out.
TEST_F(ProgramExit, SigtermWithTheProgramFolderReadOnlyEndsWithinTwoSeconds) {
  const bool asNobody = getuid() == 0;
  const NobodysRuntime runtime;
  std::function<void()> inChild;
  if (asNobody) {
    ASSERT_TRUE(runtime.Given());
    modifiedEnvironment = [&](QProcessEnvironment& environment) {
      runtime.Into(environment, folder.path());
    };
    inChild = BecomeNobody;
  }
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  // A box at start (one nobody answers) may keep the main window from coming: the signal comes
  // then all the same.
  RunningProgram program = Start("enabled NewRecipe; say ready", {}, inChild);
  program.Said("ready", 5000);
  const Clock::time_point sent = Clock::now();
  program.Process().terminate();
  ExpectEndWithinTwoSeconds(program, sent, "sigterm_ms");
  const std::string err = program.Err();
  EXPECT_NE(err.find("Kestrum: Problems saving the configuration file\n"), std::string::npos)
      << err;
  EXPECT_NE(err.find("Kestrum: Failed to store settings\n"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing could be written";
  fs::permissions(folder.path(), fs::perms::owner_all);
}

}  // namespace
