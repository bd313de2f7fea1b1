/*
 * Runs the emulator: Serve opens the home folder, a pseudo-terminal, an optional transcript, the
 * port registration and an optional control channel, in that order, undoing the earlier steps when
 * a later one fails. Session then loops over one poll set until the line asks to stop or a signal
 * comes, feeding received bytes to the line, letting it advance, and writing what it produces. Say
 * is the client side, sending one command to a running emulator's control socket.
 */
#include "emulator/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "emulator/control_server.h"
#include "emulator/emulated_line.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/poll_set.h"
#include "platform/port_registration.h"
#include "platform/program_folder.h"
#include "platform/pseudo_terminal.h"
#include "platform/signal_watch.h"
#include "platform/unix_socket.h"

namespace fs = std::filesystem;

namespace Program {
namespace {

// How long after the request that brought a hang-up the line goes.
constexpr int HangupDelayMs = 50;

// Replies nobody reads pile up no further than this.
constexpr std::size_t LongestBacklog = 1 << 20;

int Fail(const std::string& message) {
  std::cerr << "kestrum-rectifier: " << message << "\n";
  return 1;
}

// Creating the folder may throw; Serve turns that into a failed start.
fs::path HomeFolder(const ProgramOptions& options) {
  if (!options.home)
    return ProgramFolder::Get();
  fs::path home = fs::absolute(*options.home);
  fs::create_directories(home);
  return home;
}

// What runs while the emulator serves: the line, its pseudo-terminal and the loop's state.
class Session {
 public:
  Session(EmulatedLine& line, PseudoTerminal& terminal, ControlServer* control)
      : line_(line), terminal_(terminal), control_(control) {}

  // Serves until "quit", "hangup", a hang-up fault or a signal.
  void Run(SignalWatch& signals);

 private:
  int TimeoutMs() const;
  void ReadLine();
  void WriteLine();
  void ReadTerminalCommands();

