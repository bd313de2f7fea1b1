#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ILinkOwner;
class TMDIChild;
struct TProcessParams;
class TVocDlg;
class TWaveformLink;

// The ticked states of the eight outputs of an immediate-output pattern; index k is output k + 1.
using TOutStates = std::array<bool, 8>;
// The names of the eight outputs as the settings give them ("n/a": not wired).
using TOutNames = std::array<std::string, 8>;

// What the user chose in the "Update Voc" dialog.
enum class TVocChoice { AddOnlineVoc, AddExpVoc, DontAddAnything, Cancel };

// The dialogs a recipe window and its elements open: the element editors, the download's Voc
// question and the question asked when the window of a running recipe closes. The program's
// windows (RecipeDialogWindows) implement it; the main window hands them to each recipe window it
// makes and uses the output dialog for its own command. Each default is what happens without the
// window: nothing is edited, the download is cancelled, the prompter asks the stop question.
// Main thread only.
class IRecipeDialogs {
 public:
  virtual ~IRecipeDialogs() = default;

  // The immediate-output dialog shows states; OK gives the edited states back with true.
  virtual bool ExecuteOutDialog(TOutStates& states) {
    (void)states;
    return false;
  }
  // The serial-device dialog shows the command lines beside the device's last replies; OK gives
  // the edited command lines back with true.
  virtual bool ExecuteDeviceDlg(std::vector<std::string>& commandLines,
                                const std::vector<std::string>& replyLines) {
    (void)commandLines;
    (void)replyLines;
    return false;
  }
  // "Update Voc" shows the filled dialog and answers the button pressed.
  virtual TVocChoice ShowVocDlg(const TVocDlg& dialog) {
    (void)dialog;
    return TVocChoice::Cancel;
  }
  // The "Rectifier action" question on closing the window of a running recipe: one of
  // StopRectQuestion's answers.
  virtual int AskStopRect(const std::string& text);
  // The file properties dialog on a recipe window (its description, creator and area); OK stores
  // the edits in the window's recipe and answers true.
  virtual bool ExecuteFilePropDlg(TMDIChild& window) {
    (void)window;
    return false;
  }
  // The process-parameter dialog on a recipe's parameters, captioned with its file name; OK
  // gives the edited parameters back with true.
  virtual bool EditProcessParams(TProcessParams& params, const std::string& fileName) {
    (void)params;
    (void)fileName;
    return false;
  }
  // The waveform designer edits the element's waveform; without one nothing is edited.
  virtual void EditWaveform(ILinkOwner& window, TWaveformLink& element) {
    (void)window;
    (void)element;
  }

  // --- The recipe property dialogs the main window's Edit and Reference menus open.
  // "Description": an element's description and creator (at most 255 characters each); OK gives
  // the edited texts back with true.
  virtual bool EditDescription(std::string& description, std::string& creator) {
    (void)description;
    (void)creator;
    return false;
  }
  // "Define loop cycle": a loop's count; OK gives the new count back. True when the count
  // (new, or as it was after Cancel) is above 0.
  virtual bool EditLoopCycles(std::int32_t& count) { return count > 0; }
  // "Ohmic drop compensation" for the window's recipe; true on OK, the recipe changed.
  virtual bool EditOhmicDrop(TMDIChild& window) {
    (void)window;
    return false;
  }
  // The reference electrode of the window's recipe; true on OK, the choice stored in the recipe.
  virtual bool EditReferenceElectrode(TMDIChild& window) {
    (void)window;
    return false;
  }
};

// The waveform designer: edits the waveform of one waveform element of a recipe in its own modal
// window and hands the edited copy back to the element only when the user made an edit. The
// program's designer (designer/) is made once by the main block and handed to the main window,
// whose recipe dialogs open it. Main thread only.
class IWaveformDesigner {
 public:
  virtual ~IWaveformDesigner() = default;
  // window is the element's owner: the designer opens only for a recipe bound to a rectifier.
  virtual void EditWaveform(ILinkOwner& window, TWaveformLink& element) = 0;
};
