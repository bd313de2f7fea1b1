/*
 * Drives the recipe element dialogs through their Qt windows: the immediate-output dialog with
 * eight ticks named from the settings, the device dialog with the commands to send and the latest
 * replies, and the holder that opens them for an element's Edit. Each Execute runs a modal loop,
 * so the test's actions are queued on a zero-delay timer that fires inside that loop and end it
 * with OK or Cancel. The tests check the look, that OK copies the edited values back and Cancel
 * leaves them, and that the output dialog keeps the names it was built with.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "recipe/ui/device_dlg.h"
#include "recipe/ui/out_dialog.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "tests/recipe/link_owner_fake.h"

namespace {

using Lines = std::vector<std::string>;

// Runs user once the dialog's modal loop has started.
void WhenShown(std::function<void()> user) {
  // A zero timeout fires on the next pass of an event loop, which is the dialog's own modal loop
  // once Execute has started it.
  QTimer::singleShot(0, std::move(user));
}

TEST(OutDialog, LooksAsItShouldAndNamesTheOutputsAsItIsMade) {
  DefaultOptions options;
  TOutNames made = {"Pump", "n/a", "Heater", "n/a", "n/a", "Valve", "n/a", "Alarm"};
  // The names are taken when the dialog is made; the renames after it check that neither the
  // caller's array nor the settings reach its boxes.
  Options.OutBit = made;
  TOutDialog dialog(made);
  made[0] = Options.OutBit[0] = "Renamed";
  made[1] = Options.OutBit[1] = "Wired";
  EXPECT_EQ(dialog.windowTitle(), "Immediate output");
  // As designed, or larger where the names and buttons need it; not resizable.
  EXPECT_EQ(dialog.size().expandedTo(QSize(178, 85)), dialog.size());
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  const char* names[] = {"Pump", "n/a", "Heater", "n/a", "n/a", "Valve", "n/a", "Alarm"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(dialog.OutBox(i)->objectName(), QString("Out%1CheckBox").arg(i + 1));
    EXPECT_EQ(dialog.OutBox(i)->text(), names[i]);
    // Outputs named "n/a" are disabled and the rest enabled.
    EXPECT_EQ(dialog.OutBox(i)->isEnabled(), std::string(names[i]) != "n/a");
  }
  EXPECT_EQ(dialog.OkButton()->text(), "Ok");
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
}

TEST(OutDialog, OkTakesTheTicksCancelChangesNothing) {
  DefaultOptions options;
  TOutNames names;
  names.fill("n/a");  // disabled boxes still show their state
  TOutDialog dialog(names);
  TOutStates states = {false, true, false, false, false, false, false, false};
  TOutStates shown{};
  // Reads the ticks as shown, changes one and cancels; states must come back untouched.
  WhenShown([&] {
    for (int i = 0; i < 8; ++i)
      shown[i] = dialog.OutBox(i)->isChecked();
    dialog.OutBox(0)->setChecked(true);
    dialog.CancelButton()->click();
  });
  EXPECT_FALSE(dialog.Execute(states));
  EXPECT_EQ(shown, (TOutStates{false, true, false, false, false, false, false, false}));
  EXPECT_EQ(states, shown);

  WhenShown([&] {
    dialog.OutBox(1)->setChecked(false);
    dialog.OutBox(7)->setChecked(true);
    dialog.OkButton()->click();
  });
  // OK writes every box back, so output 1 clears and output 7 sets.
  EXPECT_TRUE(dialog.Execute(states));
  EXPECT_EQ(states, (TOutStates{false, false, false, false, false, false, false, true}));
}

TEST(DeviceDlg, LooksAsItShould) {
  TDeviceDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "DeviceDlg");
  // As designed, or larger where the labels and buttons need it; not resizable.
  EXPECT_EQ(dialog.size().expandedTo(QSize(322, 170)), dialog.size());
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  // Shown first so that the layout has given the memos their sizes before they are measured.
  dialog.show();
  EXPECT_EQ(dialog.CommandsMemo()->size().expandedTo(QSize(185, 89)),
            dialog.CommandsMemo()->size());
  EXPECT_EQ(dialog.ResponseMemo()->size().expandedTo(QSize(113, 89)),
            dialog.ResponseMemo()->size());
  EXPECT_FALSE(dialog.CommandsMemo()->isReadOnly());
  EXPECT_TRUE(dialog.ResponseMemo()->isReadOnly());
  // The reply memo's background is the dialog's button colour rather than the usual editable base.
  EXPECT_EQ(dialog.ResponseMemo()->palette().color(QPalette::Base),
            dialog.palette().color(QPalette::Button));
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    labels << label->text();
  EXPECT_TRUE(labels.contains("Commands to be sent"));
  EXPECT_TRUE(labels.contains("Latest response"));
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.OkButton()->text(), "Ok");
  EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
}

TEST(DeviceDlg, OkTakesTheEditedLinesCancelChangesNothing) {
  TDeviceDlg dialog;
  Lines commands = {"Start", "Flow 2.5"};
  const Lines replies = {"Ack:Start", "Ack:Flow 2.5"};
  QString shownCommands, shownReplies;
  WhenShown([&] {
    shownCommands = dialog.CommandsMemo()->toPlainText();
    shownReplies = dialog.ResponseMemo()->toPlainText();
    dialog.CommandsMemo()->setPlainText("Stop");
    dialog.CancelButton()->click();
  });
  EXPECT_FALSE(dialog.Execute(commands, replies));
  // Lines are joined with "\n" for display in the memo.
  EXPECT_EQ(shownCommands, "Start\nFlow 2.5");
  EXPECT_EQ(shownReplies, "Ack:Start\nAck:Flow 2.5");
  EXPECT_EQ(commands, (Lines{"Start", "Flow 2.5"}));

  WhenShown([&] {
    dialog.CommandsMemo()->setPlainText(
        "Stop\n\nDose \xC2\xB5l\n");  // a last line break adds no line
    dialog.OkButton()->click();
  });
  EXPECT_TRUE(dialog.Execute(commands, replies));
  // The empty middle line is kept; the stored third line differs in bytes from the UTF-8 typed in,
  // so the text is converted when stored.
  EXPECT_EQ(commands, (Lines{"Stop", "", "Dose \xB5l"}));

  WhenShown([&] {
    dialog.CommandsMemo()->clear();
    dialog.OkButton()->click();
  });
  EXPECT_TRUE(dialog.Execute(commands, replies));
  // A cleared memo gives no lines at all, not one empty line.
  EXPECT_TRUE(commands.empty());
}

// The output dialog, however late it is made, names the outputs as the settings did at start-up;
// each new element names them as the settings do when it is made.
TEST(RecipeDialogWindows, TheOutputDialogKeepsTheNamesOfStartUp) {
  DefaultOptions options;
  QWidget mainWindow;
  RecipeDialogWindows editors(&mainWindow);  // made before the settings are loaded
  Options.OutBit = {"Pump", "n/a", "Heater", "n/a", "n/a", "n/a", "n/a", "n/a"};
  // The names are taken from the settings here, not when the output dialog is first opened.
  editors.SettingsLoaded();
  RecordingOwner owner;
  TOutputLink before(&owner);
  // Renamed in the settings before the dialog is first needed.
  Options.OutBit[0] = "Renamed";
  Options.OutBit[1] = "Wired";
  TOutputLink after(&owner);
  EXPECT_EQ(editors.OutDialog().OutBox(0)->text(), "Pump");
  EXPECT_EQ(editors.OutDialog().OutBox(1)->text(), "n/a");
  EXPECT_FALSE(editors.OutDialog().OutBox(1)->isEnabled());
  // Each output element copies the names and enabled flags when constructed: before has the
  // start-up names, after the renamed ones.
  EXPECT_EQ(before.OutBoxes[0].Caption, "Pump");
  EXPECT_FALSE(before.OutBoxes[1].Enabled);
  EXPECT_EQ(after.OutBoxes[0].Caption, "Renamed");
  EXPECT_EQ(after.OutBoxes[1].Caption, "Wired");
  EXPECT_TRUE(after.OutBoxes[1].Enabled);
}

// An element's window opens the program's recipe dialogs, driven through the elements' Edit.
TEST(RecipeDialogWindows, ElementsEditInTheirWindowsDialogs) {
  DefaultOptions options;
  QWidget mainWindow;
  {
    RecipeDialogWindows editors(&mainWindow);
    RecordingOwner owner;
    // The owner hands these dialogs to the elements it owns, so Edit opens them.
    owner.windowDialogs = &editors;
    TOutputLink output(&owner);
    WhenShown([&] {
      editors.OutDialog().OutBox(2)->setChecked(true);
      // reject ends Execute with false, so the tick on output 2 is dropped and the owner is not
      // marked modified.
      editors.OutDialog().reject();
    });
    output.Edit();
    EXPECT_EQ(output.Mask(), 0);
    EXPECT_TRUE(owner.modified.empty());
    WhenShown([&] {
      editors.OutDialog().OutBox(2)->setChecked(true);
      editors.OutDialog().accept();
    });
    output.Edit();
    // Output 2 is bit 2, so the mask is 1 << 2 = 4; the accepted edit also reports one
    // modification.
    EXPECT_EQ(output.Mask(), 4);
    EXPECT_EQ(owner.modified, std::vector<bool>{true});

    TDeviceLink device(&owner);
    WhenShown([&] {
      editors.DeviceDlg().CommandsMemo()->setPlainText("Go");
      editors.DeviceDlg().reject();
    });
    device.Edit();
    EXPECT_TRUE(device.CommandMemo.empty());
    // Cancel adds no modification; the one recorded is still the output's.
    EXPECT_EQ(owner.modified.size(), 1u);
    WhenShown([&] {
      editors.DeviceDlg().CommandsMemo()->setPlainText("Go");
      editors.DeviceDlg().accept();
    });
    device.Edit();
    EXPECT_EQ(device.CommandMemo, Lines{"Go"});
    EXPECT_EQ(owner.modified.size(), 2u);
    // The dialogs are children of the window passed in; the check after the block shows they are
    // deleted when the holder goes.
    EXPECT_EQ(editors.OutDialog().parentWidget(), &mainWindow);
  }
  // The dialogs go with them; a window without dialogs edits nothing and changes nothing.
  EXPECT_TRUE(mainWindow.findChildren<QDialog*>().isEmpty());
  // A bare IRecipeDialogs opens nothing: Edit leaves the mask at 0 and reports no change.
  IRecipeDialogs none;
  RecordingOwner bare;
  bare.windowDialogs = &none;
  TOutputLink output(&bare);
  output.Edit();
  EXPECT_EQ(output.Mask(), 0);
  EXPECT_TRUE(bare.modified.empty());
}

}  // namespace
