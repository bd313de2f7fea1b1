// The test peer: its pseudo-terminal registered in ports/, bytes both ways, and a hang-up that
// the port's side sees before the name is served afresh.
#include "platform/pty_pair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// The port's side: the linked device opened as a port opens it.
class PortSide {
 public:
  explicit PortSide(const fs::path& link) : fd_(::open(link.c_str(), O_RDWR | O_NOCTTY)) {}
  ~PortSide() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(const std::string& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // What the next poll finds, within a second.
  short Poll() {
    pollfd entry{fd_, POLLIN, 0};
    return ::poll(&entry, 1, 1000) == 1 ? entry.revents : 0;
  }
  std::string Read() {
    char buffer[256];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  int fd_;
};

}  // namespace

TEST(PtyPair, ServesItsNameUntilItsEndAndCarriesBytesBothWays) {
  TempProgramFolder folder;
  const fs::path ports = folder / "ports";
  {
    PtyPair pair("COM7");
    EXPECT_EQ(pair.LinkPath(), ports / "COM7");
    EXPECT_EQ(fs::read_symlink(pair.LinkPath()), pair.TerminalPath());
    EXPECT_TRUE(FileLock::IsHeld(ports / ".COM7.lock"));
    EXPECT_THROW(PtyPair("COM7"), std::runtime_error);

    PortSide port(pair.LinkPath());
    ASSERT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write("Run\r\n\xB5"));
    ASSERT_TRUE(pair.WaitFor(6));
    EXPECT_EQ(pair.Take(), "Run\r\n\xB5");
    ASSERT_TRUE(pair.Write("Ok\r"));
    ASSERT_EQ(port.Poll() & POLLIN, POLLIN);
    EXPECT_EQ(port.Read(), "Ok\r");
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(ports / "COM7")));
  EXPECT_FALSE(fs::exists(ports / ".COM7.lock"));
}

TEST(PtyPair, AHangUpReachesThePortAndAFreshLineTakesTheName) {
  TempProgramFolder folder;
  PtyPair pair("COM2");
  PortSide port(pair.LinkPath());
  ASSERT_TRUE(port.IsOpen());

  pair.HangUp();
  EXPECT_NE(port.Poll() & POLLHUP, 0);
  EXPECT_EQ(fs::read_symlink(pair.LinkPath()), pair.TerminalPath());
  EXPECT_TRUE(FileLock::IsHeld(folder / "ports" / ".COM2.lock"));

  PortSide reopened(pair.LinkPath());
  ASSERT_TRUE(reopened.IsOpen());
  ASSERT_TRUE(reopened.Write("again"));
  ASSERT_TRUE(pair.WaitFor(5));
  EXPECT_EQ(pair.Take(), "again");
}
