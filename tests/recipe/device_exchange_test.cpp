// The serial-device element's exchange with its instrument over a pseudo-terminal line.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/shared_utils.h"
#include "platform/pty_pair.h"
#include "recipe/device.h"
#include "recipe/device_links.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/support/eventually.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

using Lines = std::vector<std::string>;

// An instrument at the far end of a port: keeps every byte it gets and, once it has as many as
// it expects, answers with its reply in one write.
class Instrument {
 public:
  // The callback runs on the pair's reader thread, which is why every access to the state below
  // takes mutex_.
  explicit Instrument(const std::string& port) : pair_(port) {
    pair_.SetOnReceive([this](std::string_view bytes) { Receive(bytes); });
  }
  // The reply to write once `count` bytes have come.
  void AnswerAfter(std::size_t count, std::string reply) {
    std::lock_guard lock(mutex_);
    expected_ = count;
    reply_ = std::move(reply);
  }
  void Send(const std::string& bytes) { pair_.Write(bytes); }
  std::string Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  // received_ accumulates across calls, so expected_ is compared against the total byte count. A
  // test that reuses the port must therefore pass the cumulative length. std::exchange empties
  // reply_, so each AnswerAfter produces at most one reply.
  void Receive(std::string_view bytes) {
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      received_.append(bytes);
      if (!reply_.empty() && received_.size() >= expected_)
        reply = std::exchange(reply_, {});
    }
    // The reply is written after the lock is released, so the mutex is not held during the port
    // write.
    if (!reply.empty())
      pair_.Write(reply);
  }

  std::mutex mutex_;
  std::string received_;
  std::size_t expected_ = 0;
  std::string reply_;
  // Last: its reader thread stops before the state it calls into goes.
  PtyPair pair_;
};

// Pairs Initialization with Finalization over the fixture's lifetime. It is declared after the
// program folder, so it ends before that folder does.
struct SharedUtilsScope {
  SharedUtilsScope() { SharedUtils::Initialization(); }
  ~SharedUtilsScope() { SharedUtils::Finalization(); }
};

class DeviceExchange : public testing::Test {
 protected:
  // The port table gets two named ports, one for each Instrument. The owner is pointed at the
  // engine and the tree, which is how a link finds both its device and the port.
  DeviceExchange() {
    ComSetup::InitPortTable();
    ComSetup::NoOfComPorts = 2;
    ComSetup::PortSettings[1].Name = "COM5";
    ComSetup::PortSettings[2].Name = "COM6";
    net.SetSettings(&settings);
    owner.net = &net;
    owner.tree = &tree;
  }

  TDevice& AddDevice(std::uint16_t number, const std::string& port, const std::string& address,
                     TLineEnd end) {
    auto device = std::make_unique<TDevice>();
    device->Number = number;
    device->PCPort = port;
    device->NetAddress = address;
    device->CommandEndChars = end;
    // The reference is taken before std::move, because the unique_ptr is empty afterwards while
    // the object lives on in the tree.
    TDevice& added = *device;
    tree.AddChild(tree.DevicesNode(), std::to_string(number), std::move(device));
    return added;
  }

  TempProgramFolder home;
  SharedUtilsScope shared;
  DefaultOptions options;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  TObjectsTree tree;
  RecordingOwner owner;
  Instrument com5{"COM5"};
  Instrument com6{"COM6"};
  // Members are destroyed in reverse order, so the engine goes first, before the instruments and
  // the settings it was given a pointer to.
  TNetForm net;
};

TEST_F(DeviceExchange, EachLineGoesWithThePrefixAndTheDevicesLineEnd) {
  struct Case {
    TLineEnd end;
    const char* chars;
  };
  const Case cases[] = {{leCR, "\r"}, {leLF, "\n"}, {leLFCR, "\n\r"}, {leCRLF, "\r\n"}};
  std::string wire;
  std::uint16_t number = 0;
  // Each pass adds a new device on COM6 with address "05", so every command is prefixed ":05" and
  // ends with that device's line-end bytes. wire grows because the instrument never forgets bytes.
  // The EndOfInfo line closes the reply and is not kept in ReceiveMemo.
  for (const Case& c : cases) {
    AddDevice(++number, "COM6", "05", c.end);
    TDeviceLink link(&owner);
    link.SetDeviceNumber(number);
    link.CommandMemo = {"Run", "SetFlow 2.5"};
    const std::string bytes = std::string(":05Run") + c.chars + ":05SetFlow 2.5" + c.chars;
    wire += bytes;
    com6.AnswerAfter(wire.size(), "Ack:Run\rAck:SetFlow 2.5\rEndOfInfo\r");
    link.RunSelectedAction();
    EXPECT_EQ(link.ReceiveMemo, (Lines{"Ack:Run", "Ack:SetFlow 2.5"})) << int(c.end);
    EXPECT_EQ(com6.Received(), wire);
  }
  // Quick commands stayed on for everything else; the port is free again.
  EXPECT_TRUE(net.UseQuickCommands());
  EXPECT_FALSE(net.PortInUse);
  EXPECT_EQ(net.ProcessName, "RunSelectedAction");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DeviceExchange, StaleRepliesAreDroppedSilentlyForTheExchangeOnly) {
  settings.ignoreBufferChars = false;
  AddDevice(1, "COM6", "", leCR);
  TDeviceLink link(&owner);
  link.SetDeviceNumber(1);
  link.CommandMemo = {"Go"};
  {
    TNetForm::PortHold open = net.OpenPort("COM6", "");  // the port is open from here on
  }
  // The port is still open from the earlier hold, so this line is queued as a stale reply before
  // the exchange starts.
  com6.Send("Left over\r");
  ASSERT_TRUE(Eventually([&] { return net.QueuedReplies() == 1; }));
  // With an empty address no prefix is sent, so "Go\r" is the 3 bytes awaited.
  com6.AnswerAfter(3, "Ack:Go\rEndOfInfo\r");
  link.RunSelectedAction();
  EXPECT_EQ(link.ReceiveMemo, Lines{"Ack:Go"});
  EXPECT_TRUE(prompter.shown.empty());
  // ignoreBufferChars is false, yet the stale line was dropped without a prompt, and the engine's
  // own setting is still unchanged afterwards.
  EXPECT_FALSE(net.IgnoreBufferChars());
}

