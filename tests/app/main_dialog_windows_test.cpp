/*
 * Tests the main window's dual-anode dialog wrapper. Without a dialog it reads 0 and does not
 * execute. It shows a reported share on the label and shows a share past 50 at the end. It gives
 * back the slider's value only when OK closes the dialog.
 */
#include "app/ui/main_dialog_windows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "recipe/ui/dual_anode_dialog.h"
#include "tests/support/event_loop.h"

namespace {

TEST(MainDialogWindows, DualAnodeShowsTheShareReadAndGivesBackTheOneChosenOnOk) {
  MainDialogWindows dialogs;
  EXPECT_EQ(dialogs.DualAnodePosition(), 0) << "no dialog: nothing chosen";
  EXPECT_FALSE(dialogs.ExecuteDualAnodeDialog());

  DualAnodeDialog dialog;
  dialogs.DualAnode = &dialog;
  dialogs.SetDualAnodePosition(30);
  EXPECT_EQ(dialog.PercentageLabel()->text(), "30");
  dialogs.SetDualAnodePosition(80);
  EXPECT_EQ(dialogs.DualAnodePosition(), 50) << "a reported share past the end shows at the end";

  // The clicks run while the dialog is shown, so OK makes the execute return true and the slider's
  // 20 becomes the position.
  WhenShown(dialog, [&] {
    dialog.PercentageSlider()->setValue(20);
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(dialogs.ExecuteDualAnodeDialog());
  EXPECT_EQ(dialogs.DualAnodePosition(), 20);

  WhenShown(dialog, [&] { dialog.CancelBtn()->click(); });
  EXPECT_FALSE(dialogs.ExecuteDualAnodeDialog());
}

}  // namespace
