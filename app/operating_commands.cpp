#include "app/operating_commands.h"

#include <charconv>

#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/rectifiers.h"
#include "link/str_to_int.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace OperatingCommands {
namespace {

const std::string Cr = "\r";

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
  explicit BusyCursor(const std::function<void(bool)>& set) : set_(set) {}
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

bool SendCommands(TRectifier& rectifier, const std::string& process,
                  std::initializer_list<const char*> commands) {
  NetMain::ProcessName = process;
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return false;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return false;
  for (const char* command : commands)
    net->SendCommand(hold.Prefix(), command, Cr);
  return true;
}

void StopNow(TRectifier& rectifier) {
  const std::string text = "This forces rectifier " + std::to_string(rectifier.Number) +
                           " and its power unit to stop unconditionally.\rProceed?";
  if (Ask("Stop rectifier!", text, MessageIcon::Question, mbYes | mbNo) != mbYes)
    return;
  if (SendCommands(rectifier, "StopNow", {"Stop", "StopPowerSupply"}))
    rectifier.SetRunState(Stopped);
}

void LocalOperation(TRectifier& rectifier) {
  SendCommands(rectifier, "LocalOp", {"SetLocal"});
}

void SetIdle(TRectifier& rectifier) {
  SendCommands(rectifier, "SetIdle", {"SetIdle"});
}

void ZeroOutput(TRectifier& rectifier) {
  SendCommands(rectifier, "ZeroOutput", {"SetZero"});
}

void SoftReset(TRectifier& rectifier, const std::function<void(TRectifier&)>& clearDownloaded) {
  SendCommands(rectifier, "SoftReset", {"Reset"});
  // The reset rectifier has forgotten its recipe, whether or not this command reached it.
  if (clearDownloaded)
    clearDownloaded(rectifier);
}

TOutStates OutputStatesOf(std::uint8_t value) {
  TOutStates states{};
  for (std::size_t k = 0; k < states.size(); ++k)
    states[k] = (value >> k & 1) != 0;
  return states;
}

std::uint8_t OutputValueOf(const TOutStates& states) {
  std::uint8_t value = 0;
  for (std::size_t k = 0; k < states.size(); ++k)
    if (states[k])
      value = static_cast<std::uint8_t>(value | 1u << k);
  return value;
}

void SetImmediateOutput(TRectifier& rectifier, const OutLink::TExecuteOutDialog& dialog) {
  NetMain::ProcessName = "SetImmediateOutput";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return;

  // What the outputs are now; no answer in time, no dialog.
  net->SendCommand(hold.Prefix(), "GetImmediateOutput", Cr);
  if (!net->WaitForLines(1, 3000))
    return;
  TOutStates states{};
  std::string line;
  if (net->PopReply(line)) {
    std::int32_t value = 0;
    try {
      value = SharedUtils::StrToInt(line);
    } catch (const EConvertError&) {
      hold.Release();
      throw;
    }
    states = OutputStatesOf(static_cast<std::uint8_t>(value & 0xFF));
  }

  if (!dialog || !dialog(states))
    return;
  net->SendCommand(hold.Prefix(), "SetImmediateOutput", Cr);
  net->SendCommand(hold.Prefix(), std::to_string(OutputValueOf(states)), Cr);
}

TRectifier* RectifierOfLabel(const std::string& label) {
  std::size_t digits = 0;
  while (digits < label.size() && label[digits] >= '0' && label[digits] <= '9')
    ++digits;
  std::uint16_t number = 0;
  const auto [end, error] = std::from_chars(label.data(), label.data() + digits, number);
  if (digits == 0 || error != std::errc() || end != label.data() + digits)
    return nullptr;
  return Rectifiers::FindRectifier(number);
}

void ConnectNode(TTreeNode* selected) {
  if (selected == nullptr)
    return;
  TRectifier* rectifier = RectifierOfLabel(selected->Text());
  if (rectifier == nullptr)
    return;
  // The marks go on the rectifier's own node, also when another node's label named it.
  rectifier->Connect(selected->Data() == rectifier ? selected : nullptr);
}

void ConnectAll(const std::function<void(TTreeNode* root)>& expand) {
  TObjectsTree* tree = ObjectsTree::Current();
  if (tree == nullptr)
    return;
  TTreeNode* root = tree->RectifiersNode();
  if (expand)
    expand(root);
  for (int i = 0; i < root->Count(); ++i) {
    TTreeNode* node = root->Item(i);
    if (auto* rectifier = dynamic_cast<TRectifier*>(node->Data()))
      rectifier->Connect(node);
  }
  if (Rectifiers::CheckSerialConflicts())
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
  cursor.On();
  Clock::Current().SleepMs(RestartPauseMs);
  if (steps.connectAll)
    steps.connectAll();
}

}  // namespace OperatingCommands
