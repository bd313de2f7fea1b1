#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Shell {
namespace {

namespace fs = std::filesystem;

// Results as the desktop shell reports them: above 32 when the file was handed over.
constexpr int HandedOver = 42;
constexpr int OutOfResources = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int NotEnoughMemory = 8;
constexpr int BadFormat = 11;
constexpr int NoAssociation = 31;

int ResultOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return FileNotFound;
    case ENOTDIR:
      return PathNotFound;
    case EACCES:
    case EPERM:
      return AccessDenied;
    case ENOMEM:
      return NotEnoughMemory;
    case ENOEXEC:
      return BadFormat;
    default:
      return OutOfResources;
  }
}

// "http://…", "mailto:…": handed to the desktop as they are.
bool IsUrl(const std::string& file) {
  if (file.rfind("mailto:", 0) == 0)
    return true;
  const std::size_t colon = file.find("://");
  if (colon == std::string::npos || colon == 0)
    return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = file[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return false;
  }
  return true;
}

bool IsExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// A program named without a folder is looked for in the PATH folders.
fs::path FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos)
      end = folders.size();
    const fs::path candidate =
        fs::path(end > start ? folders.substr(start, end - start) : ".") / name;
    if (IsExecutableFile(candidate))
      return candidate;
    start = end + 1;
  }
  return {};
}

// The file as the user means it: relative to the current folder, else (a bare program name) on
// the PATH. Empty when there is no such file.
fs::path Resolve(const std::string& file) {
  std::error_code error;
  if (fs::exists(file, error))
    return fs::absolute(file, error);
  if (file.find('/') == std::string::npos)
    return FindInPath(file);
  return {};
}

// Parameters as one command-line text: blanks separate them, double quotes group blanks into one.
std::vector<std::string> SplitParameters(const std::string& parameters) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  return words;
}

// What the started process reports back when it could not become the program.
struct StartFailure {
  int inFolder;  // 1: entering the working folder failed; 0: starting the program failed
  int error;
};

void ReportAndExit(int pipe, int inFolder, int error) {
  const StartFailure failure{inFolder, error};
  [[maybe_unused]] ssize_t written = write(pipe, &failure, sizeof failure);
  _exit(127);
}

// Starts the program detached (its own session, never a child to wait for) and tells whether it
// started: the start pipe closes on a successful exec and carries the error otherwise.
int Start(const fs::path& program, const std::vector<std::string>& arguments,
          const std::string& folder) {
  std::vector<std::string> strings;
  strings.push_back(program.string());
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings)
    argv.push_back(s.data());
  argv.push_back(nullptr);

  int startPipe[2];
  if (pipe2(startPipe, O_CLOEXEC) != 0)
    return OutOfResources;
  const pid_t child = fork();
  if (child < 0) {
    close(startPipe[0]);
    close(startPipe[1]);
    return ResultOfErrno(errno);
  }
  if (child == 0) {
    // Only async-signal-safe calls from here: the parent may have other threads.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild != 0) {
      if (grandchild < 0)
        ReportAndExit(startPipe[1], 0, errno);
      _exit(0);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);  // the program inherits no port or file of ours
    if (!folder.empty() && chdir(folder.c_str()) != 0)
      ReportAndExit(startPipe[1], 1, errno);
    execv(argv[0], argv.data());
    ReportAndExit(startPipe[1], 0, errno);
  }

  close(startPipe[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  StartFailure failure{};
  ssize_t got;
  while ((got = read(startPipe[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  close(startPipe[0]);
  if (got == 0)
    return HandedOver;
  if (got != static_cast<ssize_t>(sizeof failure))
    return OutOfResources;
  if (failure.inFolder)
    return PathNotFound;
  return ResultOfErrno(failure.error);
}

// Any file that is not a program, a folder or an address goes to the desktop's opener.
int OpenWithDesktop(const std::string& target, const std::string& folder) {
  const fs::path opener = FindInPath("xdg-open");
  if (opener.empty())
    return NoAssociation;
  return Start(opener, {target}, folder);
}

}  // namespace

int Open(const std::string& file, const std::string& parameters, const std::string& folder) {
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error))
    return PathNotFound;
  if (IsUrl(file))
    return OpenWithDesktop(file, folder);
  if (file.empty())
    return FileNotFound;
  const fs::path path = Resolve(file);
  if (path.empty())
    return FileNotFound;
  if (IsExecutableFile(path))
    return Start(path, SplitParameters(parameters), folder);
  return OpenWithDesktop(path.string(), folder);
}

}  // namespace Shell
