// The fonts read beside the program's start (FontWarmUp, made by the main block): the toolkit's
// font database then serves the main thread as if it had read the fonts itself, and a start that
// ends before its application object leaves nothing waiting.
#include "platform/ui/font_warm_up.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace {

TEST(FontWarmUp, TheMainThreadMeasuresTextWhileAndAfterTheFontsAreListed) {
  const QStringList before = QFontDatabase::families();
  {
    FontWarmUp fonts;
    const FontWarmUp::Listing listing = fonts.ListFonts();
    fonts.WaitForConfiguration();
    // The main thread measures while the list may still be read.
    EXPECT_GT(QFontMetrics(QApplication::font()).horizontalAdvance("Kestrum"), 0);
  }
  EXPECT_EQ(QFontDatabase::families(), before);
}

TEST(FontWarmUp, AStartThatEndsBeforeItsApplicationObjectEndsAtOnce) {
  FontWarmUp fonts;
  fonts.WaitForConfiguration();
}

}  // namespace
