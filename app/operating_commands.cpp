/*
 * Carries out the single-rectifier commands through TExchange, which names the process, holds the
 * port for the rectifier and sends the lines; an exchange that tests false means the port was
 * refused, and nothing is sent. Confirmations and the password question go through the current
 * Prompter. The firmware flash takes its flash, reconnect and hourglass steps from the caller.
 */
#include "app/operating_commands.h"

#include <charconv>

#include "link/exchange.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/rectifiers.h"
#include "link/str_to_int.h"
#include "platform/clock.h"
#include "platform/program_end.h"
#include "platform/prompter.h"

namespace OperatingCommands {
namespace {

// The flashed rectifier restarts before it can be connected again.
constexpr std::int64_t RestartPauseMs = 3000;

// A box with the given caption, icon and buttons.
MessageButton Ask(const std::string& caption, const std::string& text, MessageIcon icon,
                  unsigned buttons) {
  MessageRequest request;
  request.caption = caption;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  return Prompter::Current().Message(request);
}

// Turns the main window's hourglass off at the end of a scope.
class BusyCursor {
 public:
  // Keeps a reference to the caller's function, so that function must outlive the scope; an empty
  // function makes On and the destructor do nothing.
  explicit BusyCursor(const std::function<void(bool)>& set) : set_(set) {}
  // Turns the hourglass off on every exit from the scope, including early returns and throws,
  // whether or not On ran.
  ~BusyCursor() {
    if (set_)
      set_(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void On() {
    if (set_)
      set_(true);
  }

 private:
  const std::function<void(bool)>& set_;
};

}  // namespace

bool SendCommands(TNetForm& net, TRectifier& rectifier, const std::string& process,
                  std::initializer_list<const char*> commands) {
  TExchange exchange(net, process, rectifier);
  if (!exchange)
    return false;
  exchange.Send(commands);
  return true;
}

void StopNow(TNetForm& net, TRectifier& rectifier) {
  const std::string text = "This forces rectifier " + std::to_string(rectifier.Number) +
                           " and its power unit to stop unconditionally.\rProceed?";
  if (Ask("Stop rectifier!", text, MessageIcon::Question, mbYes | mbNo) != mbYes)
    return;
  // The rectifier is marked stopped only when the port was granted and both lines went out.
  if (SendCommands(net, rectifier, "StopNow", {"Stop", "StopPowerSupply"}))
    rectifier.SetRunState(Stopped);
}

void LocalOperation(TNetForm& net, TRectifier& rectifier) {
  SendCommands(net, rectifier, "LocalOp", {"SetLocal"});
}

void SetIdle(TNetForm& net, TRectifier& rectifier) {
  SendCommands(net, rectifier, "SetIdle", {"SetIdle"});
}

void ZeroOutput(TNetForm& net, TRectifier& rectifier) {
  SendCommands(net, rectifier, "ZeroOutput", {"SetZero"});
}

void SoftReset(TNetForm& net, TRectifier& rectifier,
               const std::function<void(TRectifier&)>& clearDownloaded) {
  SendCommands(net, rectifier, "SoftReset", {"Reset"});
  // The reset rectifier has forgotten its recipe, whether or not this command reached it.
  if (clearDownloaded)
    clearDownloaded(rectifier);
}

TOutStates OutputStatesOf(std::uint8_t value) {
  TOutStates states{};
  // Bit k of value becomes output k + 1: the value 5 switches outputs 1 and 3 on.
  for (std::size_t k = 0; k < states.size(); ++k)
    states[k] = (value >> k & 1) != 0;
  return states;
}

std::uint8_t OutputValueOf(const TOutStates& states) {
  std::uint8_t value = 0;
  // The reverse mapping: outputs 1 and 3 on give 1 | 4 = 5.
  for (std::size_t k = 0; k < states.size(); ++k)
    if (states[k])
      value = static_cast<std::uint8_t>(value | 1u << k);
  return value;
}

void SetImmediateOutput(TNetForm& net, TRectifier& rectifier, IRecipeDialogs& dialogs) {
  TExchange exchange(net, "SetImmediateOutput", rectifier);
  if (!exchange)
    return;

  // What the outputs are now; no answer in time, no dialog.
  const TReply reply = exchange.AskLine("GetImmediateOutput", 3000);
  if (reply.NoAnswer())
    return;
  // An answer that arrives without a line leaves every output off in the dialog.
  TOutStates states{};
  if (reply.line) {
    std::int32_t value = 0;
    try {
      value = SharedUtils::StrToInt(*reply.line);
    } catch (const EConvertError&) {
      // The port is given back before the conversion error leaves, so the caller handles the error
      // with the line free.
      exchange.Release();
      throw;
    }
    // Only the low eight bits count: an answer of 261 shows as 5.
    states = OutputStatesOf(static_cast<std::uint8_t>(value & 0xFF));
  }

  // The dialog is shown with the port still held.
  if (!dialogs.ExecuteOutDialog(states))
    return;
  // Cancel returns before this point, so the rectifier hears nothing; OK sends the command and
  // then the value as two separate lines.
  exchange.Send("SetImmediateOutput");
  exchange.Send(std::to_string(OutputValueOf(states)));
}

TRectifier* RectifierOfLabel(const TObjectsTree& tree, const std::string& label) {
  std::size_t digits = 0;
  // Counts the leading digits: "4: Bath" gives one digit and the number 4.
  while (digits < label.size() && label[digits] >= '0' && label[digits] <= '9')
    ++digits;
  std::uint16_t number = 0;
  const auto [end, error] = std::from_chars(label.data(), label.data() + digits, number);
  // A number above 65535 makes from_chars report out of range, so "70000 Tank" finds no rectifier.
  if (digits == 0 || error != std::errc() || end != label.data() + digits)
    return nullptr;
  return Rectifiers::FindRectifier(tree, number);
}

void ConnectNode(TNetForm& net, const TObjectsTree& tree, TTreeNode* selected,
                 IConnectActions* actions) {
  if (selected == nullptr)
    return;
  TRectifier* rectifier = RectifierOfLabel(tree, selected->Text());
  if (rectifier == nullptr)
    return;
  // The marks go on the rectifier's own node, also when another node's label named it.
  rectifier->Connect(net, selected->Data() == rectifier ? selected : nullptr, actions);
}

void ConnectAll(TNetForm& net, TObjectsTree& tree, IConnectActions* actions,
                const std::function<void(TTreeNode* root)>& expand) {
  TTreeNode* root = tree.RectifiersNode();
  if (expand)
    expand(root);
  for (int i = 0; i < root->Count(); ++i) {
    TTreeNode* node = root->Item(i);
    // Nodes whose data is not a rectifier are passed over.
    if (auto* rectifier = dynamic_cast<TRectifier*>(node->Data()))
      rectifier->Connect(net, node, actions);
  }
  // The conflict check runs only after every rectifier has tried to connect, so it sees all the
  // serial numbers at once.
  if (Rectifiers::CheckSerialConflicts(tree))
    Ask("Rectifier connect error",
        "Rectifier s/n conflict found.\rSome rectifiers are disconnected automatically",
        MessageIcon::Exclamation, mbOk);
}

bool AskServicePassword() {
  TextRequest request;
  request.caption = "Password";
  request.prompt = "Enter password:";
  request.masked = true;
  const std::optional<std::string> typed = Prompter::Current().AskText(request);
  // A cancelled question returns no text and counts as a wrong password.
  return typed && *typed == ServicePassword;
}

void FlashFirmware(TRectifier& rectifier, const TFlashSteps& steps) {
  BusyCursor cursor(steps.busyCursor);
  const std::string text = "This will change the firmware inside rectifier #" +
                           std::to_string(rectifier.Number) +
                           ".\rIt's important that the rectifier is not turned off during this "
                           "procedure.\rAre you sure you want to continue (password required)?";
  if (Ask("Warning", text, MessageIcon::Exclamation, mbOk | mbCancel) != mbOk)
    return;
  if (!AskServicePassword())
    return;
  rectifier.Disconnect();
  if (steps.flash)
    steps.flash(rectifier);
  // The program is to end: the firmware runs again (RunFlash went out), nothing more is asked of
  // the line.
  if (ProgramEnd::Requested())
    return;
  // The hourglass goes on only for the restart pause and the reconnect; the destructor of cursor
  // turns it off again.
  cursor.On();
  Clock::Current().SleepMs(RestartPauseMs);
  if (steps.connectAll)
    steps.connectAll();
}

}  // namespace OperatingCommands
