#include "platform/ui/toolkit_warm_up.h"

#include <dlfcn.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QStringList>

namespace {

// Reads the default font configuration of fontconfig, the library the toolkit reads fonts
// through on Linux and that is loaded with it; the toolkit's own read of it then finds it done.
// Nothing when the toolkit was built to read fonts otherwise.
void ReadFontConfiguration() {
  using InitCall = int (*)();
  if (const auto init = reinterpret_cast<InitCall>(::dlsym(RTLD_DEFAULT, "FcInit")))
    init();
}

}  // namespace

FontWarmUp::FontWarmUp() : reader_([this] { Read(); }) {}

FontWarmUp::~FontWarmUp() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

FontWarmUp::Listing FontWarmUp::ListFonts() {
  {
    const std::lock_guard lock(mutex_);
    listing_ = true;
  }
  changed_.notify_all();
  return Listing(*this);
}

FontWarmUp::Listing::~Listing() {
  std::unique_lock lock(warmUp_.mutex_);
  warmUp_.changed_.wait(lock, [this] { return warmUp_.listed_; });
}

void FontWarmUp::WaitForConfiguration() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return configurationRead_; });
}

void FontWarmUp::Read() {
  ReadFontConfiguration();
  std::unique_lock lock(mutex_);
  configurationRead_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return listing_ || ending_; });
  if (!listing_)
    return;
  lock.unlock();
  QFontDatabase::families();
  // The application font's match (the families it falls back on, the family's styles) is kept
  // in the database too: the main window's first text finds it made.
  QFontMetrics(QGuiApplication::font()).height();
  lock.lock();
  listed_ = true;
  changed_.notify_all();
}

ImageFormatsWarmUp::ImageFormatsWarmUp() : loader_([] { QImageReader::supportedImageFormats(); }) {}

ImageFormatsWarmUp::~ImageFormatsWarmUp() {
  loader_.join();
}
