/*
 * Checks the INI reader and writer. Sections and keys match in any case, with surrounding spaces
 * trimmed, and the first section of a name and the first key in it win. ReadInteger falls back on
 * the default for anything that is not a whole 32-bit decimal. Writes stay in memory until
 * UpdateFile saves the whole file with CRLF line ends, and failed saves or unreadable files leave
 * the disk untouched.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

TEST(IniFile, ReadsSectionsAndKeysWhateverTheirCase) {
  TempProgramFolder folder;
  // Lines starting with ";" are skipped even when they look like keys, and "\n" and "\r\n" line
  // ends are read alike.
  WriteFileBytes(folder / "port.ini",
      "; ComPort=comment\n"
      "[Other]\r\n"
      "Port=COM9\r\n"
      "[ comport ]\n"
      "  PORT = COM3 \r\n"
      ";BaudRate=110\r\n"
      "BaudRate=19200\r\n"
      "Empty=\r\n"
      "Port=second\r\n"
      "[ComPort]\r\n"
      "StopBits=2\r\n");
  IniFile file(folder / "port.ini");
  EXPECT_TRUE(file.status());
  EXPECT_EQ(file.ReadString("ComPort", "Port", "x"), "COM3");
  EXPECT_EQ(file.ReadString("COMPORT", "baudrate", "x"), "19200");
  EXPECT_EQ(file.ReadString("ComPort", "Empty", "x"), "");
  EXPECT_EQ(file.ReadString("ComPort", "DataBits", "8"), "8");
  EXPECT_EQ(file.ReadString("Missing", "Port", "COM1"), "COM1");
  // The first section of a name is the one read.
  EXPECT_EQ(file.ReadString("ComPort", "StopBits", "1"), "1");
}

TEST(IniFile, NumbersThatAreNoNumbersGiveTheDefault) {
  TempProgramFolder folder;
  // Each row pairs a value text with the result for default -5. A sign and surrounding spaces are
  // accepted; hex, trailing text, inner spaces or anything past INT32_MAX give the default.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"4096", 4096},     {"-1", -1},
      {"+12", 12},        {" 7 ", 7},
      {"", -5},           {"12x", -5},
      {"0x10", -5},       {"2147483647", INT32_MAX},
      {"2147483648", -5}, {"-2147483648", INT32_MIN},
      {"1 000", -5}};
  for (const auto& [text, expected] : cases) {
    WriteFileBytes(folder / "n.ini", std::string("[S]\r\nN=") + text + "\r\n");
    EXPECT_EQ(IniFile(folder / "n.ini").ReadInteger("S", "N", -5), expected) << text;
  }
  EXPECT_EQ(IniFile(folder / "n.ini").ReadInteger("S", "Missing", 9600), 9600);
}

TEST(IniFile, WritesInPlaceOrAtTheEndOfTheSectionAndKeepsEverythingElse) {
  TempProgramFolder folder;
  fs::path path = folder / "port.ini";
  WriteFileBytes(path,
      "; settings\n"
      "[ComPort]\n"
      "Port=COM1\n"
      "junk line\n"
      "\n"
      "[Other]\n"
      "Port=COM7\n");
  IniFile file(path);
  ASSERT_TRUE(file.WriteString("comport", "PORT", "COM2"));
  ASSERT_TRUE(file.WriteInteger("ComPort", "CustomBaudRate", -1));
  ASSERT_TRUE(file.WriteString("New", "Unit", "\xB5s"));
  EXPECT_EQ(ReadFileBytes(path), "; settings\n[ComPort]\nPort=COM1\njunk line\n\n[Other]\nPort=COM7\n")
      << "nothing is saved before UpdateFile";
  ASSERT_TRUE(file.UpdateFile());
  // PORT replaces Port where it stood, in the case it was written. The new key goes after the
  // section's last non-blank line, before its blank line, and the new section is appended after a
  // blank separator.
  EXPECT_EQ(ReadFileBytes(path),
            "; settings\r\n"
            "[ComPort]\r\n"
            "PORT=COM2\r\n"
            "junk line\r\n"
            "CustomBaudRate=-1\r\n"
            "\r\n"
            "[Other]\r\n"
            "Port=COM7\r\n"
            "\r\n"
            "[New]\r\n"
            "Unit=\xB5s\r\n");
  IniFile again(path);
  EXPECT_EQ(again.ReadInteger("ComPort", "CustomBaudRate", 0), -1);
  EXPECT_EQ(again.ReadString("New", "Unit", ""), "\xB5s");
}

TEST(IniFile, WhatCannotBeWrittenOrSavedIsReportedAndTheOldFileStays) {
  TempProgramFolder folder;
  fs::path path = folder / "port.ini";
  WriteFileBytes(path, "[ComPort]\r\nPort=COM1\r\n");
  IniFile file(path);
  // Values with line breaks, keys with "=", and section names that contain "]" or are empty are
  // refused with EINVAL, since their lines would read back differently.
  EXPECT_EQ(file.WriteString("ComPort", "Port", "two\nlines").code, EINVAL);
  EXPECT_EQ(file.WriteString("ComPort", "A=B", "x").code, EINVAL);
  EXPECT_EQ(file.WriteString("Com]Port", "Port", "x").code, EINVAL);
  EXPECT_EQ(file.WriteString("", "Port", "x").code, EINVAL);

  // A save that fails part-way leaves the previous file whole.
  ASSERT_TRUE(file.WriteString("ComPort", "Padding", std::string(200, 'x')));
  {
    // FileSizeLimit caps file writes at 64 bytes for this scope, so saving the 200-byte padding
    // fails with EFBIG.
    FileSizeLimit limit(64);
    EXPECT_EQ(file.UpdateFile().code, EFBIG);
  }
  EXPECT_EQ(ReadFileBytes(path), "[ComPort]\r\nPort=COM1\r\n");

  // A file that cannot be read is never overwritten.
  fs::create_directory(folder / "folder.ini");
  IniFile unreadable(folder / "folder.ini");
  // The read error stays in status and reads fall back on defaults. WriteString still succeeds
  // because it only changes memory, and UpdateFile then reports the same EISDIR.
  EXPECT_EQ(unreadable.status().code, EISDIR);
  EXPECT_EQ(unreadable.ReadString("ComPort", "Port", "COM1"), "COM1");
  ASSERT_TRUE(unreadable.WriteString("ComPort", "Port", "COM2"));
  EXPECT_EQ(unreadable.UpdateFile().code, EISDIR);
  EXPECT_TRUE(fs::is_directory(folder / "folder.ini"));

  // A missing file is an empty one, saved when written.
  IniFile fresh(folder / "fresh.ini");
  EXPECT_TRUE(fresh.status());
  ASSERT_TRUE(fresh.WriteString("ComPort", "Port", "COM1"));
  ASSERT_TRUE(fresh.UpdateFile());
  EXPECT_EQ(ReadFileBytes(folder / "fresh.ini"), "[ComPort]\r\nPort=COM1\r\n");
}
