#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/help.h"

// The help viewer for tests: installed for its lifetime, it notes each request ("<file> context
// N", "<file> popup N at X,Y") and carries it out.
class RecordingHelp final : public Help::IHelpViewer {
 public:
  RecordingHelp() { Help::SetViewer(this); }
  ~RecordingHelp() override { Help::SetViewer(nullptr); }
  RecordingHelp(const RecordingHelp&) = delete;
  RecordingHelp& operator=(const RecordingHelp&) = delete;

  bool ShowContext(const std::filesystem::path& file, std::uint32_t context) override {
    calls.push_back(file.string() + " context " + std::to_string(context));
    return true;
  }
  bool ShowPopup(const std::filesystem::path& file, std::uint32_t context, int x, int y) override {
    calls.push_back(file.string() + " popup " + std::to_string(context) + " at " +
                    std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  std::vector<std::string> calls;
};