TEST_F(DeviceExchange, WithoutTheEndMarkWhatArrivedIsKept) {
  TDevice& device = AddDevice(1, "COM6", "", leCR);
  // The reply never sends EndOfInfo, so the exchange waits out this shortened timeout. What
  // arrived still replaces "Old".
  device.ReplyTimeout = 200;
  TDeviceLink link(&owner);
  link.SetDeviceNumber(1);
  link.CommandMemo = {"Go"};
  link.ReceiveMemo = {"Old"};
  com6.AnswerAfter(3, "Ack:Go\r");
  link.RunSelectedAction();
  EXPECT_EQ(link.ReceiveMemo, Lines{"Ack:Go"});
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(DeviceExchange, NoCommandsStillWaitsAndShowsWhatCame) {
  AddDevice(1, "COM6", "", leCR);
  TDeviceLink link(&owner);
  link.SetDeviceNumber(1);
  link.ReceiveMemo = {"Old"};
  { TNetForm::PortHold open = net.OpenPort("COM6", ""); }
  com6.Send("Ready\rEndOfInfo\r");
  // Both queued lines, "Ready" and EndOfInfo, must be waiting before the exchange runs. The
  // exchange then sends nothing and only collects them.
  ASSERT_TRUE(Eventually([&] { return net.QueuedReplies() == 2; }));
  link.RunSelectedAction();
  EXPECT_EQ(link.ReceiveMemo, Lines{"Ready"});
  EXPECT_EQ(com6.Received(), "");
}

TEST_F(DeviceExchange, NoDeviceOrARefusedPortSendsNothing) {
  AddDevice(1, "COM6", "", leCR);
  TDeviceLink link(&owner);
  // A number with no device stops the action before it touches the engine: neither ProcessName nor
  // the memo changes.
  link.SetDeviceNumber(2);  // names no device
  link.CommandMemo = {"Go"};
  link.ReceiveMemo = {"Old"};
  net.ProcessName = "Before";
  link.RunSelectedAction();
  EXPECT_EQ(net.ProcessName, "Before");
  EXPECT_EQ(link.ReceiveMemo, Lines{"Old"});

  // A window that never talks has no engine to reach the device through.
  link.SetDeviceNumber(1);
  owner.net = nullptr;
  link.RunSelectedAction();
  EXPECT_EQ(net.ProcessName, "Before");
  EXPECT_EQ(link.ReceiveMemo, Lines{"Old"});
  owner.net = &net;

  // Another operation holds the port and refuses a second user.
  net.ProcessName = "Download";
  // This hold stays alive through the action. The refusal prompt names the refused operation, and
  // COM5 stays held.
  TNetForm::PortHold download = net.OpenPort("COM5", "");
  link.SetDeviceNumber(1);
  link.RunSelectedAction();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("by: RunSelectedAction"), std::string::npos);
  EXPECT_EQ(link.ReceiveMemo, Lines{"Old"});
  EXPECT_TRUE(net.PortInUse);
  EXPECT_EQ(net.ComPort().Port(), "COM5");
  EXPECT_EQ(com6.Received(), "");
}

TEST_F(DeviceExchange, InsideThePollsHoldItGivesThePollItsPortBack) {
  AddDevice(1, "COM6", "", leCR);
  TDeviceLink link(&owner);
  link.SetDeviceNumber(1);
  link.CommandMemo = {"Go"};
  com6.AnswerAfter(3, "Ack:Go\rEndOfInfo\r");

  net.ProcessName = "GetInterfaceStatus";
  // The poll keeps COM5 with address "07" while the device exchange opens COM6 inside it.
  TNetForm::PortHold poll = net.OpenPort("COM5", "07");
  ASSERT_TRUE(poll);
  {
    // Nested holds are allowed only while this object lives. On destruction ComplainOnReopen is
    // restored.
    const TNetForm::NestedHoldsAllowed nested = net.AllowNestedHolds();
    EXPECT_FALSE(net.ComplainOnReopen);
    link.RunSelectedAction();
  }
  EXPECT_TRUE(net.ComplainOnReopen);
  EXPECT_EQ(link.ReceiveMemo, Lines{"Ack:Go"});

  // The poll still holds its port and goes on talking to its rectifier.
  EXPECT_TRUE(net.PortInUse);
  EXPECT_EQ(net.ComPort().Port(), "COM5");
  // The poll's command reaches COM5 with its prefix, which shows the exchange handed the port back
  // and did not close it.
  net.SendCommand(poll.Prefix(), "Info", "\r");
  ASSERT_TRUE(Eventually([&] { return com5.Received() == ":07*0\r"; }));
  EXPECT_EQ(com6.Received(), "Go\r");
  poll.Release();
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
