// A recipe window's Samples and Scope pages: the channel rows its rectifier reports, the clicks
// that mark the recipe modified and queue scope settings, and the sampling of ticked channels
// into a workbook sheet.
#include <gtest/gtest.h>

#include <limits>

#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_workbook.h"
#include "tests/support/scoped_zone.h"

namespace {

using Lines = std::vector<std::string>;

// Each test gets a window bound to rectifier 1, which reports channels 0 and 3 as present, a Vin
// block and a scope. The window starts on-line and unmodified, and its file name is used to name
// the sheet.
class SamplesTest : public RecipeWindowTest {
 protected:
  // Members are initialized before this body runs, in declaration order. So the zone is fixed
  // first, and rectifier 1 exists by the time its channels are filled in here.
  SamplesTest() : zone_("UTC0") {
    rectifier.FlashData.HasVin = true;
    rectifier.HasScope = true;
    for (int k : {0, 3}) {
      rectifier.SamplerChannels[k].Present = true;
      rectifier.SamplerChannels[k].Name = "Ch" + std::to_string(k);
      rectifier.SamplerChannels[k].Unit = "V" + std::to_string(k);
    }
    NewWindow();
    window->Recipe().FileName = "/data/recipes/bath.vorn";
    window->Recipe().BindRectifier(1);
    // Binding and setting up may mark the recipe modified, so each test starts from an unmodified,
    // on-line window.
    window->SetModified(false);
    window->SetOnline(true);
  }

  // The window's recipe runs in its rectifier.
  void Run() { rectifier.SetRunState(Running); }

