// The listener list every notifier uses: order, and listeners that come and go while told.
#include "link/listeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A test listener writes its name into a shared log when heard, then runs its optional action.
// Through that action it can change the list during a walk.
struct Listener {
  Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void Hear() {
    log.push_back(name);
    if (onHear)
      onHear();
  }
  std::string name;
  // The log is held by reference, so every listener writes to the one vector the test checks.
  std::vector<std::string>& log;
  std::function<void()> onHear;
};

using Log = std::vector<std::string>;

TEST(Listeners, FirstAddedFirstOrLastAddedFirstEachOnce) {
  Log log;
  Listener a("a", log), b("b", log), c("c", log);
  TListeners<Listener> listeners;
  EXPECT_TRUE(listeners.Empty());
  listeners.Add(a);
  listeners.Add(b);
  listeners.Add(c);
  // Adding a listener that is already present changes nothing, so a is heard only once in each
  // walk.
  listeners.Add(a);  // already there
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a", "b", "c"}));
  log.clear();
  listeners.AnnounceLastFirst([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"c", "b", "a"}));

  log.clear();
  listeners.Remove(b);
  // Removing a listener that is absent is allowed and has no effect.
  listeners.Remove(b);  // not there any more
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a", "c"}));
  EXPECT_FALSE(listeners.Contains(b));
}

TEST(Listeners, OneThatGoesWhileToldIsNotToldAgainAndOneAddedWaitsForTheNext) {
  Log log;
  Listener a("a", log), b("b", log), c("c", log), late("late", log);
  TListeners<Listener> listeners;
  for (Listener* l : {&a, &b, &c})
    listeners.Add(*l);
  // a removes itself and c, and adds another; both directions of the walk.
  a.onHear = [&] {
    listeners.Remove(a);
    listeners.Remove(c);
    listeners.Add(late);
  };
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a", "b"}));
  log.clear();
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"b", "late"}));

  log.clear();
  // In the last-first walk, late is heard first and removes b, so b is not heard. Late stays,
  // which keeps the list non-empty.
  late.onHear = [&] { listeners.Remove(b); };
  listeners.AnnounceLastFirst([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"late"}));
  EXPECT_FALSE(listeners.Empty());
}

TEST(Listeners, NestedNoticesKeepTheirPlaces) {
  Log log;
  Listener a("a", log), b("b", log), c("c", log);
  TListeners<Listener> listeners;
  for (Listener* l : {&a, &b, &c})
    listeners.Add(*l);
  int depth = 0;
  // While b is told, it announces again and c goes in the inner walk.
  b.onHear = [&] {
    if (depth++ > 0)
      return;
    listeners.Remove(c);
    listeners.Announce([](Listener& l) { l.Hear(); });
  };
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a", "b", "a", "b"}));
  log.clear();
  // With the guard already set, b does nothing, and the walk shows c is still gone.
  depth = 1;
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST(Listeners, AListenerThatThrowsLeavesTheListWhole) {
  Log log;
  Listener a("a", log), b("b", log);
  TListeners<Listener> listeners;
  listeners.Add(a);
  listeners.Add(b);
  // The removal of b happens before the throw and is kept. The list survives the exception, so the
  // next walk hears only a.
  a.onHear = [&] {
    listeners.Remove(b);
    throw std::runtime_error("failed");
  };
  EXPECT_THROW(listeners.Announce([](Listener& l) { l.Hear(); }), std::runtime_error);
  a.onHear = nullptr;
  log.clear();
  listeners.Announce([](Listener& l) { l.Hear(); });
  EXPECT_EQ(log, (Log{"a"}));
}

}  // namespace
