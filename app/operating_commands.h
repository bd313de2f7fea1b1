#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "recipe/recipe_dialogs.h"

class IConnectActions;
class TNetForm;
class TObjectsTree;
class TRectifier;
class TTreeNode;

// The operating commands that act on one rectifier directly: stop it unconditionally, switch it
// to local operation, idle or zero output, reset it, read and set its immediate outputs, connect
// one or all rectifiers, and the service commands around its firmware and reported data. Each
// exchange goes through the engine it is handed: it names itself, holds the port for the
// rectifier and sends its lines; a refused port sends nothing (the engine has said why). The
// main window pauses its task timer around each command. Main thread only.
namespace OperatingCommands {

// The password of the service commands.
inline constexpr char ServicePassword[] = "9371";

// Names the exchange, holds the port and sends each command as its own line, no reply awaited.
// False when the port was refused.
bool SendCommands(TNetForm& net, TRectifier& rectifier, const std::string& process,
                  std::initializer_list<const char*> commands);

// "Stop rectifier!": asks first; Yes sends "Stop" and "StopPowerSupply" and marks the rectifier
// stopped.
void StopNow(TNetForm& net, TRectifier& rectifier);

// "SetLocal", "SetIdle" and "SetZero".
void LocalOperation(TNetForm& net, TRectifier& rectifier);
void SetIdle(TNetForm& net, TRectifier& rectifier);
void ZeroOutput(TNetForm& net, TRectifier& rectifier);
// "Reset"; then, whether or not the port was granted, clearDownloaded takes the windows that show
// the rectifier's recipe off-line.
void SoftReset(TNetForm& net, TRectifier& rectifier,
               const std::function<void(TRectifier&)>& clearDownloaded);

// The eight outputs of a value as the dialog shows them (output k + 1 is bit k), and back.
TOutStates OutputStatesOf(std::uint8_t value);
std::uint8_t OutputValueOf(const TOutStates& states);

// Reads the rectifier's immediate outputs ("GetImmediateOutput"), shows them in the dialogs'
// immediate-output dialog and, on OK, sets them ("SetImmediateOutput" and the value). No answer
// within 3000 ms: no dialog. An answer that is not a whole number throws EConvertError once the
// port is released.
void SetImmediateOutput(TNetForm& net, TRectifier& rectifier, IRecipeDialogs& dialogs);

// The rectifier of tree whose number starts a node's label ("4: Bath"); nullptr when the label
// starts with no number or no rectifier has it.
TRectifier* RectifierOfLabel(const TObjectsTree& tree, const std::string& label);
// Connects the rectifier of tree the selected node's label names; nothing for none. actions
// (nullptr: none) follow a successful handshake.
void ConnectNode(TNetForm& net, const TObjectsTree& tree, TTreeNode* selected,
                 IConnectActions* actions);
// Connects every rectifier of tree in branch order (the Rectifiers root expanded first through
// expand), then cuts off rectifiers reached twice by one serial number and says so.
void ConnectAll(TNetForm& net, TObjectsTree& tree, IConnectActions* actions,
                const std::function<void(TTreeNode* root)>& expand);

// The service password question; true only for exactly the service password.
bool AskServicePassword();

// What the firmware flash needs around it.
struct TFlashSteps {
  std::function<void(TRectifier&)> flash;     // the flash procedure
  std::function<void()> connectAll;           // reconnects every rectifier
  std::function<void(bool busy)> busyCursor;  // the main window's hourglass
};
// Warns, asks for the service password, disconnects the rectifier, flashes it, waits 3000 ms and
// connects all rectifiers again; the cursor is back to normal at the end in every case.
void FlashFirmware(TRectifier& rectifier, const TFlashSteps& steps);

}  // namespace OperatingCommands