  // Fixes the time zone and locale so the date and time text written into cells does not depend on
  // the machine running the test.
  ScopedZoneAndLocale zone_;
  // Registered as rectifier 1, which is the number the constructor binds to.
  TRectifier& rectifier = AddRectifier(1);
  RecordingWorkbook book;
  FakeClock clock;
};

// Column 0 of VinStringGrid holds the channel name, column 1 the reading and column 2 the unit.
TEST_F(SamplesTest, ChannelRowsFollowTheRectifiersReport) {
  TMDIChild& w = *window;
  EXPECT_FALSE(w.Shown.OnlineQPanelVisible);
  EXPECT_TRUE(w.Shown.SamplesTabSheetEnabled);
  EXPECT_TRUE(w.Shown.ScopeTabSheetEnabled);
  EXPECT_EQ(w.Shown.VinStringGrid[3], (std::array<std::string, 3>{"Ch3", "", "V3"}));
  EXPECT_TRUE(w.Shown.ChannelControls[3].XLBox.Enabled);
  EXPECT_TRUE(w.Shown.ChannelControls[3].ScopeButton.Enabled);

  // A channel that goes away is emptied, disabled and unchecked; one that comes shows.
  w.XLBoxClick(3, true);
  // These readings go into column 1 and show what a refresh keeps: channel 3 loses its name and
  // unit, but its reading stays.
  w.SetChannelReading(3, "1.25", 1.25);
  w.SetChannelReading(0, "0.50", 0.5);
  rectifier.SamplerChannels[3].Present = false;
  rectifier.SamplerChannels[5].Present = true;
  rectifier.SamplerChannels[5].Name = "Ch5";
  rectifier.FlashData.QMeter = true;
  rectifier.HasScope = false;
  // Reads the rectifier's report into Shown again. QMeter drives the on-line Q panel, HasVin the
  // Samples page and HasScope the Scope page.
  w.Recipe().RefreshRectifierBinding();
  EXPECT_TRUE(w.Shown.OnlineQPanelVisible);
  EXPECT_TRUE(w.Shown.SamplesTabSheetEnabled);
  EXPECT_FALSE(w.Shown.ScopeTabSheetEnabled);
  EXPECT_EQ(w.Shown.VinStringGrid[3], (std::array<std::string, 3>{"", "1.25", ""}));
  EXPECT_FALSE(w.Shown.ChannelControls[3].XLBox.Enabled);
  EXPECT_FALSE(w.Shown.ChannelControls[3].XLBox.Checked);
  EXPECT_FALSE(w.Shown.ChannelControls[3].ScopeButton.Enabled);
  EXPECT_EQ(w.Shown.VinStringGrid[5][0], "Ch5");
  EXPECT_TRUE(w.Shown.ChannelControls[5].XLBox.Enabled);

  // Only the readings' column is emptied.
  w.ClearChannelValues();
  EXPECT_EQ(w.Shown.VinStringGrid[0], (std::array<std::string, 3>{"Ch0", "", "V0"}));
  EXPECT_EQ(w.Shown.VinStringGrid[3][1], "");

  // Without the Vin block the Samples page is disabled, even though channels 0 and 5 are still
  // present.
  rectifier.FlashData.HasVin = false;
  w.Recipe().RefreshRectifierBinding();
  EXPECT_FALSE(w.Shown.SamplesTabSheetEnabled);
}

// A rectifier added as not connected is shown as Disconnected. Its pages and channel rows come
// only from a block it reported earlier, never from the names it was configured with.
TEST_F(SamplesTest, ARectifierThatIsNotConnectedOffersWhatItReportedAndNoMore) {
  struct Case {
    const char* name;
    std::uint16_t number;
    bool reported;  // it reported its block at a connection before
  };
  for (const Case& c : {Case{"never connected", 2, false}, Case{"connected before", 3, true}}) {
    SCOPED_TRACE(c.name);
    // The channels keep their names from rectifiers.cfg whether or not they were reported.
    TRectifier& other = AddRectifier(c.number, false);
    for (TSamplerChannel& channel : other.SamplerChannels)
      channel.Name = "n/a";
    if (c.reported) {
      other.FlashData.QMeter = true;
      other.FlashData.HasVin = true;
      other.HasScope = true;
      other.SamplerChannels[2] = {.Present = true, .Enabled = true, .Name = "Temp", .Unit = "C"};
    }
    TMDIChild& w = NewWindow();
    w.Recipe().BindRectifier(c.number);
    EXPECT_EQ(w.Shown.RectifierLabel, "#" + std::to_string(c.number) + ": Disconnected");
    EXPECT_EQ(w.Shown.OnlineQPanelVisible, c.reported);
    EXPECT_EQ(w.Shown.SamplesTabSheetEnabled, c.reported);
    EXPECT_EQ(w.Shown.ScopeTabSheetEnabled, c.reported);
    for (int k = 0; k < 8; ++k) {
      // Only channel 2 was reported, so every other row must stay empty, disabled and unchecked
      // despite its "n/a" name.
      const bool present = c.reported && k == 2;
      EXPECT_EQ(w.Shown.VinStringGrid[k][0], present ? "Temp" : "") << k;
      EXPECT_EQ(w.Shown.VinStringGrid[k][2], present ? "C" : "") << k;
      EXPECT_EQ(w.Shown.ChannelControls[k].XLBox.Enabled, present) << k;
      EXPECT_EQ(w.Shown.ChannelControls[k].ScopeButton.Enabled, present) << k;
      if (!present) {
        EXPECT_FALSE(w.Shown.ChannelControls[k].XLBox.Checked) << k;
        EXPECT_FALSE(w.Shown.ChannelControls[k].ScopeButton.Checked) << k;
      }
    }
  }
}

// Every click marks the recipe modified and leaves the window on-line without a status text. Scope
// clicks also queue a command and then its argument in PostList. The XLBox click queues nothing.
TEST_F(SamplesTest, ClicksMarkTheRecipeModifiedKeepTheWindowOnLineAndQueueScopeSettings) {
  struct Case {
    const char* name;
    void (*click)(TMDIChild&);
    Lines postList;
  };
  const Case cases[] = {
      {"XLBox 3", [](TMDIChild& w) { w.XLBoxClick(3, true); }, {}},
      {"ScopeButton 3", [](TMDIChild& w) { w.ScopeButtonClick(3); }, {"SetScopeByte", "3"}},
      {"TB250", [](TMDIChild& w) { w.TB250Click(); }, {"SetScopeTime", "250"}},
      {"TB1", [](TMDIChild& w) { w.TB1Click(); }, {"SetScopeTime", "1"}},
      {"TB5", [](TMDIChild& w) { w.TB5Click(); }, {"SetScopeTime", "5"}},
      {"TB10", [](TMDIChild& w) { w.TB10Click(); }, {"SetScopeTime", "10"}},
      {"TB50", [](TMDIChild& w) { w.TB50Click(); }, {"SetScopeTime", "50"}},
  };
  // All cases share one window, so the modified flag, the on-line flag and PostList are reset
  // before each click to show only that click's effect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild& w = *window;
    w.SetModified(false);
    w.SetOnline(true);
    w.PostList.clear();
    c.click(w);
    EXPECT_TRUE(w.Recipe().Modified);
    EXPECT_TRUE(w.Online);
    EXPECT_EQ(w.Shown.StatusTexts[0], "");  // no status text
    EXPECT_EQ(w.PostList, c.postList);
  }
}

