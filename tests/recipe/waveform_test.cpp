/*
 * Exercises TWaveform, which keeps a voltage track and a current track of points in fixed arrays,
 * each with its own last index, alongside timing and display settings. Most point operations act
 * on whichever track ActiveParam selects, so tests switch ActiveParam before calling them. The
 * cases pin the edge rules: a last index clamped between -1 and 200, X order kept on insert, a
 * vertical edge formed by two points sharing an X, and a microsecond duration that saturates
 * instead of overflowing.
 */
#include "recipe/waveform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The active track of w as (X, Y) pairs.
Points Track(const TWaveform& w) {
  // Reads through GetHigh, so an out-of-range last index yields at most 201 pairs, or none.
  Points points;
  for (std::int32_t i = 0; i <= w.GetHigh(); ++i)
    points.emplace_back(w.GetPoints()[i].X, w.GetPoints()[i].Y);
  return points;
}

// A waveform whose current track holds exactly these points.
TWaveform WithCurrent(const Points& points) {
  // Clear empties both tracks, so the result's voltage track is empty too, and InsertPoint sorts
  // by X, putting an equal X after the points already there.
  TWaveform w;
  w.Clear();
  for (const auto& [x, y] : points)
    w.InsertPoint({x, y});
  return w;
}

TEST(Waveform, CreateGivesOnePointPerTrackAndTheDefaults) {
  const TWaveform w;
  EXPECT_EQ(w.ActiveParam, apCurrent);
  EXPECT_EQ(w.XScale, 100);
  EXPECT_EQ(w.XUnit, tuMilliseconds);
  EXPECT_EQ(w.FuncType, ftCurrent);
  EXPECT_EQ(w.YScale, ysFull);
  EXPECT_EQ(w.Cycles, 1);
  EXPECT_EQ(w.Precision, prPulse);
  EXPECT_EQ(w.GridStyle, gsLarge);
  EXPECT_TRUE(w.GridEnable);
  EXPECT_EQ(w.VoltageHigh, 0);
  // A fresh waveform holds one point (0, 0) on each track, so both last indexes are 0.
  EXPECT_EQ(w.CurrentHigh, 0);
  EXPECT_EQ(w.VoltagePoints[0].X, 0);
  EXPECT_EQ(w.VoltagePoints[0].Y, 0);
  EXPECT_EQ(w.CurrentPoints[0].X, 0);
  EXPECT_EQ(w.CurrentPoints[0].Y, 0);
}

TEST(Waveform, AssignCopiesEveryFieldAndAllSlotsOfBothTracks) {
  TWaveform source;
  source.ActiveParam = apVoltage;
  source.XScale = 2500;
  source.XUnit = tuDays;
  source.FuncType = ftCurrentRef;
  source.YScale = ysDecimal;
  // Negative cycles and a last index of -1 are copied as they stand, not checked.
  source.Cycles = -7;
  source.VoltageHigh = 3;
  source.CurrentHigh = -1;
  source.Precision = prRamp;
  source.GridStyle = gsSmall;
  source.GridEnable = false;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i) {
    source.VoltagePoints[i] = {i, -i};
    source.CurrentPoints[i] = {2 * i, 3 * i};  // slots past the last index too
  }
  TWaveform target;
  target.Assign(source);
  EXPECT_EQ(target.ActiveParam, apVoltage);
  EXPECT_EQ(target.XScale, 2500);
  EXPECT_EQ(target.XUnit, tuDays);
  EXPECT_EQ(target.FuncType, ftCurrentRef);
  EXPECT_EQ(target.YScale, ysDecimal);
  EXPECT_EQ(target.Cycles, -7);
  EXPECT_EQ(target.VoltageHigh, 3);
  EXPECT_EQ(target.CurrentHigh, -1);
  EXPECT_EQ(target.Precision, prRamp);
  EXPECT_EQ(target.GridStyle, gsSmall);
  EXPECT_FALSE(target.GridEnable);
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i) {
    EXPECT_TRUE(TWaveform::PointsEqual(target.VoltagePoints[i], source.VoltagePoints[i]));
    EXPECT_TRUE(TWaveform::PointsEqual(target.CurrentPoints[i], source.CurrentPoints[i]));
  }
}

