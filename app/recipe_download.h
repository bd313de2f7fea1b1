#pragma once

#include <cstdint>
#include <string>

class TNetForm;
class TRectifier;
class TStdLink;

// What of a recipe window goes down to its rectifier.
struct TRecipeToSend {
  std::string FileName;  // the full path, CP1252
  std::string Description;
  std::int32_t DurationSeconds = 0;
  bool RepeatForever = false;
  std::uint8_t ScopeChannel = 0;
  std::uint8_t TimeBase = 0;
  std::uint16_t RectifierNumber = 0;  // the window's binding, named by a mode refusal
  const TStdLink* FirstLink = nullptr;
};

// How the main window shows a download in progress: the hourglass, "Preparing" in the message
// panel and the progress gauge from 0 up to maximum, and everything back at the end.
class IDownloadProgress {
 public:
  virtual ~IDownloadProgress() = default;
  virtual void Begin(int maximum) = 0;
  virtual void End() = 0;
};

// Sending a recipe into its rectifier: the chain's name and date, its settings, each element
// acknowledged by "Ok", the loops, the end state and the scope, and on newer firmware the recipe
// file itself. Main thread only.
namespace RecipeDownload {

// The lines the progress gauge reckons for a chain: 11, each element's own, 4 for each loop and
// 2 more, counted in 16 bits (wrapping).
std::uint16_t RecipeSize(const TStdLink* first);

// The chain's date as the rectifier gets it: the file's last-write time, or now for a file that
// does not exist.
std::string ChainDateTime(const std::string& fileName);

// Whether the rectifier can take the recipe: a waveform driving current and voltage (or current
// and reference) needs its control mode Both (error box 15), and every waveform must compile for
// it (error box 10 with the reason). Shows the first refusal; nothing is sent.
bool CheckRecipe(const TRectifier& rectifier, const TRecipeToSend& recipe);

// Sends the recipe through the engine; true when all of it went down, and then the rectifier is
// marked stopped. Refused port, an element not acknowledged within 10000 ms (the rectifier is then
// disconnected with the lost-communication box) or answered otherwise (error box 10 quoting the
// answer): the rest is not sent and the run state stays.
bool SaveToRectifier(TNetForm& net, TRectifier& rectifier, const TRecipeToSend& recipe,
                     IDownloadProgress& progress);

}  // namespace RecipeDownload
