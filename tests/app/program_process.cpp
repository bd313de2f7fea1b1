/*
 * Runs the real program as a child QProcess and checks how it ends. Environment points the program
 * at a test folder and runs it offscreen. Start launches it, optionally running a hook in the
 * child first, and Finish or Terminate then wait and check for a normal exit. EndedSince and
 * ExpectEndedWithinTwoSeconds time a shutdown from a chosen moment. BecomeNobody and
 * NobodysRuntime let a root test run the program as nobody with a runtime folder of its own.
 */
#include "tests/app/program_process.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace ProgramProcess {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // done is asked before the deadline is checked, so it is called at least once, even with a zero
  // timeout.
  while (!done()) {
    if (Clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

QProcessEnvironment Environment(const std::filesystem::path& folder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KESTRUM_HOME", QString::fromStdString(folder.string()));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

std::unique_ptr<QProcess> Start(const QProcessEnvironment& environment,
                                const QStringList& arguments,
                                const std::function<void()>& inChild) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment);
  if (inChild)
    process->setChildProcessModifier(inChild);
  process->start(KESTRUM_PROGRAM, arguments);
  // EXPECT rather than ASSERT, so the process is returned even when it did not start.
  EXPECT_TRUE(process->waitForStarted());
  return process;
}

int Finish(QProcess& process) {
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  // If the wait timed out, the failures are recorded but whatever exitCode reports is still
  // returned.
  return process.exitCode();
}

int Terminate(QProcess& process) {
  process.terminate();  // SIGTERM
  return Finish(process);
}

std::optional<std::chrono::milliseconds> EndedSince(QProcess& process, Clock::time_point from) {
  if (!process.waitForFinished(10000))
    return std::nullopt;
  // Measured from `from`, not from the wait's start; passing the moment SIGTERM was sent gives the
  // shutdown time.
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
}

void ExpectEndedWithinTwoSeconds(QProcess& process, std::optional<std::chrono::milliseconds> took,
                                 const char* what) {
  if (!took) {
    ADD_FAILURE() << what << ": still running 10 s later\n"
                  << process.readAllStandardError().toStdString();
    return;
  }
  testing::Test::RecordProperty(what, static_cast<int>(took->count()));
  EXPECT_LT(*took, std::chrono::seconds(2)) << what << ": " << took->count() << " ms";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
  EXPECT_EQ(process.exitCode(), 0) << what;
}

void BecomeNobody() {
  // Groups and gid go first, since after setuid drops root they could no longer be changed. _exit
  // skips the forked copy's clean-up.
  if (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)
    ::_exit(3);
}

// Members are initialised in declaration order, so folder_ exists before it is chowned; given_
// stays false when chown fails, as it does without root.
NobodysRuntime::NobodysRuntime() : given_(::chown(folder_.path().c_str(), Nobody, NoGroup) == 0) {}

void NobodysRuntime::Into(QProcessEnvironment& environment,
                          const std::filesystem::path& home) const {
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder_.path().string()));
  environment.insert("HOME", QString::fromStdString(home.string()));
}

}  // namespace ProgramProcess