TEST(Waveform, PointOperationsFollowTheActiveTrack) {
  TWaveform w;
  w.ActiveParam = apVoltage;
  w.InsertPoint({10, 200});
  EXPECT_EQ(w.VoltageHigh, 1);
  EXPECT_EQ(w.CurrentHigh, 0);
  // GetPoints returns the active track's array itself, so comparing addresses shows which track is
  // active.
  EXPECT_EQ(&w.GetPoints(), &w.VoltagePoints);
  // SetHigh changes only the active track; the current track keeps its single point.
  w.SetHigh(-1);
  EXPECT_EQ(w.VoltageHigh, -1);
  w.ActiveParam = apCurrent;
  EXPECT_EQ(&w.GetPoints(), &w.CurrentPoints);
  EXPECT_EQ(w.GetHigh(), 0);
  w.Clear();
  EXPECT_EQ(w.VoltageHigh, -1);
  EXPECT_EQ(w.CurrentHigh, -1);
}

TEST(Waveform, LastIndexNeverLeavesTheTrack) {
  TWaveform w;
  w.SetHigh(500);
  // The last index is clamped to 200 above and to -1 below.
  EXPECT_EQ(w.CurrentHigh, 200);
  w.SetHigh(-9);
  EXPECT_EQ(w.CurrentHigh, -1);
  // A field set from outside is read within the track.
  w.CurrentHigh = 1000;
  EXPECT_EQ(w.GetHigh(), 200);
  EXPECT_FALSE(w.CanAddPoint({5, 5}));
  // A refused insert returns 0 and leaves the out-of-range field as it was.
  EXPECT_EQ(w.InsertPoint({5, 5}), 0);
  EXPECT_EQ(w.CurrentHigh, 1000);
  w.CurrentHigh = -50;
  EXPECT_EQ(w.GetHigh(), -1);
  EXPECT_EQ(w.DurationUs(), 0);
  // Below -1 the track reads as empty, so the insert lands at index 0 and the field becomes 0.
  EXPECT_EQ(w.InsertPoint({5, 5}), 0);
  EXPECT_EQ(w.CurrentHigh, 0);
}

TEST(Waveform, InsertPointKeepsXOrderAndPutsAnEqualXAfter) {
  TWaveform w;  // (0, 0)
  // The return is the index the point landed at; X 20 sorts after the starting (0, 0).
  EXPECT_EQ(w.InsertPoint({20, -500}), 1);
  EXPECT_EQ(w.InsertPoint({10, 500}), 1);
  EXPECT_EQ(w.InsertPoint({10, -500}), 2);  // the second point at 10 makes a vertical edge
  EXPECT_EQ(w.InsertPoint({30, 0}), 4);
  EXPECT_EQ(Track(w), (Points{{0, 0}, {10, 500}, {10, -500}, {20, -500}, {30, 0}}));

  TWaveform empty;
  empty.Clear();
  // On an empty track the first point goes to index 0, even with an X above 0.
  EXPECT_EQ(empty.InsertPoint({7, 1}), 0);
  EXPECT_EQ(Track(empty), (Points{{7, 1}}));
}

TEST(Waveform, AFullTrackRefusesAndStaysAsItWas) {
  TWaveform w;
  // The starting (0, 0) plus 200 inserts fills indexes 0 through 200.
  for (std::int32_t x = 1; x <= 200; ++x)
    w.InsertPoint({x, x});
  ASSERT_EQ(w.GetHigh(), 200);
  const Points before = Track(w);
  EXPECT_FALSE(w.CanAddPoint({500, 1}));
  // A refusal returns 0, the same as an insert at the front, so the whole track is compared to
  // show nothing moved.
  EXPECT_EQ(w.InsertPoint({0, 9}), 0);
  EXPECT_EQ(Track(w), before);
}

