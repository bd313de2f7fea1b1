// Printing a recipe window on a recording target, and the print dialog's rules.
#include "app/recipe_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "app/print_dialog.h"
#include "link/net_form.h"
#include "recipe/chain_layout.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/std_link.h"
#include "recipe/wf_link.h"
#include "tests/app/fake_frame.h"
#include "tests/app/recording_print_target.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

// With Ratio taken as width over height, every expected pair keeps it: 10/5, 20/10, 14/28, 20/10
// and 20/20. A too-wide size is cut to the 20 cm width and the height follows (30 x 15 becomes 20
// x 10), and a too-high size is cut to 28 cm and the width follows (36 becomes 28, so 18 becomes
// 14).
TEST(RecipePrintFit, TheSizeIsCutToThePageAndFollowsTheRatio) {
  struct Case {
    double ratio, width, height, fittedWidth, fittedHeight;
  };
  // A page of 20 x 28 cm.
  const Case cases[] = {
      {2.0, 10, 5, 10, 5},    // fits
      {2.0, 30, 15, 20, 10},  // too wide: the height follows
      {0.5, 18, 36, 14, 28},  // too high: the width follows
      {2.0, 10, 40, 20, 10},  // stretched, still too wide after both cuts: the page's width
      {1.0, 25, 30, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    RecipePrint::TPageMeasures page;
    page.PageWcm = 20;
    page.PageHcm = 28;
    page.Ratio = c.ratio;
    // Aggregate order is Width, then Height.
    TPrintChoice choice{c.width, c.height};
    RecipePrint::FitPage(choice, page);
    EXPECT_DOUBLE_EQ(choice.Width, c.fittedWidth);
    EXPECT_DOUBLE_EQ(choice.Height, c.fittedHeight);
  }
}

// 480 pixels at 24 pixels a millimetre is 20 mm, so WindowWcm is 2 and Ratio is 480/240 = 2. The
// proposed width, 10, is half the 20 cm page width, and the height follows the ratio: 10 / 2 = 5.
TEST(RecipePrintFit, MeasuresComeFromThePrinterAndTheProposalIsHalfThePage) {
  RecordingPrintTarget target;
  const RecipePrint::TPageMeasures page = RecipePrint::Measure(target, 480, 240);
  EXPECT_DOUBLE_EQ(page.PxPerMmX, 24);
  EXPECT_DOUBLE_EQ(page.PageWcm, 20);
  EXPECT_DOUBLE_EQ(page.PageHcm, 28);
  EXPECT_DOUBLE_EQ(page.WindowWcm, 2);
  EXPECT_DOUBLE_EQ(page.Ratio, 2);
  const TPrintChoice proposed = RecipePrint::ProposedSize(page);
  EXPECT_DOUBLE_EQ(proposed.Width, 10);
  EXPECT_DOUBLE_EQ(proposed.Height, 5);
}

// At 5 pixels a character, 50 pixels hold 10 characters, so "one two three" breaks before "three".
// "\r\n" and "\n" each end a line, so the blank line between them survives. 25 pixels hold 5
// characters, so the unbroken word is cut into pieces of 5. Empty text gives no lines, not one
// empty line.
TEST(RecipePrintWrap, LinesBreakAtLineEndsThenWordsThenInsideLongWords) {
  RecordingPrintTarget measure;  // 5 pixels a character
  EXPECT_EQ(RecipePrint::WrapLines("one two three\r\n\nfour", 50, measure),
            (Lines{"one two", "three", "", "four"}));
  EXPECT_EQ(RecipePrint::WrapLines("abcdefghijklmnop", 25, measure),
            (Lines{"abcde", "fghij", "klmno", "p"}));
  EXPECT_TRUE(RecipePrint::WrapLines("", 25, measure).empty());
}

// Three waveform elements, of which only the second has a description, in a window captioned
// Plating.rcp.
class RecipePrinting : public testing::Test {
 protected:
  RecipePrinting() {
    // Cleared first so nothing registered by an earlier test is left in the shared list.
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    window = std::make_unique<TMDIChild>(form.RecipeWindowContext());
    for (int i = 0; i < 3; ++i)
      window->Recipe().AddLink("Waveform", nullptr);
    // Elements are numbered from 1.
    window->Recipe().LinkAt(1)->Description.clear();
    window->Recipe().LinkAt(2)->Description = "second element's words";
    window->Recipe().LinkAt(3)->Description.clear();
    window->Shown.Caption = "Plating.rcp";
  }
  ~RecipePrinting() override {
    // Reset explicitly so the window is gone before the type list is emptied; member destruction
    // would only run after the Clear call.
    window.reset();
    SharedUtils::LinkTypeList.Clear();
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
  Lines calls;
  // Declared after calls, and form after frame and net, because members are built in declaration
  // order and each takes the earlier ones.
  FakeFrame frame{calls};
  TKestrumForm form{frame, net};
  std::unique_ptr<TMDIChild> window;
  RecordingPrintTarget target;
};

TEST_F(RecipePrinting, ThePictureIsTheWindowsChainScaledAndPlaced) {
  // A window of 480 x 240 pixels is 2 x 1 cm on this printer; printed 10 x 5 cm: scale 5.
  TPrintChoice choice{10, 5};
  choice.CenterHorizontally = true;
  // 480 x 240 at scale 5 is 2400 x 1200 pixels. The 20 cm page is 4800 pixels wide, so centring
  // gives (4800 - 2400) / 2 = 1200. The font's 8 points become 40.
  RecipePrint::Print(*window, 480, 240, choice, "", target);
  EXPECT_EQ(target.calls, (Lines{"BeginDoc", "Picture 1200 0 2400x1200 font 40", "EndDoc"}));
  EXPECT_DOUBLE_EQ(target.picture.ScaleX, 5.0);
  EXPECT_DOUBLE_EQ(target.picture.ScaleY, 5.0);
  EXPECT_EQ(target.picture.Window, window.get());
  // The window keeps its own layout: nothing of it is scaled.
  EXPECT_DOUBLE_EQ(SharedUtils::ChainLayout.ChainScaleX, 1.0);
  EXPECT_DOUBLE_EQ(SharedUtils::ChainLayout.ChainScaleY, 1.0);
  // The frames where the window places them, from the chain's origin.
  ASSERT_EQ(target.picture.Frames.size(), 3U);
  const TPrintFrame& second = target.picture.Frames[1];
  EXPECT_EQ(second.Width, TStdLink::FrameWidth);
  // The first frame takes FrameWidth after the left margin, then one gap comes before the second,
  // all in unscaled window units.
  EXPECT_EQ(second.Left, SharedUtils::ChainLayout.LeftMargin + SharedUtils::ChainLayout.LinkGap +
                             TStdLink::FrameWidth);
  // Centred down the page too when asked.
  target.calls.clear();
  choice.CenterVertically = true;
  RecipePrint::Print(*window, 480, 240, choice, "", target);
  // The 28 cm page is 6720 pixels high, so (6720 - 1200) / 2 = 2760.
  EXPECT_EQ(target.calls.at(1), "Picture 1200 2760 2400x1200 font 40");
}

TEST_F(RecipePrinting, SizesOnAHalfGoToTheEvenNeighbour) {
  // Scale 0.3125: the font's 8 points become 2.5, which goes to 2.
  RecipePrint::Print(*window, 480, 240, TPrintChoice{0.625, 0.3125}, "", target);
  EXPECT_EQ(target.calls.at(1), "Picture 0 0 150x75 font 2");
}

TEST_F(RecipePrinting, TheTextBlockHeadsTheRecipeAndEachElement) {
  TPrintChoice choice{10, 5};
  choice.Information = true;
  RecipePrint::Print(*window, 480, 240, choice, "info line", target);
  // The left margin at the print scale of 5. The block starts below the picture's bottom at 1200,
  // and elements without a description get only their bold heading.
  const int x = 5 * SharedUtils::ChainLayout.LeftMargin;
  const auto at = [x](int y) { return std::to_string(x) + " " + std::to_string(y) + " "; };
  EXPECT_EQ(target.calls,
            (Lines{"BeginDoc", "Picture 0 0 2400x1200 font 40",
                   "Bold " + at(1220) + "Experiment: Plating.rcp", "Text " + at(1240) + "info line",
                   "Bold " + at(1270) + "Element #1:", "Bold " + at(1300) + "Element #2:",
                   "Text " + at(1310) + "second element's words",
                   "Bold " + at(1340) + "Element #3:", "EndDoc"}));
}

TEST_F(RecipePrinting, ALongTextBlockGoesOnToANewPage) {
  // The text block starts below the 1200-pixel picture, so six extra lines run past a page of
  // 1300.
  target.pageHeight = 1300;
  TPrintChoice choice{10, 5};
  choice.Information = true;
  RecipePrint::Print(*window, 480, 240, choice, "a\nb\nc\nd\ne\nf", target);
  const Lines& c = target.calls;
  ASSERT_NE(std::find(c.begin(), c.end(), "NewPage"), c.end());
  // Still one heading for the recipe and one for each of the three elements: the page break
  // repeats and drops none.
  EXPECT_EQ(std::count_if(c.begin(), c.end(),
                          [](const std::string& call) { return call.rfind("Bold", 0) == 0; }),
            4);
  EXPECT_EQ(c.back(), "EndDoc");
}

TEST_F(RecipePrinting, AnErrorAbortsTheJob) {
  TPrintChoice choice{10, 5};
  choice.Information = true;
  // The target fails at its first, second or fourth call. Each time the exception reaches the
  // caller, Abort is the last call, and EndDoc never comes.
  for (int k : {1, 2, 4}) {
    SCOPED_TRACE(k);
    RecordingPrintTarget failing;
    failing.throwAtCall = k;
    EXPECT_THROW(RecipePrint::Print(*window, 480, 240, choice, "x", failing), std::runtime_error);
    EXPECT_EQ(failing.calls.back(), "Abort");
    EXPECT_EQ(std::count(failing.calls.begin(), failing.calls.end(), "EndDoc"), 0);
  }
}

TEST(PrintDialogRules, OnlyTheUsersOwnTypingUpdatesTheOtherSize) {
  TPrintDialog dialog;
  // 12.5 x 6.25 at ratio 2; the edits show two decimals.
  dialog.Prepare({12.5, 6.25}, 2.0);
  dialog.FormActivate();
  EXPECT_EQ(dialog.XEdit, "12.50");
  EXPECT_EQ(dialog.YEdit, "6.25");

  // The program's own change: nothing follows.
  dialog.XEdit = "3";
  // No XEditEnter came before this change, so it is not the user's typing.
  dialog.XEditChange();
  EXPECT_EQ(dialog.YEdit, "6.25");

  dialog.XEditEnter();
  dialog.XEdit = "10";
  // Between Enter and Exit, 10 typed gives 10 / 2 = 5.00, and below 5 typed gives 5 * 2 = 10.00.
  dialog.XEditChange();
  EXPECT_EQ(dialog.YEdit, "5.00");
  dialog.XEditExit();

  dialog.YEditEnter();
  dialog.YEdit = "5";
  dialog.YEditChange();
  EXPECT_EQ(dialog.XEdit, "10.00");
  dialog.YEditExit();

  // Scale Equally cleared: taken as typed.
  dialog.ScaleEqually = false;
  dialog.XEditEnter();
  dialog.XEdit = "7";
  dialog.XEditChange();
  EXPECT_EQ(dialog.YEdit, "5");
}

TEST(PrintDialogRules, OkWantsBothSizesAboveZero) {
  ScriptedPrompter prompter;
  struct Case {
    const char* x;
    const char* y;
    bool accepted;
  };
  for (const Case c : {Case{"10", "5.5", true}, Case{"0", "5", false}, Case{"abc", "5", false},
                       Case{"10", "-1", false}, Case{"10,5", "5", false}, Case{"", "5", false}}) {
    SCOPED_TRACE(c.x);
    // Cleared for each case so the count below only sees this case's message.
    prompter.shown.clear();
    TPrintDialog dialog;
    dialog.XEdit = c.x;
    dialog.YEdit = c.y;
    dialog.Information = true;
    TPrintChoice choice;
    // Zero, a negative number, letters, a comma decimal and an empty field are each refused with
    // exactly one message. An accepted choice takes the height and the Information box.
    EXPECT_EQ(dialog.Accept(choice), c.accepted);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(choice.Height, 5.5);
      EXPECT_TRUE(choice.Information);
      EXPECT_TRUE(prompter.shown.empty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1U);
      EXPECT_EQ(prompter.shown[0].text, "Width and height must be numbers above 0");
    }
  }
}

}  // namespace
