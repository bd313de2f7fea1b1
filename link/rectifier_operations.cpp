#include <algorithm>
#include <string_view>

#include "link/name_tables.h"
#include "link/rectifier.h"

namespace {

constexpr std::string_view LoadRecipeWord = "LoadRecipe";
constexpr std::string_view ForcePanelWord = "ForcePanel";
// "LoadRecipe" and the one separator after it come before the file name.
constexpr std::size_t LoadRecipeHeader = LoadRecipeWord.size() + 1;

}  // namespace

TRunState TRectifier::ParseRunStatus(std::string line) {
  // An alarm is reported by a leading "!"; every other line clears it.
  const bool alarm = !line.empty() && line.front() == '!';
  SetAlarm(alarm);
  if (alarm)
    line.erase(0, 1);

  // The front panel asks for a recipe file.
  if (line.find(LoadRecipeWord) != std::string::npos) {
    line.erase(0, std::min(LoadRecipeHeader, line.size()));
    LoadRecipePending = true;
    LoadRecipeFile = line;
    return Passive;
  }
  // The front panel has taken over.
  if (line.find(ForcePanelWord) != std::string::npos) {
    ForcePanel = true;
    return Passive;
  }
  for (std::size_t state = 0; state < RunStateNames.size(); ++state)
    if (SharedUtils::SameTextAscii(line, RunStateNames[state]))
      return static_cast<TRunState>(state);
  return Passive;
}
