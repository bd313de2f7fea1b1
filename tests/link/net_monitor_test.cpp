// The communication monitor's texts and the naming and saving of its log files.
#include "link/net_monitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>

#include "link/net_log.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Requests appear in colour 1 (red) and replies in colour 0. Braces and backslashes get a
// backslash escape. Tabs and bytes outside printable ASCII become \'hh in lowercase hex. A
// request's trailing CR is dropped, and each line ends with \par and CRLF.
TEST(NetMonitor, RichTextColoursRequestsAndEscapesEveryOddByte) {
  TNetMonitor monitor;
  monitor.AddRequest(":05SetChainName\r");
  monitor.AddReply("{a}\\b\tc\xE9\x7F");
  // An empty reply still produces an empty RTF paragraph, but adds nothing to the plain text.
  monitor.AddReply("");
  const std::string rtf = monitor.RichText();
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\cf1 :05SetChainName\\par\r\n\\cf0 \\{a\\}\\\\b\\'09c\\'e9\\'7f\\par\r\n"
                     "\\cf0 \\par\r\n}"),
            std::string::npos);
  // Every byte of the RTF is printable ASCII, CR or LF, whatever bytes went into it.
  for (char c : rtf)
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F));

  // Plain text keeps the bytes raw and ends each line with CRLF.
  EXPECT_EQ(monitor.PlainText(), ":05SetChainName\r\n{a}\\b\tc\xE9\x7F\r\n");
}

// The listener gets a LineAdded for each line, with sent marking a request, and a Cleared for each
// Clear. After RemoveListener it gets nothing more.
TEST(NetMonitor, TellsItsWindowOfEachChange) {
  struct Window final : INetMonitorListener {
    void LineAdded(const TMonitorLine& line) override {
      seen.push_back((line.sent ? "> " : "< ") + line.text);
    }
    void Cleared() override { seen.push_back("clear"); }
    std::vector<std::string> seen;
  } window;
  TNetMonitor monitor;
  monitor.AddListener(window);
  monitor.AddRequest("*1 (Run)");
  monitor.AddReply("Ok");
  monitor.Clear();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"> *1 (Run)", "< Ok", "clear"}));
  EXPECT_EQ(monitor.LineCount(), 0u);
  monitor.RemoveListener(window);
  monitor.AddReply("Ok");
  EXPECT_EQ(window.seen.size(), 3u);
}

class NetLogTest : public testing::Test {
 protected:
  // Log names use local time, so TZ is forced to UTC to fix them. tzset makes the C library read
  // TZ again.
  NetLogTest() {
    const char* zone = std::getenv("TZ");
    if (zone)
      savedZone_ = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Puts back the previous TZ, or unsets it when there was none.
  ~NetLogTest() override {
    if (savedZone_)
      setenv("TZ", savedZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  TempProgramFolder home;
  // 2026-01-31 13:05:09 UTC
  std::chrono::system_clock::time_point time{std::chrono::seconds(1769864709)};

 private:
  // Empty means TZ was unset before the test.
  std::optional<std::string> savedZone_;
};

TEST_F(NetLogTest, NamesByLocalTimeAndNeverOverwrites) {
  TNetMonitor monitor;
  monitor.AddRequest("Dummy\r");
  // The name is Log, then day, month and two-digit year, a dash, then hours, minutes and seconds.
  // Saving again within the same second adds -2, then -3, instead of overwriting.
  for (const char* expected :
       {"Log310126-130509.rtf", "Log310126-130509-2.rtf", "Log310126-130509-3.rtf"}) {
    NetLog::SaveResult result = NetLog::Save(monitor, home.path(), time);
    EXPECT_EQ(result.outcome, NetLog::SaveOutcome::Saved);
    EXPECT_EQ(result.file, home / expected);
    std::ifstream file(home / expected, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // Each saved file holds exactly the monitor's RichText.
    EXPECT_EQ(text, monitor.RichText());
  }
}

TEST_F(NetLogTest, TooLittleRoomWritesNothingAndSaysNothing) {
  TNetMonitor monitor;
  NetLog::SaveResult result =
      NetLog::Save(monitor, home.path(), time, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(result.outcome, NetLog::SaveOutcome::NoRoom);
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));

  // A folder that does not exist gives Failed, and the status is not ok.
  result = NetLog::Save(monitor, home / "missing", time);
  EXPECT_EQ(result.outcome, NetLog::SaveOutcome::Failed);
  EXPECT_FALSE(result.status.ok);
}

}  // namespace
