// The event thread on a fake device: the dispatch order, received data, notifications, the three
// delivery modes and how the thread ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <thread>

#include "serial/com_data_packet.h"
#include "serial/com_exception.h"
#include "serial/com_hooks.h"
#include "serial/com_port.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/fake_serial_device.h"

namespace {

using Entries = std::vector<std::string>;

// Records every port handler and the handlers of `links` links, tagged "L1", "L2", ...
class Recorder {
 public:
  // The deque is sized once here and never grows, so the link addresses given to RegisterLink stay
  // valid while the recorder lives.
  Recorder(TCustomComPort& port, int links) : links_(static_cast<std::size_t>(links)) {
    port.OnBeforeOpen = Notify("beforeopen");
    port.OnAfterOpen = Notify("afteropen");
    port.OnBeforeClose = Notify("beforeclose");
    port.OnAfterClose = Notify("afterclose");
    port.OnRxChar = [this](TCustomComPort&, int n) { log.Add("rxchar " + std::to_string(n)); };
    port.OnRxBuf = [this](TCustomComPort&, const char* b, int n) {
      log.Add("rxbuf " + std::string(b, n));
    };
    port.OnTxEmpty = Notify("txempty");
    port.OnBreak = Notify("break");
    port.OnRing = Notify("ring");
    port.OnCTSChange = Signal("cts");
    port.OnDSRChange = Signal("dsr");
    port.OnRLSDChange = Signal("rlsd");
    port.OnRxFlag = Notify("rxflag");
    // An error is logged by its bit value from ToBits.
    port.OnError = [this](TCustomComPort&, TComErrors e) {
      log.Add("error " + std::to_string(e.ToBits()));
    };
    port.OnRx80Full = Notify("rx80full");
    for (std::size_t i = 0; i < links_.size(); ++i) {
      // Tags run "L1 ", "L2 " and so on, in registration order.
      std::string tag = "L" + std::to_string(i + 1) + " ";
      TComLink& link = links_[i];
      link.OnConnection = LinkSignal(tag + "connection");
      link.OnRxBuf = [this, tag](TCustomComPort&, const char* b, int n) {
        log.Add(tag + "rxbuf " + std::string(b, n));
      };
      link.OnTxEmpty = LinkNotify(tag + "txempty");
      link.OnRxFlag = LinkNotify(tag + "rxflag");
      link.OnCTSChange = LinkSignal(tag + "cts");
      link.OnDSRChange = LinkSignal(tag + "dsr");
      link.OnRLSDChange = LinkSignal(tag + "rlsd");
      link.OnRing = LinkNotify(tag + "ring");
      link.OnTx = LinkSignal(tag + "tx");
      link.OnRx = LinkSignal(tag + "rx");
      port.RegisterLink(&link);
    }
  }

  // Every handler adds to this one log, and the tests read it with WaitFor and Entries.
  EventLog log;

 private:
  TNotifyEvent Notify(std::string name) {
    return [this, name](TCustomComPort&) { log.Add(name); };
  }
  TComSignalEvent Signal(std::string name) {
    // A signal entry carries the line's new state as " 1" or " 0".
    return [this, name](TCustomComPort&, bool on) { log.Add(name + (on ? " 1" : " 0")); };
  }
  // These hand the same handlers to the link fields, which take std::function types.
  std::function<void(TCustomComPort&)> LinkNotify(std::string name) { return Notify(name); }
  std::function<void(TCustomComPort&, bool)> LinkSignal(std::string name) { return Signal(name); }

  std::deque<TComLink> links_;
};

class EventPort : public ::testing::Test {
 protected:
  // device must be declared before port, because members are built in declaration order and port
  // is built from it. The raw pointer stays valid while port owns the device.
  EventPort() : device(new FakeDevice), port(std::unique_ptr<SerialDevice>(device)) {
    port.SetSyncMethod(smNone);
  }
  // Clears any main-thread poster a test left behind.
  ~EventPort() override { ComPortHooks::SetMainThreadPoster(nullptr); }

