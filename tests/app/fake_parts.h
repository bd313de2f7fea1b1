#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/program_parts.h"

// The parts of the program still to come, as a test plays them: QPT and the sampler are noted
// in the log it is given, the others go to the functions a test sets (none: nothing); a part
// with a function is offered.
class FakeParts final : public IProgramParts {
 public:
  explicit FakeParts(std::vector<std::string>& log) : log_(log) {}

  void StartQPT() override { log_.push_back("StartQPT"); }
  void StartSampler() override { log_.push_back("StartSampler"); }
  void ReleasePlugin(void* handle) override {
    if (releasePlugin)
      releasePlugin(handle);
  }
  bool FlashOffered() const override { return static_cast<bool>(flash); }
  void Flash(TRectifier& rectifier) override {
    if (flash)
      flash(rectifier);
  }

  std::function<void(void* handle)> releasePlugin;
  std::function<void(TRectifier& rectifier)> flash;

 private:
  std::vector<std::string>& log_;
};
