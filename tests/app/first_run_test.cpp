// A first start with scripts/run.sh: the seeding step lists the emulated rectifier in a program
// folder without rectifiers.cfg and leaves an existing list alone; the program started on such a
// folder connects to the emulator on COM1 by itself and polls it.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <thread>

#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/rectifiers_file.h"
#include "link/shared_utils.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Runs the seeding step on folder as run.sh's first-run step does; its status and what it said.
struct Seeded {
  int status;
  std::string errors;
};
Seeded Seed(const fs::path& folder) {
  QProcess script;
  script.start("bash", {KESTRUM_SEED_SCRIPT, QString::fromStdString(folder.string())});
  EXPECT_TRUE(script.waitForFinished(10000));
  return {script.exitCode(), script.readAllStandardError().toStdString()};
}

TEST(FirstRun, AFolderWithoutAListGetsTheEmulatedRectifierOnCom1) {
  KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
  TempProgramFolder folder;
  const Seeded seeded = Seed(folder.path());
  EXPECT_EQ(seeded.status, 0) << seeded.errors;
  EXPECT_EQ(ReadFileBytes(folder / "rectifiers.cfg"),
            "[Rectifier]\r\nNumber=1\r\nNote=Emulator\r\nPCPort=COM1\r\n\r\n");
  // Nothing else is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

  SharedUtils::Initialization();
  TObjectsTree tree;
  EXPECT_TRUE(Rectifiers::LoadRectifiers(*tree.RectifiersNode()));
  ASSERT_EQ(tree.RectifiersNode()->Count(), 1);
  const auto* rectifier = dynamic_cast<const TRectifier*>(tree.RectifiersNode()->Item(0)->Data());
  ASSERT_NE(rectifier, nullptr);
  EXPECT_EQ(rectifier->Number, 1);
  EXPECT_EQ(rectifier->Name, "Emulator");
  EXPECT_EQ(rectifier->PCPort, "COM1");
  EXPECT_EQ(rectifier->NetAddress, "");
  SharedUtils::Finalization();
}

TEST(FirstRun, AnExistingListKeepsItsBytesEvenWhenItListsNoRectifier) {
  KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
  for (const std::string& bytes :
       {std::string(), std::string("[Rectifier]\r\nNumber=7\r\nPCPort=COM3\r\n\r\n")}) {
    TempProgramFolder folder;
    WriteFileBytes(folder / "rectifiers.cfg", bytes);
    EXPECT_EQ(Seed(folder.path()).status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "rectifiers.cfg"), bytes);
  }
}

TEST(FirstRun, AFolderThatCannotTakeTheFileIsNamedAndLeftAlone) {
  KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
  TempProgramFolder folder;
  // A file where the folder should be: nothing can be written into it.
  const fs::path notAFolder = folder / "home";
  WriteFileBytes(notAFolder, "x");
  const Seeded seeded = Seed(notAFolder);
  EXPECT_EQ(seeded.status, 1);
  EXPECT_EQ(seeded.errors, "Cannot write " + (notAFolder / "rectifiers.cfg").string() +
                               "; no rectifier is listed.\n");
  EXPECT_EQ(ReadFileBytes(notAFolder), "x");
}

// The program on a seeded folder, the emulator on its COM1: connected and polled with no edit.
TEST(FirstRun, TheProgramOnASeededFolderConnectsToTheEmulatorAndPollsIt) {
  KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
  TempProgramFolder folder;
  ASSERT_EQ(Seed(folder.path()).status, 0);
  EmulatorRig emulator(KESTRUM_RECTIFIER_PATH, folder.path(), "COM1", {});

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KESTRUM_HOME", QString::fromStdString(folder.path().string()));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(environment);
  program.start(KESTRUM_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted());

  // The handshake, then the poll's first system round asks the run state.
  const Lines handshake = {"Dummy", "SysInfo", "GetFlashable", "GetSerialNumber"};
  Lines received;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    received = emulator.Received();
    if (std::find(received.begin(), received.end(), "RunStatus") != received.end())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GE(received.size(), handshake.size() + 1) << testing::PrintToString(received);
  EXPECT_EQ(Lines(received.begin(), received.begin() + 4), handshake);
  EXPECT_NE(std::find(received.begin(), received.end(), "RunStatus"), received.end());

  program.terminate();
  EXPECT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitCode(), 0);
  // The list is saved back as the program writes it, rectifier 1 still there.
  EXPECT_NE(ReadFileBytes(folder / "rectifiers.cfg").find("Note=Emulator\r\n"), std::string::npos);
}

// run.sh's arguments as its argument step splits them: what the emulator and the program get.
std::string Split(const QStringList& arguments) {
  QProcess script;
  const char* const show =
      "set -u; source \"$0\"; kestrum_split_arguments \"$@\"; printf emulator; "
      "for a in ${kestrum_emulator_options[@]+\"${kestrum_emulator_options[@]}\"}; do "
      "printf ' <%s>' \"$a\"; done; printf '; program'; "
      "for a in ${kestrum_program_arguments[@]+\"${kestrum_program_arguments[@]}\"}; do "
      "printf ' <%s>' \"$a\"; done";
  script.start("bash", QStringList{"-c", show, KESTRUM_RUN_ARGUMENTS_SCRIPT} + arguments);
  EXPECT_TRUE(script.waitForFinished(10000));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  return script.readAllStandardOutput().toStdString();
}

TEST(FirstRun, RunShGivesTheOptionsBeforeADoubleDashToTheEmulator) {
  KESTRUM_SKIP_QPROCESS_UNDER_TSAN();
  EXPECT_EQ(Split({"--vin", "0,Temp,C,21.5", "--", "build/home/Bath 1.vorn"}),
            "emulator <--vin> <0,Temp,C,21.5>; program <build/home/Bath 1.vorn>");
  // Without "--" everything is the program's, as before.
  EXPECT_EQ(Split({"build/home/Demo.vorn"}), "emulator; program <build/home/Demo.vorn>");
  EXPECT_EQ(Split({"--version", "3.078", "--"}), "emulator <--version> <3.078>; program");
  EXPECT_EQ(Split({}), "emulator; program");
}

}  // namespace