  // Waits until the event thread has ended by itself.
  bool WaitForThreadEnd() {
    // The thread's end shows as a non-empty EventThreadFailure.
    return Eventually([&] { return !port.EventThreadFailure().empty(); });
  }

  FakeDevice* device;
  TComPort port;
};

// A main thread for tests: posted calls wait here until the test runs them.
class TestMainThread {
 public:
  TestMainThread() {
    // Only queues the task and wakes waiters; running it is left to Run.
    ComPortHooks::SetMainThreadPoster([this](ComPortHooks::Task task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      posted_.notify_all();
    });
  }
  ~TestMainThread() { ComPortHooks::SetMainThreadPoster(nullptr); }

  // Runs posted calls until `count` have run.
  void Run(int count) {
    for (int i = 0; i < count; ++i) {
      // The task is taken under the lock and run after unlocking, so a task that posts again does
      // not block on mutex_.
      std::unique_lock lock(mutex_);
      // On a 10-second timeout, ASSERT_TRUE returns from Run with a failure.
      ASSERT_TRUE(
          posted_.wait_for(lock, std::chrono::seconds(10), [&] { return !tasks_.empty(); }));
      ComPortHooks::Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
  }
  // Waits for a posting without running or removing it.
  bool WaitForPosted() {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, std::chrono::seconds(10), [&] { return !tasks_.empty(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<ComPortHooks::Task> tasks_;
};

}  // namespace

TEST_F(EventPort, AllTenEventsOfOneWakeUpInTheirOrder) {
  Recorder recorder(port, 1);
  device->SetModemLines(SerialModem::Cts);
  port.Open();
  // Opening reports beforeopen, each link's connection and afteropen, then each modem line to the
  // link before the port. CTS is 1 because the device raised it before Open.
  EXPECT_EQ(recorder.log.Entries(),
            (Entries{"beforeopen", "L1 connection 1", "afteropen", "L1 cts 1", "cts 1", "L1 dsr 0",
                     "dsr 0", "L1 rlsd 0", "rlsd 0"}));
  recorder.log.Clear();

  // One wake-up carries every event and a frame error, with "ab" to read.
  device->AddLineErrors(SerialLineError::Frame);
  device->Raise(SerialEvent::All, "ab");
  ASSERT_TRUE(recorder.log.WaitFor(20));
  // The dispatch runs error, received data, transmit empty, break, ring, CTS, DSR, flag, RLSD and
  // rx80full. Links hear of each before the port, except the received text, which goes to OnRxBuf
  // first. The link's rx 1 and rx 0 come before the text is delivered.
  EXPECT_EQ(recorder.log.Entries(),
            (Entries{"error 1",   "L1 rx 1",    "L1 rx 0",   "rxbuf ab", "L1 rxbuf ab",
                     "L1 tx 0",   "L1 txempty", "txempty",   "break",    "L1 ring",
                     "ring",      "L1 cts 1",   "cts 1",     "L1 dsr 0", "dsr 0",
                     "L1 rxflag", "rxflag",     "L1 rlsd 0", "rlsd 0",   "rx80full"}));
  port.Close();
}

TEST_F(EventPort, OpenAndCloseNotificationsWithTwoLinksGoByKind) {
  Recorder recorder(port, 2);
  // With no events asked for, only the open and close notices appear.
  port.SetEvents({});
  port.Open();
  EXPECT_EQ(recorder.log.Entries(),
            (Entries{"beforeopen", "L1 connection 1", "L2 connection 1", "afteropen", "L1 cts 0",
                     "L2 cts 0", "cts 0", "L1 dsr 0", "L2 dsr 0", "dsr 0", "L1 rlsd 0", "L2 rlsd 0",
                     "rlsd 0"}));
  recorder.log.Clear();
  port.Close();
  // Closing reports the lines of all links, line by line, then the port's three lines, and only
  // then beforeclose, the link connections and afterclose. Opening instead gives the port each
  // line right after its links.
  EXPECT_EQ(recorder.log.Entries(),
            (Entries{"L1 cts 0", "L2 cts 0", "L1 dsr 0", "L2 dsr 0", "L1 rlsd 0", "L2 rlsd 0",
                     "cts 0", "dsr 0", "rlsd 0", "beforeclose", "L1 connection 0",
                     "L2 connection 0", "afterclose"}));
}

TEST_F(EventPort, ReceivedDataGoesToTheLinksOrToOnRxChar) {
  struct Case {
    const char* name;
    bool triggers;
    bool link;
    int readLimit;
    Entries expected;
  };
  // With TriggersOnRxChar and no link, OnRxChar gets the count and the port reads nothing.
  // Otherwise the port reads, and OnRxBuf comes before the link. Only what the read returned is
  // delivered, and an empty read calls neither handler.
  const Case cases[] = {
      {"trigger only: the handler reads", true, false, -1, {"rxchar 3"}},
      {"no trigger: the port reads", false, false, -1, {"rxbuf abc"}},
      {"a link takes the data", true, true, -1, {"rxbuf abc", "link abc"}},
      {"what the read returned", true, true, 2, {"rxbuf ab", "link ab"}},
      {"a read of nothing calls no handler", true, true, 0, {}},
  };
  for (const Case& c : cases) {
    auto* fake = new FakeDevice;
    // Each row builds its own device and port, and the port owns the device.
    TComPort rx{std::unique_ptr<SerialDevice>(fake)};
    rx.SetSyncMethod(smNone);
    rx.SetEvents({evRxChar, evRxFlag});
    rx.SetTriggersOnRxChar(c.triggers);
    EventLog log;
    rx.OnRxChar = [&](TCustomComPort&, int n) { log.Add("rxchar " + std::to_string(n)); };
    rx.OnRxBuf = [&](TCustomComPort&, const char* b, int n) {
      log.Add("rxbuf " + std::string(b, n));
    };
    // RxFlag is dispatched after received data, so "done" marks the end of the data dispatch and
    // is dropped before comparing.
    rx.OnRxFlag = [&](TCustomComPort&) { log.Add("done"); };
    TComLink link;
    link.OnRxBuf = [&](TCustomComPort&, const char* b, int n) {
      log.Add("link " + std::string(b, n));
    };
    if (c.link)
      rx.RegisterLink(&link);
    fake->LimitReads(c.readLimit);
    rx.Open();
    fake->Raise(SerialEvent::RxChar | SerialEvent::RxFlag, "abc");
    ASSERT_TRUE(log.WaitFor(c.expected.size() + 1)) << c.name;
    Entries entries = log.Entries();
    entries.pop_back();  // "done"
    EXPECT_EQ(entries, c.expected) << c.name;
    rx.Close();
    // The link lives only in this iteration, so it is unregistered before it goes.
    if (c.link)
      rx.UnregisterLink(&link);
  }
}

TEST_F(EventPort, AHandlersErrorEndsTheThreadAndOpenRevivesThePort) {
  EventLog log;
  bool raise = true;
  port.SetEvents({evRxChar});
  port.SetTriggersOnRxChar(false);
  port.OnRxBuf = [&](TCustomComPort&, const char* b, int n) {
    log.Add(std::string(b, n));
    if (raise)
      throw std::runtime_error("reply handler failed");
  };
  port.Open();
  device->Receive("one");
  ASSERT_TRUE(log.WaitFor(1));
  ASSERT_TRUE(WaitForThreadEnd());
  EXPECT_EQ(port.EventThreadFailure(), "reply handler failed");
  // The port stays open but delivers nothing, so "two" is never handled.
  EXPECT_TRUE(port.Connected());  // open, but delivering nothing
  device->Receive("two");

  raise = false;
  device->ClearCalls();
  // Open on a port whose thread has ended calls Close on the device first, and its last call is
  // setting the event mask.
  port.Open();  // closes fully and opens again
  Entries calls = device->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Close"), calls.end());
  EXPECT_EQ(calls.back(), "SetEventMask 1");
  EXPECT_EQ(port.EventThreadFailure(), "");
  device->Receive("three");
  ASSERT_TRUE(log.WaitFor(2));
  EXPECT_EQ(log.Entries().back(), "three");  // opening empties the queues: "two" is gone
  port.Close();
}

TEST_F(EventPort, AHangUpEndsTheThreadAndTheNextOpenReopens) {
  port.SetEvents({evRxChar, evTxEmpty});
  port.Open();
  device->HangUp();
  ASSERT_TRUE(WaitForThreadEnd());
  // A hang-up fails the wait on the device, and the failure text carries the error code.
  EXPECT_EQ(port.EventThreadFailure(), "WaitForEvent method failed (Error: 5)");
  try {
    port.WriteStr("Ping\r");
    FAIL() << "the write went through";
  } catch (const EComPort& error) {
    // Writing after the thread's end throws EComPort with EIO as its system code.
    EXPECT_EQ(error.Code, 2);
    EXPECT_EQ(error.WinCode, EIO);
  }
  device->ClearCalls();
  port.Close();
  // The thread's end cleared the mask and both queues.
  EXPECT_EQ(device->Calls(), (Entries{"Purge 3", "Close"}));
  // The failure text outlasts Close and is cleared only by the next Open.
  EXPECT_EQ(port.EventThreadFailure(), "WaitForEvent method failed (Error: 5)");
  port.Open();
  EXPECT_EQ(port.EventThreadFailure(), "");
  EXPECT_EQ(port.WriteStr("Ping\r"), 5);
  device->ClearCalls();
  port.Close();
  // A normal close also sets the event mask and purges again, steps the thread's end had already
  // done in the close above.
  EXPECT_EQ(device->Calls(), (Entries{"Purge 3", "SetEventMask 0", "Purge 12", "Close"}));
}

TEST_F(EventPort, TheCutterThrowsAFragmentAwayWhenThePortCloses) {
  TComDataPacket cutter;
  cutter.SetStopString("\r");
  EventLog log;
  cutter.OnPacket = [&](TComDataPacket&, const std::string& s) { log.Add("packet " + s); };
  cutter.OnDiscard = [&](TComDataPacket&, const std::string& s) { log.Add("discard " + s); };
  cutter.SetComPort(&port);
  port.SetEvents({evRxChar});
  port.Open();
  // "Ok\r" is one packet and "RunStat" waits in the cutter's buffer; the test waits for the packet
  // before closing.
  device->Raise(SerialEvent::RxChar, "Ok\rRunStat");
  ASSERT_TRUE(log.WaitFor(1));
  // Closing the port discards the fragment, so the next data starts a new packet.
  port.Close();
  port.Open();
  device->Raise(SerialEvent::RxChar, "Stopped\r");
  ASSERT_TRUE(log.WaitFor(3));
  EXPECT_EQ(log.Entries(), (Entries{"packet Ok", "discard RunStat", "packet Stopped"}));
  port.Close();
}

TEST_F(EventPort, ThreadSyncRunsHandlersOnTheMainThread) {
  TestMainThread mainThread;
  auto* fake = new FakeDevice;
  TComPort sync{std::unique_ptr<SerialDevice>(fake)};
  // Each event's handlers are posted through the poster and run inside mainThread.Run on the
  // test's own thread.
  sync.SetSyncMethod(smThreadSync);
  sync.SetEvents({evRxChar, evBreak});
  std::thread::id handlerThread;
  EventLog log;
  sync.OnBreak = [&](TCustomComPort&) {
    handlerThread = std::this_thread::get_id();
    log.Add("break");
  };
  sync.Open();
  fake->Raise(SerialEvent::Break);
  mainThread.Run(1);
  ASSERT_EQ(log.Entries(), Entries{"break"});
  EXPECT_EQ(handlerThread, std::this_thread::get_id());

  // A handler's error comes back to the event thread and ends it.
  sync.OnBreak = [](TCustomComPort&) { throw std::runtime_error("break handler failed"); };
  fake->Raise(SerialEvent::Break);
  mainThread.Run(1);
  ASSERT_TRUE(Eventually([&] { return !sync.EventThreadFailure().empty(); }));
  EXPECT_EQ(sync.EventThreadFailure(), "break handler failed");
  sync.Close();
}

TEST_F(EventPort, CloseServesTheCallsWaitingForTheMainThread) {
  TestMainThread mainThread;  // never runs them itself
  port.SetSyncMethod(smThreadSync);
  port.SetEvents({evRing});
  EventLog log;
  port.OnRing = [&](TCustomComPort&) { log.Add("ring"); };
  port.Open();
  device->Raise(SerialEvent::Ring);
  ASSERT_TRUE(mainThread.WaitForPosted());
  // Close runs the posted call itself before returning, so the ring handler has run although
  // mainThread never ran it.
  port.Close();  // would never return if it only waited for the thread
  EXPECT_EQ(log.Entries(), Entries{"ring"});
  EXPECT_FALSE(port.Connected());
  // Running the stale posting afterwards calls no handler again.
  mainThread.Run(1);  // the late posting finds nothing to do
  EXPECT_EQ(log.Entries(), Entries{"ring"});
}

TEST_F(EventPort, WindowSyncShowsAHandlersErrorAndGoesOn) {
  TestMainThread mainThread;
  std::vector<std::string> shown;
  // Under smWindowSync, errors from handlers go to this display.
  ComPortHooks::SetErrorDisplay([&](const std::exception& e) { shown.push_back(e.what()); });
  port.SetSyncMethod(smWindowSync);
  port.SetEvents({evRing, evBreak});
  EventLog log;
  port.OnBreak = [&](TCustomComPort&) {
    log.Add("break");
    throw std::runtime_error("break handler failed");
  };
  port.OnRing = [&](TCustomComPort&) { log.Add("ring"); };
  port.Open();
  device->Raise(SerialEvent::Break | SerialEvent::Ring);
  // Break and ring are posted as two calls. The break handler's throw is shown, and the ring still
  // runs.
  mainThread.Run(2);  // one call per event, in the dispatch order
  device->Raise(SerialEvent::Ring);
  mainThread.Run(1);
  // Cleared before the asserts, since the display refers to the local vector shown.
  ComPortHooks::SetErrorDisplay(nullptr);
  EXPECT_EQ(log.Entries(), (Entries{"break", "ring", "ring"}));
  EXPECT_EQ(shown, Entries{"break handler failed"});
  // Unlike smThreadSync, the thread keeps running, as the second ring shows.
  EXPECT_EQ(port.EventThreadFailure(), "");
  port.Close();
}

TEST_F(EventPort, TransmitEmptyIsAskedForOnlyWhileSomeoneHearsOfIt) {
  port.SetEvents({evRxChar, evTxEmpty});
  TComLink link;
  port.RegisterLink(&link);
  port.Open();
  port.WriteStr("a");
  // A registered link without handlers asks for nothing, so the device is not asked to report it.
  EXPECT_FALSE(device->ReportsTxEmpty()) << "nobody hears of it: no wake-up for it";
  port.Close();

  // Handlers change while the port is closed.
  EventLog log;
  // The log gets tx 1 and then tx 0 for the write, and the device reports transmit empty.
  link.OnTx = [&](TCustomComPort&, bool on) { log.Add(on ? "tx 1" : "tx 0"); };
  port.Open();
  port.WriteStr("b");
  EXPECT_TRUE(device->ReportsTxEmpty());
  ASSERT_TRUE(log.WaitFor(2));
  EXPECT_EQ(log.Entries(), (Entries{"tx 1", "tx 0"}));
  port.Close();

  // With the link's handler gone, the port's OnTxEmpty alone is enough for the device to report
  // it.
  link.OnTx = nullptr;
  port.OnTxEmpty = [&](TCustomComPort&) { log.Add("txempty"); };
  port.Open();
  port.WriteStr("c");
  EXPECT_TRUE(device->ReportsTxEmpty());
  ASSERT_TRUE(log.WaitFor(3));
  EXPECT_EQ(log.Entries().back(), "txempty");
  port.Close();
  // Unregistered because the link is local to the test.
  port.UnregisterLink(&link);
}
