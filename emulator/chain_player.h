#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/element_reader.h"

// The run states a rectifier reports, in the order of their wire words.
enum class RunState { Running, Paused, Stopped, Ended, AntiBurning, Passive };

std::string_view RunStateWord(RunState state);
// The state whose word equals the text without regard to case.
std::optional<RunState> RunStateFromWord(std::string_view word);

// The downloaded chain and how the rectifier plays it on its own time: elements in order, loops
// that send the run back, repeat-forever, the run state, the running element and its elapsed
// time, the recipe's elapsed time, the delivered charges and the immediate outputs. Every query
// first brings the play up to the given time, so nothing needs to tick. Owned by its unit; one
// thread.
class ChainPlayer {
 public:
  struct Settings {
    std::int64_t nolinkDwellUs = 2'000'000;
    double cathodicAmps = 1.0;
    double anodicAmps = 0.0;
  };
  struct Loop {
    int end;                // 1-based position of the element after which the run goes back
    int target;             // 1-based position it goes back to
    std::uint32_t count;    // the body plays count + 1 times
    std::uint32_t counter;  // repeats left in the current pass
  };
  // No element shortens below this, so no chain spins.
  static constexpr std::int64_t ShortestElementUs = 1000;

  Settings settings;

  std::size_t size() const { return elements_.size(); }
  const std::vector<ChainElement>& elements() const { return elements_; }
  const std::vector<Loop>& loops() const { return loops_; }
  void Append(ChainElement element) { elements_.push_back(std::move(element)); }
  // A later loop at the same end replaces the earlier one.
  void SetLoop(int end, int target, std::uint32_t count);
  void SetRepeatForever(bool repeat) { repeatForever_ = repeat; }
  bool repeatForever() const { return repeatForever_; }

  // Chain, loops and repeat-forever gone, the charges back to zero; Passive.
  void Clear(std::int64_t nowUs);
  // The download is complete: Stopped, unless a recipe is playing.
  void Complete(std::int64_t nowUs);

  // Run from Stopped or Ended: element 1 with every loop re-armed (an empty chain ends at once).
  void Run(std::int64_t nowUs);
  void Pause(std::int64_t nowUs);
  void Resume(std::int64_t nowUs);
  // Stopped; Passive stays Passive.
  void Stop(std::int64_t nowUs);
  // Any state, as the front panel or a test sets it. Running without a running element starts at
  // element 1 when there is one.
  void Force(RunState state, std::int64_t nowUs);

  RunState State(std::int64_t nowUs);
  // 1-based position of the running element; 0 when none runs.
  int Position(std::int64_t nowUs);
  // Whether a recipe is on its way (running, paused or anti-burning at an element).
  bool Playing(std::int64_t nowUs);
  std::int64_t ElementElapsedUs(std::int64_t nowUs);
  std::int64_t TotalElapsedUs(std::int64_t nowUs);
  // Coulombs since the last Run or Clear.
  double CathodicCharge(std::int64_t nowUs);
  double AnodicCharge(std::int64_t nowUs);
  // Whether the running element is a waveform and the state is Running.
  bool Shaping(std::int64_t nowUs);

  std::uint8_t outputs() const { return outputs_; }
  void SetOutputs(std::uint8_t outputs) { outputs_ = outputs; }

 private:
  void CatchUp(std::int64_t nowUs);
  std::int64_t LengthUs(const ChainElement& element) const;
  void Enter(int position);
  void FinishElement();
  void RearmLoops();

  std::vector<ChainElement> elements_;
  std::vector<Loop> loops_;
  bool repeatForever_ = false;
  RunState state_ = RunState::Passive;
  int position_ = 0;
  std::int64_t elementElapsedUs_ = 0;
  std::int64_t totalElapsedUs_ = 0;
  double cathodicCharge_ = 0;
  double anodicCharge_ = 0;
  std::int64_t lastUs_ = 0;
  std::uint8_t outputs_ = 0;
};
