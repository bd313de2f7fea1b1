// The firmware image and its HEX files: the hexadecimal texts, the reader's rules and mends, and
// File|Open's loading into the flash window's fields.
#include "flash/flash_main.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <fstream>
#include <memory>

#include "flash/flash_form.h"
#include "link/net_form.h"
#include "platform/file_date.h"
#include "tests/flash/hex_fixtures.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

using namespace HexFixtures;

namespace {

// The form's show, close and repaint calls do nothing here, so the reader and its fields can be
// tested without a window.
class NoView final : public IFlashFormView {
 public:
  void ShowModal() override {}
  void CloseWindow() override {}
  void Repaint() override {}
};

// A flash form, its files in a folder of their own.
class HexFileTest : public testing::Test {
 protected:
  // The bytes are written in binary mode, so CR, LF and 1A reach the reader exactly as given. The
  // temporary stream is closed at the end of the statement, before the path is returned and read.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Only the bytes from..to (exclusive) of the form's image differ from FF.
  bool OnlySet(std::size_t from, std::size_t to) const {
    // Checks every one of the ImageSize bytes: each byte in [from, to) must differ from FF, and
    // each byte outside it must be FF. One stray byte or one missing byte fails the check.
    for (std::size_t i = 0; i < FlashMain::ImageSize; ++i)
      if ((i >= from && i < to) != (form.FlashImage[i] != 0xFF))
        return false;
    return true;
  }

  // The form takes net and view, so both are declared before it.
  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
  NoView view;
  TFlashForm form{net, view};
};

}  // namespace

