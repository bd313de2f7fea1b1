#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/help.h"

// A help viewer for tests: installed for its lifetime, it records every topic and pop-up asked
// for as "<help file> context N" or "<help file> popup N at x,y" and answers that it showed it.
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
