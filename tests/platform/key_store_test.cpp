/*
 * Checks a key store kept in one text file. Each key is a section named by its root and backslash
 * path, and each value is a "name=sz:text" or "name=dword:number" line. Writes go straight to the
 * file with CRLF line ends and keep every line they do not touch. Reads tell Ok, Absent and
 * WrongKind apart and change the output only on Ok. File reads the store's file back from the
 * fixture's folder.
 */
#include "platform/key_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;
using Read = KeyStore::ReadResult;

namespace {

constexpr const char* ComPortPath = "Software\\Kestrum\\ComPort";

class KeyStoreTest : public testing::Test {
 protected:
  KeyStore::Key Open(KeyRoot root, const char* path) {
    // Create is true, so the key and its parents are made when missing.
    std::optional<KeyStore::Key> key = KeyStore().OpenKey(root, path, true);
    EXPECT_TRUE(key);
    return *key;
  }
  std::string File() { return ReadFileBytes(folder_ / "registry.cfg"); }

  TempProgramFolder folder_;
};

}  // namespace

TEST_F(KeyStoreTest, ValuesRoundTripThroughTheFile) {
  KeyStore::Key key = Open(KeyRoot::LocalMachine, ComPortPath);
  EXPECT_EQ(key.section(), "HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort");
  ASSERT_TRUE(key.WriteText("Port", "COM1"));
  ASSERT_TRUE(key.WriteText("Empty", ""));
  ASSERT_TRUE(key.WriteText("Unit", "\xB5s = micro"));
  ASSERT_TRUE(key.WriteNumber("CustomBaudRate", -5));
  ASSERT_TRUE(key.WriteNumber("Max", INT32_MAX));
  ASSERT_TRUE(key.WriteNumber("Min", INT32_MIN));
  // The same path under another root gets its own section after a blank line.
  ASSERT_TRUE(Open(KeyRoot::CurrentUser, ComPortPath).WriteText("Port", "COM2"));

  EXPECT_EQ(File(),
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
            "Port=sz:COM1\r\n"
            "Empty=sz:\r\n"
            "Unit=sz:\xB5s = micro\r\n"
            "CustomBaudRate=dword:-5\r\n"
            "Max=dword:2147483647\r\n"
            "Min=dword:-2147483648\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestrum\\ComPort]\r\n"
            "Port=sz:COM2\r\n");

  // A fresh store on the same file reads everything back.
  std::optional<KeyStore::Key> again =
      KeyStore().OpenKey(KeyRoot::LocalMachine, ComPortPath, false);
  ASSERT_TRUE(again);
  std::string text = "unchanged";
  std::int32_t number = 0;
  EXPECT_EQ(again->ReadText("Port", text), Read::Ok);
  EXPECT_EQ(text, "COM1");
  EXPECT_EQ(again->ReadText("Empty", text), Read::Ok);
  EXPECT_EQ(text, "");
  EXPECT_EQ(again->ReadText("Unit", text), Read::Ok);
  EXPECT_EQ(text, "\xB5s = micro");
  EXPECT_EQ(again->ReadNumber("CustomBaudRate", number), Read::Ok);
  EXPECT_EQ(number, -5);
  EXPECT_EQ(again->ReadNumber("Max", number), Read::Ok);
  EXPECT_EQ(number, INT32_MAX);
  EXPECT_EQ(again->ReadNumber("Min", number), Read::Ok);
  EXPECT_EQ(number, INT32_MIN);

  // Rewriting a value replaces it in place, whatever its kind was.
  ASSERT_TRUE(again->WriteNumber("Port", 3));
  EXPECT_EQ(again->ReadNumber("Port", number), Read::Ok);
  EXPECT_EQ(number, 3);
  // Writing a number over a text value changes its tag to dword on the same line.
  EXPECT_NE(File().find("[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\nPort=dword:3\r\n"),
            std::string::npos);
}

TEST_F(KeyStoreTest, AbsentAndWrongKindAreToldApart) {
  WriteFileBytes(folder_ / "registry.cfg",
                 "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
                 "Text=sz:9600\r\n"
                 "Untagged=9600\r\n"
                 "Number=dword:9600\r\n"
                 "Hex=dword:0x2580\r\n"
                 "Huge=dword:2147483648\r\n"
                 "Blank=dword:\r\n");
  KeyStore::Key key = Open(KeyRoot::LocalMachine, ComPortPath);
  std::int32_t number = 7;
  std::string text = "unchanged";
  EXPECT_EQ(key.ReadNumber("Missing", number), Read::Absent);
  EXPECT_EQ(key.ReadText("Missing", text), Read::Absent);
  // ReadNumber accepts only a dword tag with a decimal 32-bit value, so text, untagged, hex,
  // out-of-range and blank values are WrongKind.
  for (const char* notNumber : {"Text", "Untagged", "Hex", "Huge", "Blank"})
    EXPECT_EQ(key.ReadNumber(notNumber, number), Read::WrongKind) << notNumber;
  EXPECT_EQ(key.ReadText("Number", text), Read::WrongKind);
  // After Absent and WrongKind results the outputs keep their earlier values, 7 and "unchanged".
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text, "unchanged");

  EXPECT_EQ(key.ReadText("Untagged", text), Read::Ok);  // edited by hand: a text
  EXPECT_EQ(text, "9600");
  EXPECT_EQ(key.ReadNumber("Number", number), Read::Ok);
  EXPECT_EQ(number, 9600);
}

