// A rectifier's front panel asks for a recipe by name: it opens from the remote-panel folder (or
// its open window is taken), becomes the active window bound to the rectifier and is downloaded;
// names that would leave the folder and recipes that are missing are ignored, and no failure
// escapes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/recipe_window_rig.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Recipe text with CRLF line endings, a header and a single Immediate output link; Bath.vorn,
// sub/Bath.vorn, Outside.vorn and Nickel.vorn all get this same text, so a rejected name is told
// apart only by where its file lies.
const char* const OneOutput =
    "[Header]\r\nDescription=From the panel\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\n\r\n";

class RemotePanelTest : public RecipeWindowRig {
 public:
  // The emulator is started before the rectifier is added, and the panel folder holds Bath.vorn
  // before the option points at it, so every test starts with one findable recipe and no windows
  // open.
  RemotePanelTest() {
    StartEmulator();
    rectifier = &AddReportingRectifier(3.3);
    fs::create_directory(panel);
    WriteFileBytes(panel / "Bath.vorn", OneOutput);
    Options.RemotePanelRecipeDirectory = panel.string();
  }

  // The front panel asks for name; what went down the line.
  Lines Request(const std::string& name) {
    // Transcript and calls are cleared first, so the lines returned and the calls checked
    // afterwards belong to this request alone.
    emulator->ClearTranscript();
    calls.clear();
    rectifier->LoadRecipeFile = name;
    // Any exception counts as a failure here, which is how every test checks that nothing escapes
    // the request.
    EXPECT_NO_THROW(form.LoadRemotePanelRecipe(*rectifier));
    return emulator->Received();
  }
  // Null when no child window is active.
  TMDIChild* Active() {
    TMDIChild* window = nullptr;
    form.GetActiveChild(window);
    return window;
  }
  // A download is recognised by a LoadLink line anywhere in what the rectifier received.
  static bool Downloaded(const Lines& lines) {
    return std::find(lines.begin(), lines.end(), "LoadLink") != lines.end();
  }

  const fs::path panel = home / "panel";
  TRectifier* rectifier = nullptr;
};

// Other.vorn is opened first, so Bath becoming active shows the request switches windows; the line
// after SetChainName carries the full path, the folder joined with the name plus ".vorn".
TEST_F(RemotePanelTest, TheRecipeAskedForOpensBoundToTheRectifierAndIsDownloaded) {
  TMDIChild& other = AddWindow("Other.vorn", 0);
  const Lines sent = Request("Bath");
  TMDIChild* bath = form.FindChildByFileName("Bath.vorn");
  ASSERT_NE(bath, nullptr);
  EXPECT_EQ(Active(), bath);
  EXPECT_NE(Active(), &other);
  EXPECT_EQ(bath->Recipe().RectifierNumber, 4);
  EXPECT_TRUE(bath->Online);
  EXPECT_TRUE(Downloaded(sent));
  const auto name = std::find(sent.begin(), sent.end(), "SetChainName");
  ASSERT_NE(name, sent.end());
  EXPECT_EQ(*(name + 1), (panel / "Bath.vorn").string());
  EXPECT_TRUE(prompter.shown.empty());
}

// With Bath already open the request reuses that window: the count stays at two, Bath and Other.
TEST_F(RemotePanelTest, AnOpenRecipeIsShownBoundAndDownloadedWithoutASecondWindow) {
  TMDIChild* bath = form.OpenDocument(Cp1252::FromUtf8((panel / "Bath.vorn").string()));
  ASSERT_NE(bath, nullptr);
  AddWindow("Other.vorn", 0);
  const Lines sent = Request("Bath");
  EXPECT_EQ(form.MDIChildren().size(), 2u);
  EXPECT_EQ(Active(), bath);
  EXPECT_EQ(bath->Recipe().RectifierNumber, 4);
  EXPECT_TRUE(Downloaded(sent));
  EXPECT_TRUE(bath->Online);
}

// Trailing "/", "//" and "/." all yield the same path string as panel/Bath.vorn, so the folder is
// normalised before the name is joined.
TEST_F(RemotePanelTest, TheFolderIsAPathWhateverItsSeparatorsAtTheEnd) {
  for (const std::string& folder : {panel.string(), panel.string() + "/", panel.string() + "//",
                                    (panel / ".").string() + "/"}) {
    SCOPED_TRACE(folder);
    // Windows are cleared each round, so every folder form opens Bath afresh rather than finding
    // the window from the round before.
    ClearWindows();
    Options.RemotePanelRecipeDirectory = folder;
    const Lines sent = Request("Bath");
    EXPECT_TRUE(Downloaded(sent));
    const auto name = std::find(sent.begin(), sent.end(), "SetChainName");
    ASSERT_NE(name, sent.end());
    EXPECT_EQ(*(name + 1), (panel / "Bath.vorn").string());
  }
  EXPECT_TRUE(prompter.shown.empty());
}

