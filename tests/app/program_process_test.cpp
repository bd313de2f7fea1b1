// The real program in its own processes: shutdown on SIGTERM and the single-instance guard.
#include "tests/app/program_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "app/config_file.h"
#include "app/mult_inst.h"
#include "platform/file_lock.h"
#include "platform/instance_guard.h"
#include "serial/port_list.h"
#include "tests/app/user_files.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

using namespace ProgramProcess;

class Program : public testing::Test {
 protected:
  Program() : guard(MultInst::InstanceName, folder.path()) {}

  void SetUp() override { KESTRUM_SKIP_QPROCESS_UNDER_TSAN(); }

  // The environment kestrum runs in: offscreen, with the test's program folder.
  QProcessEnvironment Environment() const { return ProgramProcess::Environment(folder.path()); }

  // Starts kestrum in that environment; `asUser` runs in the child before the program.
  static std::unique_ptr<QProcess> Start(const QProcessEnvironment& environment,
                                         const std::function<void()>& asUser = {}) {
    return ProgramProcess::Start(environment, {}, asUser);
  }
  std::unique_ptr<QProcess> Start() { return Start(Environment()); }

  // Starts the running instance and waits until it listens for new ones.
  std::unique_ptr<QProcess> StartFirst() {
    std::error_code ignored;
    fs::remove(guard.SocketFile(), ignored);
    auto process = Start();
    EXPECT_TRUE(WaitFor([&] { return fs::exists(guard.SocketFile()); }));
    return process;
  }

  std::string StartLog() { return ReadFileBytes(folder / "logs" / "LogStart.txt"); }

  // Waits until the program has said `text` on standard error; all it said goes to `said`.
  static bool Says(QProcess& process, std::string& said, const std::string& text) {
    return WaitFor([&] {
      process.waitForReadyRead(50);
      said += process.readAllStandardError().toStdString();
      return said.find(text) != std::string::npos;
    });
  }

  // The ports the program found (it links this machine's serial devices into ports/).
  static std::vector<std::string> Ports() {
    std::vector<std::string> ports;
    SerialPort::EnumComPorts(ports);
    if (ports.size() > 12)
      ports.resize(12);
    return ports;
  }

  // The port table's start-log line.
  static std::string PortsFound() {
    std::vector<std::string> ports;
    SerialPort::EnumComPorts(ports);
    return "NoOfComPorts found: " + std::to_string(ports.size()) + "\r\n";
  }

