// The designed totals of a chain with its loops, as numbers and as the Design page shows them,
// and the theoretical thickness.
#include "recipe/chain_totals.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/recipe/recipe_window_fixture.h"

namespace {

using TotalsTest = RecipeWindowTest;

// A loop on the chain. end is the 1-based element that carries it, target the element it jumps
// back to, and count the extra passes. With {3, 2, 2} on steps {1, 2, 3}, steps 2..3 run 2 + 1 = 3
// times: 1 + 3 * (2 + 3) = 16 s.
struct Loop {
  std::uint16_t end;
  std::uint16_t target;
  std::int32_t count;
};

// seconds gives each step's duration in adding order, and expectedSeconds is the total once the
// loops are multiplied out.
struct Case {
  const char* name;
  std::vector<double> seconds;
  std::vector<Loop> loops;
  double expectedSeconds;
};

// Each case builds a fresh window. AddStep(s, s, 0) gives a step s seconds long with Qc = s and Qa
// = 0, so the duration and both charges must follow the same loop arithmetic.
TEST_F(TotalsTest, DurationsWithLoops) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  for (const Case& c : {
           // In "nested", the inner loop runs steps 2..3 twice, giving 1 + 2*2 + 1 = 6 s per pass,
           // and the outer loop runs that pass three times, giving 18 s. In "maximum count", 2^31
           // passes of 2 s give 4294967296 s, which is computed in double because the count + 1
           // does not fit an int32.
           Case{"no loop", {1, 2, 3}, {}, 6},
           Case{"one loop", {1, 2, 3}, {{3, 2, 2}}, 1 + 3 * (2 + 3)},
           Case{"count 0 runs once", {1, 2, 3}, {{3, 2, 0}}, 6},
           Case{"nested", {1, 1, 1, 1}, {{3, 2, 1}, {4, 1, 2}}, 3 * (1 + 2 * 2 + 1)},
           Case{"disjoint", {1, 1, 1, 1}, {{2, 1, 1}, {4, 3, 2}}, 2 * 2 + 3 * 2},
           // Walked: 1 2 3, 1 2 3, 4, 2 3, 1 2 3, 4.
           Case{"crossing", {1, 1, 1, 1}, {{3, 1, 1}, {4, 2, 1}}, 13},
           Case{"nested three deep",
                {1, 1, 1, 1, 1, 1},
                {{4, 3, 1}, {5, 2, 2}, {6, 1, 3}},
                4 * (1 + 3 * (1 + 2 * 2 + 1) + 1)},
           Case{"maximum count", {1, 1}, {{2, 1, max}}, 2.0 * (max + 1.0)},
       }) {
    SCOPED_TRACE(c.name);
    TMDIChild& w = NewWindow();
    for (double s : c.seconds)
      AddStep(s, s, 0);
    for (const Loop& loop : c.loops)
      SetLoop(w, loop.end, loop.target, loop.count);
    bool valid = false;
    TChargeData charge;
    // Starting at -1 with valid false means a call that leaves its outputs untouched cannot pass.
    std::int64_t duration = -1;
    w.Recipe().CalcChainTotals(valid, charge, duration);
    ASSERT_TRUE(valid);
    // The duration comes back in microseconds. For "one loop", 16 s is 16,000,000. Even the
    // maximum case, about 4.3e15, still fits in int64.
    EXPECT_EQ(duration, static_cast<std::int64_t>(c.expectedSeconds * 1e6));
    // Each step's Qc is its seconds: the charges follow the same repetitions.
    ASSERT_TRUE(charge.Valid);
    EXPECT_DOUBLE_EQ(charge.Qc, c.expectedSeconds);
    EXPECT_DOUBLE_EQ(charge.Q, c.expectedSeconds);
  }
}

TEST_F(TotalsTest, HugeCountsNeverHangOrOverflow) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  // An element that starts two loops breaks the chain's rules: walked, and cut off.
  TMDIChild& w = NewWindow();
  for (int i = 0; i < 4; ++i)
    AddStep(1000, 1, 0);
  SetLoop(w, 2, 1, max);
  SetLoop(w, 3, 1, max);
  w.Recipe().UpdateDesignTotals(false);
  EXPECT_FALSE(w.Recipe().DesignDuration.Valid);
  EXPECT_EQ(w.Shown.ChainDurationLabel, "-");
  EXPECT_EQ(w.Shown.ChainChargeLabel, "-");

  // Nested maxima: multiplied out at once; the duration no longer fits in 64 bits.
  w.LinkAt(2)->LoopTarget = nullptr;
  SetLoop(w, 3, 2, max);
  SetLoop(w, 4, 1, max);
  w.Recipe().UpdateDesignTotals(false);
  EXPECT_FALSE(w.Recipe().DesignDuration.Valid);
  EXPECT_TRUE(w.Recipe().DesignCharge.Valid);
  EXPECT_DOUBLE_EQ(w.Recipe().DesignCharge.Qc, (max + 1.0) * (2 * (max + 1.0) + 2));
  // With the duration invalid, DurationSeconds reports 0.
  EXPECT_EQ(w.DurationSeconds(), 0);

  // Crossing loops with large counts: the walk stops after its limit.
  TMDIChild& crossing = NewWindow();
  for (int i = 0; i < 4; ++i)
    AddStep(1, 1, 0);
  // These crossing loops cannot be multiplied out and need a step-by-step walk. With 100000 passes
  // each, the walk exceeds its limit, and both totals become invalid.
  SetLoop(crossing, 3, 1, 100000);
  SetLoop(crossing, 4, 2, 100000);
  crossing.Recipe().UpdateDesignTotals(false);
  EXPECT_FALSE(crossing.Recipe().DesignDuration.Valid);
  EXPECT_FALSE(crossing.Recipe().DesignCharge.Valid);
  EXPECT_EQ(crossing.Shown.ChainDurationLabel, "-");

  // Long but within the limit: the walk's own result.
  SetLoop(crossing, 3, 1, 1000);
  SetLoop(crossing, 4, 2, 1000);
  crossing.Recipe().UpdateDesignTotals(false);
  EXPECT_TRUE(crossing.Recipe().DesignDuration.Valid);
}

