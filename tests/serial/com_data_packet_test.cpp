// The packet cutter: how received chunks become packets and what is thrown away.
#include "serial/com_data_packet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Entries = std::vector<std::string>;

// A cutter that logs "packet <text>" and "discard <text>".
struct Cutter {
  // Both handlers receive the cutter and the text, and each adds one tagged entry, so a test
  // checks order and content in one vector.
  Cutter() {
    cutter.OnPacket = [this](TComDataPacket&, const std::string& s) {
      log.push_back("packet " + s);
    };
    cutter.OnDiscard = [this](TComDataPacket&, const std::string& s) {
      log.push_back("discard " + s);
    };
  }
  // Passes each chunk to AddData on its own, so chunk borders stay where the test puts them.
  void Feed(std::initializer_list<std::string> chunks) {
    for (const std::string& chunk : chunks)
      cutter.AddData(chunk);
  }
  TComDataPacket cutter;
  Entries log;
};

// One table row: a setup applied to a fresh cutter, the chunks fed in order, the expected log, and
// the text left in the buffer.
struct Case {
  const char* name;
  std::function<void(TComDataPacket&)> setup;
  std::vector<std::string> chunks;
  Entries expected;
  std::string left;  // the buffer afterwards
};

// A CR ends each packet, and the full-buffer test counts against the limit of 2048.
void StopAtCR(TComDataPacket& c) {
  c.SetStopString("\r");
  c.SetMaxBufferSize(2048);
}

}  // namespace

TEST(ComDataPacket, Cutting) {
  // "a\r\rb\r" cuts "a", "" and "b". Text before a start string goes to OnDiscard, and the strings
  // are left out unless IncludeStrings is set. Without the start string nothing is cut or
  // discarded, so the buffer keeps growing. A start string with no stop condition passes each
  // chunk whole, "x" before "<" included.
  const Case cases[] = {
      {"lines in one chunk",
       StopAtCR,
       {"Ok\rEndOfInfo\r12"},
       {"packet Ok", "packet EndOfInfo"},
       "12"},
      {"two CRs give an empty packet",
       StopAtCR,
       {"a\r\rb\r"},
       {"packet a", "packet ", "packet b"},
       ""},
      {"a line over two chunks", StopAtCR, {"a", "b\r"}, {"packet ab"}, ""},
      {"start and stop strings",
       [](TComDataPacket& c) {
         c.SetStartString("<");
         c.SetStopString(">");
       },
       {"xy<ab>"},
       {"discard xy", "packet ab"},
       ""},
      {"including the strings",
       [](TComDataPacket& c) {
         c.SetStartString("<");
         c.SetStopString(">");
         c.SetIncludeStrings(true);
       },
       {"xy<ab>"},
       {"discard xy", "packet <ab>"},
       ""},
      {"a missing start string lets the buffer grow",
       [](TComDataPacket& c) {
         c.SetStartString("<");
         c.SetStopString(">");
       },
       {"ab>", "cd"},
       {},
       "ab>cd"},
      {"case-insensitive stop string",
       [](TComDataPacket& c) {
         c.SetCaseInsensitive(true);
         c.SetStopString("end");
       },
       {"abcEND"},
       {"packet abc"},
       ""},
      {"case counts otherwise",
       [](TComDataPacket& c) { c.SetStopString("end"); },
       {"abcEND"},
       {},
       "abcEND"},
      {"only a to z fold",
       [](TComDataPacket& c) {
         c.SetCaseInsensitive(true);
         // With case folding on, a byte outside a to z matches only itself. So the first chunk's
         // byte does not end the packet, and the second chunk's byte does.
         c.SetStopString("\xE9");
       },
       {"a\xC9", "b\xE9"},
       {"packet a\xC9"
        "b"},
       ""},
      {"fixed size",
       [](TComDataPacket& c) { c.SetSize(4); },
       {"abcdefghij"},
       {"packet abcd", "packet efgh"},
       "ij"},
      {"size before the stop string",
       [](TComDataPacket& c) {
         // The size is checked first: "ab\rcdef" already holds 4 characters, so "ab\rc" is cut and
         // "def" waits. In the next case "ab\r" is shorter than 4, so the CR ends the packet.
         c.SetSize(4);
         c.SetStopString("\r");
       },
       {"ab\rcdef"},
       {"packet ab\rc"},
       "def"},
      {"a stop string in a chunk of its own",
       [](TComDataPacket& c) {
         c.SetSize(4);
         c.SetStopString("\r");
       },
       {"ab", "\r"},
       {"packet ab"},
       ""},
      {"no stop condition: each chunk as it came",
       [](TComDataPacket& c) { c.SetStartString("<"); },
       {"x<y", "\r\n"},
       {"packet x<y", "packet \r\n"},
       ""},
      {"bytes above 127 unchanged", StopAtCR, {"\xB5s\xFF\x80\r"}, {"packet \xB5s\xFF\x80"}, ""},
      {"a stop string inside the start string's length is skipped",
       [](TComDataPacket& c) {
         // The "B" inside "AB" is not taken as the stop, so the packet is the "x" between "AB" and
         // the later "B".
         c.SetStartString("AB");
         c.SetStopString("B");
       },
       {"ABxB"},
       {"packet x"},
       ""},
  };
  for (const Case& c : cases) {
    Cutter cut;
    c.setup(cut.cutter);
    for (const std::string& chunk : c.chunks)
      cut.cutter.AddData(chunk);
    EXPECT_EQ(cut.log, c.expected) << c.name;
    // The buffer keeps whatever no packet or discard has taken yet.
    EXPECT_EQ(cut.cutter.Buffer(), c.left) << c.name;
  }
}

