// The program's end as the system asks for it: when the ender runs, what a finish-first hold
// keeps, and the main thread's pauses giving up.
#include "platform/program_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/clock.h"

namespace {

class ProgramEndTest : public testing::Test {
 protected:
  ProgramEndTest() {
    ProgramEnd::Install([this] { return signalWaits; }, [this] { ++enders; });
  }
  ~ProgramEndTest() override { ProgramEnd::Install({}, {}); }

  bool signalWaits = false;
  int enders = 0;
};

TEST_F(ProgramEndTest, ARequestEndsOnceAndAWaitingSignalCountsAsOne) {
  EXPECT_FALSE(ProgramEnd::Requested());
  EXPECT_FALSE(ProgramEnd::CutShort());

  // A signal not yet taken (the main thread was in a wait): waits give up, boxes answer at once.
  signalWaits = true;
  EXPECT_TRUE(ProgramEnd::CutShort());
  EXPECT_TRUE(ProgramEnd::Requested());
  EXPECT_EQ(enders, 0) << "the end itself comes when the signal is taken";

  ProgramEnd::Request();
  ProgramEnd::Request();
  EXPECT_EQ(enders, 1);
}

TEST_F(ProgramEndTest, AnEnderSetLaterRunsOnTheRequestAndAtOnceAfterIt) {
  // Set before the request (the main window comes): it, not the first, ends the program.
  int windowEnders = 0;
  ProgramEnd::SetEnder([&] { ++windowEnders; });
  EXPECT_EQ(windowEnders, 0);
  ProgramEnd::Request();
  EXPECT_EQ(windowEnders, 1);
  EXPECT_EQ(enders, 0);

  // Set after it (the main window has gone; a box of the teardown may show): the end stays
  // requested and the new ender runs now, once.
  int teardownEnders = 0;
  ProgramEnd::SetEnder([&] { ++teardownEnders; });
  EXPECT_TRUE(ProgramEnd::Requested());
  EXPECT_EQ(teardownEnders, 1);
  ProgramEnd::Request();
  EXPECT_EQ(teardownEnders, 1);
  EXPECT_EQ(windowEnders, 1);
}

TEST_F(ProgramEndTest, WhatMustFinishFirstIsNotCutShortAndTheEndWaitsForIt) {
  std::optional<ProgramEnd::TFinishFirst> transfer;
  transfer.emplace();
  {
    const ProgramEnd::TFinishFirst inner;
    ProgramEnd::Request();
    EXPECT_TRUE(ProgramEnd::Requested());
    EXPECT_FALSE(ProgramEnd::CutShort());
  }
  EXPECT_EQ(enders, 0) << "an outer hold is still under way";
  transfer.reset();
  EXPECT_EQ(enders, 1);
  EXPECT_TRUE(ProgramEnd::CutShort());
}

TEST_F(ProgramEndTest, ThePausesOfTheMainThreadGiveUp) {
  signalWaits = true;
  const auto start = std::chrono::steady_clock::now();
  Clock::Current().SleepMs(10000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  // Held: the pause runs its time.
  const ProgramEnd::TFinishFirst hold;
  const auto held = std::chrono::steady_clock::now();
  Clock::Current().SleepMs(120);
  EXPECT_GE(std::chrono::steady_clock::now() - held, std::chrono::milliseconds(120));
}

}  // namespace
