#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// What the toolkit reads the first time a window needs it, read on threads of their own while
// the program sets up its windows: the toolkit serves the main thread from it afterwards as if
// it had read it there. Made by the main block.

// Reads the system's fonts on a thread of its own while the program sets up its windows, so that
// the first text a window measures need not wait for the whole read. It starts at once with the
// font configuration (its files parsed by the library the toolkit reads fonts through), which
// needs no application object; once the application object exists (ListFonts) it lists the
// installed fonts into the toolkit's font database and matches the application font there. The
// database is safe to use from any thread: a window that needs a font before the list is done
// waits for it, then finds the fonts it would have read itself. Made by the main block before the
// application object; its operations are called from the main thread.
class FontWarmUp {
 public:
  // While it lasts the fonts may be listed into the toolkit's database: it goes before the
  // application object, and waits for the list when it goes.
  class Listing {
   public:
    explicit Listing(FontWarmUp& warmUp) : warmUp_(warmUp) {}
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

   private:
    FontWarmUp& warmUp_;
  };

  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // The application object exists: the fonts are listed into the toolkit's database next.
  [[nodiscard]] Listing ListFonts();
  // Waits until the font configuration is read, so that a window made now does not read it a
  // second time beside this thread.
  void WaitForConfiguration();

 private:
  // readConfiguration reads the font configuration (nullptr: nothing to read).
  void Read(int (*readConfiguration)());

  // Shared with the reading thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool configurationRead_ = false;
  bool listing_ = false;  // the application object exists: list the fonts
  bool listed_ = false;
  bool ending_ = false;  // nothing more to read
  std::thread reader_;   // last: it starts once the rest is there
};

// Loads the toolkit's image-format plug-ins on a thread of its own: the first picture read (the
// program's icon, the pictures of the menu bar) asks every one of them whether it reads it. The
// plug-in loader is safe to use from any thread: a picture read before they are loaded waits for
// them. Made once the application object exists, and gone before it goes; main thread only.
class ImageFormatsWarmUp {
 public:
  ImageFormatsWarmUp();
  ~ImageFormatsWarmUp();
  ImageFormatsWarmUp(const ImageFormatsWarmUp&) = delete;
  ImageFormatsWarmUp& operator=(const ImageFormatsWarmUp&) = delete;

 private:
  std::thread loader_;
};