  // The guard's folder cannot be used (another user planted something there): the first start runs
  // on the program folder's own lock, and a second start is refused with a message instead of
  // running beside it. `asUser` runs both as that user.
  void ExpectTheSecondStartRefused(const QProcessEnvironment& environment,
                                   const std::string& guardMessage,
                                   const std::function<void()>& asUser = {}) {
    const fs::path lock = folder / ".instance.lock";
    auto first = Start(environment, asUser);
    ASSERT_TRUE(WaitFor([&] { return FileLock::IsHeld(lock); }));

    auto second = Start(environment, asUser);
    EXPECT_EQ(Finish(*second), 1);
    EXPECT_NE(
        second->readAllStandardError().toStdString().find(
            "Kestrum is already running on the program folder " + folder.path().string() + ".\n"),
        std::string::npos);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(fs::exists(folder / "configs.cfg")) << "the refused start saved nothing";

    EXPECT_EQ(Terminate(*first), 0);
    EXPECT_NE(first->readAllStandardError().toStdString().find(
                  "Kestrum: single-instance guard not used: " + guardMessage + "\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
    EXPECT_FALSE(fs::exists(lock)) << "given up at the end";
  }

  TempProgramFolder folder;
  InstanceGuard guard;
};

TEST_F(Program, SigtermClosesLikeExitAndSavesTheSettingsAndTheStartLog) {
  auto first = StartFirst();

  EXPECT_EQ(Terminate(*first), 0);

  std::string expected;
  std::vector<std::string> lines = ConfigFile::GeneralSectionLines(TOptions{});
  // Each port found, without a section of its own, with the fallback settings.
  for (const std::string& port : Ports())
    for (const std::string& line :
         {"[" + port + "]", std::string("BaudRate=9600"), std::string("StopBits=1"),
          std::string("DataBits=8"), std::string("ParityBits=None"),
          std::string("FlowControl=None"), std::string()})
      lines.push_back(line);
  lines.emplace_back();
  for (const std::string& line : lines)
    expected += line + "\r\n";
  EXPECT_EQ(ReadFileBytes(folder / "configs.cfg"), expected);
  // The signal may come before or after the deferred start-up loaded the (missing) lists; the
  // lists are saved only once loaded.
  const std::string beforeStartUp =
      PortsFound() + "LoadConfigFile......Failed\r\nSaveConfigFile......Success\r\n";
  const std::string afterStartUp =
      PortsFound() +
      "LoadConfigFile......Failed\r\nLoadRectifiers......Failed\r\nLoadDevices......Failed\r\n"
      "LoadElectrolytes......Failed\r\nSaveConfigFile......Success\r\n"
      "SaveRectifiers......Success\r\nSaveDevices......Success\r\nSaveElectrolytes......"
      "Success\r\n";
  const std::string log = StartLog();
  EXPECT_TRUE(log == beforeStartUp || log == afterStartUp) << log;
  EXPECT_FALSE(fs::exists(guard.SocketFile()));
}

TEST_F(Program, ASecondStartHandsOverAndEndsWithoutSaving) {
  auto first = StartFirst();

  auto second = Start();
  EXPECT_EQ(Finish(*second), 0);

  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_FALSE(fs::exists(folder / "configs.cfg"));
  EXPECT_EQ(StartLog(), PortsFound() + "LoadConfigFile......Failed\r\n");
  EXPECT_EQ(Terminate(*first), 0);
  EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
}

TEST_F(Program, ASecondStartWhoseFirstDoesNotAnswerSaysSoAndFails) {
  // A holder of the guard that listens but never answers.
  ASSERT_EQ(guard.Acquire(), InstanceGuard::Acquired::First);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, guard.SocketFile().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);

  auto second = Start();
  EXPECT_EQ(Finish(*second), 1);

  EXPECT_NE(
      second->readAllStandardError().indexOf("Kestrum is already running but does not answer.\n"),
      -1);
  EXPECT_FALSE(fs::exists(folder / "configs.cfg"));
  close(listener);
}

TEST_F(Program, AfterTheFirstIsKilledTheNextStartIsTheFirst) {
  auto killed = StartFirst();
  killed->kill();  // SIGKILL: no clean-up, the socket file stays behind
  killed->waitForFinished();
  ASSERT_TRUE(fs::exists(guard.SocketFile()));

  auto next = Start();
  // It takes the guard over and answers at the old socket's place.
  EXPECT_TRUE(WaitFor([&] { return guard.Ask(MultInst::NewInstanceAsks, 200) == "2"; }));
  auto third = Start();
  EXPECT_EQ(Finish(*third), 0);
  EXPECT_EQ(next->state(), QProcess::Running);
  EXPECT_EQ(Terminate(*next), 0);
  EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
}

TEST_F(Program, EverythingThePrintingPartTakesFromTheProgramIsThere) {
  // The program loads the part when it first prints. Preloaded with every symbol bound at once,
  // a symbol the part needs and the program lacks would stop the program at its start.
  const fs::path part = fs::path(KESTRUM_PROGRAM).parent_path() / "kestrum-printing.so";
  ASSERT_TRUE(fs::exists(part));
  QProcessEnvironment environment = Environment();
  environment.insert("LD_BIND_NOW", "1");
  environment.insert("LD_PRELOAD", QString::fromStdString(Sanitizers::Runtimes() + part.string()));
  std::error_code ignored;
  fs::remove(guard.SocketFile(), ignored);
  auto program = Start(environment);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(guard.SocketFile()); }));
  EXPECT_EQ(Terminate(*program), 0);
}

TEST_F(Program, ALinkAtTheGuardsLockFileLetsNoSecondStartRunBeside) {
  TempProgramFolder runtime;
  QProcessEnvironment environment = Environment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
  fs::path lockFile;
  {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    lockFile = InstanceGuard(MultInst::InstanceName, folder.path()).LockFile();
  }
  fs::create_symlink(runtime / "elsewhere", lockFile);
  ExpectTheSecondStartRefused(environment, lockFile.string() + " is a symbolic link");
  EXPECT_FALSE(fs::exists(runtime / "elsewhere"));
}

