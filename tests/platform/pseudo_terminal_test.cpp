/*
 * Tests that PseudoTerminal::Open gives a master descriptor and a slave path naming a character
 * device, and that bytes cross between the two unchanged in both directions. The slave is opened
 * by path, written and read with plain system calls, and may be closed and reopened while the
 * master stays usable until Close.
 */
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Reads exactly count bytes from a blocking descriptor.
std::string ReadExactly(int fd, std::size_t count) {
  std::string bytes;
  char buffer[256];
  while (bytes.size() < count) {
    // Asks for at most the bytes still missing, so it never reads past count; end of file or an
    // error ends the loop early and returns fewer bytes.
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n <= 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Reads from the non-blocking master until count bytes came.
std::string ReadMaster(int fd, std::size_t count) {
  std::string bytes;
  char buffer[256];
  while (bytes.size() < count) {
    pollfd ready{fd, POLLIN, 0};
    // Waits without a timeout; a failed poll returns what has come so far, and a read that finds
    // nothing just polls again.
    if (::poll(&ready, 1, -1) != 1)
      break;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

TEST(PseudoTerminal, CarriesEveryByteUnchangedBothWays) {
  PseudoTerminal terminal = PseudoTerminal::Open();
  struct stat device {};
  ASSERT_EQ(::stat(terminal.slavePath().c_str(), &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));

  // Mixes CR and LF in both orders with control and high bytes, so the equality checks hold only
  // if nothing is translated, echoed or acted on.
  std::string bytes = "Run\r\nStop\n\r\x1A\x03\x04\x11\x13\x7F\xB5\xFF";
  // O_NOCTTY keeps the test process from taking the slave as its controlling terminal.
  int slave = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(::write(terminal.master(), bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(ReadExactly(slave, bytes.size()), bytes);  // no echo, no translation
  ASSERT_EQ(::write(slave, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(ReadMaster(terminal.master(), bytes.size()), bytes);
  ::close(slave);
}

TEST(PseudoTerminal, SlaveMayBeClosedAndReopened) {
  PseudoTerminal terminal = PseudoTerminal::Open();
  for (int round = 0; round < 2; ++round) {
    int slave = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::write(slave, "Ok\r", 3), 3);
    EXPECT_EQ(ReadMaster(terminal.master(), 3), "Ok\r");
    ::close(slave);
    // The master sees no hang-up while it keeps its own slave open.
    char c;
    // With nothing pending, the non-blocking master's read fails with EAGAIN instead of returning
    // 0.
    EXPECT_EQ(::read(terminal.master(), &c, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
  }
  terminal.Close();
  EXPECT_FALSE(terminal.isOpen());
}
