// Connecting a rectifier, and what happens when it stops answering.
#include <vector>

#include "link/connect_actions.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_texts.h"
#include "platform/prompter.h"

namespace {

constexpr int ImageRectifier = 0;
constexpr int OverlayConnecting = 1;
constexpr int CommunicationLostHelp = 84;

// "Communication problem with rectifiers 4, 5 and 7.", then the line and the process.
std::string LineGoneText(const std::vector<std::uint16_t>& numbers, const std::string& pcPort,
                         const std::string& process) {
  std::string text = "Communication problem with rectifier";
  if (numbers.size() > 1)
    text += "s";
  for (std::size_t i = 0; i < numbers.size(); ++i)
    text += (i == 0 ? " " : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
  return text + ".\rThe line on " + pcPort +
         " is gone (cable or adapter unplugged): connect again once it is back.\r\r" +
         "Exit process: " + process;
}

}  // namespace

void TRectifier::Connect(TNetForm& net, TTreeNode* node, IConnectActions* actions) {
  if (Connected)
    return;
  if (node == nullptr)
    node = TreeChildUnit::FindNode(this);
  if (node == nullptr)
    return;
  // A line lost earlier is tried afresh, and what fails on it is said again.
  net.ForgetDeadLine(PCPort);

  // The handshake blocks the main thread: show the connecting mark before it starts.
  node->SetImageIndex(ImageRectifier);
  node->SetSelectedIndex(ImageRectifier);
  node->SetOverlayIndex(OverlayConnecting);
  node->Tree().RepaintNow();

  if (!net.EstablishComm(*this)) {
    // Connected was already false: the icon is redrawn to take the connecting mark away.
    SetConnected(false);
    UpdateNode(1, node);
    return;
  }

  // The reported block; its limits replace the configured ones only when it was read whole.
  const bool blockRead = actions != nullptr && actions->UploadFlashData(*this);
  if (blockRead && Options.AlwaysUseFlashParams) {
    ApplyFlashParams();
    UpdateNode(2, node);
  }
  SetConnected(true);

  // A front panel that has taken over runs its own recipe: nothing to re-attach.
  if (ForcePanel) {
    ForcePanel = false;
    return;
  }
  if (actions != nullptr)
    actions->CheckRecipeSource(*this);
}

void TRectifier::CommunicationLost(TNetForm& net) {
  if (net.LineDead(PCPort)) {
    LineGone(net);
    return;
  }
  Disconnect();
  Prompter::Current().Beep();
  MessageRequest box;
  box.caption = "Error";
  box.text = "Communication problem with rectifier " + std::to_string(Number) + ".\r" +
             "Your recipe might still run correctly but " + SharedUtils::ProgramName + "\r" +
             "can't control it. Sorry.\r\r" + "Exit process: " + net.ProcessName;
  box.icon = MessageIcon::Error;
  box.buttons = mbOk | mbHelp;
  box.helpContext = CommunicationLostHelp;
  Prompter::Current().Message(box);
}

void TRectifier::LineGone(TNetForm& net) {
  Disconnect();
  if (!net.TellLineLoss(PCPort))
    return;
  // No rectifier on that line can be reached any more: each is disconnected, and one box tells.
  std::vector<std::uint16_t> numbers = {Number};
  if (const TTreeNode* node = TreeChildUnit::FindNode(this); node && node->Parent())
    for (int i = 0; i < node->Parent()->Count(); ++i) {
      auto* other = dynamic_cast<TRectifier*>(node->Parent()->Item(i)->Data());
      if (other == nullptr || other == this || other->PCPort != PCPort || !other->Connected)
        continue;
      other->Disconnect();
      numbers.push_back(other->Number);
    }
  Prompter::Current().Beep();
  MessageRequest box;
  box.caption = "Error";
  box.text = LineGoneText(numbers, PCPort, net.ProcessName);
  box.icon = MessageIcon::Error;
  box.buttons = mbOk | mbHelp;
  box.helpContext = CommunicationLostHelp;
  Prompter::Current().Message(box);
}