TEST_F(SamplesTest, ClicksSetTheSettingsTheyStandFor) {
  TMDIChild& w = *window;
  w.XLBoxClick(3, true);
  w.XLBoxClick(0, true);
  // Bit k of SampleMask stands for channel k: channels 3 and 0 give 0b1001, and unticking channel
  // 0 leaves 0b1000.
  EXPECT_EQ(w.Recipe().SampleMask, 0b1001);
  w.XLBoxClick(0, false);
  EXPECT_EQ(w.Recipe().SampleMask, 0b1000);

  // The scope buttons are one radio group; a second click keeps the button checked.
  w.ScopeButtonClick(3);
  w.ScopeButtonClick(3);
  EXPECT_EQ(w.Recipe().ScopeChannel, 3);
  EXPECT_TRUE(w.Shown.ChannelControls[3].ScopeButton.Checked);
  EXPECT_FALSE(w.Shown.ChannelControls[0].ScopeButton.Checked);
  EXPECT_EQ(w.Shown.ScopeChannelLabel, "Ch3");

  // The recipe keeps a time-base index, not the value that TB10 posts in the previous test.
  w.TB10Click();
  EXPECT_EQ(w.Recipe().TimeBase, 3);
  EXPECT_EQ(w.Shown.TimeLabel, "1 s");
  EXPECT_EQ(w.Shown.CheckedTimeBase, 3);
}

// Rows 1 to 5 hold the header. Channel k goes in column C plus k, with its name in row 4 and its
// unit in row 5, so channel 0 lands in C and channel 3 in F. The sheet is named after the file
// name without its directory.
TEST_F(SamplesTest, OpeningTheSheetWritesItsHeaderAndRowsStartAtSix) {
  host.workbook = &book;
  window->OpenExcelSheet();
  ASSERT_TRUE(window->Sampling());
  EXPECT_EQ(window->NextRow(), 6);
  ASSERT_EQ(book.sheets.size(), 1u);
  const RecordingWorkbook::Sheet& sheet = book.sheets.front();
  EXPECT_EQ(sheet.name, "bath.vorn");
  using V = RecordingWorkbook::TValue;
  const std::map<std::string, V> header = {
      {"A1", V{std::string("Samples from Kestrum")}},
      {"A2", V{std::string("Recipe")}},
      {"B2", V{std::string("bath.vorn")}},
      {"A3", V{std::string("Date")}},
      {"B3", V{std::string("01/01/26")}},
      {"A4", V{std::string("PC Time")}},
      {"B4", V{std::string("Time (s)")}},
      // Every present channel, ticked or not.
      {"C4", V{std::string("Ch0")}},
      {"C5", V{std::string("V0")}},
      {"F4", V{std::string("Ch3")}},
      {"F5", V{std::string("V3")}},
  };
  EXPECT_EQ(sheet.cells, header);
}

TEST_F(SamplesTest, RowsOnlyWhenBoundSamplingRunningAndAPresentChannelTicked) {
  host.workbook = &book;
  TMDIChild& w = *window;
  w.OpenExcelSheet();
  // A row counts as written only when NextRow moves on by exactly one during a single timer tick.
  const auto rowWritten = [&] {
    const std::int32_t before = w.NextRow();
    w.XLTimerTimer();
    return w.NextRow() == before + 1;
  };
  EXPECT_FALSE(rowWritten()) << "not running";
  Run();
  EXPECT_FALSE(rowWritten()) << "no channel ticked";
  // Ticked directly on the control, without XLBoxClick, for a channel the rectifier does not
  // report; such a tick must not cause a row.
  w.Shown.ChannelControls[5].XLBox.Checked = true;  // a channel the rectifier does not have
  EXPECT_FALSE(rowWritten()) << "only an absent channel ticked";
  w.XLBoxClick(3, true);
  // The row takes its values from ChannelValues, but only for ticked channels, so channel 0's 9 is
  // never written.
  w.ChannelValues[3] = 2.5;
  w.ChannelValues[0] = 9;
  ASSERT_TRUE(rowWritten());
  const RecordingWorkbook::Sheet& sheet = book.sheets.front();
  // The fixed zone and the fake clock make the PC-time text predictable. B holds the seconds
  // column, which is 0 because the clock is never advanced.
  EXPECT_EQ(sheet.cells.at("A6"), RecordingWorkbook::TValue{std::string("00:00:00")});
  EXPECT_EQ(sheet.cells.at("B6"), RecordingWorkbook::TValue{std::int64_t{0}});
  EXPECT_EQ(sheet.cells.at("F6"), RecordingWorkbook::TValue{2.5});
  EXPECT_FALSE(sheet.cells.contains("C6")) << "channel 0 is not ticked";

  w.SetOnline(false);
  EXPECT_FALSE(rowWritten()) << "off-line";
  w.SetOnline(true);
  // Binding number 0 leaves the window without a rectifier.
  w.Recipe().BindRectifier(0);
  EXPECT_FALSE(rowWritten()) << "no rectifier";
}