// Each character has '0' or 55 subtracted without any check, and the result is kept in 16 bits. So
// "G" gives 71 - 55 = 16, and "10000" overflows to 0.
TEST(HexTexts, HexToWordCountsEveryCharacterAsADigit) {
  const std::pair<const char*, std::uint16_t> cases[] = {
      {"", 0},
      {"0", 0},
      {"9A", 0x9A},
      {"FFFF", 0xFFFF},
      {"1234", 0x1234},
      {"10000", 0},
      {"0007F40", 0x7F40},  // 16-bit arithmetic: digits beyond four
                            // drop out
      {"G", 16},
      {"f", 47},
      {" ", 0xFFF0},  // "G" - 55, "f" - 55, " " - "0"
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(FlashMain::HexToWord(text), value) << text;
}

// When the flag is true, the whole word is written as four upper-case digits. When it is false,
// only the low byte is written, as two digits, so 0x1234 gives "34".
TEST(HexTexts, WordToHexWritesFourDigitsOrTheLowByte) {
  const std::tuple<std::uint16_t, bool, const char*> cases[] = {
      {0, true, "0000"},     {0xABCD, true, "ABCD"}, {0x7F40, true, "7F40"},
      {0x1234, false, "34"}, {7, false, "07"},       {0xFF, false, "FF"},
  };
  for (const auto& [value, four, text] : cases)
    EXPECT_EQ(FlashMain::WordToHex(value, four), text) << value;
}

TEST(HexTexts, DateLabelIsMonthDayAndYear) {
  // The month's name is the language's; this test reads it in English.
  const std::string language = std::setlocale(LC_TIME, nullptr);
  std::setlocale(LC_TIME, "C");
  std::tm local{};
  local.tm_year = 2019 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 12;
  // A value of -1 lets mktime work out daylight saving itself. Noon keeps the date well away from
  // any shift around midnight.
  local.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // tm_mon counts from 0, so 2 is March. The day is followed by a full stop.
  EXPECT_EQ(FlashMain::DateLabelText(moment), "March 7. 2019");
  std::setlocale(LC_TIME, language.c_str());
}

// Every case is a file read by LoadHexFile, as File|Open reads it.
TEST_F(HexFileTest, ReadsDataRecordsIntoTheImageAndTheCodeArea) {
  // start and end are the expected code area. A setTo of 0 skips the byte check, for cases whose
  // set bytes are not one contiguous run. A null version means the label must read Unknown.
  struct Case {
    const char* what;
    std::string text;
    std::uint16_t start, end;
    std::size_t setFrom, setTo;  // the bytes that are not FF
    const char* version;
  };
  // The version caption is the line with its first eight characters removed, so "FW Version: 3.10"
  // gives "on: 3.10". Beyond FFFF, only the first 16 of the 32 bytes land and the end stops at
  // FFFF. A zero-count record still moves the start to 0040 without setting a byte. Lower-case
  // digits, LF, a lone CR, 1A, a byte order mark, a text line and record types 2 to 5 with a zero
  // address are all accepted.
  const Case cases[] = {
      {"two records", File({Data(0x0000, 16, 1), Data(0x0100, 16, 2), EndOfFile}), 0x0000, 0x0110,
       0, 0, nullptr},
      {"descending", File({Data(0x0100, 16, 2), Data(0x0000, 16, 1), EndOfFile}), 0x0000, 0x0110, 0,
       0, nullptr},
      {"no data records", File({EndOfFile}), 0, 0, 0, 0, nullptr},
      {"beyond FFFF", File({Data(0xFFF0, 32, 3)}), 0xFFF0, 0xFFFF, 0xFFF0, 0x10000, nullptr},
      {"count 0", File({Data(0x0040, 0, 0), Data(0x0200, 4, 4)}), 0x0040, 0x0204, 0x0200, 0x0204,
       nullptr},
      {"version line", File({"Version: 3.10", Data(0x10, 1, 5)}), 0x10, 0x11, 0x10, 0x11, " 3.10"},
      {"version anywhere", File({"FW Version: 3.10", Data(0x10, 1, 5)}), 0x10, 0x11, 0x10, 0x11,
       "on: 3.10"},
      {"lower case", File({"Version:4", ":0400100001020304e2"}), 0x10, 0x14, 0x10, 0x14, "4"},
      {"200-byte record", File({Record(0, 0x0300, Counting(200, 1))}), 0x0300, 0x03C8, 0x0300,
       0x03C8, nullptr},
      {"blank line, text line and trailing blanks, 1A",
       "\r\n; made by hand\r\n" + Data(0x20, 2, 6) + "  \t\x1A\r\n\r\n\x1A", 0x20, 0x22, 0x20, 0x22,
       nullptr},
      {"LF and lone CR", Data(0x20, 2, 6) + "\n" + Data(0x30, 2, 6) + "\r" + Data(0x40, 2, 6), 0x20,
       0x42, 0, 0, nullptr},
      {"extended address 0", File({Record(4, 0, {0, 0}), Record(2, 0, {0, 0}), Data(0x50, 1, 7)}),
       0x50, 0x51, 0x50, 0x51, nullptr},
      {"start address records",
       File({Record(3, 0, {0, 0, 1, 0}), Record(5, 0, {0, 0, 1, 0}), Data(0x50, 1, 7)}), 0x50, 0x51,
       0x50, 0x51, nullptr},
      {"byte order mark", "\xEF\xBB\xBF" + File({Data(0x60, 1, 7)}), 0x60, 0x61, 0x60, 0x61,
       nullptr},
  };
  // All cases reuse one form, so OnlySet also proves that every load starts again from an image
  // that is FF everywhere.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TFlashForm::THexLoad load = form.LoadHexFile(Write("image.hex", c.text));
    // A refused file ends this case at once, and the reader's error text is printed.
    ASSERT_TRUE(load.Loaded) << load.Error;
    EXPECT_EQ(form.CodeAreaStart, c.start);
    EXPECT_EQ(form.CodeAreaEnd, c.end);
    if (c.setTo > 0) {
      EXPECT_TRUE(OnlySet(c.setFrom, c.setTo));
    }
    // A file without a Version line must show Unknown and must not keep the caption from the
    // previous case.
    EXPECT_EQ(form.Shown.NewVersionLabel.Caption, c.version ? c.version : "Unknown");
    EXPECT_EQ(form.Shown.StatusLabel, FlashMain::CodeAreaText(c.start, c.end));
  }
  EXPECT_EQ(FlashMain::CodeAreaText(0, 0x7F40), "Code Area: $0000 - $7F40");
  // A 200-byte record is read whole: none of its bytes became 00.
  form.LoadHexFile(Write("long.hex", File({Record(0, 0x0300, Counting(200, 1))})));
  EXPECT_EQ(form.FlashImage[0x0300 + 199], 200);
  EXPECT_EQ(form.FlashImage[0x0300 + 126], 127);
}

// The first file fills 1000 to 10FF and 2000 to 200F. The second, 4 bytes at 0, must leave FF
// everywhere else and shrink the end to 4.
TEST_F(HexFileTest, ASecondSmallerFileLeavesNothingOfTheFirst) {
  form.LoadHexFile(Write("big.hex", File({Data(0x1000, 255, 0x11), Data(0x2000, 16, 0x22)})));
  ASSERT_EQ(form.CodeAreaEnd, 0x2010);
  ASSERT_TRUE(
      form.LoadHexFile(Write("small.hex", File({"Product: Nickel line", Data(0, 4, 9)}))).Loaded);
  EXPECT_TRUE(OnlySet(0, 4));
  EXPECT_EQ(form.CodeAreaEnd, 4);
  // The product caption is cut like the version, after the eight characters of "Product:", so it
  // keeps its leading blank.
  EXPECT_EQ(form.Shown.NewProductLabel.Caption, " Nickel line");
}

