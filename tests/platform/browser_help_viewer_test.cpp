/*
 * Checks BrowserHelpViewer, which shows the help file in the web browser, either whole or at a
 * topic, or shows one topic's text in a pop-up. NotedViewer replaces the two outward calls with
 * records. The fixture writes a help file with one topic whose section id is context-84, so tests
 * compare exactly what would have been shown. Failures go to a box instead, which the prompter
 * records.
 */
#include "platform/ui/browser_help_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// The viewer with the browser and the pop-up recorded.
class NotedViewer final : public BrowserHelpViewer {
 public:
  std::vector<std::string> shown;
  bool browserStarts = true;

 protected:
  // Returning browserStarts lets a test make the browser fail to start.
  bool OpenUrl(const QUrl& url) override {
    shown.push_back("browser " + url.toString().toStdString());
    return browserStarts;
  }
  void ShowPopupText(const QString& text, int x, int y) override {
    shown.push_back("popup " + text.toStdString() + " at " + std::to_string(x) + "," +
                    std::to_string(y));
  }
};

class HelpViewer : public testing::Test {
 protected:
  HelpViewer() {
    std::ofstream(folder / "Kestrum.html")
        << "<html><body><h1>Kestrum</h1>\n"
           "<section id=\"context-84\"><h2>Communication lost</h2><p>Check the cable.</p>"
           "</section>\n</body></html>\n";
  }
  TempProgramFolder folder;
  ScriptedPrompter prompter;
  NotedViewer viewer;
};

TEST_F(HelpViewer, ContentsAndContextsOpenTheFileInTheBrowser) {
  const auto file = folder / "Kestrum.html";
  // Context 0 opens the file itself, while any other number adds its "#context-" fragment.
  EXPECT_TRUE(viewer.ShowContext(file, 0));
  EXPECT_TRUE(viewer.ShowContext(file, 84));
  EXPECT_EQ(viewer.shown,
            (std::vector<std::string>{"browser file://" + file.string(),
                                      "browser file://" + file.string() + "#context-84"}));
}

TEST_F(HelpViewer, APopupShowsTheTopicsText) {
  const auto file = folder / "Kestrum.html";
  // The pop-up text is the topic's heading, a line break, then its paragraph, placed at the given
  // coordinates. An unknown topic shows nothing and returns false.
  EXPECT_TRUE(viewer.ShowPopup(file, 84, 10, 20));
  EXPECT_FALSE(viewer.ShowPopup(file, 85, 10, 20));  // no such topic
  EXPECT_EQ(viewer.shown,
            std::vector<std::string>{"popup Communication lost\nCheck the cable. at 10,20"});
}

TEST_F(HelpViewer, AMissingHelpFileIsNamedInABox) {
  const auto missing = folder / "gone.html";
  EXPECT_FALSE(viewer.ShowContext(missing, 0));
  EXPECT_FALSE(viewer.ShowPopup(missing, 84, 0, 0));
  EXPECT_TRUE(viewer.shown.empty());
  // Both calls report the missing file in a box before reaching the browser or the pop-up.
  ASSERT_EQ(prompter.shown.size(), 2U);
  EXPECT_EQ(prompter.shown[0].text, "Cannot find the help file " + missing.string());
}

TEST_F(HelpViewer, ABrowserThatCannotBeStartedIsToldInABox) {
  const auto file = folder / "Kestrum.html";
  viewer.browserStarts = false;
  // A browser that will not start makes ShowContext return false and show one box captioned
  // "Help".
  EXPECT_FALSE(viewer.ShowContext(file, 84));
  ASSERT_EQ(prompter.shown.size(), 1U);
  EXPECT_EQ(prompter.shown[0].text, "Cannot open the help file " + file.string() +
                                        ": no web browser is set up to show it.");
  EXPECT_EQ(prompter.shown[0].caption, "Help");
}

}  // namespace
