// The About box, the splash window, the information window and the print dialog, offscreen.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/info_form.h"
#include "app/small_forms.h"
#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/print_dialog_window.h"
#include "app/ui/splash_form_window.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// FormCreate fills the About form's caption and labels. The splash form takes the screen width and
// height as arguments and places itself from its own Width.
TEST(SmallFormTexts, AboutAndSplashCarryTheProgramAndItsVersion) {
  TAboutBox about;
  about.FormCreate();
  EXPECT_EQ(about.Caption, "About Kestrum");
  EXPECT_EQ(about.VersionLabel, "Version 3.1.1.0");
  EXPECT_EQ(about.ProductLabel, "Kestrum");
  EXPECT_EQ(about.ModifiedNoteLabel, "-modified for Windows 10");

  TSplashForm splash;
  splash.Width = 337;
  splash.FormCreate(1920, 1080);
  // Both Top values here are a quarter of the screen height, truncated: 1080 div 4 gives 270, and
  // 203 div 4 gives 50.
  EXPECT_EQ(splash.Top, 270);
  EXPECT_EQ(splash.Left, 791);  // (1920 - 337) div 2
  EXPECT_EQ(splash.VersionStaticText, "version 3.1.1.0");
  splash.FormCreate(300, 203);  // narrower than the window: truncated toward zero
  // The difference 300 - 337 is -37. Halving it gives -18.5, which truncation toward zero makes
  // -18, not -19.
  EXPECT_EQ(splash.Left, -18);
  EXPECT_EQ(splash.Top, 50);
}

TEST(SmallFormWindows, TheAboutBoxShowsItsPictureOrNoneWhenItIsDamaged) {
  // The scratch folder holds the damaged picture written below, so the test never touches the
  // shipped images.
  TempProgramFolder folder;
  AboutBoxWindow good(fs::path(KESTRUM_SOURCE_DIR) / "app/images/about.jpg", nullptr);
  EXPECT_TRUE(good.HasPicture());
  EXPECT_EQ(good.windowTitle(), "About Kestrum");
  EXPECT_EQ(good.findChild<QLabel*>("VersionLabel")->text(), "Version 3.1.1.0");
  EXPECT_TRUE(good.findChild<QPushButton*>("OKButton")->isDefault());
  // A few leading bytes followed by plain text cannot be read as a picture. The window must still
  // be built, and it reports that it has no picture.
  std::ofstream(folder / "bad.jpg") << "\xFF\xD8\xFF\xE0 broken";
  AboutBoxWindow bad(folder / "bad.jpg", nullptr);
  EXPECT_FALSE(bad.HasPicture());
}

// The window is built but never shown. Its flags make it frameless and keep it on top, and its
// position is the Left and Top its form computed.
TEST(SmallFormWindows, TheSplashIsNeverShown) {
  SplashFormWindow splash;
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash.pos(), QPoint(splash.Form().Left, splash.Form().Top));
}

// The window's close box does not hide it. It only emits CloseRequested, so the menu command stays
// the one path that closes it and keeps the menu check in step.
TEST(SmallFormWindows, TheInformationCloseBoxAsksForTheCommandInstead) {
  TInfoForm form;
  InfoFormWindow info(form);
  QSignalSpy asked(&info, &InfoFormWindow::CloseRequested);
  info.show();
  info.close();  // the close box
  EXPECT_EQ(asked.count(), 1);
  EXPECT_TRUE(info.isVisible());
  info.CloseWindow();  // the command's close
  EXPECT_FALSE(info.isVisible());
  form.SetText("Bath 3");
  // Refresh copies the form's current text into the memo, which the user can read but not edit.
  info.Refresh();
  EXPECT_EQ(info.findChild<QPlainTextEdit*>("InfoMemo")->toPlainText(), "Bath 3");
  EXPECT_TRUE(info.findChild<QPlainTextEdit*>("InfoMemo")->isReadOnly());
}

TEST(SmallFormWindows, ThePrintDialogFollowsTheUsersTypingOnly) {
  PrintDialogWindow dialog;
  // With the values prepared here, the two fields keep a 2 to 1 ratio. Typing 10 in X gives 5.00
  // in Y, and typing 5 in Y gives 10.00 in X.
  dialog.Dialog().Prepare({8, 4}, 2.0);
  dialog.show();
  auto* x = dialog.findChild<QLineEdit*>("XEdit");
  auto* y = dialog.findChild<QLineEdit*>("YEdit");
  x->setFocus();
  QApplication::processEvents();
  dialog.Dialog().XEditEnter();  // offscreen windows may not take focus
  x->clear();
  QTest::keyClicks(x, "10");
  EXPECT_EQ(y->text(), "5.00");
  dialog.Dialog().XEditExit();
  // After XEditExit neither field is marked as being typed in. A change made by code to Y
  // therefore leaves X as it was.
  y->setText("7");  // the program's own change
  EXPECT_EQ(x->text(), "10");
  dialog.Dialog().YEditEnter();
  y->clear();
  QTest::keyClicks(y, "5");
  EXPECT_EQ(x->text(), "10.00");
}

}  // namespace
