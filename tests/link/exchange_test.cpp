// One exchange over a scripted pseudo-terminal line: naming, the hold, framing, the waits and
// what is taken, and the failures an operation tells apart.
#include "link/exchange.h"

#include <gtest/gtest.h>

#include <chrono>

#include "link/com_setup.h"
#include "link/rectifier.h"
#include "tests/link/net_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

class ExchangeTest : public ScriptedRectifierTest {
 protected:
  ExchangeTest() { rectifier.NetAddress = "05"; }
};

TEST_F(ExchangeTest, AsksNamedHoldingThePortAndGivesItBackAtTheEnd) {
  line.Answer(":05*27", "Running\r");
  line.Answer(":05*0", "A\rB\rEndOfInfo\r");
  {
    TExchange exchange(net, "RunStatus", rectifier);
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange.Prefix(), ":05");
    EXPECT_EQ(net.ProcessName, "RunStatus");
    EXPECT_TRUE(net.PortInUse);
    const TReply reply = exchange.AskLine("RunStatus", 5000);
    EXPECT_EQ(reply.outcome, TExchangeOutcome::Answered);
    EXPECT_EQ(reply.line, "Running");
    EXPECT_FALSE(reply.NoAnswer());
    const TReplies info = exchange.AskInfo("Info", 5000);
    EXPECT_TRUE(info.Answered());
    EXPECT_EQ(info.lines, (Lines{"A", "B"}));
    EXPECT_EQ(net.QueuedReplies(), 0u);
  }
  EXPECT_FALSE(net.PortInUse);

  // Without a name of its own the exchange keeps the one before.
  net.ProcessName = "Download";
  {
    TExchange exchange(net, rectifier);
    exchange.Send({"SetIdle", "Stop"});
  }
  EXPECT_EQ(net.ProcessName, "Download");
  const std::string sent = ":05*27\r:05*0\r:05*12\r:05*2\r";
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExchangeTest, AnInstrumentGetsItsOwnLineEndAndItsPlace) {
  TExchange exchange(net, "RunSelectedAction", "COM7", "00");
  EXPECT_EQ(exchange.Prefix(), "");
  exchange.SetLineEnd("\r\n");
  exchange.Send("MEAS?");
  ASSERT_TRUE(line.WaitForLinesOf("MEAS?\r\n"));
  EXPECT_EQ(line.Received(), "MEAS?\r\n");
}

TEST_F(ExchangeTest, PiecesGoOutAsTheyAreEachASendOfItsOwn) {
  {
    TExchange exchange(net, "Transfer", rectifier);
    for (const std::string& piece :
         {exchange.Prefix(), std::string("AB"), std::string(1, '\0'), std::string(1, '\xFF'), Cr})
      exchange.SendPiece(piece);
  }
  const std::string sent = std::string(":05AB\0\xFF\r", 8);
  ASSERT_TRUE(line.WaitForLinesOf(sent));
  EXPECT_EQ(line.Received(), sent);
  EXPECT_EQ(net.Monitor().LineCount(), 5u);

  // A refused exchange sends no piece.
  TNetForm::PortHold holder = net.OpenPort("COM7", "");
  TExchange refused(net, "Transfer", rectifier);
  refused.SendPiece("x");
  EXPECT_EQ(net.Monitor().LineCount(), 5u);
}