// Without host.workbook there is nothing to write to, so opening the sheet leaves sampling off.
TEST_F(SamplesTest, WithoutALinkOrAfterAFailureSamplingStaysOff) {
  Run();
  window->XLBoxClick(0, true);
  window->OpenExcelSheet();
  EXPECT_FALSE(window->Sampling()) << "no link";

  // failOn names the one workbook call that fails. Opening must swallow that failure, leave
  // sampling off and make later ticks call nothing at all.
  host.workbook = &book;
  // (A lookup that fails is a sheet that is not there.)
  for (const char* failing : {"add", "name", "cell bath.vorn!B3"}) {
    SCOPED_TRACE(failing);
    book = RecordingWorkbook{};
    book.failOn = failing;
    // The previous window is dropped before the next one is made against the fresh book.
    window = nullptr;
    NewWindow();
    window->Recipe().FileName = "bath.vorn";
    window->Recipe().BindRectifier(1);
    window->SetOnline(true);
    window->XLBoxClick(0, true);
    EXPECT_NO_THROW(window->OpenExcelSheet());
    EXPECT_FALSE(window->Sampling());
    const std::size_t calls = book.calls.size();
    window->XLTimerTimer();
    EXPECT_EQ(book.calls.size(), calls) << "no row";
  }
}

// A failing cell write during a tick leaves NextRow at 6 and sampling on, so the next tick writes
// row 6 again and then moves on to 7.
TEST_F(SamplesTest, AFailingRowIsSkippedAndItsRowNumberKept) {
  host.workbook = &book;
  Run();
  window->XLBoxClick(0, true);
  window->OpenExcelSheet();
  book.failOn = "cell bath.vorn!B6";
  window->XLTimerTimer();
  EXPECT_EQ(window->NextRow(), 6);
  EXPECT_TRUE(window->Sampling());
  book.failOn.clear();
  window->XLTimerTimer();
  EXPECT_EQ(window->NextRow(), 7);
}

// Reopening a sheet the window already owns carries on from the next row: two ticks wrote rows 6
// and 7, so the next row is 8.
TEST_F(SamplesTest, ReopeningItsOwnSheetGoesOnBelowAndAForeignSheetGetsAFreeName) {
  host.workbook = &book;
  Run();
  window->XLBoxClick(0, true);
  window->OpenExcelSheet();
  window->XLTimerTimer();
  window->XLTimerTimer();
  // A pause and a resume open the sheet again: the run's rows stay.
  window->OpenExcelSheet();
  EXPECT_TRUE(window->Sampling());
  EXPECT_EQ(window->NextRow(), 8);
  EXPECT_EQ(book.sheets.size(), 1u);
  window->XLTimerTimer();
  EXPECT_TRUE(book.sheets.front().cells.contains("A8"));

  // Another window of the same file name finds the sheets of the first.
  book.AddWorksheetBeforeFirst().SetName("bath.vorn (2)");
  // The second window has a different directory but the same file name. Because "bath.vorn" and
  // "bath.vorn (2)" are both taken, its new sheet, added before the first one, becomes "bath.vorn
  // (3)".
  auto other = std::make_unique<TMDIChild>(Context());
  other->FormCreate();
  other->Recipe().FileName = "/elsewhere/bath.vorn";
  other->Recipe().BindRectifier(1);
  other->OpenExcelSheet();
  EXPECT_TRUE(other->Sampling());
  EXPECT_EQ(other->NextRow(), 6);
  EXPECT_EQ(book.sheets.front().name, "bath.vorn (3)");
  // 11 header cells, plus rows 6 to 8 with three cells each: A, B and C for channel 0.
  EXPECT_EQ(book.Find("bath.vorn")->cells.size(), 11u + 3 * 3)
      << "the first window's sheet untouched";
}

// 65535 ticks starting at row 6 leave NextRow at 65541 + 1. The next address, A65541, shows the
// row number is not wrapped at sixteen bits.
TEST_F(SamplesTest, RowsGoOnPastTheSixteenBitRowCount) {
  host.workbook = &book;
  Run();
  window->XLBoxClick(3, true);
  window->OpenExcelSheet();
  for (int i = 0; i < 65535; ++i)
    window->XLTimerTimer();
  book.calls.clear();
  window->XLTimerTimer();
  EXPECT_EQ(window->NextRow(), 65535 + 6 + 1);
  EXPECT_EQ(book.calls.front(), "cell bath.vorn!A65541");
}

}  // namespace
