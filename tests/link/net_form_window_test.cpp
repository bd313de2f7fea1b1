// The "ComDDE" window and the "Communication setup" dialog, offscreen.
#include "link/ui/net_form_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/ui/com_setup_form_window.h"
#include "platform/key_store.h"
#include "serial/com_hooks.h"
#include "tests/link/net_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Finds a named child widget and records a test failure when it is missing.
template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Unlike the engine tests, this fixture attaches no settings or listener. Member order builds the
// folder and the scripted line before the form.
class NetFormWindowTest : public testing::Test {
 protected:
  TempProgramFolder home;
  ScriptedPrompter prompter;
  ScriptedLine line{"COM7"};
  TNetForm form;
};

TEST_F(NetFormWindowTest, SendWritesTheTextRawWithOrWithoutANewLine) {
  TNetForm::PortHold hold = form.OpenPort("COM7", "05");
  NetFormWindow window(form);
  window.show();
  EXPECT_EQ(window.windowTitle(), "ComDDE");
  // No place of its own: the main window's dialogs open it over the main window.
  EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
  auto* edit = Child<QLineEdit>(window, "DataEdit");
  auto* newLine = Child<QCheckBox>(window, "NewLineCheckBox");
  // The new-line box starts checked.
  EXPECT_TRUE(newLine->isChecked());

  edit->setText("Run");
  Child<QPushButton>(window, "SendButton")->click();
  newLine->setChecked(false);
  edit->setText("Caf\u00e9");
  // Return in the edit sends, just as the button does.
  QTest::keyClick(edit, Qt::Key_Return);
  // No prefix, no quick number, nothing in the monitor.
  const std::string sent = "Run\rCaf\xE9";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  // The second wait covers the last bytes, which have no terminator, so a wait that counts lines
  // cannot see them.
  ASSERT_TRUE(Eventually([&] { return line.Received().size() >= sent.size(); })) << line.Received();
  EXPECT_EQ(line.Received(), sent);
  EXPECT_EQ(form.Monitor().LineCount(), 0u);
}

TEST_F(NetFormWindowTest, ShowsTheMonitorAndCopiesAndClearsIt) {
  line.Answer("*31", "Ok\r");
  TNetForm::PortHold hold = form.OpenPort("COM7", "");
  form.SendCommand("", "Ping", "\r");
  NetFormWindow window(form);
  window.show();
  ASSERT_TRUE(form.WaitForLines(1, 5000));
  form.SendCommand("", "SetChainName", "\r");
  form.SendCommand("", "Bath 1", "\r");
  auto* monitor = Child<QTextEdit>(window, "MonitorText");
  // Sent lines appear by quick number with their name in brackets, or as typed; Ok is the only
  // reply.
  EXPECT_EQ(monitor->toPlainText(), "*31 (Ping)\nOk\n*21 (SetChainName)\nBath 1");
  QTextCursor first(monitor->document()->firstBlock());
  first.movePosition(QTextCursor::NextCharacter);
  // The cursor moves one character in so that it reads the format of the first character: sent
  // lines are drawn in red.
  EXPECT_EQ(first.charFormat().foreground().color(), QColor(Qt::red));
  Snapshot(window, "comdde");

  Child<QPushButton>(window, "CopyButton")->click();
  // Copy puts the monitor's plain text on the clipboard, one line per row.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "*31 (Ping)\nOk\n*21 (SetChainName)\nBath 1");
  Child<QPushButton>(window, "ClearMemoButton")->click();
  // Clear empties both the form's monitor and the window's text.
  EXPECT_EQ(form.Monitor().LineCount(), 0u);
  EXPECT_TRUE(monitor->toPlainText().isEmpty());
}

// Lines longer than the monitor is wide: the window opens at the start of the lines and new lines
// keep the view there, following them down; a view the user moved along the lines stays there.
TEST_F(NetFormWindowTest, TheMonitorShowsTheStartOfLongLinesUnlessTheUserScrolled) {
  TNetMonitor& monitor = form.Monitor();
  const std::string description(200, 'd');
  monitor.AddRequest("*69 (SetDescription)");
  monitor.AddRequest(description);
  for (int i = 0; i < 40; ++i) {
    monitor.AddRequest("*27 (RunStatus)");
    monitor.AddReply("Passive");
  }
  NetFormWindow window(form);
  window.show();
  // Lets the window lay out and handle pending updates before the scroll bars are read.
  LetEventsRun();
  auto* edit = Child<QTextEdit>(window, "MonitorText");
  QScrollBar& across = *edit->horizontalScrollBar();
  QScrollBar& down = *edit->verticalScrollBar();
  // The 200-character lines make the text wider than the view.
  ASSERT_GT(across.maximum(), 0);
  EXPECT_EQ(across.value(), 0);

  monitor.AddRequest(description);
  monitor.AddRequest("*27 (RunStatus)");
  monitor.AddReply("Passive");
  LetEventsRun();
  EXPECT_EQ(across.value(), 0);
  // The view follows the new lines down to the bottom.
  EXPECT_EQ(down.value(), down.maximum());

  across.setValue(40);
  monitor.AddRequest("*27 (RunStatus)");
  monitor.AddReply(description);
  LetEventsRun();
  EXPECT_EQ(across.value(), 40);
  EXPECT_EQ(down.value(), down.maximum());
}

