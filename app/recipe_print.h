#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/print_dialog.h"
#include "app/print_target.h"

class TMDIChild;

// Printing a recipe window: its picture at a size the user chose and, on request, a text block
// with the recipe's name and each element's heading. The picture is the chain as the window shows
// it, drawn at the print scale; the window itself keeps its layout. Main thread only.
namespace RecipePrint {

// The point size of the recipe window's font, which the picture's font scales from.
inline constexpr std::int32_t WindowFontSize = 8;

// What the page offers, in centimetres, and the recipe window's size on the printer.
struct TPageMeasures {
  double PxPerMmX = 1;
  double PxPerMmY = 1;
  double PageWcm = 0;
  double PageHcm = 0;
  double WindowWcm = 0;
  double WindowHcm = 0;
  double Ratio = 1;  // the window's width over its height
};
TPageMeasures Measure(const IPrintTarget& target, std::int32_t windowWidth,
                      std::int32_t windowHeight);

// The size first proposed: half the page's width, the height following the window's ratio.
TPrintChoice ProposedSize(const TPageMeasures& page);

// Cuts the size to the page: first the width (the height follows the ratio), then the height (the
// width follows); a width still over the page after both becomes the page's width again.
void FitPage(TPrintChoice& choice, const TPageMeasures& page);

// The text cut into lines no wider than width in the target's font: at line ends first, then
// between words, then inside a word that is wider than a line on its own.
std::vector<std::string> WrapLines(const std::string& text, std::int32_t width,
                                   const IChainTextMeasure& measure);

// Prints the window (windowWidth x windowHeight screen pixels) with the fitted choice on the
// target: the picture, then the text block when asked for, with infoText (the information
// window's text) under the recipe's heading and each element's description under its own. A
// failure aborts the job and is thrown on.
void Print(TMDIChild& window, std::int32_t windowWidth, std::int32_t windowHeight,
           const TPrintChoice& choice, const std::string& infoText, IPrintTarget& target);

}  // namespace RecipePrint
