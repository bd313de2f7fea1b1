#include "app/recipe_print.h"

#include "link/rounding.h"
#include "recipe/chain_layout.h"
#include "recipe/mdi_child.h"
#include "recipe/std_link.h"

namespace RecipePrint {

namespace {

// Round: halves to the even neighbour (the print scale is any ratio the user's sizes give).
std::int32_t Round(double value) {
  return static_cast<std::int32_t>(Rounding::Round(value));
}

// A measure of the picture's texts in window pixels, from the target's own in printer pixels.
class TWindowMeasure final : public IChainTextMeasure {
 public:
  TWindowMeasure(const IChainTextMeasure& target, double scaleX, double scaleY)
      : target_(target), scaleX_(scaleX), scaleY_(scaleY) {}
  std::int32_t TextWidth(const std::string& text) const override {
    return Round(target_.TextWidth(text) / scaleX_);
  }
  std::int32_t TextHeight(const std::string& text) const override {
    return Round(target_.TextHeight(text) / scaleY_);
  }

 private:
  const IChainTextMeasure& target_;
  double scaleX_;
  double scaleY_;
};

// The chain as the window draws it, from the chain's origin, to be drawn at the print scale.
TPrintPicture MakePicture(TMDIChild& window, std::int32_t width, std::int32_t height, double scaleX,
                          double scaleY, const IChainTextMeasure& measure) {
  TPrintPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.ScaleX = scaleX;
  picture.ScaleY = scaleY;
  picture.FontSize = Round(WindowFontSize * scaleY);
  picture.Window = &window;
  for (TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next) {
    const TCanvasPoint at = window.LinkPosition(link);
    picture.Frames.push_back({at.X, at.Y, link->Width, link->Height, link->TopLabel});
  }
  picture.Loops = window.LoopPrimitives(TWindowMeasure(measure, scaleX, scaleY));
  return picture;
}

// Writes lines down the page from a running position; a line that would cross the page's foot
// starts a new page.
class TTextBlock {
 public:
  TTextBlock(IPrintTarget& target, std::int32_t x, std::int32_t y)
      : target_(target), x_(x), y_(y) {}

  void Skip(std::int32_t height) { y_ += height; }
  void Line(const std::string& text) {
    const std::int32_t height = target_.TextHeight(text);
    if (y_ + height > target_.PageHeight() && y_ > 0) {
      target_.NewPage();
      y_ = 0;
    }
    target_.TextOut(x_, y_, text);
    y_ += height;
  }
  void Heading(const std::string& text) {
    target_.SetBold(true);
    // The heading itself is not advanced over: the lines that follow keep their own spacing.
    const std::int32_t height = target_.TextHeight(text);
    if (y_ + height > target_.PageHeight() && y_ > 0) {
      target_.NewPage();
      y_ = 0;
    }
    target_.TextOut(x_, y_, text);
    target_.SetBold(false);
  }

