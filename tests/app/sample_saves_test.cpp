// Saving the sampling workbooks, and what the user hears of saves that fail: once in the main
// window's message panel when a workbook's saves begin to fail, once when it is saved again, and
// in a box when the last save at the end fails.
#include "app/sample_saves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/log_list.h"
#include "platform/xlsx_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/limited_folder.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xlsx_read_back.h"

namespace {

namespace fs = std::filesystem;

// One workbook with one sheet in the samples folder, sampled a row at a time.
class SampleSavesTest : public testing::Test {
 protected:
  SampleSavesTest() { SharedUtils::LogList.clear(); }
  ~SampleSavesTest() override { SharedUtils::LogList.clear(); }

  void Open(const fs::path& samples) {
    store = std::make_unique<XlsxStore>(samples);
    sheet = &store->AddWorkbook(std::nullopt, 0).AddWorksheetBeforeFirst();
    sheet->SetName("Bath.vorn");
  }
  fs::path File() const { return store->FileOf("Kestrum1"); }
  // A row as a recipe window's sampling writes it, once the pace has passed: saved at once.
  void Sample() {
    clock.Advance(store->PaceMs("Kestrum1"));
    ++rows;
    sheet->SetCell("A" + std::to_string(rows), static_cast<std::int64_t>(rows));
  }
  // The timer's save, once the pace has passed; the messages go to the panel.
  void TimerSave() {
    clock.Advance(store->PaceMs("Kestrum1"));
    SampleSaves::Save(*store, false, [this](const std::string& text) { panel.push_back(text); });
  }
  static std::string CannotBeSaved(const std::string& reason) {
    return "Samples not saved to Samples/Kestrum1.xlsx: " + reason;
  }
  static std::string Saved() { return "Samples saved to Samples/Kestrum1.xlsx again"; }
  std::string LastRow() const {
    return "A" + std::to_string(rows) + "=int:" + std::to_string(rows);
  }

  TempProgramFolder folder;
  FakeClock clock;
  ScriptedPrompter prompter;
  std::unique_ptr<XlsxStore> store;
  IWorksheet* sheet = nullptr;
  int rows = 0;
  std::vector<std::string> panel;
};

TEST_F(SampleSavesTest, SavesThatFailAreToldOnceAndOnceMoreWhenOneSucceeds) {
  Open(folder / "Samples");
  Sample();
  TimerSave();
  EXPECT_TRUE(panel.empty());
  {
    // The file cannot grow, as on a full disk: each sample's save and the timer's fail.
    FileSizeLimit limit(16);
    for (int i = 0; i < 3; ++i) {
      Sample();
      TimerSave();
    }
  }
  EXPECT_EQ(panel, std::vector<std::string>{CannotBeSaved("File too large")});
  EXPECT_EQ(ReadXlsxBack(File()).find(LastRow()), std::string::npos);

  TimerSave();

  EXPECT_EQ(panel, (std::vector<std::string>{CannotBeSaved("File too large"), Saved()}));
  EXPECT_NE(ReadXlsxBack(File()).find(LastRow()), std::string::npos) << "nothing was lost";
  TimerSave();
  EXPECT_EQ(panel.size(), 2u);
  EXPECT_TRUE(prompter.shown.empty()) << "sampling is never held up by a box";
}

TEST_F(SampleSavesTest, ADiskThatFillsUpIsNamed) {
  SmallFileSystem disk(256 * 1024);
  if (!disk.Usable())
    GTEST_SKIP() << "mounting a small file system needs root and the right to mount";
  Open(disk / "Samples");
  Sample();
  TimerSave();
  // Whatever room is left, taken.
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
      filler.flush();
  }
  Sample();
  TimerSave();
  EXPECT_EQ(panel, std::vector<std::string>{CannotBeSaved("No space left on device")});

  fs::remove(disk / "filler");
  TimerSave();
  EXPECT_EQ(panel, (std::vector<std::string>{CannotBeSaved("No space left on device"), Saved()}));
  EXPECT_NE(ReadXlsxBack(File()).find(LastRow()), std::string::npos);
}

TEST_F(SampleSavesTest, TheLastSaveAtTheEndThatFailsSaysInABoxWhatIsLost) {
  Open(folder / "Samples");
  Sample();
  {
    FileSizeLimit limit(16);
    Sample();
    SampleSaves::Save(*store, true);
  }
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "The last samples could not be saved to " + File().string() +
                                        ": File too large. Those taken since its last save are "
                                        "lost.");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"SaveWorkbook Kestrum1......Failed"});

  // Saved at the end after all: nothing to say.
  SampleSaves::Save(*store, true);
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(ReadXlsxBack(File()).find(LastRow()), std::string::npos);
}

}  // namespace
