#include "platform/ui/toolkit_warm_up.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QStringList>

namespace {

using TInitCall = int (*)();

// The call that reads the default font configuration of fontconfig, the library the toolkit
// reads fonts through on Linux and that is loaded with it (the toolkit's own read of the
// configuration then finds it done); nullptr when the toolkit was built to read fonts otherwise.
// Looked up before the reader starts: a lookup waits while another thread loads a library, as
// the application object does when it is made.
TInitCall FontConfigurationRead() {
  return reinterpret_cast<TInitCall>(::dlsym(RTLD_DEFAULT, "FcInit"));
}

// Lets thread run on any processor but the one the calling thread runs on now. A new thread is
// often queued on its maker's processor, where it waits behind the busy main thread until the
// main thread waits itself: its work would come at the end, not beside. Nothing where the
// program may use one processor only.
void Beside(std::thread& thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int current = ::sched_getcpu();
  if (current < 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    return;
  CPU_CLR(current, &allowed);
  if (CPU_COUNT(&allowed) > 0)
    ::pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace

FontWarmUp::FontWarmUp() : reader_([this, read = FontConfigurationRead()] { Read(read); }) {
  Beside(reader_);
}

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

void FontWarmUp::Read(int (*readConfiguration)()) {
  if (readConfiguration != nullptr)
    readConfiguration();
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

ImageFormatsWarmUp::ImageFormatsWarmUp() : loader_([] { QImageReader::supportedImageFormats(); }) {
  Beside(loader_);
}

ImageFormatsWarmUp::~ImageFormatsWarmUp() {
  loader_.join();
}
