// The point list editor's logic on the designer's working copy: its list texts, the row split,
// adding with every refusal, deleting the row's own point (also where two decimals cannot hold
// every per-mille step), and Cancel undoing everything.
#include "designer/vertex_dlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/designer/designer_fixture.h"
#include "tests/recipe/same_waveform.h"

namespace {

using Points = std::vector<TWaveformPoint>;

// The active track as "(x,y)(x,y)...".
std::string Track(const TWaveform& w) {
  std::string text;
  for (std::int32_t i = 0; i <= w.GetHigh(); ++i)
    text +=
        "(" + std::to_string(w.GetPoints()[i].X) + "," + std::to_string(w.GetPoints()[i].Y) + ")";
  return text;
}

}  // namespace

TEST(VertexDlgTexts, ARowIsTheTimeWholeAndTheValueWithTwoDecimals) {
  const std::pair<std::pair<double, double>, const char*> cases[] = {
      {{10, 2.5}, "10 ; 2.50"},
      {{0, 0}, "0 ; 0.00"},
      {{65500, -10}, "65500 ; -10.00"},
      {{30, 0.666}, "30 ; 0.67"},
      {{7, 1.005}, "7 ; 1.00"}};  // 1.005 lies just below, so it is written 1.00
  for (const auto& [value, text] : cases)
    EXPECT_EQ(TVertexDlg::ItemText(value.first, value.second), text);
}

TEST(VertexDlgTexts, ParseItemSplitsAtTheFirstSeparator) {
  struct Case {
    const char* item;
    bool parsed;
    const char* x;
    const char* y;
    double xValue, yValue;
  };
  const Case cases[] = {{"10 ; 2.50", true, "10", "2.50", 10, 2.5},
                        {"0 ; -1000", true, "0", "-1000", 0, -1000},
                        {"12 ; ", true, "12", "", 12, 0},
                        {"a ; b", true, "a", "b", 0, 0},
                        {" ; 2.50", false, "", "", 0, 0},
                        {"10;2.50", false, "", "", 0, 0},
                        {"", false, "", "", 0, 0}};
  for (const Case& c : cases) {
    const std::optional<TVertexItem> item = TVertexDlg::ParseItem(c.item);
    ASSERT_EQ(item.has_value(), c.parsed) << c.item;
    if (!item)
      continue;
    EXPECT_EQ(item->XText, c.x) << c.item;
    EXPECT_EQ(item->YText, c.y) << c.item;
    EXPECT_EQ(item->X, c.xValue) << c.item;
    EXPECT_EQ(item->Y, c.yValue) << c.item;
  }
}

namespace {

class VertexDlgTest : public DesignerTest {
 protected:
  // Opens the point list editor on the element's waveform (XScale 100); the script runs while
  // it is shown and says whether it closes with "&Save".
  void EditPoints(const std::function<bool()>& script) {
    Edit([&] {
      form.Working->XScale = 100;
      vertexView.script = script;
      form.VertexEditorClick();
    });
  }
  void Type(const char* x, const char* y) {
    vertex.YEditKeyDown();
    vertex.XEditChange(x);
    vertex.YEditChange(y);
  }
};

struct AddCase {
  const char* name;
  std::int32_t yMax;
  Points before;
  const char* x;
  const char* y;
  const char* error;  // nullptr: added
  const char* xShown;
  const char* yShown;
  const char* after;  // the track after the add
};

class VertexAdd : public VertexDlgTest, public testing::WithParamInterface<AddCase> {};

}  // namespace

TEST_P(VertexAdd, AddsTheTypedPointOrRefusesItWithItsBox) {
  const AddCase& c = GetParam();
  rectifier->MaxIc = c.yMax;
  SetTrack(link->Waveform, apCurrent, c.before);
  EditPoints([&]() -> bool {
    const std::vector<std::string> rows = vertex.Shown.Items;
    Type(c.x, c.y);
    EXPECT_TRUE(vertex.Shown.AddEnabled);
    vertex.AddButtonClick();
    EXPECT_EQ(Track(*form.Working), c.after);
    EXPECT_EQ(vertex.Shown.XText, c.xShown);
    EXPECT_EQ(vertex.Shown.YText, c.yShown);
    EXPECT_FALSE(vertex.Shown.AddEnabled);
    if (c.error == nullptr) {
      EXPECT_TRUE(prompter.shown.empty());
      EXPECT_EQ(form.Modified, 1);
      EXPECT_EQ(vertex.Shown.Items.size(), rows.size() + 1);
    } else {
      // Refused: neither the list nor the waveform changed.
      EXPECT_EQ(prompter.shown.size(), 1u);
      if (prompter.shown.size() != 1)
        return true;
      EXPECT_EQ(prompter.shown[0].caption, "Error");
      EXPECT_EQ(prompter.shown[0].text, c.error);
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(prompter.shown[0].buttons, mbOk);
      EXPECT_EQ(vertex.Shown.Items, rows);
      EXPECT_EQ(form.Modified, 0);
    }
    return true;
  });
}

