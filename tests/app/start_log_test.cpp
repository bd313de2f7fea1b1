// The start log written at exit goes into the logs folder and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/kestrum_form.h"
#include "link/log_list.h"
#include "link/net_form.h"
#include "link/shared_utils.h"
#include "platform/program_folder.h"
#include "tests/app/fake_frame.h"
#include "tests/support/current_folder.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

TEST(StartLog, WithoutALogsFolderNothingIsWrittenAndStandardErrorSaysSo) {
  // The engine keeps its port settings in a program folder of its own.
  TempProgramFolder engineHome;
  TNetForm net;
  {
    TempProgramFolder folder;
    CurrentFolder current(folder.path());
    SharedUtils::LogFolder.clear();
    SharedUtils::LogList = {"LoadConfigFile......Success"};
    std::vector<std::string> calls;
    FakeFrame frame{calls};
    TKestrumForm form(frame, net);

    testing::internal::CaptureStderr();
    form.FormDestroy();
    const std::string errors = testing::internal::GetCapturedStderr();
    SharedUtils::LogList.clear();

    EXPECT_EQ(errors, "Kestrum: cannot save LogStart.txt: no logs folder\n");
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
  ProgramFolder::SetOverride(engineHome.path());
}