TEST_F(Program, AnotherUsersFolderAtTheGuardsPlaceLetsNoSecondStartRunBeside) {
  if (getuid() != 0)
    GTEST_SKIP() << "running the program as a second user needs root";
  // The program runs as "nobody"; the guard's place in /tmp holds a folder of another user
  // (root's), and no runtime folder is given. The one test of that fixed place: every other test
  // gives nobody a runtime folder of the test's own.
  const fs::path place = fs::path("/tmp") / (std::string(MultInst::InstanceName) + "-65534");
  fs::remove_all(place);
  fs::create_directory(place);
  fs::permissions(place, fs::perms::owner_all);
  ASSERT_EQ(::chown(folder.path().c_str(), Nobody, Nobody), 0);
  QProcessEnvironment environment = Environment();
  environment.remove("XDG_RUNTIME_DIR");
  environment.insert("HOME", QString::fromStdString(folder.path().string()));
  ExpectTheSecondStartRefused(environment, place.string() + " belongs to another user (uid 0)",
                              BecomeNobody);
  fs::remove_all(place);
}

// A link planted at the program folder's lock file: the lock is never taken through it, and the
// guard alone keeps this user's second start away; what killed saves left stays, since another
// program may be saving.
TEST_F(Program, ALinkAtTheProgramFoldersLockFileLeavesTheGuardAlone) {
  const fs::path lock = folder / ".instance.lock";
  fs::create_symlink(folder / "elsewhere", lock);
  std::ofstream(folder / ".configs.cfg.a1B2c3") << "half the settings";
  auto first = StartFirst();
  std::string said;
  EXPECT_TRUE(
      Says(*first, said,
           "Kestrum: program folder lock not used: " + lock.string() + " is a symbolic link\n"));

  auto second = Start();
  EXPECT_EQ(Finish(*second), 0) << "handed over";
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(Terminate(*first), 0);
  EXPECT_FALSE(fs::exists(folder / "elsewhere"));
  EXPECT_TRUE(fs::is_symlink(lock));
  EXPECT_TRUE(fs::exists(folder / ".configs.cfg.a1B2c3"));
  EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
}

// Another user's processes: "nobody", in their group, with a runtime folder of their own.
class OtherUser : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    if (IsSkipped())
      return;
    if (getuid() != 0)
      GTEST_SKIP() << "running the program as a second user needs root";
    ASSERT_TRUE(nobodysRuntime.Given());
  }

  // The program folder: root's, of the other user's group, which may write it or not.
  void ShareFolder(bool groupMayWrite) {
    ASSERT_EQ(::chown(folder.path().c_str(), 0, NoGroup), 0);
    fs::permissions(folder.path(), fs::perms(groupMayWrite ? 0775 : 0755));
  }
  QProcessEnvironment NobodysEnvironment() const {
    QProcessEnvironment environment = Environment();
    nobodysRuntime.Into(environment, folder.path());
    return environment;
  }
  std::unique_ptr<QProcess> StartAsNobody() { return Start(NobodysEnvironment(), BecomeNobody); }

  NobodysRuntime nobodysRuntime;
};

// A child process of the test, killed and reaped when it goes, however the test ends: one left
// running would hold the test's output open, and ctest would wait for it.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  pid_t pid_;
};

TEST_F(OtherUser, TheLockAReaderHoldsDoesNotStopTheOwner) {
  ShareFolder(false);
  // Left by an earlier version's crash, open to anyone who may read the folder.
  const fs::path lock = folder / ".instance.lock";
  std::ofstream(lock).close();
  fs::permissions(lock, fs::perms(0644));
  // Another user, who may only read the folder, holds it through a read-only descriptor.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t readerId = ::fork();
  ASSERT_GE(readerId, 0);
  if (readerId == 0) {
    BecomeNobody();
    const int fd = ::open(lock.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "1", 1) != 1)
      ::_exit(4);
    ::pause();
    ::_exit(0);
  }
  const ChildProcess reader(readerId);
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the reader holds it";
  ::close(ready[0]);

  auto owner = StartFirst();
  ASSERT_EQ(owner->state(), QProcess::Running) << owner->readAllStandardError().toStdString();

  // The file the reader holds has no name any more; the one that has is the writers' alone.
  EXPECT_TRUE(FileLock::IsHeld(lock));
  EXPECT_EQ(fs::status(lock).permissions(), fs::perms(0600));
  EXPECT_EQ(Terminate(*owner), 0);
}

