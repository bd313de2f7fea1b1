#pragma once

#include <sys/types.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_program_folder.h"

// The real program in a process of its own, as the process tests start it, end it and wait for
// it. Main thread of the test.
namespace ProgramProcess {

using Clock = std::chrono::steady_clock;

// "nobody", whom the tests that run as root run the program as: a second user.
inline constexpr uid_t Nobody = 65534;
inline constexpr gid_t NoGroup = 65534;

// Asks `done` every 20 ms until it holds (true) or `timeoutMs` have passed (false).
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);

// How often line occurs among the lines.
std::size_t Count(const std::vector<std::string>& lines, const std::string& line);

// This process's environment, offscreen, with `folder` as the program folder.
QProcessEnvironment Environment(const std::filesystem::path& folder);

// Starts the program in `environment` with `arguments`; `inChild` runs in the child before the
// program.
std::unique_ptr<QProcess> Start(const QProcessEnvironment& environment,
                                const QStringList& arguments = {},
                                const std::function<void()>& inChild = {});

// Waits up to 60 s for the program's end, which must be a normal one; its status.
int Finish(QProcess& process);
// SIGTERM, then Finish.
int Terminate(QProcess& process);

// Waits up to 10 s for the program's end: how long it took from `from`, none when it did not
// come.
std::optional<std::chrono::milliseconds> EndedSince(QProcess& process, Clock::time_point from);
// The program ended normally with status 0 within 2 s (`took`, as EndedSince gives it); the time
// goes into the test's record under `what`.
void ExpectEndedWithinTwoSeconds(QProcess& process, std::optional<std::chrono::milliseconds> took,
                                 const char* what);

// In the child, before the program: becomes nobody, in nobody's group alone; status 3 when it
// cannot.
void BecomeNobody();

// A runtime folder of nobody's own for one test, for nobody's program as $XDG_RUNTIME_DIR: the
// guard goes there rather than to the one fixed folder in /tmp, which tests running at the same
// time would share.
class NobodysRuntime {
 public:
  NobodysRuntime();

  // Whether it is nobody's (not where the test cannot give it away: not root).
  bool Given() const { return given_; }
  // Nobody's environment: `environment` with this runtime folder, and `home` as the home folder.
  void Into(QProcessEnvironment& environment, const std::filesystem::path& home) const;

 private:
  TempFolder folder_;
  bool given_ = false;
};

}  // namespace ProgramProcess