TEST(ComDataPacket, AFullBufferIsThrownAwayWhole) {
  Cutter cut;
  StopAtCR(cut.cutter);
  // 2047 characters stay below the limit of 2048, so nothing is logged.
  cut.Feed({std::string(2047, 'x')});
  EXPECT_TRUE(cut.log.empty());
  EXPECT_EQ(cut.cutter.Buffer().size(), 2047u);
  // The 2048th character makes the buffer reach the limit, and the whole buffer goes to OnDiscard
  // as one entry, leaving it empty.
  cut.Feed({"y"});
  EXPECT_EQ(cut.log, Entries{"discard " + std::string(2047, 'x') + "y"});
  EXPECT_TRUE(cut.cutter.Buffer().empty());

  cut.log.clear();
  cut.Feed({"Ok\r" + std::string(2048, 'z')});  // cut first, then the rest is too long
  EXPECT_EQ(cut.log, (Entries{"packet Ok", "discard " + std::string(2048, 'z')}));
}

TEST(ComDataPacket, ChangingTheCuttingDiscardsTheBufferExceptWhileLoading) {
  Cutter cut;
  StopAtCR(cut.cutter);
  cut.Feed({"part"});
  // Setting the same stop string, IncludeStrings or a new maximum size all keep the buffered
  // "part".
  cut.cutter.SetStopString("\r");  // the same value
  cut.cutter.SetIncludeStrings(true);
  cut.cutter.SetMaxBufferSize(100);
  EXPECT_TRUE(cut.log.empty());
  // A new stop string throws the buffer away through OnDiscard and ends the packet in progress.
  cut.cutter.SetStopString("\n");
  EXPECT_EQ(cut.log, Entries{"discard part"});
  EXPECT_FALSE(cut.cutter.InPacket());

  cut.log.clear();
  cut.Feed({"more"});
  // Between BeginLoading and Loaded, changes of the same kind keep the buffer, and Loaded itself
  // discards nothing.
  cut.cutter.BeginLoading();
  cut.cutter.SetStopString("<CR>");
  cut.cutter.SetSize(3);
  cut.cutter.SetStartString("x");
  cut.cutter.SetCaseInsensitive(true);
  cut.cutter.Loaded();
  EXPECT_TRUE(cut.log.empty());
  EXPECT_EQ(cut.cutter.Buffer(), "more");
}