TEST(Waveform, PointRules) {
  // (0,0) (5,100) (5,-100) (9,0): a vertical edge at 5.
  const TWaveform w = WithCurrent({{0, 0}, {5, 100}, {5, -100}, {9, 0}});
  struct Case {
    TWaveformPoint point;
    bool canAdd;
    bool canDelete;
  } cases[] = {
      {{7, 50}, true, false},    // new point, free X
      {{9, 0}, false, true},     // exact duplicate
      {{5, 300}, false, false},  // a third point at an edge
      {{0, 0}, false, false},    // the only point at X = 0
      {{5, 100}, false, true},
      {{9, 1}, true, false},  // same X as the last point but no edge there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.X << "," << c.point.Y << ")");
    // In these cases a point may be added unless it repeats an existing point or lands on an X
    // that already holds an edge, and may be deleted only if present and not the lone point at X =
    // 0.
    EXPECT_EQ(w.CanAddPoint(c.point), c.canAdd);
    EXPECT_EQ(w.CanDeletePoint(c.point), c.canDelete);
  }
  // With two points at X = 0 either may go.
  const TWaveform edgeAtZero = WithCurrent({{0, 0}, {0, 800}, {9, 800}});
  // With a vertical edge at X = 0, deleting either point still leaves a point at 0.
  EXPECT_TRUE(edgeAtZero.CanDeletePoint({0, 0}));
  EXPECT_TRUE(edgeAtZero.CanDeletePoint({0, 800}));
}