  EmulatedLine& line_;
  PseudoTerminal& terminal_;
  ControlServer* control_;
  std::string backlog_;
  // Commands are read from standard input only when it is a terminal; otherwise it is never
  // polled.
  bool stdinOpen_ = FileIo::IsTerminal(FileIo::StandardInput);
  std::string stdinInput_;
};

// A waiting backlog forces a 10 ms retry; with nothing due, -1 lets the poll wait indefinitely;
// otherwise the wait until the next due line, kept between 0 and 60 s. Example: a line due in 250
// ms gives 250, one already overdue gives 0.
int Session::TimeoutMs() const {
  std::optional<std::int64_t> due = line_.NextDueMs();
  if (!backlog_.empty())
    return 10;
  if (!due)
    return -1;
  std::int64_t wait = *due - Clock::Current().MonotonicMs();
  return static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60'000));
}

void Session::ReadLine() {
  char buffer[4096];
  for (;;) {
    // Drains everything readable in one go, so the line sees all bytes that arrived before it is
    // polled.
    long n = FileIo::Read(terminal_.master(), buffer, sizeof buffer);
    if (n > 0) {
      line_.Receive(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    return;  // EAGAIN, or nobody at the other end (EIO): nothing to read
  }
}

void Session::WriteLine() {
  // Output the other end does not take stays here; past 1,048,576 bytes the whole backlog is
  // dropped at once and the loss is noted in the transcript.
  backlog_ += line_.TakeOutput();
  if (backlog_.size() > LongestBacklog) {
    line_.transcript().Note("", "", "replies nobody read, discarded");
    backlog_.clear();
  }
  while (!backlog_.empty()) {
    long n = FileIo::Write(terminal_.master(), backlog_.data(), backlog_.size());
    // A short or refused write leaves the rest for a later pass, when the poll reports the
    // terminal writable again.
    if (n <= 0)
      return;
    backlog_.erase(0, static_cast<std::size_t>(n));
  }
}

void Session::ReadTerminalCommands() {
  char buffer[1024];
  long n = FileIo::Read(FileIo::StandardInput, buffer, sizeof buffer);
  // End of input or a read error stops watching standard input for the rest of the session.
  if (n <= 0) {
    stdinOpen_ = false;
    return;
  }
  stdinInput_.append(buffer, static_cast<std::size_t>(n));
  std::size_t end;
  // Input is split at newlines; a trailing partial command waits in stdinInput_ for the next read,
  // and empty lines are skipped.
  while ((end = stdinInput_.find('\n')) != std::string::npos) {
    std::string command = stdinInput_.substr(0, end);
    stdinInput_.erase(0, end + 1);
    if (!command.empty())
      std::cout << line_.Control(command) << std::endl;
  }
}

void Session::Run(SignalWatch& signals) {
  // The poll set is rebuilt each pass, because write interest and the standard-input entry change
  // as the session runs.
  while (line_.request() == EmulatedLine::Request::None) {
    PollSet waits;
    const std::size_t signalEntry = waits.Add(signals.fd());
    // Write readiness is asked for only while a backlog waits; otherwise the poll would wake at
    // once on every pass.
    const std::size_t terminalEntry = waits.Add(terminal_.master(), !backlog_.empty());
    const std::size_t inputEntry = waits.Add(stdinOpen_ ? FileIo::StandardInput : -1);
    if (control_)
      control_->Watch(waits);
    // A failed wait ends the session as a signal would.
    if (!waits.Wait(TimeoutMs()))
      return;
    if (waits.Ready(signalEntry) && signals.Take())
      return;
    if (waits.Readable(terminalEntry))
      ReadLine();
    if (waits.Ready(inputEntry))
      ReadTerminalCommands();
    if (control_)
      control_->Serve(waits, [this](const std::string& command) { return line_.Control(command); });
    // Polled after all input is in, so replies due by now are produced and written in this same
    // pass.
    line_.Poll();
    WriteLine();
  }
}

}  // namespace

// Each failure before the loop returns 1 and undoes only what was already made: the registration
// and a newly created transcript.
int Serve(const ProgramOptions& options) {
  SignalWatch signals({SIGINT, SIGTERM, SIGHUP});
  SignalWatch::IgnoreBrokenPipes();

  fs::path home;
  try {
    home = HomeFolder(options);
  } catch (const std::exception& failure) {
    return Fail(std::string("no program folder: ") + failure.what());
  }

  std::optional<PseudoTerminal> terminal;
  try {
    terminal = PseudoTerminal::Open();
  } catch (const std::exception& failure) {
    return Fail(std::string("no pseudo-terminal: ") + failure.what());
  }

  EmulatedLine line(options.units, options.timeScale, Clock::Current());
  // Recorded before the transcript is opened, so a failed start deletes only a transcript file
  // this run created.
  bool transcriptExisted = false;
  if (options.transcript) {
    std::error_code ignored;
    transcriptExisted = fs::exists(*options.transcript, ignored);
    std::string error;
    if (!line.transcript().OpenFile(*options.transcript, error))
      return Fail("cannot write the transcript " + options.transcript->string() + ": " + error);
  }
  auto dropTranscript = [&] {
    std::error_code ignored;
    if (options.transcript && !transcriptExisted)
      fs::remove(*options.transcript, ignored);
  };

  std::optional<PortRegistration> registration;
  try {
    registration.emplace(
        PortRegistration::Register(home / "ports", options.port, terminal->slavePath()));
  } catch (const PortRegistration::Error& refusal) {
    dropTranscript();
    return Fail(refusal.what());
  }

  if (!registration->replacedLink().empty())
    std::cerr << "kestrum-rectifier: replaced the stale link " << registration->link().string()
              << " -> " << registration->replacedLink() << " (left by an emulator that was killed)"
              << std::endl;

  std::unique_ptr<ControlServer> control;
  if (options.control) {
    try {
      control = std::make_unique<ControlServer>(*options.control);
    } catch (const std::exception& failure) {
      registration->Remove();
      dropTranscript();
      return Fail(std::string("no control channel: ") + failure.what());
    }
  }

  // Printed only once everything is set up, so a caller that waits for this line can open the port
  // at once.
  std::cout << "ready " << options.port << " " << terminal->slavePath() << std::endl;
  Session session(line, *terminal, control.get());
  session.Run(signals);

  // A hang-up is an adapter pulled out: the line goes first. The request that brought it was read
  // whole; the adapter goes a moment later, as a hand pulling it out would, so the sender's write
  // of that request has finished and the sender meets the dead line while waiting for the reply.
  if (line.request() == EmulatedLine::Request::Hangup) {
    std::this_thread::sleep_for(std::chrono::milliseconds(HangupDelayMs));
    terminal->Close();
  }
  // The registration goes before the control channel closes.
  registration->Remove();
  control.reset();
  return 0;
}

// Reads the answer one byte at a time up to the first newline or the end of the stream; an empty
// answer counts as failure.
int Say(const fs::path& control, const std::string& command) {
  SignalWatch::IgnoreBrokenPipes();
  OwnedFd fd;
  try {
    fd = UnixSocket::Connect(control);
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }
  if (UnixSocket::Send(fd.get(), command + "\n") < 0)
    return Fail("cannot send to " + control.string() + ": " + std::strerror(errno));
  std::string answer;
  char c;
  while (FileIo::Read(fd.get(), &c, 1) == 1 && c != '\n')
    answer += c;
  if (answer.empty())
    return Fail("no answer from " + control.string());
  std::cout << answer << std::endl;
  // The exit code follows the answer's first letters: an answer beginning with "ok" gives 0, any
  // other gives 1.
  return answer.rfind("ok", 0) == 0 ? 0 : 1;
}

}  // namespace Program
