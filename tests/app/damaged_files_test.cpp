// The settings and list files with control bytes in them: read as far as they go, reported as
// read in part, and kept as "<name>.bak" before a save replaces them; text that only looks odd
// (TAB, Windows-1252 letters, unknown keys) reads whole as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/config_file.h"
#include "link/log_list.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifiers_file.h"
#include "recipe/devices_file.h"
#include "recipe/electrolytes_file.h"
#include "tests/app/user_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

class DamagedFiles : public testing::Test {
 protected:
  DamagedFiles() { SharedUtils::LogList.clear(); }
  ~DamagedFiles() override {
    SharedUtils::LogList.clear();
    Options = TOptions{};
  }

  fs::path File(const UserFile& file) const { return folder / file.name; }
  fs::path Backup(const UserFile& file) const { return folder / (std::string(file.name) + ".bak"); }

  // Loads the file as the program does; true when it was read whole.
  bool Load(const UserFile& file) {
    const std::string name = file.name;
    if (name == "configs.cfg")
      return ConfigFile::Load(File(file), options);
    if (name == "rectifiers.cfg")
      return Rectifiers::LoadRectifiers(*tree.RectifiersNode());
    if (name == "devices.cfg")
      return Devices::LoadDevices(*tree.DevicesNode());
    return Electrolytes::LoadElectrolytes(*tree.ElectrolytesNode());
  }

  // Saves what was loaded as the program does at exit; true when the file was saved.
  bool Save(const UserFile& file) {
    const std::string name = file.name;
    if (name == "configs.cfg")
      return ConfigFile::Save(File(file), ConfigFile::GeneralSectionLines(options));
    if (name == "rectifiers.cfg")
      return Rectifiers::SaveRectifiers(*tree.RectifiersNode());
    if (name == "devices.cfg")
      return Devices::SaveDevices(*tree.DevicesNode());
    return Electrolytes::SaveElectrolytes(*tree.ElectrolytesNode());
  }

  TempProgramFolder folder;
  TObjectsTree tree;
  TOptions options;
};

TEST_F(DamagedFiles, NulBytesAcrossASeparatorFailTheLoadAndKeepTheFileBeforeItIsReplaced) {
  for (const UserFile& file : UserFiles()) {
    SCOPED_TRACE(file.name);
    const std::string damaged = file.Damaged();
    WriteFileBytes(File(file), damaged);
    EXPECT_FALSE(Load(file));

    // A backup that cannot be written stops the save: the damaged file stays as it was.
    fs::create_directory(Backup(file));
    EXPECT_FALSE(Save(file));
    EXPECT_EQ(ReadFileBytes(File(file)), damaged);
    fs::remove(Backup(file));

    EXPECT_TRUE(Save(file));
    EXPECT_EQ(ReadFileBytes(Backup(file)), damaged);
    EXPECT_NE(ReadFileBytes(File(file)), damaged);
  }
  EXPECT_EQ(SharedUtils::LogList,
            (std::vector<std::string>{
                "LoadRectifiers......Failed", "SaveRectifiers......Failed",
                "SaveRectifiers......Success", "LoadDevices......Failed", "SaveDevices......Failed",
                "SaveDevices......Success", "LoadElectrolytes......Failed",
                "SaveElectrolytes......Failed", "SaveElectrolytes......Success"}));
}

TEST_F(DamagedFiles, AnyControlByteButTabInAnyLineCountsAsDamage) {
  const UserFile devices = UserFiles()[2];
  const std::size_t firstItem = devices.text.find("Note=Pump 1");
  for (const std::string& line :
       {std::string("Note=Pump\x1A"), std::string("Note=Pu\rmp"), std::string("Note=Pump\r"),
        std::string("\x7F"), "Note=" + std::string(300, 'p') + '\x01'}) {
    SCOPED_TRACE(testing::PrintToString(line));
    // Inside an item, outside any, and past the 255 characters a reader takes.
    std::string inside = devices.text;
    inside.insert(firstItem, line + "\r\n");
    for (const std::string& bytes : {inside, devices.text + line + "\r\n"}) {
      WriteFileBytes(File(devices), bytes);
      EXPECT_FALSE(Load(devices));
    }
  }
}

TEST_F(DamagedFiles, TabsWindows1252LettersAndUnknownKeysReadWholeAndAreReplacedWithoutACopy) {
  for (const UserFile& file : UserFiles()) {
    SCOPED_TRACE(file.name);
    for (const std::string& bytes : {file.text, "\xEF\xBB\xBF" + file.text}) {
      WriteFileBytes(File(file), bytes);
      EXPECT_TRUE(Load(file));
      EXPECT_TRUE(Save(file));
      EXPECT_FALSE(fs::exists(Backup(file)));
      // What the program wrote reads whole too.
      EXPECT_TRUE(Load(file));
    }
  }
  EXPECT_EQ(options.OutBit[4], "Lamp");
  EXPECT_EQ(options.DefaultCreator, "J\xFCrgen\tLab 4");
  EXPECT_EQ(tree.DevicesNode()->Count(), 3);
}

}  // namespace
