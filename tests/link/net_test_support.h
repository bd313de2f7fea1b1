#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_listener.h"
#include "link/net_settings.h"
#include "link/rectifier.h"
#include "platform/pty_pair.h"
#include "tests/support/eventually.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

// A listener of the engine that records what it was told, in order ("starting", "written",
// "finished", "stale", "dismissed"), and keeps the stale-reply lines as a message memo would:
// shown until the box is answered, then cleared.
class RecordingListener final : public INetListener {
 public:
  void SendStarting() override { notices.push_back("starting"); }
  void SendFinished() override { notices.push_back("finished"); }
  void RequestWritten() override { notices.push_back("written"); }
  void StaleRepliesShown(const std::vector<std::string>& lines) override {
    notices.push_back("stale");
    messages.insert(messages.end(), lines.begin(), lines.end());
  }
  void StaleRepliesDismissed() override {
    notices.push_back("dismissed");
    clearedMessages.insert(clearedMessages.end(), messages.begin(), messages.end());
    messages.clear();
  }

  std::vector<std::string> notices;
  std::vector<std::string> messages;
  std::vector<std::string> clearedMessages;
};

// The far end of a port in engine tests: a pseudo-terminal pair linked into ports/ under a name.
// It records every byte the port sends and answers each request line (without its CR) that it
// has a reply for, the whole reply in one write.
class ScriptedLine {
 public:
  explicit ScriptedLine(const std::string& name) : pair_(name) {
    pair_.SetOnReceive([this](std::string_view bytes) { Receive(bytes); });
  }
  void Answer(const std::string& request, const std::string& reply) {
    std::lock_guard lock(mutex_);
    answers_[request] = reply;
  }
  // Bytes sent to the port unasked.
  void Send(const std::string& bytes) { pair_.Write(bytes); }

  std::string Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Waits (within a generous safety limit) until `count` request lines have come.
  bool WaitForLines(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_ >= count; });
  }
  // WaitForLines for as many lines as `text` holds, one per CR.
  bool WaitForLinesOf(std::string_view text) {
    return WaitForLines(static_cast<std::size_t>(std::ranges::count(text, '\r')));
  }
  PtyPair& Pair() { return pair_; }

 private:
  void Receive(std::string_view bytes) {
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      received_.append(bytes);
      pending_.append(bytes);
      for (std::size_t end; (end = pending_.find('\r')) != std::string::npos;) {
        auto found = answers_.find(pending_.substr(0, end));
        if (found != answers_.end())
          reply += found->second;
        pending_.erase(0, end + 1);
        ++lines_;
      }
    }
    if (!reply.empty())
      pair_.Write(reply);
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> answers_;
  std::string received_;
  std::string pending_;
  std::size_t lines_ = 0;
  // Last: its reader thread stops before the state it calls into goes.
  PtyPair pair_;
};

// A test with its own program folder and prompter, a rectifier on COM7 and the engine whose
// far end is a scripted line there.
class ScriptedRectifierTest : public testing::Test {
 protected:
  explicit ScriptedRectifierTest(bool quickCommands = true) {
    ComSetup::InitPortTable();
    settings.useQuickCommands = quickCommands;
    net.SetSettings(&settings);
    rectifier.PCPort = "COM7";
  }

  TempProgramFolder home;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  ScriptedLine line{"COM7"};
  TNetForm net;
  TRectifier rectifier;
};
