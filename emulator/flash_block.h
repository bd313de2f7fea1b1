#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How the rectifier writes its block in answer to "GetRectifierInfo": numeric masks and codes
// ("Polarity:1"), which operation reads, or names ("Polarity:Bipolar"), which the flash-data
// dialog reads.
enum class InfoForm { Numeric, Text };

// The block a rectifier keeps in its flash about itself: limits, units, option masks, converter
// chip, coulomb meter, scope and sampler inputs. "Set..." commands stage new values and
// "WriteFlashData" writes them all at once. Keys are those of the answer to "GetRectifierInfo".
// Owned by its unit; one thread.
class FlashBlock {
 public:
  struct Input {
    std::string name;
    std::string unit;
    std::string value;  // the reading reported by "Info" and "GetADC"
  };
  static constexpr int InputCount = 8;

  // Sets one key ("MaxIc", "QMeter", "Vin3"). A flag takes no value or on/off, 1/0, yes/no; "Vin"
  // and its digit take "name;unit". Returns the reason when the key or value is not accepted.
  std::string Set(std::string_view key, std::optional<std::string_view> value);
  void SetInput(int channel, Input input);

  // The block's lines, without the closing "EndOfInfo".
  std::vector<std::string> InfoLines(InfoForm form) const;

  // The key a staging command sets: "SetMaxIc" -> "MaxIc", "SetSymmetrical" -> "Symmetrical";
  // nothing for other commands.
  static std::optional<std::string_view> KeyOfSetCommand(std::string_view command);
  void Stage(std::string_view key, std::optional<std::string> value);
  // Writes every staged value. False (nothing written) when one of them is not acceptable; the
  // staged values are gone either way. A write counts one more flash cycle.
  bool WriteStaged();
  // "MaxIc=20 Polarity=0", in staging order.
  std::string StagedText() const;

  const std::string& serialNumber() const { return serialNumber_; }
  bool qMeter() const { return qMeter_; }
  int qRes() const { return qRes_; }
  bool hasScope() const { return scope_; }
  const std::array<std::optional<Input>, InputCount>& inputs() const { return inputs_; }

 private:
  std::uint16_t flashCycle_ = 1;
  std::string serialNumber_ = "KR-000001";
  std::int32_t maxIc_ = 100, maxIa_ = 100;
  std::string iUnit_ = "A";
  std::int32_t maxUc_ = 10, maxUa_ = 10;
  std::string uUnit_ = "V";
  std::int32_t maxRefc_ = 2000, maxRefa_ = 2000;
  std::string refUnit_ = "mV";
  bool asymmetrical_ = false;
  bool peControlSignals_ = false;
  int polarity_ = 1;
  int endModeOptions_ = 15;
  int controlModeOptions_ = 15;
  std::int32_t minTimeScaleValue_ = 1;
  int minTimeScaleUnit_ = 1;
  std::int32_t reversePause_ = 1;
  std::string applications_ = "Pulse plating";
  std::string manufacturer_ = "Kestrum";
  std::string dacType_ = "AD7237";
  bool qMeter_ = true;
  std::int32_t qRes_ = -3;
  bool dualShunt_ = false;
  bool forcePanel_ = false;
  bool scope_ = true;
  std::array<std::optional<Input>, InputCount> inputs_;
  std::vector<std::pair<std::string, std::optional<std::string>>> staged_;
};