// Root's program on nobody's folder is killed: the lock file it leaves is nobody's, whose next
// start takes the folder's lock.
TEST_F(OtherUser, TheLockFileRootsKilledProgramLeftIsTheFolderOwnersToTake) {
  ASSERT_EQ(::chown(folder.path().c_str(), Nobody, NoGroup), 0);
  fs::permissions(folder.path(), fs::perms(0755));
  const fs::path lock = folder / ".instance.lock";
  auto roots = StartFirst();
  roots->kill();  // SIGKILL: the lock file stays
  roots->waitForFinished();
  struct stat left {};
  ASSERT_EQ(::stat(lock.c_str(), &left), 0);
  EXPECT_EQ(left.st_uid, Nobody);
  EXPECT_EQ(left.st_mode & 0777, 0600u);

  auto owners = StartAsNobody();
  EXPECT_TRUE(WaitFor([&] { return FileLock::IsHeld(lock); })) << "nobody holds the folder's lock";
  EXPECT_EQ(owners->state(), QProcess::Running);
  EXPECT_EQ(Terminate(*owners), 0);
  const std::string said = owners->readAllStandardError().toStdString();
  EXPECT_EQ(said.find("program folder lock not used"), std::string::npos) << said;
}

// A lock file the folder's owner may not open (root's, as a program that could not give it to the
// owner leaves it): the owner's program runs on the guard alone and says why, and the owner's
// second start hands over to it.
TEST_F(OtherUser, ALockFileTheOwnerMayNotOpenLeavesTheGuardAlone) {
  ASSERT_EQ(::chown(folder.path().c_str(), Nobody, NoGroup), 0);
  fs::permissions(folder.path(), fs::perms(0755));
  const fs::path lock = folder / ".instance.lock";
  std::ofstream(lock).close();
  fs::permissions(lock, fs::perms(0600));

  auto first = StartAsNobody();
  std::string said;
  EXPECT_TRUE(Says(*first, said,
                   "Kestrum: program folder lock not used: cannot use " + lock.string() +
                       ": Permission denied\n"));
  auto second = StartAsNobody();
  EXPECT_EQ(Finish(*second), 0) << "handed over";
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(Terminate(*first), 0);
}

TEST_F(OtherUser, AnotherWriterIsRefusedAndAReaderRunsKeepingNothing) {
  for (const bool groupMayWrite : {true, false}) {
    SCOPED_TRACE(groupMayWrite);
    ShareFolder(groupMayWrite);
    auto owner = StartFirst();

    auto other = StartAsNobody();
    std::string said;
    if (groupMayWrite) {
      EXPECT_EQ(Finish(*other), 1);
      EXPECT_NE(
          other->readAllStandardError().toStdString().find(
              "Kestrum is already running on the program folder " + folder.path().string() + ".\n"),
          std::string::npos);
    } else {
      EXPECT_TRUE(Says(*other, said,
                       "Kestrum: program folder lock not used: cannot use " +
                           (folder / ".instance.lock").string() + ": Permission denied\n"));
      EXPECT_TRUE(Says(*other, said,
                       "Kestrum: The program folder " + folder.path().string() +
                           " cannot be written: Permission denied. Settings, lists and samples "
                           "will not be kept.\n"));
      // SIGTERM answers the box and ends the reader's program, which keeps nothing.
      EXPECT_EQ(Terminate(*other), 0);
    }
    EXPECT_EQ(owner->state(), QProcess::Running);
    EXPECT_EQ(Terminate(*owner), 0);
  }
}

TEST_F(OtherUser, AProgramFolderThatCannotBeWrittenIsToldAtStartAndByTheSecondStart) {
  ShareFolder(false);
  auto first = StartAsNobody();
  std::string said;
  EXPECT_TRUE(Says(*first, said,
                   "Kestrum: The program folder " + folder.path().string() +
                       " cannot be written: Permission denied. Settings, lists and samples will "
                       "not be kept.\n"));

  // The second start hands over and says why its start log could not be saved.
  auto second = StartAsNobody();
  EXPECT_EQ(Finish(*second), 0);
  EXPECT_NE(second->readAllStandardError().toStdString().find(
                "Kestrum: cannot save " + (folder / "logs" / "LogStart.txt").string() +
                ": Permission denied\n"),
            std::string::npos);
  EXPECT_EQ(Terminate(*first), 0);
  EXPECT_FALSE(fs::exists(folder / "logs"));
}