 private:
  IPrintTarget& target_;
  std::int32_t x_;
  std::int32_t y_;
};

}  // namespace

TPageMeasures Measure(const IPrintTarget& target, std::int32_t windowWidth,
                      std::int32_t windowHeight) {
  TPageMeasures page;
  page.PxPerMmX = target.ResolutionX() / target.SizeMmX();
  page.PxPerMmY = target.ResolutionY() / target.SizeMmY();
  page.WindowWcm = windowWidth / page.PxPerMmX / 10;
  page.WindowHcm = windowHeight / page.PxPerMmY / 10;
  page.Ratio = windowHeight > 0 ? static_cast<double>(windowWidth) / windowHeight : 1.0;
  page.PageWcm = target.PageWidth() / page.PxPerMmX / 10;
  page.PageHcm = target.PageHeight() / page.PxPerMmY / 10;
  return page;
}

TPrintChoice ProposedSize(const TPageMeasures& page) {
  TPrintChoice choice;
  choice.Width = page.PageWcm / 2;
  choice.Height = choice.Width / page.Ratio;
  return choice;
}

void FitPage(TPrintChoice& choice, const TPageMeasures& page) {
  if (choice.Width > page.PageWcm) {
    choice.Width = page.PageWcm;
    choice.Height = choice.Width / page.Ratio;
  }
  if (choice.Height > page.PageHcm) {
    choice.Height = page.PageHcm;
    choice.Width = choice.Height * page.Ratio;
  }
  // A stretched size can still be too wide after both cuts.
  if (choice.Width > page.PageWcm) {
    choice.Width = page.PageWcm;
    choice.Height = choice.Width / page.Ratio;
  }
}

std::vector<std::string> WrapLines(const std::string& text, std::int32_t width,
                                   const IChainTextMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r')
      paragraph.pop_back();
    start = end + 1;

    std::string line;
    std::size_t from = 0;
    while (from <= paragraph.size()) {
      std::size_t to = paragraph.find(' ', from);
      if (to == std::string::npos)
        to = paragraph.size();
      std::string word = paragraph.substr(from, to - from);
      from = to + 1;
      while (!word.empty()) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (measure.TextWidth(candidate) <= width) {
          line = candidate;
          word.clear();
        } else if (!line.empty()) {
          lines.push_back(line);
          line.clear();
        } else {
          // A word wider than a line on its own: as many characters as fit, at least one.
          std::size_t fit = 1;
          while (fit < word.size() && measure.TextWidth(word.substr(0, fit + 1)) <= width)
            ++fit;
          lines.push_back(word.substr(0, fit));
          word.erase(0, fit);
        }
      }
    }
    lines.push_back(line);  // an empty paragraph is a blank line
  }
  return lines;
}

void Print(TMDIChild& window, std::int32_t windowWidth, std::int32_t windowHeight,
           const TPrintChoice& choice, const std::string& infoText, IPrintTarget& target) {
  const TPageMeasures page = Measure(target, windowWidth, windowHeight);
  bool begun = false;
  try {
    // The print scale: the chosen size over the window's size on the printer. The window keeps
    // its own layout; the picture is drawn at this scale.
    const double scaleX = choice.Width / page.WindowWcm;
    const double scaleY = choice.Height / page.WindowHcm;
    const std::int32_t pictureWidth = Round(windowWidth * scaleX);
    const std::int32_t pictureHeight = Round(windowHeight * scaleY);
    const TPrintPicture picture =
        MakePicture(window, pictureWidth, pictureHeight, scaleX, scaleY, target);

    // The picture's place on the page: centred on request, else at the top left.
    std::int32_t x = choice.CenterHorizontally ? (target.PageWidth() - pictureWidth) / 2 : 0;
    std::int32_t y = choice.CenterVertically ? (target.PageHeight() - pictureHeight) / 2 : 0;

    begun = true;  // a half-begun document is aborted too
    target.BeginDoc();
    target.DrawPicture(x, y, picture);

    if (choice.Information) {
      const std::int32_t g = target.TextHeight("123");
      x += Round(SharedUtils::ChainLayout.LeftMargin * scaleX);
      y += pictureHeight;
      const std::int32_t lineWidth = target.PageWidth() - x;
      TTextBlock block(target, x, y);
      block.Skip(2 * g);
      block.Heading("Experiment: " + window.Shown.Caption);
      block.Skip(2 * g);
      for (const std::string& line : WrapLines(infoText, lineWidth, target))
        block.Line(line);
      for (TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next) {
        block.Skip(2 * g);
        block.Heading("Element #" + std::to_string(link->Number) + ":");
        block.Skip(g);
        for (const std::string& line : WrapLines(link->Description, lineWidth, target))
          block.Line(line);
      }
    }
    target.EndDoc();
  } catch (...) {
    if (begun)
      target.Abort();
    throw;
  }
}

}  // namespace RecipePrint