TEST_F(NetFormWindowTest, OpenTogglesThePortAndSettingsShowsItsDialog) {
  NetFormWindow window(form);
  form.ComPort().SetPort("COM7");
  TCustomComPort* shownFor = nullptr;
  // A recorder replaces the setup-dialog hook so that no real dialog opens; the hook is reset
  // right after the click.
  ComPortHooks::SetSetupDialog([&](TCustomComPort& port) { shownFor = &port; });
  Child<QPushButton>(window, "SettingsButton")->click();
  ComPortHooks::SetSetupDialog(nullptr);
  EXPECT_EQ(shownFor, &form.ComPort());

  auto* open = Child<QPushButton>(window, "OpenButton");
  open->click();
  EXPECT_TRUE(form.ComPort().Connected());
  // A second click closes the port again.
  open->click();
  EXPECT_FALSE(form.ComPort().Connected());
  // A port that is not there: the port's own error, shown once.
  form.ComPort().SetPort("COM9");
  open->click();
  EXPECT_FALSE(form.ComPort().Connected());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Unable to open com port (Error: 2)");
}

TEST_F(NetFormWindowTest, StoreAndLoadUseTheirOwnKey) {
  NetFormWindow window(form);
  form.ComPort().SetPort("COM7");
  form.ComPort().SetBaudRate(br2400);
  Child<QPushButton>(window, "StoreButton")->click();
  form.ComPort().SetBaudRate(br110);
  Child<QPushButton>(window, "LoadButton")->click();
  EXPECT_EQ(form.ComPort().BaudRate(), br2400);
  KeyStore store;
  std::string baud;
  // Store and Load use a key of their own, not the one the form loads when it is made.
  ASSERT_TRUE(store.OpenKey(KeyRoot::LocalMachine, "Software\\ZVK\\ComPort", false));
  store.OpenKey(KeyRoot::LocalMachine, "Software\\ZVK\\ComPort", false)->ReadText("BaudRate", baud);
  EXPECT_EQ(baud, "2400");
  EXPECT_TRUE(prompter.shown.empty());
}

class ComSetupDialogTest : public testing::Test {
 protected:
  // COM3's baud rate is left as InitPortTable set it; the test expects 4800.
  ComSetupDialogTest() {
    ComSetup::InitPortTable();
    ComSetup::NoOfComPorts = 2;
    ComSetup::PortSettings[1].Name = "COM1";
    ComSetup::PortSettings[1].BaudRate = br19200;
    ComSetup::PortSettings[2].Name = "COM3";
  }

  // Runs the dialog; `act` plays the user while it is shown, then `button` closes it.
  void Run(ComSetupFormWindow& dialog, std::function<void()> act, QPushButton* button) {
    // The zero-time timer fires once the dialog's modal loop is running, so act and the click
    // happen while Execute is blocked.
    QTimer::singleShot(0, &dialog, [&dialog, act, button] {
      Snapshot(dialog, "communication_setup");
      act();
      button->click();
    });
    dialog.Execute();
  }

  // The user picks an item of a list.
  static void Pick(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal a user's choice sends, so it is
    // emitted here to make the dialog react as it would to a user.
    emit list->activated(index);
  }
};

TEST_F(ComSetupDialogTest, OkTakesTheChoicesAndCancelDropsThem) {
  ComSetupFormWindow dialog;
  EXPECT_EQ(dialog.windowTitle(), "Communication setup");
  EXPECT_EQ(dialog.PortList->count(), 2);
  // Sixteen baud-rate items, one for each value the baud-rate test checks.
  EXPECT_EQ(dialog.SettingLists[0]->count(), 16);

  const TPortTable before = ComSetup::PortSettings;
  Run(
      dialog,
      [&] {
        EXPECT_EQ(dialog.PortList->currentText(), "COM1");
        EXPECT_EQ(dialog.SettingLists[0]->currentText(), "19200");
        // The index is the enum value, because the list items follow the enumeration's order.
        Pick(dialog.SettingLists[0], br600);
      },
      dialog.CancelButton);
  // Cancel leaves the whole table as it was.
  EXPECT_EQ(ComSetup::PortSettings, before);

  Run(
      dialog,
      [&] {
        EXPECT_EQ(dialog.SettingLists[0]->currentText(), "19200");
        // Switching ports shows that port's own settings.
        Pick(dialog.PortList, 1);
        EXPECT_EQ(dialog.SettingLists[0]->currentText(), "4800");
        Pick(dialog.SettingLists[3], prEven);
        Pick(dialog.SettingLists[4], fcHardware);
      },
      dialog.OkButton);
  // Ok stores the changes for the port shown, and COM1 stays untouched.
  EXPECT_EQ(ComSetup::PortSettings[1], before[1]);
  EXPECT_EQ(ComSetup::PortSettings[2].Parity, prEven);
  EXPECT_EQ(ComSetup::PortSettings[2].FlowControl, fcHardware);
  EXPECT_EQ(ComSetup::PortSettings[2].BaudRate, br4800);
}

}  // namespace
