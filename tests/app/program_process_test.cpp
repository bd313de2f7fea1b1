// The real program in its own processes: shutdown on SIGTERM and the single-instance guard.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/config_file.h"
#include "app/mult_inst.h"
#include "platform/instance_guard.h"
#include "serial/port_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class Program : public testing::Test {
 protected:
  Program() : guard(MultInst::InstanceName, folder.path()) {}

  // Starts kestrum offscreen with the test's program folder.
  std::unique_ptr<QProcess> Start() {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KESTRUM_HOME", QString::fromStdString(folder.path().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->start(KESTRUM_PROGRAM, {});
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }

  // Starts the running instance and waits until it listens for new ones.
  std::unique_ptr<QProcess> StartFirst() {
    std::error_code ignored;
    fs::remove(guard.SocketFile(), ignored);
    auto process = Start();
    EXPECT_TRUE(WaitFor([&] { return fs::exists(guard.SocketFile()); }));
    return process;
  }

  static int Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return process.exitCode();
  }

  static int Terminate(QProcess& process) {
    process.terminate();  // SIGTERM
    return Finish(process);
  }

  std::string StartLog() { return ReadFileBytes(folder / "logs" / "LogStart.txt"); }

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

}  // namespace
