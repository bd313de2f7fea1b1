/*
 * Tests UnixSocket over a socket file in a temporary folder. Listen creates the file, Accept
 * returns an empty descriptor when no client waits, and Connect and Send reach the accepted peer.
 * A leftover file with no listener is replaced, while a live listener or a missing path makes the
 * call throw std::system_error.
 */
#include "platform/unix_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <system_error>

#include "tests/support/temp_program_folder.h"

TEST(UnixSocket, ClientAndListenerTalk) {
  TempProgramFolder folder;
  std::filesystem::path path = folder / "control";
  OwnedFd listener = UnixSocket::Listen(path);
  EXPECT_FALSE(UnixSocket::Accept(listener.get()));  // nobody waiting, no block

  OwnedFd client = UnixSocket::Connect(path);
  OwnedFd served = UnixSocket::Accept(listener.get());
  ASSERT_TRUE(served);
  EXPECT_EQ(UnixSocket::Send(client.get(), "show\n"), 5);
  char buffer[16] = {};
  // The zeroed 16-byte buffer keeps the five bytes read terminated for EXPECT_STREQ.
  EXPECT_EQ(::read(served.get(), buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "show\n");
}

TEST(UnixSocket, LeftoverSocketIsReplacedALiveOneIsNot) {
  TempProgramFolder folder;
  std::filesystem::path path = folder / "control";
  { OwnedFd gone = UnixSocket::Listen(path); }  // closed, its file left behind
  ASSERT_TRUE(std::filesystem::exists(path));
  // The leftover file from the closed listener is taken over, but a second Listen while this one
  // lives throws.
  OwnedFd live = UnixSocket::Listen(path);
  EXPECT_THROW(UnixSocket::Listen(path), std::system_error);
  EXPECT_THROW(UnixSocket::Connect(folder / "nobody"), std::system_error);
}
