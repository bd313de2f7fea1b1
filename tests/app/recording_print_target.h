/*
 * A fake print target that answers the measures a printing routine asks for and records each
 * drawing call as a line of text in `calls`, so a test can compare the calls with an expected
 * list. `throwAtCall` makes a chosen call fail partway through a document. `picture` keeps the
 * last picture drawn.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/print_target.h"

// A print target for tests: a page of 200 x 280 mm at 24 pixels a millimetre, texts 10 pixels
// high and 5 pixels a character, every call recorded in order; a call may throw on request.
class RecordingPrintTarget final : public IPrintTarget {
 public:
  // 200 mm × 24 pixels = 4800 pixels across, the same as `PageWidth`.
  std::int32_t ResolutionX() const override { return 4800; }
  // 280 mm × 24 pixels = 6720 pixels down, which is also the default `pageHeight`.
  std::int32_t ResolutionY() const override { return 6720; }
  double SizeMmX() const override { return 200; }
  double SizeMmY() const override { return 280; }
  std::int32_t PageWidth() const override { return 4800; }
  std::int32_t PageHeight() const override { return pageHeight; }
  // Five pixels per byte of the string, so "Total" measures 25.
  std::int32_t TextWidth(const std::string& text) const override {
    return 5 * static_cast<std::int32_t>(text.size());
  }
  std::int32_t TextHeight(const std::string&) const override { return 10; }
  void BeginDoc() override { Call("BeginDoc"); }
  void NewPage() override { Call("NewPage"); }
  void DrawPicture(std::int32_t x, std::int32_t y, const TPrintPicture& p) override {
    picture = p;
    Call("Picture " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(p.Width) +
         "x" + std::to_string(p.Height) + " font " + std::to_string(p.FontSize));
  }
  void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
    Call(std::string(bold ? "Bold " : "Text ") + std::to_string(x) + " " + std::to_string(y) + " " +
         text);
  }
  void SetBold(bool on) override { bold = on; }
  void EndDoc() override { Call("EndDoc"); }
  // Recorded without going through `Call`, so `Abort` never throws, although its entry still
  // counts towards later call numbers.
  void Abort() override { calls.push_back("Abort"); }

  std::int32_t pageHeight = 6720;
  // One-based position in `calls` at which `Call` throws. At 0 it never throws, since `calls`
  // always holds at least one entry when it is checked.
  int throwAtCall = 0;
  bool bold = false;
  TPrintPicture picture;
  std::vector<std::string> calls;

 private:
  // The call is pushed before the check, so the failing call still appears in `calls`.
  void Call(const std::string& call) {
    calls.push_back(call);
    if (static_cast<int>(calls.size()) == throwAtCall)
      throw std::runtime_error("The printer failed");
  }
};
