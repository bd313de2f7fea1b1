// The reply queue's wait and the program's end.
#include "link/reply_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/program_end.h"

namespace {

using namespace std::chrono;

TEST(ReplyQueueWait, TheProgramsEndGivesUpAWaitUnlessItMustFinishFirst) {
  TReplyQueue queue;
  bool signalWaits = true;
  // The installed function says whether a program end gives up waits. It captures a local by
  // reference, so it must be replaced before the test returns.
  ProgramEnd::Install([&signalWaits] { return signalWaits; }, {});
  const auto one = [](const TReplyQueue::Lines& lines) { return lines.size() == 1; };
  std::vector<std::string> copy;

  const auto start = steady_clock::now();
  // With the end signalled, WaitUntil returns false at once instead of running to its deadline.
  EXPECT_FALSE(queue.WaitUntil(one, steady_clock::now() + seconds(10), copy));
  EXPECT_LT(steady_clock::now() - start, seconds(1)) << "not the 10 s time-out";

  // A transfer under way waits for its line as ever.
  {
    // While a TFinishFirst lives, the wait ignores the program end and succeeds once the other
    // thread stages and publishes one line.
    const ProgramEnd::TFinishFirst transfer;
    std::thread eventThread([&queue] {
      std::this_thread::sleep_for(milliseconds(200));
      queue.Stage("Ok");
      queue.Publish();
    });
    EXPECT_TRUE(queue.WaitUntil(one, steady_clock::now() + seconds(10), copy));
    eventThread.join();
    EXPECT_EQ(copy, std::vector<std::string>{"Ok"});
  }
  // Empty functions take this test's program end away again.
  ProgramEnd::Install({}, {});
}

}  // namespace
