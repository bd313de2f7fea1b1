// The designer tools on the designer's logic with fake dialogs: the special shapes and Clear,
// amplitude scaling, "&Other %", the function and grid dialogs with what they do to Modified, the
// point list editor from the menu and the right click, the points list, and the test handle.
#include <gtest/gtest.h>

#include "tests/designer/designer_fixture.h"
#include "tests/recipe/same_waveform.h"

namespace {

using Points = std::vector<TWaveformPoint>;

// The active track of a waveform.
Points Track(const TWaveform& w) {
  return Points(w.GetPoints().begin(), w.GetPoints().begin() + (w.GetHigh() + 1));
}

// Points as "(x,y)(x,y)...", which a failing comparison shows whole.
std::string Text(const Points& points) {
  std::string text;
  for (const TWaveformPoint& p : points)
    text += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  return text;
}

struct ShapeCase {
  const char* name;
  void (TDesignForm::*command)();
  TPolarity polarity;
  std::int32_t yMax;
  std::int32_t xScale;
  Points expected;
};

class Shapes : public DesignerTest, public testing::WithParamInterface<ShapeCase> {};

}  // namespace

TEST_P(Shapes, ReplaceTheActiveTrackAndMarkTheCopyModified) {
  const ShapeCase& c = GetParam();
  rectifier->Polarity = c.polarity;
  rectifier->MaxIc = c.yMax;
  link->Waveform.FuncType = ftCurrentVoltage;
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 300}, {20, 300}, {30, 0}, {40, -200}});
  SetTrack(link->Waveform, apVoltage, {{0, 100}, {50, 200}});
  Edit([&] {
    form.Working->XScale = c.xScale;
    const int repaints = view.repaints;
    (form.*c.command)();
    EXPECT_EQ(Text(Track(*form.Working)), Text(c.expected));
    // Only the active track, and the copy goes back.
    EXPECT_EQ(form.Working->TrackHigh(apVoltage), 1);
    EXPECT_EQ(form.Modified, 1);
    EXPECT_GT(view.repaints, repaints);
  });
  EXPECT_EQ(Text(Track(link->Waveform)), Text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    testing::Values(
        // The sine's values are those a y unit of 10 A shows with two decimals: every per-mille.
        ShapeCase{
            "SineOn100",
            &TDesignForm::CreateSineClick,
            polBipolar,
            10,
            100,
            {{0, 0},     {5, 309},    {10, 588},  {15, 809},  {20, 951},  {25, 1000}, {30, 951},
             {35, 809},  {40, 588},   {45, 309},  {50, 0},    {55, -309}, {60, -588}, {65, -809},
             {70, -951}, {75, -1000}, {80, -951}, {85, -809}, {90, -588}, {95, -309}, {100, 0}}},
        // 7.5 and 22.5 go to the even neighbour; with 2 A two decimals hold only every second
        // per-mille, so 309 shows as 0.62 A and comes back as 310.
        ShapeCase{"SineOn150With2A",
                  &TDesignForm::CreateSineClick,
                  polBipolar,
                  2,
                  150,
                  {{0, 0},      {8, 310},    {15, 590},   {22, 810},    {30, 950},   {38, 1000},
                   {45, 950},   {52, 810},   {60, 590},   {68, 310},    {75, 0},     {82, -310},
                   {90, -590},  {98, -810},  {105, -950}, {112, -1000}, {120, -950}, {128, -810},
                   {135, -590}, {142, -310}, {150, 0}}},
        // Unipolar: the values are shown above zero output, at 5 mA a per-mille: 309 is
        // 6.545 A, written 6.54 (the double lies just below), and comes back as 308.
        ShapeCase{
            "SineUnipolarIgnoresThePolarity",
            &TDesignForm::CreateSineClick,
            polUnipolar,
            10,
            100,
            {{0, 0},     {5, 308},    {10, 588},  {15, 808},  {20, 952},  {25, 1000}, {30, 952},
             {35, 808},  {40, 588},   {45, 308},  {50, 0},    {55, -308}, {60, -588}, {65, -810},
             {70, -952}, {75, -1000}, {80, -952}, {85, -810}, {90, -588}, {95, -308}, {100, 0}}},
        ShapeCase{"SquareOnAnOddScale",
                  &TDesignForm::CreateSquareClick,
                  polBipolar,
                  10,
                  101,
                  {{0, 1000}, {50, 1000}, {50, -1000}, {101, -1000}}},
        ShapeCase{"Sawtooth",
                  &TDesignForm::CreateSawtoothClick,
                  polBipolar,
                  10,
                  100,
                  {{0, 0}, {25, 1000}, {75, -1000}, {100, 0}}},
        // Three quarters of the longest axis the 1:1 button makes do not overflow.
        ShapeCase{"SawtoothOnTheLongestAxis",
                  &TDesignForm::CreateSawtoothClick,
                  polBipolar,
                  10,
                  2147483600,
                  {{0, 0}, {536870900, 1000}, {1610612700, -1000}, {2147483600, 0}}},
        ShapeCase{"ClearBipolar", &TDesignForm::ClearWaveformClick, polBipolar, 10, 100, {{0, 0}}},
        ShapeCase{
            "ClearUnipolar", &TDesignForm::ClearWaveformClick, polUnipolar, 10, 100, {{0, -1000}}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

namespace {

struct ScaleCase {
  const char* name;
  TPolarity polarity;
  std::uint16_t percent;
  Points before;
  Points after;
};

class ScaleAmplitude : public DesignerTest, public testing::WithParamInterface<ScaleCase> {};

}  // namespace

TEST_P(ScaleAmplitude, ScalesEveryAmplitudeRoundsHalvesToEvenAndHoldsFullScale) {
  const ScaleCase& c = GetParam();
  rectifier->Polarity = c.polarity;
  SetTrack(link->Waveform, apCurrent, c.before);
  Edit([&] {
    const int repaints = view.repaints;
    form.ScaleAmplitude(c.percent);
    EXPECT_EQ(Text(Track(*form.Working)), Text(c.after));
    EXPECT_EQ(form.Modified, 1);
    EXPECT_GT(view.repaints, repaints);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScaleAmplitude,
    testing::Values(
        ScaleCase{"Double",
                  polBipolar,
                  200,
                  {{0, 0}, {10, 600}, {20, -600}},
                  {{0, 0}, {10, 1000}, {20, -1000}}},
        // Above zero output: -1000 stays, full output halves to 0.
        ScaleCase{"HalfUnipolar", polUnipolar, 50, {{0, -1000}, {10, 1000}}, {{0, -1000}, {10, 0}}},
        // Halves go to the even neighbour: 2.5 to 2, 7.5 to 8, -2.5 to -2.
        ScaleCase{"HalvesToEven",
                  polBipolar,
                  50,
                  {{0, 0}, {10, 5}, {20, 15}, {30, -5}},
                  {{0, 0}, {10, 2}, {20, 8}, {30, -2}}},
        // The two points of the edge become one; points at other times stay though equal.
        ScaleCase{"ZeroKeepsOneOfAnEdge",
                  polBipolar,
                  0,
                  {{0, 0}, {10, 500}, {10, -500}, {20, 0}},
                  {{0, 0}, {10, 0}, {20, 0}}},
        ScaleCase{"MostSaturatesButZeros",
                  polBipolar,
                  65535,
                  {{0, 0}, {10, 2}, {20, -2}},
                  {{0, 0}, {10, 1000}, {20, -1000}}},
        ScaleCase{"EmptyTrack", polBipolar, 150, {}, {}},
        // Exact halves at percentages without an exact binary form: -895 × 110 % is -984.5,
        // 895 × 110 % is 984.5, -725 × 70 % is -507.5.
        ScaleCase{"HalvesToEvenAt110",
                  polBipolar,
                  110,
                  {{0, 0}, {10, -895}, {20, 895}, {30, -885}},
                  {{0, 0}, {10, -984}, {20, 984}, {30, -974}}},
        ScaleCase{"HalvesToEvenAt70", polBipolar, 70, {{0, -725}, {10, 5}}, {{0, -508}, {10, 4}}},
        // Above zero output: (-545 + 1000) × 110 % is 500.5, (285 + 1000) × 70 % is 899.5.
        ScaleCase{"UnipolarHalvesToEvenAt110", polUnipolar, 110, {{0, -545}}, {{0, -500}}},
        ScaleCase{"UnipolarHalvesToEvenAt70", polUnipolar, 70, {{0, 285}}, {{0, -100}}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_F(DesignerTest, TheAmplitudeItemsScaleByTheirPercentages) {
  using Command = void (TDesignForm::*)();
  const std::pair<Command, std::int32_t> items[] = {
      {&TDesignForm::Amp10Click, 10},   {&TDesignForm::Amp25Click, 25},
      {&TDesignForm::Amp50Click, 50},   {&TDesignForm::Amp75Click, 75},
      {&TDesignForm::Amp110Click, 110}, {&TDesignForm::Amp125Click, 125},
      {&TDesignForm::Amp150Click, 150}, {&TDesignForm::Amp200Click, 200}};
  for (const auto& item : items) {
    SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 400}});
    Edit([&] {
      (form.*item.first)();
      EXPECT_EQ(form.Working->GetPoints()[1].Y, std::min(1000, 4 * item.second)) << item.second;
    });
  }
}

TEST_F(DesignerTest, OtherPercentScalesOnlyOnOkAndLeavesModifiedAsItWasOnCancel) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 400}});
  Edit([&] {
    // Cancel: nothing changes, Modified stays 0.
    scaleAmpView.text = "50";
    form.OtherAmplitudeClick();
    EXPECT_EQ(scaleAmpView.showings, 1);
    EXPECT_EQ(form.Working->GetPoints()[1].Y, 400);
    EXPECT_EQ(form.Modified, 0);
    // OK with the typed percentage.
    scaleAmpView.script = [&] { return scaleAmp.FormCloseQuery(scaleAmpView.text); };
    form.OtherAmplitudeClick();
    EXPECT_EQ(form.Working->GetPoints()[1].Y, 200);
    EXPECT_EQ(form.Modified, 1);
    // Cancel again: Modified stays 1.
    scaleAmpView.script = nullptr;
    form.OtherAmplitudeClick();
    EXPECT_EQ(form.Modified, 1);
  });
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DesignerTest, TheMenuAndOtherPercentMeetExactHalves) {
  rectifier->Polarity = polBipolar;
  // "110 %": -895 × 110 / 100 = -984.5 goes to -984, not one per mille further.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, -895}});
  Edit([&] {
    form.Amp110Click();
    EXPECT_EQ(form.Working->GetPoints()[1].Y, -984);
  });
  // "&Other %" 115: -730 × 115 / 100 = -839.5 goes to -840.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, -730}});
  Edit([&] {
    scaleAmpView.text = "115";
    scaleAmpView.script = [&] { return scaleAmp.FormCloseQuery(scaleAmpView.text); };
    form.OtherAmplitudeClick();
    EXPECT_EQ(form.Working->GetPoints()[1].Y, -840);
  });
}

TEST_F(DesignerTest, TheFunctionMarksTheCopyBeforeItsDialogAndTheAxesFollow) {
  Edit([&] {
    // Cancelled: the copy is marked all the same, nothing else changes.
    const TWaveform before = *form.Working;
    setupView.script = [&] {
      EXPECT_EQ(form.Modified, 1);
      EXPECT_EQ(setup.Rectifier, rectifier);
      return false;
    };
    form.WaveformFunctionClick();
    EXPECT_EQ(setupView.showings, 1);
    EXPECT_TRUE(SameWaveform(*form.Working, before));
    // OK with seconds and the voltage function: the axes follow.
    setupView.script = [&] {
      setup.SecondsRadioButtonClick();
      setup.FunctionClick(TSetupFunction::Voltage);
      return setup.FormCloseQuery();
    };
    const int repaints = view.repaints;
    form.WaveformFunctionClick();
    EXPECT_EQ(form.Working->XUnit, tuSeconds);
    EXPECT_EQ(form.Working->FuncType, ftVoltage);
    EXPECT_EQ(form.Frame().XUnit, "s");
    EXPECT_EQ(form.Frame().YUnit, "V");
    EXPECT_EQ(form.Frame().YMax, 20);
    EXPECT_GT(view.repaints, repaints);
  });
  // The cancelled dialog alone would have handed the copy back too.
  EXPECT_EQ(link->Waveform.XUnit, tuSeconds);
}

TEST_F(DesignerTest, TheGridDialogMarksTheCopyAndAppliesTheStyleOnOk) {
  Edit([&] {
    form.GridClick();
    EXPECT_EQ(gridView.showings, 1);
    EXPECT_EQ(form.Modified, 1);
    EXPECT_EQ(form.Working->GridStyle, gsLarge);
    // The dialog shows the waveform's grid.
    EXPECT_EQ(grid.Shown.Checked, gsLarge);
    EXPECT_TRUE(grid.Shown.ShowGrid);

    gridView.script = [&] {
      grid.StyleClick(gsSmall);
      return true;
    };
    int repaints = view.repaints;
    form.GridClick();
    EXPECT_EQ(form.Working->GridStyle, gsSmall);
    EXPECT_EQ(form.Shown.GridButton, gsSmall);
    EXPECT_EQ(form.XDiv, 100);
    EXPECT_GT(view.repaints, repaints);

    // Switched off: the box follows and the plot loses its grid.
    gridView.script = [&] {
      grid.ShowGridCheckBoxClick(false);
      return true;
    };
    repaints = view.repaints;
    form.GridClick();
    EXPECT_FALSE(form.Working->GridEnable);
    EXPECT_FALSE(form.Shown.ShowGridChecked);
    EXPECT_GT(view.repaints, repaints);
  });
}

TEST_F(DesignerTest, TheMenuAndTheRightClickOpenThePointListEditor) {
  Edit([&] {
    // A right click, an add and Save: the point stays, the copy is marked.
    vertexView.script = [&] {
      vertex.XEditChange("30");
      vertex.YEditChange("4");
      vertex.AddButtonClick();
      return true;
    };
    form.PlotMouseDown(TMouseButton::Right, {98, 100});
    EXPECT_EQ(vertexView.showings, 1);
    EXPECT_EQ(Text(Track(*form.Working)), "(0,0)(30,400)");
    EXPECT_EQ(form.Modified, 1);
    // Nothing typed and Save: nothing changes.
    vertexView.script = [] { return true; };
    form.VertexEditorClick();
    EXPECT_EQ(vertexView.showings, 2);
    EXPECT_EQ(Text(Track(*form.Working)), "(0,0)(30,400)");
  });
  EXPECT_EQ(Text(Track(link->Waveform)), "(0,0)(30,400)");
}

TEST_F(DesignerTest, ThePointsListShowsTheRawPointsInThePointListEditor) {
  rectifier->MaxIc = 3;
  SetTrack(link->Waveform, apCurrent, {{0, -7}, {10, 333}, {10, -1000}});
  Edit([&] {
    vertexView.script = [&] {
      EXPECT_EQ(vertex.Shown.Items, (std::vector<std::string>{"0 ; -7", "10 ; 333", "10 ; -1000"}));
      // Each row is its point: the edge's lower point goes, not what "-1000" would mean.
      vertex.PointListClick(2);
      EXPECT_TRUE(vertex.Shown.DeleteEnabled);
      vertex.DeleteButtonClick();
      return true;
    };
    form.ShowPointsClick();
    EXPECT_EQ(Text(Track(*form.Working)), "(0,-7)(10,333)");
  });
}

TEST_F(DesignerTest, TheHiddenHandleIsDraggedOverThePlotAndGoesWithTheWindow) {
  Edit([&] {
    const TWaveform before = *form.Working;
    form.TestHandleClick();
    ASSERT_NE(form.VertexObject, nullptr);
    EXPECT_EQ(form.Shown.VertexObject, (TCanvasRect{100, 100, 120, 120}));
    // Not pressed yet: the plot does not take it.
    EXPECT_FALSE(form.PlotDragOver(form.VertexObject.get(), {200, 150}));
    // Pressed: the cursor goes to its centre and it follows the mouse over the plot.
    EXPECT_EQ(form.VertexObjectMouseDown(), (TCanvasPoint{110, 110}));
    EXPECT_FALSE(form.PlotDragOver(nullptr, {200, 150}));
    EXPECT_TRUE(form.PlotDragOver(form.VertexObject.get(), {200, 150}));
    EXPECT_EQ(form.Shown.VertexObject, (TCanvasRect{190, 140, 210, 160}));
    form.VertexObjectMouseUp();
    EXPECT_FALSE(form.PlotDragOver(form.VertexObject.get(), {300, 150}));
    EXPECT_TRUE(SameWaveform(*form.Working, before));
    EXPECT_EQ(form.Modified, 0);
    form.FormClose();
    EXPECT_EQ(form.VertexObject, nullptr);
    EXPECT_FALSE(form.Shown.VertexObject.has_value());
  });
}