TEST_F(TotalsTest, DesignPageShowsDashesForWhatIsUnknown) {
  TMDIChild& w = NewWindow();
  // A window with no steps and no electrolyte shows every total as a dash.
  w.Recipe().UpdateDesignTotals(true);
  for (const std::string* label :
       {&w.Shown.ChainDurationLabel, &w.Shown.ChainQcLabel, &w.Shown.ChainQaLabel,
        &w.Shown.ChainChargeLabel, &w.Shown.ThicknessLabel})
    EXPECT_EQ(*label, "-");

  AddElectrolyte(1, "Nickel");
  w.Recipe().BindElectrolyte(1);
  TestStep& a = AddStep(90, 3, 1);
  AddStep(2.5, 0.5, 0.2);
  w.Recipe().UpdateDesignTotals(true);
  EXPECT_EQ(a.recalculated, 2);  // once when added, once now
  // The duration is 90 + 2.5 = 92.5 s, shown as minutes:seconds with the fraction dropped. Qc is 3
  // + 0.5 = 3.5, Qa is 1 + 0.2 = 1.2, and the net charge is Qc − Qa = 2.3.
  EXPECT_EQ(w.Shown.ChainDurationLabel, "1:32");
  EXPECT_EQ(w.Shown.ChainQcLabel, "3.5 C");
  EXPECT_EQ(w.Shown.ChainQaLabel, "1.2 C");
  EXPECT_EQ(w.Shown.ChainChargeLabel, "2.3 C");
  EXPECT_EQ(w.Shown.ThicknessLabel, "0.2 \xB5");

  a.HasDuration = false;  // the duration goes, the charges stay
  w.Recipe().UpdateDesignTotals(false);
  EXPECT_EQ(w.Shown.ChainDurationLabel, "-");
  EXPECT_EQ(w.Shown.ChainChargeLabel, "2.3 C");
  a.HasDuration = true;
  a.Charge.Valid = false;  // all charges and the thickness go
  w.Recipe().UpdateDesignTotals(false);
  EXPECT_EQ(w.Shown.ChainDurationLabel, "1:32");
  EXPECT_EQ(w.Shown.ChainQcLabel, "-");
  EXPECT_EQ(w.Shown.ThicknessLabel, "-");
}

TEST_F(TotalsTest, ThicknessFromTheBoundElectrolyte) {
  TMDIChild& w = NewWindow();
  // Thickness(area, charge) returns 0 while no electrolyte is bound.
  EXPECT_EQ(w.Recipe().Thickness(1, 100), 0.0f);  // no electrolyte
  TElectrolyte& nickel = AddElectrolyte(3, "Nickel");
  nickel.AtomicWeight = 58.69f;
  nickel.OxidationState = 2;
  nickel.Density = 8.9f;
  nickel.Efficiency = 95;
  w.Recipe().BindElectrolyte(3);
  // Worked value: 58690 / (2 * 10 * 8.9 * 9.6485) = 58690 / 1717.43 ≈ 34.17, and the 95 %
  // efficiency gives ≈ 32.47.
  const double expected = 58.69 * 1000.0 / (2 * 10.0 * 8.9 * 9.6485) * 0.95;
  EXPECT_NEAR(w.Recipe().Thickness(10, 1000), expected, 1e-3);

  nickel.Density = 0;  // zero divisors
  EXPECT_EQ(w.Recipe().Thickness(10, 1000), 0.0f);
  nickel.Density = 8.9f;
  nickel.OxidationState = 0;
  EXPECT_EQ(w.Recipe().Thickness(10, 1000), 0.0f);
  nickel.OxidationState = 2;
  EXPECT_EQ(w.Recipe().Thickness(0, 1000), 0.0f);       // no area
  // 1e30 / 1e-30 overflows a float, and that result is reported as 0, not infinity.
  EXPECT_EQ(w.Recipe().Thickness(1e-30f, 1e30), 0.0f);  // beyond a single
}

// DurationSeconds truncates microseconds to whole seconds (90.5 s gives 90), clamps at the int32
// maximum, and floors negatives at 0.
TEST_F(TotalsTest, DurationSecondsStaysInRange) {
  TMDIChild& w = NewWindow();
  w.Recipe().DesignDuration = {true, 90'500'000};
  EXPECT_EQ(w.DurationSeconds(), 90);
  w.Recipe().DesignDuration = {true, std::numeric_limits<std::int64_t>::max()};
  EXPECT_EQ(w.DurationSeconds(), std::numeric_limits<std::int32_t>::max());
  w.Recipe().DesignDuration = {true, -5'000'000};
  EXPECT_EQ(w.DurationSeconds(), 0);
}

}  // namespace