TEST_F(ExchangeTest, AOneLineWaitNeedsExactlyOneLineAndLeavesLaterOnesQueued) {
  // Two lines in one piece never make one: a time-out, and both stay for the next send.
  line.Answer(":05*30", "12\r13\r");
  TExchange exchange(net, "GetMemory", rectifier);
  const TReply twice = exchange.AskLine("GetMemory", 200);
  EXPECT_EQ(twice.outcome, TExchangeOutcome::TimedOut);
  EXPECT_TRUE(twice.NoAnswer());
  EXPECT_EQ(twice.line, std::nullopt);
  EXPECT_EQ(net.QueuedReplies(), 2u);

  // The next send reports them when the setting asks, and its one answer is taken; a line that
  // comes after it stays queued.
  settings.ignoreBufferChars = false;
  line.Answer(":05*31", "Ok\r");
  EXPECT_EQ(exchange.AskLine("Ping", 5000).line, "Ok");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Sending: :05*31\r\rReceive buffer not empty.\rContinue?");
  line.Send("late\r");
  ASSERT_TRUE(Eventually([&] { return net.QueuedReplies() == 1; }));
  EXPECT_EQ(exchange.PopReply(), "late");
  EXPECT_EQ(exchange.PopReply(), std::nullopt);
}

TEST_F(ExchangeTest, ARefusedExchangeSendsNothingAndItsWaitsAnswerRefusedAtOnce) {
  net.ProcessName = "Download";
  TNetForm::PortHold holder = net.OpenPort("COM7", "");
  {
    TExchange refused(net, "GetADC", rectifier);
    EXPECT_FALSE(refused);
    refused.Send("Stop");
    EXPECT_EQ(refused.AskLine("RunStatus", 5000).outcome, TExchangeOutcome::Refused);
    EXPECT_EQ(refused.AskInfo("GetADC", 5000).outcome, TExchangeOutcome::Refused);
    EXPECT_EQ(refused.WaitForLines(1, 5000), TExchangeOutcome::Refused);
    EXPECT_FALSE(refused.AskLine("RunStatus", 5000).NoAnswer());
  }
  EXPECT_EQ(prompter.Texts(),
            Lines{"Not InEstab\rTried to reopen port\rby: GetADC\rold: Download"});
  EXPECT_TRUE(net.PortInUse) << "the holder keeps its hold";
  EXPECT_EQ(net.ProcessName, "Download");
  holder.Release();
  EXPECT_EQ(line.Received(), "");
}

TEST_F(ExchangeTest, AWaitOnALostLineIsToldApartFromATimeOut) {
  // A port that does not open: one box, then its waits run out as lost.
  rectifier.PCPort = "COM9";
  {
    TExchange exchange(net, "RunStatus", rectifier);
    ASSERT_TRUE(exchange);
    const TReply reply = exchange.AskLine("RunStatus", 10);
    EXPECT_EQ(reply.outcome, TExchangeOutcome::LineLost);
    EXPECT_TRUE(reply.NoAnswer());
  }
  EXPECT_EQ(prompter.Texts(), Lines{"ComPort.Open error"});

  // A working line that stays silent: a plain time-out. A line that hangs up: lost, with no
  // port error (the operation tells it).
  rectifier.PCPort = "COM7";
  {
    TExchange exchange(net, "RunStatus", rectifier);
    EXPECT_EQ(exchange.AskLine("Dummy", 10).outcome, TExchangeOutcome::TimedOut);
    ASSERT_TRUE(line.WaitForLinesOf(":05Dummy\r"));
    line.Pair().HangUp();
    EXPECT_EQ(exchange.AskInfo("Info", 10).outcome, TExchangeOutcome::LineLost);
    EXPECT_TRUE(exchange.LineLost());
  }
  EXPECT_EQ(prompter.Texts(), Lines{"ComPort.Open error"});

  // It stays dead: a later exchange is granted, and is lost at once without a word.
  TExchange later(net, "RunStatus", rectifier);
  EXPECT_TRUE(later);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(later.AskLine("RunStatus", 5000).outcome, TExchangeOutcome::LineLost);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(prompter.Texts(), Lines{"ComPort.Open error"});
}

TEST_F(ExchangeTest, ReleasedEarlyTheHoldIsGoneBeforeTheScopeEnds) {
  TExchange exchange(net, "Run", rectifier);
  exchange.Release();
  EXPECT_FALSE(net.PortInUse);
  exchange.Release();
  TExchange next(net, "Pause", rectifier);
  EXPECT_TRUE(next);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
