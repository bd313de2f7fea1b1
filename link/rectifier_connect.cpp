// Connecting a rectifier, and what happens when it stops answering.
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

}  // namespace

void TRectifier::Connect(TNetForm& net, TTreeNode* node, IConnectActions* actions) {
  if (Connected)
    return;
  if (node == nullptr)
    node = TreeChildUnit::FindNode(this);
  if (node == nullptr)
    return;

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

void TRectifier::CommunicationLost(const TNetForm& net) {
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