TEST_F(HexFileTest, ADamagedFileIsRefusedWholeWithItsLineAndFault) {
  std::string badChecksum = Data(0x10, 4, 1);
  // The last checksum digit is flipped between 0 and 1, so the checksum no longer matches,
  // whatever its value was.
  badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
  std::string notDigit = Data(0x10, 4, 1);
  // Index 9 is the first data digit: one colon, then 2 count, 4 address and 2 type digits.
  notDigit[9] = 'x';
  const struct {
    std::string line;
    // A full 4-byte record has 19 characters, so cutting it to 15 ends inside the data and cutting
    // it to 18 splits the checksum. A type-2 segment of 1000, times 16, reaches 10000.
    const char* fault;
  } cases[] = {
      {badChecksum, "the checksum is wrong"},
      {notDigit, "the record holds a character that is no hexadecimal digit"},
      {":0400", "the record is too short"},
      {Data(0x10, 4, 1).substr(0, 15), "the record is shorter than its byte count says"},
      {Data(0x10, 4, 1).substr(0, 18), "the record is shorter than its byte count says"},
      {Record(4, 0, {0, 1}), "an extended address (0001) beyond the first 64 KB"},
      {Record(2, 0, {0x10, 0}), "an extended address (1000) beyond the first 64 KB"},
      {Record(4, 0, {0}), "an extended address record that is not 2 bytes long"},
      {Record(6, 0, {}), "an unknown record type (06)"},
  };
  // The good file is loaded before each bad one, so the state after the refusal can be compared
  // with a known image and code area.
  const std::filesystem::path good = Write("good.hex", File({Data(0x40, 8, 0x55)}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(form.LoadHexFile(good).Loaded);
    // The faulty record is the fourth line, after Version, a data record and a blank line, so
    // blank lines count toward the line number. Neither the data before it nor the record after it
    // may be taken.
    const std::filesystem::path bad =
        Write("bad.hex", File({"Version: 9.99", Data(0, 16, 0xAA), "", c.line, Data(0x80, 1, 1)}));
    const TFlashForm::THexLoad load = form.LoadHexFile(bad);
    EXPECT_FALSE(load.Loaded);
    EXPECT_EQ(load.Error, bad.string() + "\rLine 4: " + c.fault + ".");
    // Nothing of the refused file is taken, nor shown as loaded.
    EXPECT_TRUE(OnlySet(0x40, 0x48));
    EXPECT_EQ(form.CodeAreaEnd, 0x48);
    // The bad file's 9.99 is never shown, the version label ends disabled, and the status no
    // longer shows the good file's code area.
    EXPECT_EQ(form.Shown.NewVersionLabel, (TFlashLabel{"Unknown", false}));
    EXPECT_EQ(form.Shown.StatusLabel, "");
  }
}

TEST_F(HexFileTest, OpenAsksForAHexFileAndEnablesUpdateOnlyAfterALoad) {
  // The form is activated first, as showing the window does, before the user picks File|Open.
  form.FormActivate();
  const std::filesystem::path file = Write("Nickel.HEX", File({"Version: 3.21", Data(0, 8, 1)}));
  // The prompter answers the next open-file question with this path, and the click then loads it.
  prompter.AnswerOpenFileName(file);
  form.OpenFirmwareClick();
  ASSERT_EQ(prompter.openQuestions.size(), 1u);
  const OpenFileRequest& asked = prompter.openQuestions[0];
  EXPECT_EQ(asked.filter, "Intel Hex files (.hex)|*.hex|All files (*.*)|*.*");
  EXPECT_EQ(asked.fileName, "");
  EXPECT_EQ(asked.defaultExt, "*.hex");
  EXPECT_TRUE(form.Shown.UpdateButtonEnabled);
  // With no Product line, the product label shows the file's name, and all new-file labels are
  // enabled.
  EXPECT_EQ(form.Shown.NewProductLabel, (TFlashLabel{"Nickel.HEX", true}));
  EXPECT_EQ(form.Shown.NewVersionLabel, (TFlashLabel{" 3.21", true}));
  EXPECT_TRUE(form.Shown.NewDateLabel.Enabled);
  // The date label is formatted from the file's last write time, the same way DateLabelText
  // formats any moment.
  EXPECT_EQ(form.Shown.NewDateLabel.Caption,
            FlashMain::DateLabelText(*FileDate::LastWriteTime(file)));
  EXPECT_FALSE(form.Shown.ProgressGaugeVisible);
  EXPECT_FALSE(form.Shown.FinishedLabelVisible);
  EXPECT_TRUE(prompter.shown.empty());

  // Cancelled: nothing changes.
  const TFlashShown before = form.Shown;
  form.OpenFirmwareClick();
  EXPECT_EQ(form.Shown.NewProductLabel, before.NewProductLabel);
  EXPECT_TRUE(form.Shown.UpdateButtonEnabled);

  // A file that cannot be read: "File error" with the system's reason; Update stays disabled.
  const std::filesystem::path missing = folder / "gone.hex";
  prompter.AnswerOpenFileName(missing);
  form.OpenFirmwareClick();
  EXPECT_FALSE(form.Shown.UpdateButtonEnabled);
  EXPECT_EQ(form.Shown.NewProductLabel.Caption, "gone.hex");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "File error");
  EXPECT_EQ(prompter.shown[0].text, missing.string() + "\rNo such file or directory");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
}