TEST_F(Program, TheNextStartRemovesWhatKilledWorkbookSavesLeftAndNothingElse) {
  const fs::path samples = folder / "Samples";
  fs::create_directory(samples);
  const std::vector<std::string> leftovers = {".Kestrum1.xlsx.a1B2c3", ".Kestrum2.xlsx.1234.tmp"};
  const std::vector<std::string> kept = {"Kestrum1.xlsx", ".Kestrum1.xlsx.notes",
                                         ".Kestrum3.xlsx.zZ9zZ9"};
  for (const std::string& name : leftovers)
    std::ofstream(samples / name) << "half a workbook";
  std::ofstream(samples / kept[0]) << "a workbook";
  std::ofstream(samples / kept[1]) << "someone's notes";
  fs::create_symlink(samples / kept[0], samples / kept[2]);  // a link is never removed

  auto program = StartFirst();
  EXPECT_EQ(Terminate(*program), 0);
  for (const std::string& name : leftovers)
    EXPECT_FALSE(fs::exists(samples / name)) << name;
  for (const std::string& name : kept)
    EXPECT_TRUE(fs::exists(fs::symlink_status(samples / name))) << name;
}

// A station with one rectifier on the emulator's COM1 and every line logged, the lists as a user
// left them at the last exit.
class Station : public Program {
 protected:
  void WriteFiles() {
    WriteBytes("configs.cfg",
               "[General]\r\nTaskTimerInterval=200\r\nDefaultCreator=Old\r\n\r\n"
               "[Logs]\r\nLogAllCommunication=TRUE\r\n\r\n");
    WriteBytes("rectifiers.cfg",
               "[Rectifier]\r\nNumber=1\r\nNote=Bath line\r\nPCPort=COM1\r\n\r\n");
    WriteBytes("devices.cfg", "[SerialDevice]\r\nNumber=3\r\nNote=Pump\r\n\r\n");
    WriteBytes("electrolytes.cfg", "[Electrolyte]\r\nNumber=2\r\nName=Copper acid\r\n\r\n");
  }
  void WriteBytes(const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const char* name : {"configs.cfg", "rectifiers.cfg", "devices.cfg", "electrolytes.cfg"})
      files[name] = ReadFileBytes(folder / name);
    return files;
  }
  // Waits until the program has asked the rectifier for its status.
  static bool Polled(EmulatorRig& emulator) {
    return WaitFor([&] {
      const std::vector<std::string> received = emulator.Received();
      return std::find(received.begin(), received.end(), "RunStatus") != received.end();
    });
  }
  std::vector<std::string> Logs() {
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder / "logs"))
      logs.push_back(entry.path().filename().string());
    return logs;
  }
  // SIGTERM: the program ends well within 2 s (the time goes into the test's record).
  static void TerminateWithinTwoSeconds(QProcess& program) {
    const Clock::time_point sent = Clock::now();
    program.terminate();
    ExpectEndedWithinTwoSeconds(program, EndedSince(program, sent), "exit_ms");
  }
  // Saved as File|Exit saves: the settings, the lists, the start log and the communication log.
  void ExpectEverythingSaved() {
    EXPECT_NE(ReadFileBytes(folder / "configs.cfg").find("DefaultCreator=Old\r\n"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(folder / "configs.cfg").find("[Alarms]"), std::string::npos);
    EXPECT_NE(
        ReadFileBytes(folder / "rectifiers.cfg").find("Note=Bath line\r\nAsymmetrical=FALSE\r\n"),
        std::string::npos)
        << "written anew, every field";
    EXPECT_NE(StartLog().find("SaveElectrolytes......Success"), std::string::npos) << StartLog();
    const std::vector<std::string> logs = Logs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& name) {
      return name.rfind("Log", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".rtf";
    })) << "the communication log";
  }
};

TEST_F(Station, SigtermWithABoxOpenEndsWithinTwoSecondsAndSavesEverything) {
  WriteFiles();
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1", {});
  auto program = StartFirst();
  ASSERT_TRUE(Polled(emulator));

  // The rectifier's emulator dies: the program's next poll shows a box nobody answers.
  emulator.Process().Signal(SIGKILL);
  emulator.Process().Wait();
  // Its link stays behind; the terminal it named may already serve another program on this
  // machine, so it goes, as an unplugged adapter's does.
  fs::remove(folder / "ports" / "COM1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(program->state(), QProcess::Running);

  TerminateWithinTwoSeconds(*program);
  ExpectEverythingSaved();
}

TEST_F(Station, KilledDuringTheExitSaveEveryFileIsTheOldOrTheNewWhole) {
  WriteFiles();
  const std::map<std::string, std::string> old = Files();
  // What a clean exit writes.
  {
    auto program = StartFirst();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(Terminate(*program), 0);
  }
  const std::map<std::string, std::string> saved = Files();
  ASSERT_NE(saved.at("configs.cfg"), old.at("configs.cfg"));

  for (int delayMs = 0; delayMs <= 800; delayMs += 100) {
    SCOPED_TRACE(delayMs);
    WriteFiles();
    auto program = StartFirst();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    program->terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    program->kill();
    program->waitForFinished(10000);
    for (const auto& [name, bytes] : Files())
      EXPECT_TRUE(bytes == old.at(name) || bytes == saved.at(name)) << name << ":\n" << bytes;
  }

  // The next start clears what the killed saves left beside the files.
  auto next = StartFirst();
  EXPECT_EQ(Terminate(*next), 0);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.size() > 8 && name.front() == '.' && name.find(".cfg.") != std::string::npos)
        << name;
  }
}