namespace {

constexpr const char* XError = "X value is out of range";
constexpr const char* YError = "Y value is out of range";
constexpr const char* AddError =
    "Can not add the point because it already exists or \rthere are too many points in the "
    "waveform";

Points FullTrack() {
  Points points;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i)
    points.push_back({i / 2, 0});
  return points;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, VertexAdd,
    testing::Values(
        AddCase{"RoundsXAndShowsIt",
                10,
                {{0, 0}},
                "12.6",
                "2.5",
                nullptr,
                "13",
                "2.50",
                "(0,0)(13,250)"},
        AddCase{"YAtFullScaleWithinRounding",
                10,
                {{0, 0}},
                "20",
                "10.004",
                nullptr,
                "20",
                "10.00",
                "(0,0)(20,1000)"},
        // y is taken back from its two-decimal text: 0.666 A on a 2 A scale is 333 per-mille,
        // shown 0.67, added as 335.
        AddCase{"YTakenBackFromItsText",
                2,
                {{0, 0}},
                "30",
                "0.666",
                nullptr,
                "30",
                "0.67",
                "(0,0)(30,335)"},
        AddCase{"XNegative", 10, {{0, 0}}, "-5", "1", XError, "-5", "1", "(0,0)"},
        // Rounded before it is checked: onto the ends of the axis, or just off them.
        AddCase{"XJustBelowZeroRoundsToZero",
                10,
                {{0, 0}},
                "-0.4",
                "1",
                nullptr,
                "0",
                "1.00",
                "(0,0)(0,100)"},
        AddCase{"XJustAboveTheScaleRoundsToIt",
                10,
                {{0, 0}},
                "100.3",
                "1",
                nullptr,
                "100",
                "1.00",
                "(0,0)(100,100)"},
        AddCase{"XHalfBelowZeroRoundsToEvenZero",
                10,
                {{0, 0}},
                "-0.5",
                "1",
                nullptr,
                "0",
                "1.00",
                "(0,0)(0,100)"},
        AddCase{"XRoundsBelowZero", 10, {{0, 0}}, "-0.6", "1", XError, "-1", "1", "(0,0)"},
        AddCase{"XHalfAboveTheScaleRoundsToEvenScale",
                10,
                {{0, 0}},
                "100.5",
                "1",
                nullptr,
                "100",
                "1.00",
                "(0,0)(100,100)"},
        AddCase{"XAboveTheScale", 10, {{0, 0}}, "100.6", "1", XError, "101", "1", "(0,0)"},
        AddCase{"XHuge", 10, {{0, 0}}, "1e300", "1", XError, "1e300", "1", "(0,0)"},
        AddCase{"XNotANumber", 10, {{0, 0}}, "ten", "1", XError, "ten", "1", "(0,0)"},
        AddCase{"XEmpty", 10, {{0, 0}}, "", "1", XError, "", "1", "(0,0)"},
        AddCase{"YAboveFullScale", 10, {{0, 0}}, "20", "10.1", YError, "20", "10.1", "(0,0)"},
        AddCase{"YBelowFullScale", 10, {{0, 0}}, "20", "-10.1", YError, "20", "-10.1", "(0,0)"},
        AddCase{"YHuge", 10, {{0, 0}}, "20", "1e300", YError, "20", "1e300", "(0,0)"},
        AddCase{"YNotANumber", 10, {{0, 0}}, "20", "high", YError, "20", "high", "(0,0)"},
        // Without a scale no value is a point: not even 0 passes as "in range".
        AddCase{"YOnAnAxisWithoutScale", 0, {{0, 0}}, "20", "0", YError, "20", "0", "(0,0)"},
        AddCase{"AnExistingPoint",
                10,
                {{0, 0}, {20, 500}},
                "20",
                "5",
                AddError,
                "20",
                "5.00",
                "(0,0)(20,500)"},
        AddCase{"ATimeWithTwoPoints",
                10,
                {{0, 0}, {20, 500}, {20, -500}},
                "20",
                "1",
                AddError,
                "20",
                "1.00",
                "(0,0)(20,500)(20,-500)"}),
    [](const testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST_F(VertexDlgTest, AFullTrackTakesNoMorePoint) {
  SetTrack(link->Waveform, apCurrent, FullTrack());
  EditPoints([&]() -> bool {
    Type("100", "1");
    vertex.AddButtonClick();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{AddError});
    EXPECT_EQ(form.Working->GetHigh(), WaveformTrackSize - 1);
    return true;
  });
}

TEST_F(VertexDlgTest, ListsTheTrackInTheUnitsOfThePlotAndOpensWithNothingToDo) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 250}, {10, -1000}});
  EditPoints([&]() -> bool {
    EXPECT_EQ(vertex.Shown.Items,
              (std::vector<std::string>{"0 ; 0.00", "10 ; 2.50", "10 ; -10.00"}));
    EXPECT_EQ(vertex.Shown.ItemIndex, -1);
    EXPECT_EQ(vertex.Shown.XText, "");
    EXPECT_EQ(vertex.Shown.YText, "");
    EXPECT_FALSE(vertex.Shown.AddEnabled);
    EXPECT_FALSE(vertex.Shown.DeleteEnabled);
    EXPECT_FALSE(vertex.Shown.AddDefault);
    EXPECT_NE(vertex.Backup, nullptr);

    // A row: its point marked, its texts in the edits, Delete as the point rules allow.
    vertex.PointListClick(1);
    EXPECT_EQ(form.Highlight, 1);
    EXPECT_EQ(vertex.Shown.XText, "10");
    EXPECT_EQ(vertex.Shown.YText, "2.50");
    EXPECT_TRUE(vertex.Shown.DeleteEnabled);
    EXPECT_FALSE(vertex.Shown.AddEnabled);
    // The lone point at time 0 stays.
    vertex.PointListClick(0);
    EXPECT_FALSE(vertex.Shown.DeleteEnabled);
    // Typing: no row, no Delete, Add is the default button.
    vertex.YEditKeyDown();
    EXPECT_EQ(vertex.Shown.ItemIndex, -1);
    EXPECT_FALSE(vertex.Shown.DeleteEnabled);
    EXPECT_TRUE(vertex.Shown.AddEnabled);
    EXPECT_TRUE(vertex.Shown.AddDefault);
    return false;
  });
  // The showing left no mark and no backup.
  EXPECT_EQ(form.Highlight, -1);
  EXPECT_EQ(vertex.Backup, nullptr);
}

