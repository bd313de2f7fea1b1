// What the toolkit reads beside the program's start (made by the main block): the font database
// and the image-format plug-ins then serve the main thread as if it had read them itself, and a
// start that ends before its application object leaves nothing waiting.
#include "platform/ui/toolkit_warm_up.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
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

TEST(ImageFormatsWarmUp, PicturesReadWhileThePlugInsLoadComeOutWhole) {
  const QList<QByteArray> before = QImageReader::supportedImageFormats();
  {
    const ImageFormatsWarmUp formats;
    const QImage icon(":/kestrum.png");
    EXPECT_FALSE(icon.isNull());
  }
  EXPECT_EQ(QImageReader::supportedImageFormats(), before);
}

}  // namespace
