// "LoadLink": how many lines each element takes, and when the rectifier answers Ok or Error.
#include <gtest/gtest.h>

#include "tests/emulator/line_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Element lines up to the last index. The last index numbers the final point or step, so '1' means
// two of them.
Lines Header(const std::string& function, const std::string& lastIndex) {
  return {"Waveform", function, "0", "3", "Full", "Pulse", "TUms", "1", lastIndex};
}

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Lines TwoPoints = {"0", "500", "10", "500"};                // X, Y per point
const Lines TwoSteps = {"4095", "3072", "10", "0", "1024", "0"};  // VoltageCode, CurrentCode, Ticks

struct Case {
  const char* what;
  const char* version;
  Lines element;  // after "LoadLink"
  const char* reply;
  bool afterGap;  // the answer waits for 200 ms without a line
};

}  // namespace

TEST(LoadLink, EachElementTakesItsLinesThenOneAnswer) {
  // Versions up to 3.080001 take X,Y points and later ones take code-and-ticks steps. Points sent
  // to 3.0801 are therefore refused, and only after the gap.
  const Case cases[] = {
      {"points up to 3.080001", "3.080001", Concat(Header("I(t)", "1"), TwoPoints), "Ok", false},
      {"points at 3.08", "3.08", Concat(Header("UI(t)", "1"), TwoPoints), "Ok", false},
      {"steps above 3.080001", "3.0801", Concat(Header("U(t)", "1"), TwoSteps), "Ok", false},
      {"output mask", "3.30", {"OutputControl", "129"}, "Ok", false},
      {"serial device", "3.30", {"NoLink"}, "Ok", false},
      {"plug-in", "3.30", {"DataCollector", "5", "Run"}, "Ok", true},
      {"points sent to a step-table rectifier", "3.0801", Concat(Header("I(t)", "1"), TwoPoints),
       "Error", true},
      {"unknown function", "3.30", Concat(Header("Unknown", "1"), TwoSteps), "Error", false},
      {"unknown time unit",
       "3.30",
       {"Waveform", "I(t)", "0", "1", "Full", "Pulse", "TUweeks", "1", "0", "1", "2", "3"},
       "Error",
       false},
      {"a number that is none", "3.30", Concat(Header("I(t)", "1"), {"1", "2", "x", "0", "1", "0"}),
       "Error", false},
      {"unreadable last index", "3.30", Concat(Header("I(t)", "two"), TwoSteps), "Error", true},
      {"mask over 255", "3.30", {"OutputControl", "256"}, "Error", false},
      {"no element lines at all", "3.30", {}, "Error", true},
  };
  for (const Case& c : cases) {
    LineFixture fixture({With({{"version", c.version}})});
    Lines sent = Concat({"LoadLink"}, c.element);
    // Nothing before the last line.
    Lines allButLast(sent.begin(), sent.end() - (sent.size() > 1 ? 1 : 0));
    if (sent.size() > 1) {
      EXPECT_EQ(fixture.Send(allButLast), Lines{}) << c.what;
    }
    Lines reply = fixture.Send({sent.back()});
    // For these cases the answer is held through 199 ms of silence and given at exactly 200.
    if (c.afterGap) {
      EXPECT_EQ(reply, Lines{}) << c.what;
      EXPECT_EQ(fixture.Wait(199), Lines{}) << c.what;
      reply = fixture.Wait(1);
    }
    EXPECT_EQ(reply, Lines{c.reply}) << c.what;
    // A following RunStatus still answers Passive, so no element line was left waiting to swallow
    // it.
    EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Passive"}) << c.what;
  }
}

TEST(LoadLink, LastIndexOver200IsRefusedOnceItsLinesAreIn) {
  LineFixture fixture;
  Lines element = Concat({"LoadLink"}, Header("I(t)", "201"));
  // Last index 201 needs 202 steps of three lines each. All are read before the Error, and show's
  // element count stays 0.
  for (int step = 0; step <= 201; ++step)
    element.insert(element.end(), {"0", "0", "1"});
  Lines reply = fixture.Send(element);
  EXPECT_EQ(reply, Lines{"Error"});
  EXPECT_EQ(fixture.Control("show").find("element=0/0") != std::string::npos, true);
}

TEST(LoadLink, FullChainRefusesTheNextElement) {
  LineFixture fixture({With({{"max-links", "2"}})});
  EXPECT_EQ(fixture.Send({"LoadLink", "NoLink", "LoadLink", "OutputControl", "1"}),
            (Lines{"Ok", "Ok"}));
  // max-links 2 is reached after two elements, so a third is refused and show still reports 2
  // after the slash.
  EXPECT_EQ(fixture.Send({"LoadLink", "NoLink"}), Lines{"Error"});
  EXPECT_NE(fixture.Control("show").find("element=0/2"), std::string::npos);
  // Clear empties the chain, so LoadLink is accepted again.
  EXPECT_EQ(fixture.Send({"Clear", "LoadLink", "NoLink"}), (Lines{"Ok", "Ok"}));
}
