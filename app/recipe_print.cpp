#include "app/recipe_print.h"

#include "link/rounding.h"
#include "recipe/chain_layout.h"
#include "recipe/mdi_child.h"
#include "recipe/std_link.h"

namespace RecipePrint {

namespace {

// The chain layout's print scale for the length of a job; 1.0 again on every path, and the
// window's frames back at their screen places.
class TPrintScale {
 public:
  TPrintScale(TMDIChild& window, double x, double y) : window_(window) {
    SharedUtils::ChainLayout.ChainScaleX = x;
    SharedUtils::ChainLayout.ChainScaleY = y;
  }
  ~TPrintScale() {
    SharedUtils::ChainLayout.ChainScaleX = 1.0;
    SharedUtils::ChainLayout.ChainScaleY = 1.0;
    try {
      window_.LayoutLinks();
    } catch (...) {
      // The frames go back at the next layout.
    }
  }
  TPrintScale(const TPrintScale&) = delete;
  TPrintScale& operator=(const TPrintScale&) = delete;

 private:
  TMDIChild& window_;
};

// Round: halves to the even neighbour (the print scale is any ratio the user's sizes give).
std::int32_t Round(double value) {
  return static_cast<std::int32_t>(Rounding::Round(value));
}

// The chain as the window draws it, at the print scale in force.
TPrintPicture MakePicture(TMDIChild& window, std::int32_t width, std::int32_t height,
                          const IChainTextMeasure& measure) {
  const TChainLayout& layout = SharedUtils::ChainLayout;
  TPrintPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.FontSize = Round(WindowFontSize * layout.ChainScaleY);
  window.LayoutLinks();
  for (TStdLink* link = window.Recipe().FirstLink(); link != nullptr; link = link->Next) {
    const TCanvasPoint at = window.LinkPosition(link);
    picture.Frames.push_back({at.X, at.Y, Round(link->Width * layout.ChainScaleX),
                              Round(link->Height * layout.ChainScaleY), link->TopLabel});
  }
  picture.Loops = window.LoopPrimitives(measure);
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
    // The print scale, while the picture is made and printed.
    const TPrintScale scale(window, choice.Width / page.WindowWcm, choice.Height / page.WindowHcm);
    const TChainLayout& layout = SharedUtils::ChainLayout;
    const std::int32_t pictureWidth = Round(windowWidth * layout.ChainScaleX);
    const std::int32_t pictureHeight = Round(windowHeight * layout.ChainScaleY);
    const TPrintPicture picture = MakePicture(window, pictureWidth, pictureHeight, target);

    // The picture's place on the page: centred on request, else at the top left.
    std::int32_t x = choice.CenterHorizontally ? (target.PageWidth() - pictureWidth) / 2 : 0;
    std::int32_t y = choice.CenterVertically ? (target.PageHeight() - pictureHeight) / 2 : 0;

    begun = true;  // a half-begun document is aborted too
    target.BeginDoc();
    target.DrawPicture(x, y, picture);

    if (choice.Information) {
      const std::int32_t g = target.TextHeight("123");
      x += Round(layout.LeftMargin * layout.ChainScaleX);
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
