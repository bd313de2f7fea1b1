#pragma once

#include <QComboBox>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/qt_text.h"
#include "serial/com_port.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/temp_program_folder.h"

// What the setting-control tests share: a program folder whose ports/ lists COM1 and COM2, and
// a port on a fake device named COM2 at 19200 baud (no event thread).
class SettingControlTest : public ::testing::Test {
 protected:
  SettingControlTest() {
    std::filesystem::create_directories(folder / "ports");
    for (const char* name : {"COM1", "COM2"})
      std::filesystem::create_symlink("/dev/null", folder / "ports" / name);
    port = NewPort();
  }

  std::unique_ptr<TComPort> NewPort() {
    auto device = std::make_unique<FakeDevice>();
    fake = device.get();
    auto made = std::make_unique<TComPort>(std::move(device));
    made->SetEvents({});
    made->SetPort("COM2");
    made->SetBaudRate(br19200);
    return made;
  }

  TempProgramFolder folder;
  FakeDevice* fake = nullptr;
  std::unique_ptr<TComPort> port;
};

// The user picks the item with this text, with the keyboard as on a closed drop-down list.
inline void Choose(QComboBox& combo, const std::string& text) {
  int index = combo.findText(QtText::ToQString(text));
  ASSERT_GE(index, 0) << text;
  ASSERT_GE(combo.count(), 2);
  combo.setCurrentIndex(index > 0 ? index - 1 : 1);
  QTest::keyClick(&combo, index > 0 ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(combo.currentIndex(), index);
}
