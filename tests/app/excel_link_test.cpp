// The spreadsheet link of the main window on a recording spreadsheet application, and on the
// xlsx store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "link/net_form.h"
#include "link/options.h"
#include "platform/spreadsheet.h"
#include "platform/xlsx_store.h"
#include "tests/app/fake_frame.h"
#include "tests/support/recording_spreadsheet.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

class ExcelLink : public testing::Test {
 protected:
  // Options is shared by every form. Resetting it on both sides keeps a LinkMethod set by one test
  // from reaching the next.
  ExcelLink() { Options = TOptions{}; }
  ~ExcelLink() override { Options = TOptions{}; }

  TKestrumForm& Form(ISpreadsheetApplication& application) {
    TKestrumFormContext context;
    context.Spreadsheet = &application;
    // Each call replaces the previous form. A reference returned by an earlier Form call then
    // dangles, so a test uses only the latest one.
    form = std::make_unique<TKestrumForm>(frame, net, context);
    return *form;
  }

  // The calls of a successful attachment up to the workbook search.
  Calls Attach(const std::string& connect) const {
    // The attachment prefix: connect, then the default file path set to the Samples folder with
    // the user's locale, then make visible, then count workbooks. The tests compare only these
    // four calls.
    const std::string locale = std::to_string(UserDefaultLocaleId());
    return {connect, "SetDefaultFilePath " + (folder / "Samples").string() + " " + locale,
            "SetVisible 1 " + locale, "WorkbookCount"};
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
  // Declared before frame, which keeps a reference to this list. Member order constructs it first
  // and destroys it last.
  Calls frameCalls;
  FakeFrame frame{frameCalls};
  RecordingSpreadsheet sheet;
  std::unique_ptr<TKestrumForm> form;
};

TEST_F(ExcelLink, EachLinkMethodAttachesAsItSaysOrClosesTheLinkSilently) {
  struct Case {
    int method;
    bool running;
    bool startFails;
    bool open;
    Calls calls;
  };
  // Methods 0 and 7 make no call even with an application running. Method 1 only joins a running
  // instance, so with none it stops after connecting. Method 2 also starts one, and a failed start
  // closes the link.
  const Case cases[] = {
      {0, true, false, false, {}},
      {7, true, false, false, {}},
      {1, false, false, false, {"Connect RunningInstance"}},
      {1, true, false, true, Attach("Connect RunningInstance")},
      {2, false, true, false, {"Connect RunningOrNew"}},
      {2, false, false, true, Attach("Connect RunningOrNew")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    RecordingSpreadsheet application;
    application.isRunning = c.running;
    application.startFails = c.startFails;
    Options.LinkMethod = static_cast<std::uint8_t>(c.method);
    TKestrumForm& form = Form(application);

    EXPECT_EQ(form.OpenExcelLink() != nullptr, c.open);
    EXPECT_EQ(form.ExcelLinkOpen, c.open);
    EXPECT_EQ(form.ExcelLinkEnabled, c.open);
    Calls calls = application.calls;
    if (c.open) {
      // Cut to the attachment prefix, since the workbook search that follows depends on the
      // workbooks present.
      calls.resize(4);
    }
    EXPECT_EQ(calls, c.calls);
    // Closed: the next attempt answers at once.
    if (!c.open) {
      // After a silent failure the link stays closed, so a second OpenExcelLink returns null
      // without touching the application.
      application.calls.clear();
      EXPECT_EQ(form.OpenExcelLink(), nullptr);
      EXPECT_TRUE(application.calls.empty());
    }
  }
  // No failure above may reach the user as a prompt.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExcelLink, AMarkedWorkbookIsReusedElseOneIsAddedFromTheTemplateWhenThere) {
  Options.LinkMethod = 2;
  const std::string locale = std::to_string(UserDefaultLocaleId());
  // Neither name carries the mark, so both are walked and passed over.
  sheet.AddBook("Book1");
  sheet.AddBook("Other");
  TKestrumForm& form = Form(sheet);

  // Two strangers: a new, empty workbook, titled.
  ASSERT_NE(form.OpenExcelLink(), nullptr);
  // Skip the four attachment calls and keep only the workbook search and what follows it.
  Calls tail(sheet.calls.begin() + 4, sheet.calls.end());
  EXPECT_EQ(tail, (Calls{"Workbook 1", "Name Book1", "Workbook 2", "Name Other",
                         "AddWorkbook (empty) " + locale, "SetTitle Kestrum3 Kestrum " + locale}));
  EXPECT_EQ(form.ExcelWorkbook, sheet.books[2].get());

  // Its name carries the mark: the next attempt takes it and adds nothing.
  sheet.calls.clear();
  ASSERT_NE(form.OpenExcelLink(), nullptr);
  tail.assign(sheet.calls.begin() + 4, sheet.calls.end());
  EXPECT_EQ(tail, (Calls{"Workbook 1", "Name Book1", "Workbook 2", "Name Other", "Workbook 3",
                         "Name Kestrum3"}));
  EXPECT_EQ(sheet.books.size(), 3U);

  // With the template there, a new workbook is based on it.
  fs::create_directories(folder / "Samples");
  // A fresh application has no marked workbook, so the next attempt adds one. With the template
  // file present, that workbook is based on it instead of being empty.
  std::ofstream(folder / "Samples" / "Kestrum.xls") << "template";
  RecordingSpreadsheet fresh;
  TKestrumForm& second = Form(fresh);
  ASSERT_NE(second.OpenExcelLink(), nullptr);
  EXPECT_EQ(fresh.calls.at(4), "AddWorkbook Kestrum.xls " + locale);
}

TEST_F(ExcelLink, AFailureAtAnyCallClosesTheLinkUntilTheCommandReArmsIt) {
  Options.LinkMethod = 2;
  // The failure moves through each of the first six calls in turn, covering the attachment and the
  // start of the search.
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    RecordingSpreadsheet application;
    application.throwAtCall = k;
    TKestrumForm& form = Form(application);
    EXPECT_EQ(form.OpenExcelLink(), nullptr);
    EXPECT_FALSE(form.ExcelLinkEnabled);

    // Options|Open Excel link tries again; the user's start counts as a running application.
    application.throwAtCall = 0;
    // Method 1 with no running instance would close the link again. The click's own start is what
    // counts as running here.
    Options.LinkMethod = 1;
    application.isRunning = false;
    form.ExcelLinkClick();
    EXPECT_TRUE(form.ExcelLinkOpen);
    // The user's start is recorded at index k, right after what the failed attempt left.
    EXPECT_EQ(application.calls.at(static_cast<std::size_t>(k)), "StartedByUser");
    Options.LinkMethod = 2;
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExcelLink, TheStoreWritesTheLinkWorkbookIntoSamples) {
  Options.LinkMethod = 1;
  // The store is rooted elsewhere, yet the workbook lands under Samples: the default file path set
  // while attaching decides where it goes.
  XlsxStore store(folder / "elsewhere");
  TKestrumForm& form = Form(store);

  // Only when running: not started yet in this run.
  EXPECT_EQ(form.OpenExcelLink(), nullptr);
  form.ExcelLinkClick();
  ASSERT_TRUE(form.ExcelLinkOpen);
  EXPECT_EQ(form.ExcelWorkbook->Name(), "Kestrum1");
  EXPECT_TRUE(fs::exists(folder / "Samples" / "Kestrum1.xlsx"));
  // A second attempt finds the marked workbook, returns the same object and adds no other, so the
  // count stays at one.
  EXPECT_EQ(form.OpenExcelLink(), form.ExcelWorkbook);
  EXPECT_EQ(store.WorkbookCount(), 1);
}

}  // namespace
