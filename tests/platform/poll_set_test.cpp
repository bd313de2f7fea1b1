// One wait over several descriptors, and what it found at each.
#include "platform/poll_set.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace {

// A pipe that closes both ends at its end.
struct Pipe {
  // The ends start at -1, so the destructor closes only ends that pipe2 opened and nothing has
  // closed since.
  Pipe() { EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    for (int fd : ends)
      if (fd >= 0)
        ::close(fd);
  }
  void CloseWriter() {
    ::close(ends[1]);
    // Marked closed so the destructor does not close the descriptor a second time.
    ends[1] = -1;
  }
  int reader() const { return ends[0]; }
  int writer() const { return ends[1]; }
  int ends[2] = {-1, -1};
};

}  // namespace

// Add returns an index for later queries, and the flag asks to wait for room to write. A -1
// descriptor is never ready. A reader whose writer has closed is ready through hang-up, yet not
// Readable. ReadyDescriptor looks up by descriptor instead of by index.
TEST(PollSet, TellsWhichDescriptorsAreReadyAndHow) {
  Pipe quiet, talking, ended;
  ASSERT_EQ(::write(talking.writer(), "x", 1), 1);
  ended.CloseWriter();

  PollSet waits;
  const std::size_t none = waits.Add(-1);
  const std::size_t idle = waits.Add(quiet.reader());
  const std::size_t data = waits.Add(talking.reader());
  const std::size_t hangUp = waits.Add(ended.reader());
  const std::size_t room = waits.Add(quiet.writer(), true);
  ASSERT_TRUE(waits.Wait(1000));

  EXPECT_FALSE(waits.Ready(none));
  EXPECT_FALSE(waits.Ready(idle));
  EXPECT_TRUE(waits.Readable(data));
  EXPECT_TRUE(waits.Ready(hangUp));  // nothing to read, but the other end is gone
  EXPECT_FALSE(waits.Readable(hangUp));
  EXPECT_TRUE(waits.Ready(room));
  EXPECT_FALSE(waits.Readable(room));
  EXPECT_TRUE(waits.ReadyDescriptor(talking.reader()));
  EXPECT_FALSE(waits.ReadyDescriptor(quiet.reader()));
}

// Wait returns true even when its timeout passes with nothing ready, after at least the 30 ms
// asked for.
TEST(PollSet, AWaitWithNothingReadyEndsAtItsTimeout) {
  Pipe quiet;
  PollSet waits;
  const std::size_t idle = waits.Add(quiet.reader());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(waits.Wait(30));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_FALSE(waits.Ready(idle));
}