// sub/Bath is rejected although it stays inside the folder, so only names directly in the folder
// count; "Bath\0x" with length 6 keeps its NUL. Each name must send nothing, open nothing and make
// no call.
TEST_F(RemotePanelTest, MissingRecipesAndNamesThatLeaveTheFolderAreIgnored) {
  fs::create_directory(panel / "sub");
  WriteFileBytes(panel / "sub" / "Bath.vorn", OneOutput);
  WriteFileBytes(home / "Outside.vorn", OneOutput);
  for (const std::string& folder : {panel.string(), panel.string() + "/"}) {
    Options.RemotePanelRecipeDirectory = folder;
    for (const std::string& name :
         {std::string("Nope"), std::string(), std::string("."), std::string(".."),
          std::string("sub/Bath"), std::string("../Outside"), std::string("..\\Outside"),
          (home / "Outside").string(), std::string("sub/../../Outside"), std::string("sub/.."),
          std::string("Bath\0x", 6)}) {
      SCOPED_TRACE(folder + " " + name);
      EXPECT_TRUE(Request(name).empty());
      EXPECT_TRUE(form.MDIChildren().empty());
      EXPECT_TRUE(calls.empty());
    }
  }
  // Without a remote-panel folder no name is looked for.
  Options.RemotePanelRecipeDirectory.clear();
  // With the option empty even the valid name Bath sends nothing.
  EXPECT_TRUE(Request("Bath").empty());
  EXPECT_TRUE(form.MDIChildren().empty());
  EXPECT_TRUE(prompter.shown.empty());
}

// Five online windows plus Bath make six, and no CloseRecipeWindow call is made because every
// older window is online.
TEST_F(RemotePanelTest, SixWindowsAllOnlineAreKeptAndTheDownloadStillRuns) {
  for (const char* name : {"A.vorn", "B.vorn", "C.vorn", "D.vorn", "E.vorn"})
    AddWindow(name, 0).SetOnline(true);
  const Lines sent = Request("Bath");
  EXPECT_EQ(form.MDIChildren().size(), 6u);
  EXPECT_TRUE(Downloaded(sent));
  for (const std::string& call : calls)
    EXPECT_EQ(call.rfind("CloseRecipeWindow", 0), std::string::npos) << call;
}

// A is online and B was activated last, so C is the oldest offline window; modified with Cancel
// answered it stays, leaving six. Once unmodified it closes on the next request while D, next in
// line, survives.
TEST_F(RemotePanelTest, BeyondFiveTheLeastRecentlyUsedWindowNotOnlineIsClosedOnePerRequest) {
  TMDIChild& a = AddWindow("A.vorn", 0);
  TMDIChild& b = AddWindow("B.vorn", 0);
  TMDIChild& c = AddWindow("C.vorn", 0);
  AddWindow("D.vorn", 0);
  AddWindow("E.vorn", 0);
  a.SetOnline(true);
  form.SetActiveChild(&b);  // used lately
  // C keeps itself open: its changes are not given up.
  c.SetModified(true);
  prompter.Answer(mbCancel);
  Request("Bath");
  Lines closes;
  for (const std::string& call : calls)
    if (call.rfind("CloseRecipeWindow", 0) == 0)
      closes.push_back(call);
  EXPECT_EQ(closes, Lines{"CloseRecipeWindow C.vorn"});
  EXPECT_EQ(form.MDIChildren().size(), 6u);

  // Without changes it goes.
  c.SetModified(false);
  WriteFileBytes(panel / "Nickel.vorn", OneOutput);
  Request("Nickel");
  EXPECT_EQ(form.FindChildByFileName("C.vorn"), nullptr);
  EXPECT_NE(form.FindChildByFileName("D.vorn"), nullptr);
  EXPECT_NE(form.FindChildByFileName("Nickel.vorn"), nullptr);
}

// When opening fails, the request sends nothing and leaves no window open.
TEST_F(RemotePanelTest, NoFailureEscapes) {
  frame.openFails = true;
  EXPECT_TRUE(Request("Bath").empty());
  EXPECT_TRUE(form.MDIChildren().empty());
}

}  // namespace
