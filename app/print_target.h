#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recipe/chain_paint.h"

class TMDIChild;

// An element frame as printed: its place and size on the picture, and its title strip's text.
struct TPrintFrame {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string Title;  // "#3 Waveform"
  bool operator==(const TPrintFrame&) const = default;
};

// The picture area of a printed recipe: the recipe window's chain as the window shows it, from
// the chain's origin, drawn at the print scale; whatever falls outside Width x Height is clipped.
// A target draws the window itself (its element frames with their previews, durations and texts,
// and the loops) when it has one on the screen; else the frames and loops given here.
struct TPrintPicture {
  std::int32_t Width = 0;   // printer pixels
  std::int32_t Height = 0;  // printer pixels
  double ScaleX = 1;        // printer pixels per window pixel
  double ScaleY = 1;
  std::int32_t FontSize = 0;  // points, scaled like the picture
  const TMDIChild* Window = nullptr;
  // In window pixels from the chain's origin.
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
  // Asks what the job still needs once its size is chosen: with no printer, the PDF file's name.
  // False when the user cancels; nothing is printed then.
  virtual bool AskOutput() { return true; }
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