TEST_F(VertexDlgTest, DeleteRemovesTheRowsPointAndEmptiesTheEdits) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 250}, {20, 500}});
  EditPoints([&]() -> bool {
    vertex.PointListClick(1);
    vertex.DeleteButtonClick();
    EXPECT_EQ(Track(*form.Working), "(0,0)(20,500)");
    EXPECT_EQ(vertex.Shown.Items, (std::vector<std::string>{"0 ; 0.00", "20 ; 5.00"}));
    EXPECT_EQ(vertex.Shown.ItemIndex, -1);
    EXPECT_FALSE(vertex.Shown.DeleteEnabled);
    EXPECT_EQ(vertex.Shown.XText, "");
    EXPECT_EQ(vertex.Shown.YText, "");
    EXPECT_EQ(form.Highlight, -1);
    EXPECT_EQ(form.Modified, 1);
    // Nothing selected, or a point the rules keep: nothing happens.
    vertex.DeleteButtonClick();
    vertex.PointListClick(0);
    vertex.DeleteButtonClick();
    EXPECT_EQ(Track(*form.Working), "(0,0)(20,500)");
    return true;
  });
  EXPECT_EQ(Track(link->Waveform), "(0,0)(20,500)");
}

TEST_F(VertexDlgTest, OnASmallScaleDeleteTakesTheListedPointNotItsTextsNeighbour) {
  // 2 A full scale: 2 mA a per-mille, two decimals every 5 per-mille. 333 and 334 both show as
  // 0.67, which turns back into 335: at the edge re-reading the text would name neither point.
  rectifier->MaxIc = 2;
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 333}, {10, 334}, {20, 711}});
  EditPoints([&]() -> bool {
    EXPECT_EQ(vertex.Shown.Items,
              (std::vector<std::string>{"0 ; 0.00", "10 ; 0.67", "10 ; 0.67", "20 ; 1.42"}));
    vertex.PointListClick(3);
    EXPECT_TRUE(vertex.Shown.DeleteEnabled);
    vertex.DeleteButtonClick();
    EXPECT_EQ(Track(*form.Working), "(0,0)(10,333)(10,334)");
    // The edge's upper point goes, the lower one stays.
    vertex.PointListClick(2);
    vertex.DeleteButtonClick();
    EXPECT_EQ(Track(*form.Working), "(0,0)(10,333)");
    return true;
  });
}

TEST_F(VertexDlgTest, CancelRestoresTheWaveformAndRepaintsButLeavesModified) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {50, 500}});
  std::unique_ptr<TWaveform> opened;
  Edit([&] {
    opened = std::make_unique<TWaveform>(*form.Working);
    int repaints = 0;
    vertexView.script = [&] {
      for (const char* x : {"10", "20"}) {
        Type(x, "1");
        vertex.AddButtonClick();
      }
      vertex.PointListClick(3);
      vertex.DeleteButtonClick();
      EXPECT_EQ(Track(*form.Working), "(0,0)(10,100)(20,100)");
      repaints = view.repaints;
      return false;
    };
    form.VertexEditorClick();
    EXPECT_TRUE(SameWaveform(*form.Working, *opened));
    EXPECT_GT(view.repaints, repaints);
    EXPECT_EQ(form.Modified, 1);
  });
  // Modified stays 1: the copy goes back, equal to the waveform as it was.
  EXPECT_TRUE(SameWaveform(link->Waveform, *opened));
}