TEST(Waveform, FindPointGivesTheFirstMatch) {
  const TWaveform w = WithCurrent({{0, 0}, {5, 100}, {5, 100}, {9, 0}});
  std::uint16_t index = 77;
  // (5, 100) sits at indexes 1 and 2, and the lower index comes back.
  EXPECT_TRUE(w.FindPoint({5, 100}, index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(w.FindPoint({9, 0}, index));
  EXPECT_EQ(index, 3);
  // On a miss only the false result is checked; the index is not relied on.
  EXPECT_FALSE(w.FindPoint({9, 1}, index));
}

TEST(Waveform, VerticalEdgeNeedsTwoPointsAtTheTime) {
  const TWaveform w = WithCurrent({{0, 0}, {10, 5}, {10, 6}, {70000, 6}, {70000, 0}, {80000, 0}});
  struct Case {
    std::int32_t time;
    bool edge;
  } cases[] = {
      {10, true},     {0, false},     {5, false},  // the first point at or after 5 is at 10
      {70000, true},                               // beyond 16 bits, no wrap to 4464
      {4464, false},  {80000, false},              // the last point has no successor
      {90000, false},
  };
  // An edge needs the first point at or after the time to sit at that time, with a next point
  // within the last index sharing its X. The 4464 case shows times are not cut to 16 bits, since
  // 70000 is 65536 + 4464.
  for (const Case& c : cases)
    EXPECT_EQ(w.HasVerticalEdgeAt(c.time), c.edge) << c.time;

  // Stale slots past the last index never count.
  TWaveform stale = WithCurrent({{0, 0}, {10, 5}});
  // Slot 2 lies past last index 1, so (10, 9) is ignored though it would pair with (10, 5).
  stale.CurrentPoints[2] = {10, 9};
  EXPECT_FALSE(stale.HasVerticalEdgeAt(10));
}

TEST(Waveform, DeleteAtAndDeletePoint) {
  TWaveform w = WithCurrent({{0, 0}, {5, 100}, {9, 0}});
  // Index 3 is one past last index 2; both out-of-range calls change nothing.
  w.DeleteAt(3);  // past the end
  w.DeleteAt(60000);
  EXPECT_EQ(Track(w), (Points{{0, 0}, {5, 100}, {9, 0}}));
  // No point matches (5, 99) exactly, so nothing is removed.
  w.DeletePoint({5, 99});  // absent
  EXPECT_EQ(w.GetHigh(), 2);
  w.DeletePoint({5, 100});
  EXPECT_EQ(Track(w), (Points{{0, 0}, {9, 0}}));
  w.DeleteAt(0);
  // Deleting index 0 twice empties the track, leaving last index -1.
  w.DeleteAt(0);
  EXPECT_EQ(w.GetHigh(), -1);
  w.DeleteAt(0);  // empty: nothing
  EXPECT_EQ(w.GetHigh(), -1);
}

TEST(Waveform, RemoveDuplicates) {
  struct Case {
    Points before;
    Points after;
  } cases[] = {
      {{{0, 0}, {5, 100}, {5, 100}, {5, 100}, {9, 0}}, {{0, 0}, {5, 100}, {9, 0}}},
      {{{0, 0}, {0, 0}, {9, 0}}, {{0, 0}, {9, 0}}},
      {{{0, 0}, {5, 100}, {5, -100}, {9, 0}, {9, 0}}, {{0, 0}, {5, 100}, {5, -100}, {9, 0}}},
  };
  for (const Case& c : cases) {
    TWaveform w = WithCurrent(c.before);
    // Only exact repeats go, keeping one copy of each; (5, 100) followed by (5, -100) is a
    // vertical edge and both stay.
    w.RemoveDuplicates();
    EXPECT_EQ(Track(w), c.after);
  }
}

TEST(Waveform, DurationIsTheLastPointTimesCyclesInMicroseconds) {
  struct Case {
    TTimeUnit unit;
    std::int64_t perTick;
  } units[] = {{tuMicroseconds, 1},   {tuMilliseconds, 1000},  {tuSeconds, 1000000},
               {tuMinutes, 60000000}, {tuHours, 3600000000LL}, {tuDays, 86400000000LL}};
  for (const Case& c : units) {
    TWaveform w = WithCurrent({{0, 0}, {2, 100}});
    w.XUnit = c.unit;
    w.Cycles = 3;
    w.XScale = 12345;  // plays no part
    // Last X 2 times Cycles 3 times the unit's length in microseconds; for milliseconds that is 6
    // * 1000 = 6000.
    EXPECT_EQ(w.DurationUs(), 6 * c.perTick) << int(c.unit);
  }
}

TEST(Waveform, DurationOfTwoTrackFunctionsIsTheLaterTrackWhateverIsActive) {
  TWaveform w = WithCurrent({{0, 0}, {30, 100}});
  w.ActiveParam = apVoltage;
  w.InsertPoint({50, 100});  // voltage (0,0) (50,100)
  w.XUnit = tuMicroseconds;
  for (TFuncType function : {ftCurrentVoltage, ftCurrentRef}) {
    w.FuncType = function;
    for (TActiveParam active : {apVoltage, apCurrent}) {
      w.ActiveParam = active;
      // Voltage ends at 50 and current at 30; two-track functions take the later end whichever
      // track is active.
      EXPECT_EQ(w.DurationUs(), 50);
    }
  }
  // An emptied track leaves the other.
  w.VoltageHigh = -1;
  EXPECT_EQ(w.DurationUs(), 30);
  // Single-track functions take the active track.
  w.VoltageHigh = 0;
  w.FuncType = ftCurrent;
  w.ActiveParam = apCurrent;
  EXPECT_EQ(w.DurationUs(), 30);
  w.ActiveParam = apVoltage;
  EXPECT_EQ(w.DurationUs(), 50);
}

TEST(Waveform, DurationSaturates) {
  constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
  TWaveform w = WithCurrent({{0, 0}, {Big, 0}});
  w.XUnit = tuDays;
  w.Cycles = Big;
  // Big * Big * 86400000000 is far beyond 64 bits, so the result clamps to the largest value, and
  // negative cycles clamp to the smallest.
  EXPECT_EQ(w.DurationUs(), std::numeric_limits<std::int64_t>::max());
  w.Cycles = -Big;
  EXPECT_EQ(w.DurationUs(), std::numeric_limits<std::int64_t>::min());
  w.XUnit = tuMicroseconds;
  // In microseconds, -Big * Big, about -4.6e18, fits in 64 bits and comes back exactly.
  EXPECT_EQ(w.DurationUs(), -std::int64_t{Big} * Big);
  w.Clear();
  // An empty track gives a duration of 0.
  EXPECT_EQ(w.DurationUs(), 0);
}

}  // namespace