TEST(ComDataPacket, ResetBufferClearsEvenWhenTheDiscardHandlerFails) {
  TComDataPacket cutter;
  cutter.SetStopString("\r");
  cutter.AddData("abc");
  EXPECT_TRUE(cutter.InPacket());
  cutter.OnDiscard = [](TComDataPacket&, const std::string&) { throw std::runtime_error("no"); };
  // The buffer is cleared and the packet ended even though the exception from OnDiscard leaves
  // ResetBuffer.
  EXPECT_THROW(cutter.ResetBuffer(), std::runtime_error);
  EXPECT_TRUE(cutter.Buffer().empty());
  EXPECT_FALSE(cutter.InPacket());
  // The handler still throws, so this call passing shows that an empty buffer calls no handler.
  cutter.ResetBuffer();  // empty: nothing happens
}

TEST(ComDataPacket, CustomStartAndStopWithPositionsPastTheBuffer) {
  Cutter cut;
  // A start at the first digit, an end after the second character from there.
  cut.cutter.OnCustomStart = [](TComDataPacket&, const std::string& s, int& pos) {
    std::size_t digit = s.find_first_of("0123456789");
    // The start is the 1-based position of the first digit, or 0 when there is none.
    pos = digit == std::string::npos ? 0 : static_cast<int>(digit) + 1;
  };
  cut.cutter.OnCustomStop = [](TComDataPacket&, const std::string& s, int& pos) {
    // The stop position is the number of characters that form the packet, here two.
    if (s.size() >= 2)
      pos = 2;
  };
  // In "ab1" the digit sits at index 2, so the start is 3 and "ab" is discarded. "1" is too short
  // for the stop. "2c3" makes "12c3", the stop at 2 cuts "12", and the start at 2 on "c3" discards
  // "c", leaving "3".
  cut.Feed({"ab1", "2c3"});
  EXPECT_EQ(cut.log, (Entries{"discard ab", "packet 12", "discard c"}));
  EXPECT_EQ(cut.cutter.Buffer(), "3");

  // Positions past the end: the start throws the whole buffer away, the packet is the whole
  // buffer; a start on the empty buffer after the packet throws nothing away.
  Cutter far;
  far.cutter.OnCustomStart = [](TComDataPacket&, const std::string&, int& pos) { pos = 99; };
  far.cutter.OnCustomStop = [](TComDataPacket&, const std::string& s, int& pos) {
    if (s.size() > 1)
      pos = 99;
  };
  far.Feed({"abc"});
  EXPECT_EQ(far.log, Entries{"discard abc"});
  far.Feed({"d", "e"});
  EXPECT_EQ(far.log, (Entries{"discard abc", "packet de"}));
  EXPECT_TRUE(far.cutter.Buffer().empty());
}

