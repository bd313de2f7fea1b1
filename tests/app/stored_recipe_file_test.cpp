// Storing a recipe file in the rectifier and fetching it back, against the emulator and, for
// answers it never gives, a scripted line.
#include "app/stored_recipe_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "link/exchange.h"
#include "tests/app/main_window_rig.h"
#include "tests/link/net_test_support.h"
#include "tests/support/file_bytes.h"

namespace {

using Lines = std::vector<std::string>;
using StoredFileTest = MainWindowRig;

// Storing sends Format, PutFile, the file name, every line of the file and a closing end mark.
// Fetching back sends IsExpPresent, GetFile and 1. It then asks the user where to save, offering
// the stored name.
TEST_F(StoredFileTest, AStoredFileComesBackUnderItsOwnNameWhereTheUserChooses) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  const std::string fileName = (home / "Bath.vorn").string();
  WriteFileBytes(fileName, "[Header]\r\nVersion=3.1.0.16\r\n\r\n[Link]\r\nArt=Waveform\r\n");
  {
    // The exchange lives only inside this block, so the storing has finished before the transcript
    // is read.
    TExchange exchange(net, "SaveToRectifier", "COM6", "");
    StoredRecipeFile::Store(exchange, fileName);
  }
  // Each of the file's five lines is sent as a separate line, the empty one included, and the end
  // mark follows. The show text reports the same five lines.
  const Lines stored = {"Format", "PutFile", fileName,       "[Header]", "Version=3.1.0.16",
                        "",       "[Link]",  "Art=Waveform", "\x1A"};
  EXPECT_EQ(emulator->ReceivedAtLeast(stored.size()), stored);
  EXPECT_NE(Show().find("file=" + fileName + "(5 lines)"), std::string::npos);

  emulator->ClearTranscript();
  Connect(rectifier);
  // The next test shows that version 3.078 fetches nothing, so 3.079 is set here to pass that
  // version check.
  rectifier.SysVersion = 3.079;
  const std::filesystem::path chosen = home / "Copy.vorn";
  prompter.AnswerFileName(chosen);
  form.CreateMDIFromRectifier(rectifier);
  EXPECT_EQ(emulator->Received(), (Lines{"IsExpPresent", "GetFile", "1"}));
  ASSERT_EQ(prompter.fileQuestions.size(), 1u);
  // The save question offers only the last part of the name the rectifier reported, not its
  // folder.
  EXPECT_EQ(prompter.fileQuestions[0].fileName, "Bath.vorn");
  EXPECT_EQ(ReadFileBytes(chosen),
            "[Header]\r\nVersion=3.1.0.16\r\n\r\n[Link]\r\nArt=Waveform\r\n");
  EXPECT_EQ(net.ProcessName, "CreateMDIFromRectifier");
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(frame.timerEnabled);

  // An existing file is replaced only when the user agrees.
  WriteFileBytes(chosen, "mine");
  // With mbNo the file keeps "mine". With mbYes it is overwritten with the fetched bytes. The
  // replace question is asked both times.
  for (const MessageButton answer : {mbNo, mbYes}) {
    prompter.AnswerFileName(chosen);
    prompter.Answer(answer);
    form.CreateMDIFromRectifier(rectifier);
    EXPECT_EQ(prompter.shown.back().text, chosen.string() +
                                              " already exists.\r"
                                              "Do you want to replace it?");
    EXPECT_EQ(ReadFileBytes(chosen) == "mine", answer == mbNo);
  }
  // Cancel writes nothing.
  std::filesystem::remove(chosen);
  // No file name is scripted this time, so the save question ends without one and no file is
  // created.
  form.CreateMDIFromRectifier(rectifier);
  EXPECT_FALSE(std::filesystem::exists(chosen));
}

