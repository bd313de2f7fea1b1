#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recipe/chain_paint.h"

// An element frame as printed: its place and size on the picture, and its title strip's text.
struct TPrintFrame {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string Title;  // "#3 Waveform"
  bool operator==(const TPrintFrame&) const = default;
};

// The picture area of a printed recipe: the recipe window's chain as it draws it, at the print
// scale, in the picture's own coordinates; whatever falls outside Width x Height is clipped.
struct TPrintPicture {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t FontSize = 0;  // points, scaled like the picture
  std::vector<TPrintFrame> Frames;
  std::vector<TChainPrimitive> Loops;
};

// Where a print job goes: a printer, or a PDF file when there is none, through Qt's print
// support; tests record the calls. Texts are Windows-1252 bytes. Main thread only.
class IPrintTarget : public IChainTextMeasure {
 public:
  // The printable area in pixels and millimetres.
  virtual std::int32_t ResolutionX() const = 0;
  virtual std::int32_t ResolutionY() const = 0;
  virtual double SizeMmX() const = 0;
  virtual double SizeMmY() const = 0;
  // The page in pixels (the printable area).
  virtual std::int32_t PageWidth() const = 0;
  virtual std::int32_t PageHeight() const = 0;
  // Starts the document; throws when it cannot.
  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void DrawPicture(std::int32_t x, std::int32_t y, const TPrintPicture& picture) = 0;
  // A text with its top left corner at (x, y) in the current font.
  virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
  virtual void SetBold(bool bold) = 0;
  // Finishes the document; throws when it cannot. After Abort nothing of the job is kept (a file
  // saved earlier under the same name stays as it was).
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
};
