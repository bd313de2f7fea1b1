#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TNetForm;
class TRectifier;

// The block a rectifier reports about itself ("GetRectifierInfo", numeric form) and the writing
// of a new block into its flash ("WriteFlashData"): the line handler and the command lines as
// pure functions, and the two exchanges the parameters dialog runs on them. Main thread only.
namespace RectifierInfo {

// Gives one line of the reported block to the first key it contains anywhere (case-sensitive)
// and stores what the key says in the rectifier: the reported block, its ForcePanel and HasScope
// marks and a sampler channel ("Vin"). A line with no key is dropped.
void ApplyInfoLine(const std::string& line, TRectifier& rectifier);

// Asks the rectifier for its block ("GetRectifierInfo", "EndOfInfo" within 500 ms) and applies
// every line that came. True only when the port was granted and the block came; otherwise the
// block is as it was and nothing is shown.
bool GetRectifierInfo(TNetForm& net, TRectifier& rectifier);

// What the parameters dialog writes into the flash, as its controls hold it.
struct TFlashWrite {
  std::string SerialNumber;
  std::string MaxIc, MaxIa, IUnit;
  std::string MaxUc, MaxUa, UUnit;
  std::string MaxRefc, MaxRefa, RefUnit;
  bool Asymmetrical = false;
  bool Unipolar = false;
  int EndModeMask = 0;      // Remote 1, Local 2, Idle 4, Zero 8
  int ControlModeMask = 0;  // Current 1, Voltage 2, Ref 4, Both 8
  std::string MinTimeScale;
  int MinTimeUnitIndex = 0;
  std::string ReversePause;
  std::string Applications, Manufacturer;
};

// One command line of the write, its value line (if any) and the pause after it, in ms.
struct TWriteStep {
  std::string command;
  std::optional<std::string> value;
  int pauseMs = 0;
  bool operator==(const TWriteStep&) const = default;
};

// The lines of the write in the order the firmware takes them, ending with "WriteFlashData".
std::vector<TWriteStep> WriteSteps(const TFlashWrite& values);

// Sends the write steps (the pauses only without quick commands) and waits 8 s for the answer:
// "Ok" beeps and says "Flash data updated"; another line, or none to take, sounds the error tone
// and shows error 13; no answer at all shows nothing. A refused port sends nothing.
void SetRectifierInfo(TNetForm& net, const TRectifier& rectifier, const TFlashWrite& values);

}  // namespace RectifierInfo