// Three guards are checked. Version 3.078 sends nothing, and a disconnected rectifier sends
// nothing. A connected rectifier whose store is empty stops after IsExpPresent and asks no file
// question.
TEST_F(StoredFileTest, NothingIsFetchedFromOldFirmwareADisconnectedRectifierOrAnEmptyStore) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  rectifier.SysVersion = 3.078;
  Connect(rectifier);
  form.CreateMDIFromRectifier(rectifier);
  rectifier.SysVersion = 3.3;
  rectifier.SetConnected(false);
  form.CreateMDIFromRectifier(rectifier);
  EXPECT_TRUE(emulator->Received().empty());

  Connect(rectifier);
  form.CreateMDIFromRectifier(rectifier);
  EXPECT_EQ(emulator->Received(), Lines{"IsExpPresent"});
  EXPECT_TRUE(prompter.fileQuestions.empty());
}

TEST_F(StoredFileTest, StoringEndsQuietlyWithoutAnOkToPutFileOrWithoutTheFile) {
  // The emulator answers PutFile with garbage, so the first Store stops right after it. The second
  // Store names a file that does not exist and sends only Format.
  StartEmulator({"--fault", "garbage=PutFile"});
  const std::string fileName = (home / "Bath.vorn").string();
  WriteFileBytes(fileName, "[Header]\r\n");
  {
    TExchange exchange(net, "SaveToRectifier", "COM6", "");
    StoredRecipeFile::Store(exchange, fileName);
    // A window never saved: the rectifier's store is emptied and nothing follows.
    StoredRecipeFile::Store(exchange, (home / "Missing.vorn").string());
  }
  const Lines expected = {"Format", "PutFile", "Format"};
  EXPECT_EQ(emulator->ReceivedAtLeast(expected.size()), expected);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(StoredFileTest, TheEndMarkFollowsALineThatWentUnanswered) {
  // With quick commands off, each sent line waits for its own reply on the scripted line.
  settings.useQuickCommands = false;
  ScriptedLine line("COM7");
  line.Answer("PutFile", "Ok\r");
  const std::string fileName = (home / "Bath.vorn").string();
  // "A=1" is answered with Error and "B=2" with nothing. Both lines are still sent, the end mark
  // still follows, and no reply is left queued afterwards.
  line.Answer("A=1", "Error\r");  // taken and dropped; "B=2" gets no answer at all
  WriteFileBytes(fileName, "A=1\r\nB=2\r\n");
  {
    TExchange exchange(net, "SaveToRectifier", "COM7", "");
    StoredRecipeFile::Store(exchange, fileName);
    EXPECT_EQ(net.QueuedReplies(), 0u);
  }
  // These are the exact bytes expected on the line. Every command, the end mark included, ends
  // with a carriage return.
  const std::string sent = "Format\rPutFile\r" + fileName + "\rA=1\rB=2\r\x1A\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
}

TEST(StoredFileNames, OnlyTheLastPartOfTheRectifiersNameIsUsed) {
  // Both separator styles are handled. A name that is empty, ends in a separator, or whose last
  // part is "." or ".." gives no name at all.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"C:\\Recipes\\Bath.vorn", "Bath.vorn"},
      {"/etc/../home/Bath.vorn", "Bath.vorn"},
      {"Bath.vorn", "Bath.vorn"},
      {"", std::nullopt},
      {"C:\\Recipes\\", std::nullopt},
      {"..", std::nullopt},
      {"C:\\..", std::nullopt},
      {"a/.", std::nullopt},
  };
  for (const auto& [reported, name] : cases)
    EXPECT_EQ(StoredRecipeFile::SafeFileName(reported), name) << reported;
}

// The rectifier answers GetFile with ".." as the name. SafeFileName refuses it, so the save
// question never appears, nothing is written and the port is freed.
TEST_F(StoredFileTest, AnUnsafeNameFromTheRectifierWritesNothing) {
  settings.useQuickCommands = false;
  ScriptedLine line("COM7");
  TRectifier& rectifier = AddRectifier(4);
  rectifier.PCPort = "COM7";
  rectifier.SysVersion = 3.2;
  Connect(rectifier);
  line.Answer("IsExpPresent", "Yes\r");
  line.Answer("1", "..\r[Header]\rEndOfInfo\r");
  form.CreateMDIFromRectifier(rectifier);
  EXPECT_TRUE(prompter.fileQuestions.empty());
  const std::string sent = "IsExpPresent\rGetFile\r1\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