TEST_F(Station, DamagedFilesSayFailedAndAreKeptAsBackupsBeforeTheExitReplacesThem) {
  // Rectifiers 1 and 2 answer on COM1; the third is the one the damage costs.
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1",
                       {"--address", "01", "--unit", "--address", "02"});
  const auto run = [&] {
    emulator.ClearTranscript();
    auto program = StartFirst();
    EXPECT_TRUE(Polled(emulator));
    EXPECT_EQ(Terminate(*program), 0);
  };
  for (const UserFile& file : UserFiles())
    WriteBytes(file.name, file.Damaged());
  run();
  for (const UserFile& file : UserFiles()) {
    EXPECT_EQ(ReadFileBytes(folder / (std::string(file.name) + ".bak")), file.Damaged())
        << file.name;
    EXPECT_NE(ReadFileBytes(folder / file.name), file.Damaged()) << file.name;
  }
  for (const char* line : {"LoadConfigFile......Failed\r\n", "LoadRectifiers......Failed\r\n",
                           "LoadDevices......Failed\r\n", "LoadElectrolytes......Failed\r\n",
                           "SaveConfigFile......Success\r\n", "SaveRectifiers......Success\r\n",
                           "SaveDevices......Success\r\n", "SaveElectrolytes......Success\r\n"})
    EXPECT_NE(StartLog().find(line), std::string::npos) << line << StartLog();

  // What the program wrote reads whole at the next start, and the backups stay as they are.
  run();
  for (const char* line : {"LoadConfigFile......Success\r\n", "LoadRectifiers......Success\r\n",
                           "LoadDevices......Success\r\n", "LoadElectrolytes......Success\r\n"})
    EXPECT_NE(StartLog().find(line), std::string::npos) << line << StartLog();
  for (const UserFile& file : UserFiles())
    EXPECT_EQ(ReadFileBytes(folder / (std::string(file.name) + ".bak")), file.Damaged())
        << file.name;
}

TEST_F(Station, SigtermWhileARecipeRunsOnLineKeepsItRunningAndEndsWithinTwoSeconds) {
  WriteFiles();
  // The front panel's recipes are the program folder's; Bath plays 20 minutes.
  WriteBytes("configs.cfg",
             "[General]\r\nTaskTimerInterval=200\r\nDefaultCreator=Old\r\n"
             "RemotePanelRecipeDirectory=" +
                 folder.path().string() + "\r\n\r\n[Logs]\r\nLogAllCommunication=TRUE\r\n\r\n");
  WriteBytes("Bath.vorn",
             "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
             "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\n"
             "Cycles=60000\r\nPrecision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\n"
             "Vertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
             "[Rectifier]\r\nNumber=1\r\n\r\n");
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1", {});
  auto program = StartFirst();
  ASSERT_TRUE(Polled(emulator));

  // The rectifier's panel asks for Bath: the program opens it and downloads it, and the window
  // is on-line; the rectifier starts it and the program's polls see it run.
  emulator.Say("panel load Bath");
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "SetEndState") == 1; }));
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "Info") >= 2; }));
  emulator.Say("state Running");
  const std::size_t infos = Count(emulator.Received(), "Info");
  ASSERT_TRUE(WaitFor([&] { return Count(emulator.Received(), "Info") >= infos + 3; }));
  ASSERT_EQ(program->state(), QProcess::Running);

  // The system ends the program: the window of the running recipe closes as Keep active.
  TerminateWithinTwoSeconds(*program);

  // The rectifier plates on: nothing stopped it.
  EXPECT_EQ(Count(emulator.Received(), "Stop"), 0u);
  EXPECT_NE(emulator.Say("show").find("state=Running"), std::string::npos) << emulator.Say("show");
  ExpectEverythingSaved();
}

}  // namespace