TEST_F(KeyStoreTest, PathsAndNamesMatchWhateverTheirCase) {
  ASSERT_TRUE(Open(KeyRoot::LocalMachine, ComPortPath).WriteText("BaudRate", "9600"));
  // A trailing backslash and different case still name the existing key.
  KeyStore::Key key = Open(KeyRoot::LocalMachine, "SOFTWARE\\kestrum\\comport\\");
  std::string text;
  EXPECT_EQ(key.ReadText("baudrate", text), Read::Ok);
  EXPECT_EQ(text, "9600");
  ASSERT_TRUE(key.WriteText("BAUDRATE", "19200"));
  EXPECT_EQ(File(),
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
            "BAUDRATE=sz:19200\r\n");

  // A header written in other case by hand is the same key.
  WriteFileBytes(folder_ / "registry.cfg",
                 "[hkey_local_machine\\software\\KESTRUM\\ComPort]\nPort=COM4\n");
  EXPECT_EQ(Open(KeyRoot::LocalMachine, ComPortPath).ReadText("PORT", text), Read::Ok);
  EXPECT_EQ(text, "COM4");
}

TEST_F(KeyStoreTest, AHandEditedFileKeepsEverythingNotWritten) {
  WriteFileBytes(folder_ / "registry.cfg",
                 "; settings kept by hand\n"
                 "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\n"
                 "Port = sz:COM3\n"
                 "this line means nothing\n"
                 "Parity=sz:None\n"
                 "\n"
                 "[HKEY_LOCAL_MACHINE\\Software\\ZVK\\ComPort]\n"
                 "Port=COM9\n");
  // "Port = sz:COM3", with spaces around "=", still reads as COM3.
  KeyStore::Key key = Open(KeyRoot::LocalMachine, ComPortPath);
  std::string text;
  EXPECT_EQ(key.ReadText("Port", text), Read::Ok);
  EXPECT_EQ(text, "COM3");

  ASSERT_TRUE(key.WriteText("Port", "COM5"));
  ASSERT_TRUE(key.WriteNumber("CustomBaudRate", 250000));
  ASSERT_TRUE(Open(KeyRoot::LocalMachine, "Software\\Kestrum\\Other").WriteText("A", "1"));
  // The comment, the meaningless line and the other section stay. The new value goes after the
  // section's last line, the new key is appended after a blank line, and every line end becomes
  // CRLF.
  EXPECT_EQ(File(),
            "; settings kept by hand\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
            "Port=sz:COM5\r\n"
            "this line means nothing\r\n"
            "Parity=sz:None\r\n"
            "CustomBaudRate=dword:250000\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\ZVK\\ComPort]\r\n"
            "Port=COM9\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\Other]\r\n"
            "A=sz:1\r\n");
}

TEST_F(KeyStoreTest, OpeningMissingKeys) {
  KeyStore store;
  IoStatus status;
  // No file: an empty store, and nothing is written until a key is created.
  EXPECT_FALSE(store.OpenKey(KeyRoot::CurrentUser, ComPortPath, false, &status));
  // A status pointer gives the reason, ENOENT for the missing file, and nothing is created.
  EXPECT_EQ(status.code, ENOENT);
  EXPECT_FALSE(fs::exists(folder_ / "registry.cfg"));

  ASSERT_TRUE(store.OpenKey(KeyRoot::CurrentUser, ComPortPath, true, &status));
  EXPECT_TRUE(status);
  EXPECT_EQ(File(), "[HKEY_CURRENT_USER\\Software\\Kestrum\\ComPort]\r\n");
  // Its parents exist with it; the other root does not.
  EXPECT_TRUE(store.OpenKey(KeyRoot::CurrentUser, "Software\\Kestrum", false));
  EXPECT_FALSE(store.OpenKey(KeyRoot::LocalMachine, ComPortPath, false));
  EXPECT_FALSE(store.OpenKey(KeyRoot::CurrentUser, "Software\\Kest", false));

  // A path that is only a separator names no key and gives EINVAL.
  EXPECT_FALSE(store.OpenKey(KeyRoot::CurrentUser, "\\", true, &status));
  EXPECT_EQ(status.code, EINVAL);
}

TEST_F(KeyStoreTest, WhatCannotBeStoredOrSavedIsReported) {
  KeyStore::Key key = Open(KeyRoot::LocalMachine, ComPortPath);
  ASSERT_TRUE(key.WriteText("Port", "COM1"));
  std::string before = File();
  EXPECT_EQ(key.WriteText("Port", "two\r\nlines").code, EINVAL);
  EXPECT_EQ(key.WriteText("A=B", "x").code, EINVAL);
  // Its line would read back as the header of another key.
  EXPECT_EQ(key.WriteText(" [Other", "key]").code, EINVAL);
  // Refused writes leave the file byte for byte as it was.
  EXPECT_EQ(File(), before);

  // A store that cannot be read is never overwritten.
  fs::remove(folder_ / "registry.cfg");
  fs::create_directory(folder_ / "registry.cfg");
  IoStatus status = key.WriteText("Port", "COM2");
  EXPECT_FALSE(status);
  // The write fails with the read's EISDIR and the folder stays in place.
  EXPECT_EQ(status.code, EISDIR);
  EXPECT_FALSE(KeyStore().OpenKey(KeyRoot::LocalMachine, ComPortPath, true));
  EXPECT_TRUE(fs::is_directory(folder_ / "registry.cfg"));
}
