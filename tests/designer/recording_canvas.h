/*
 * Records every drawing call of an IPlotCanvas in public vectors so a test can inspect what a plot
 * drew, and answers text measurements with fixed sizes. SetPen stores a colour and width that
 * later Line and Circle calls copy into their records, so each shape carries the pen set before
 * it. TextList, TextCount and LinesIn then filter those records by text or by pen colour.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "designer/plot_canvas.h"

// A plot canvas that records what is drawn, with texts 6 pixels a character wide and 10 high.
class RecordingCanvas final : public IPlotCanvas {
 public:
  struct TLine {
    TCanvasColour Colour;
    std::int32_t Width;
    TCanvasPoint From;
    TCanvasPoint To;
  };
  struct TCircle {
    TCanvasColour Colour;
    TCanvasPoint Centre;
    std::int32_t Radius;
    std::optional<TCanvasColour> Fill;
  };
  struct TText {
    TCanvasPoint At;
    TCanvasColour Colour;
    std::string Text;
  };

  explicit RecordingCanvas(TCanvasRect exposed = {0, 0, 100000, 100000}) : exposed_(exposed) {}

  TCanvasRect Exposed() const override { return exposed_; }
  // Width is 6 per byte of the string, e.g. "12.5" gives 24; a multi-byte UTF-8 character counts
  // once per byte.
  std::int32_t TextWidth(const std::string& text) const override {
    return 6 * static_cast<std::int32_t>(text.size());
  }
  std::int32_t TextHeight(const std::string&) const override { return 10; }
  // The pen style is ignored, and every call is appended to pens, even one that repeats the
  // current colour.
  void SetPen(TCanvasColour colour, std::int32_t width, TPlotPenStyle) override {
    colour_ = colour;
    width_ = width;
    pens.push_back(colour);
  }
  void Line(TCanvasPoint from, TCanvasPoint to) override {
    lines.push_back({colour_, width_, from, to});
  }
  void Circle(TCanvasPoint centre, std::int32_t radius,
              std::optional<TCanvasColour> fill) override {
    circles.push_back({colour_, centre, radius, fill});
  }
  // Only the position is kept; the pixel's own colour is discarded.
  void Pixel(TCanvasPoint at, TCanvasColour colour) override {
    pixels.push_back(at);
    (void)colour;
  }
  void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) override {
    texts.push_back({at, colour, text});
  }

  // The texts drawn, in order.
  std::vector<std::string> TextList() const {
    std::vector<std::string> list;
    for (const TText& text : texts)
      list.push_back(text.Text);
    return list;
  }
  // Counts exact matches only: drawing "5" twice and "50" once gives 2 for "5".
  std::size_t TextCount(const std::string& text) const {
    return static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [&](const TText& t) { return t.Text == text; }));
  }
  // Filters on the pen colour in force when each line was drawn, not on anything set later.
  std::vector<TLine> LinesIn(TCanvasColour colour) const {
    std::vector<TLine> found;
    for (const TLine& line : lines)
      if (line.Colour == colour)
        found.push_back(line);
    return found;
  }

  std::vector<TCanvasColour> pens;
  std::vector<TLine> lines;
  std::vector<TCircle> circles;
  std::vector<TCanvasPoint> pixels;
  std::vector<TText> texts;

 private:
  TCanvasRect exposed_;
  // Until the first SetPen, lines and circles are recorded with colour 0 and width 1.
  TCanvasColour colour_ = 0;
  std::int32_t width_ = 1;
};