// A custom start P on the buffer "abc": the first P-1 characters go to OnDiscard, all three when
// P-1 reaches the buffer's length; 1 starts at the first character; 0 and -2 find no start yet;
// -1 leaves it to the (empty) start string, which starts at once.
TEST(ComDataPacket, ACustomStartDiscardsWhatLiesBeforeIt) {
  const struct {
    int start;
    Entries log;
    std::string left;
    bool inPacket;
  } cases[] = {
      {-2, {}, "abc", false},
      {-1, {}, "abc", true},
      {0, {}, "abc", false},
      {1, {}, "abc", true},
      {2, {"discard a"}, "bc", true},
      {3, {"discard ab"}, "c", true},
      {4, {"discard abc"}, "", true},
      {5, {"discard abc"}, "", true},
      {2147483647, {"discard abc"}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Cutter cut;
    StopAtCR(cut.cutter);
    const int start = c.start;
    // The row's start is copied into the handler, which returns it on every call. The largest int
    // still discards only the three characters there are.
    cut.cutter.OnCustomStart = [start](TComDataPacket&, const std::string&, int& pos) {
      pos = start;
    };
    cut.Feed({"abc"});
    EXPECT_EQ(cut.log, c.log);
    EXPECT_EQ(cut.cutter.Buffer(), c.left);
    EXPECT_EQ(cut.cutter.InPacket(), c.inPacket);
  }
}

TEST(ComDataPacket, ManyPacketsInOneChunkDoNotGrowTheStack) {
  TComDataPacket cutter;
  cutter.SetStopString("\r");
  // With a maximum of 0, nothing is discarded here: all 50000 empty packets reach OnPacket from
  // the one AddData call. By the test's name, this must not take stack depth for each packet.
  cutter.SetMaxBufferSize(0);
  int packets = 0;
  cutter.OnPacket = [&](TComDataPacket&, const std::string&) { ++packets; };
  cutter.AddData(std::string(50000, '\r'));
  EXPECT_EQ(packets, 50000);
}

TEST(ComDataPacket, AFailingPacketHandlerStillLimitsTheBuffer) {
  TComDataPacket cutter;
  cutter.SetStopString("\r");
  cutter.SetMaxBufferSize(4);
  std::string discarded;
  cutter.OnPacket = [](TComDataPacket&, const std::string&) { throw std::runtime_error("busy"); };
  cutter.OnDiscard = [&](TComDataPacket&, const std::string& s) { discarded = s; };
  // "a" goes to the throwing handler. Before the exception leaves AddData, the remaining "bcdef",
  // five characters against a limit of 4, is still thrown away.
  EXPECT_THROW(cutter.AddData("a\rbcdef"), std::runtime_error);
  EXPECT_EQ(discarded, "bcdef");
}

TEST(ComDataPacket, EachChunkEndsAfterItsPacketsAlsoWithoutAny) {
  // "a\rb\rc" cuts two packets and then ends, while "c" waits until "d\r" completes "cd". With no
  // stop condition the chunk is one packet. After "Ok", the three characters left reach the limit
  // of 3 and are discarded before the end.
  const Case cases[] = {
      {"lines and a fragment",
       StopAtCR,
       {"a\rb\rc", "d\r"},
       {"packet a", "packet b", "end", "packet cd", "end"},
       ""},
      {"no packet yet", StopAtCR, {"ab", "c"}, {"end", "end"}, "abc"},
      {"passed whole", [](TComDataPacket&) {}, {"a\rb"}, {"packet a\rb", "end"}, ""},
      {"a full buffer thrown away",
       [](TComDataPacket& c) {
         c.SetStopString("\r");
         c.SetMaxBufferSize(3);
       },
       {"Ok\rxyz"},
       {"packet Ok", "discard xyz", "end"},
       ""},
  };
  for (const Case& c : cases) {
    Cutter cut;
    // Set before the setup, which leaves OnChunkEnd alone.
    cut.cutter.OnChunkEnd = [&cut](TComDataPacket&) { cut.log.push_back("end"); };
    c.setup(cut.cutter);
    for (const std::string& chunk : c.chunks)
      cut.cutter.AddData(chunk);
    EXPECT_EQ(cut.log, c.expected) << c.name;
    EXPECT_EQ(cut.cutter.Buffer(), c.left) << c.name;
  }

  // A chunk whose cutting failed is not announced.
  Cutter failing;
  int ends = 0;
  failing.cutter.OnChunkEnd = [&](TComDataPacket&) { ++ends; };
  StopAtCR(failing.cutter);
  failing.cutter.OnPacket = [](TComDataPacket&, const std::string&) {
    throw std::runtime_error("busy");
  };
  // The throw from OnPacket leaves AddData before OnChunkEnd would run.
  EXPECT_THROW(failing.cutter.AddData("a\r"), std::runtime_error);
  EXPECT_EQ(ends, 0);
}
