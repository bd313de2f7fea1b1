/*
 * Opens the IR-compensation window for one rectifier and, on Preview, sends the track bar's value
 * to it. ShowFor records the rectifier's tree and number, and PreviewButtonClick looks the number
 * up again in that tree, so a rectifier removed or disconnected since gets nothing.
 */
#include "link/ir_comp_form.h"

#include "link/exchange.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "link/rectifiers.h"

void TIRCompForm::ShowFor(const TRectifier* rectifier) {
  const TTreeNode* node = rectifier != nullptr ? TreeChildUnit::FindNode(rectifier) : nullptr;
  if (node == nullptr)
    return;
  tree_ = &node->Tree();
  number_ = rectifier->Number;
  controls_.Caption = "IR compensation, rectifier #" + std::to_string(rectifier->Number);
  // Drawn from the kept Position, so the track bar keeps its last value from one showing to the
  // next.
  controls_.IRCompLabel = std::to_string(controls_.Position);
  controls_.PreviewEnabled = true;
  view_.ControlsChanged();
  view_.ShowNonModal();
}

void TIRCompForm::IRCompTrackBarChange(int position) {
  controls_.Position = position;
  controls_.IRCompLabel = std::to_string(position);
}

void TIRCompForm::PreviewButtonClick() {
  net_.ProcessName = "SetIRComp";
  const TRectifier* rectifier =
      tree_ != nullptr && number_ >= 0
          ? Rectifiers::FindRectifier(*tree_, static_cast<std::uint16_t>(number_))
          : nullptr;
  if (rectifier == nullptr || !rectifier->Connected) {
    controls_.PreviewEnabled = false;
    return;
  }
  TExchange exchange(net_, "SetIRComp", *rectifier);
  exchange.Send(controls_.Activate ? "SetComp" : "ClrComp");
  exchange.Send("SetIRComp");
  exchange.Send(std::to_string(controls_.Position));
}
