/*
 * Turns one port setting into a drop-down list and back. ItemsFor fills the shared items,
 * UpdateSettings finds the bound port's current value among them by case-insensitive text and
 * selects it, and TakeSelected converts the selected text into the matching pending field.
 * ApplySettings then writes only that one field to the port. The selection lives in the shared
 * items object, so each step reads ItemIndex instead of keeping its own copy. Until SetComProperty
 * chooses a setting other than cpNone, UpdateSettings returns at once.
 */
#include "serial/com_select.h"

#include "platform/ascii_text.h"
#include "serial/com_port.h"
#include "serial/port_list.h"
#include "serial/setting_texts.h"

using namespace SerialPort;

namespace {

template <std::size_t N>
std::vector<std::string> Texts(const std::array<const char*, N>& table) {
  return std::vector<std::string>(table.begin(), table.end());
}

// The port list is read afresh on each call. When EnumComPorts reads nothing it leaves the vector
// empty, so the control gets no items; cpNone also gives none.
std::vector<std::string> ItemsFor(TComProperty property) {
  switch (property) {
    case cpPort: {
      std::vector<std::string> ports;
      EnumComPorts(ports);
      return ports;
    }
    case cpBaudRate:
      return Texts(BaudRateTexts);
    case cpDataBits:
      return Texts(DataBitsTexts);
    case cpStopBits:
      return Texts(StopBitsTexts);
    case cpParity:
      return Texts(ParityTexts);
    case cpFlowControl:
      return Texts(FlowControlTexts);
    case cpNone:
      break;
  }
  return {};
}

}  // namespace

TComSelect::TComSelect(ComSelectItems& items) : items_(items) {}

TComSelect::~TComSelect() {
  if (comPort_)
    comPort_->RemoveFreeNotification(freeNotification_);
}

void TComSelect::SetComProperty(TComProperty value) {
  comProperty_ = value;
  items_.SetItems(ItemsFor(value));
  // With no items, the selection stays at none, as SetItems left it.
  if (items_.Count() == 0)
    return;
  // A bound port picks its own value. Without one, only the selection moves to the first item; the
  // pending value is not taken here.
  if (comPort_)
    UpdateSettings();
  else
    items_.SetItemIndex(0);
}

void TComSelect::SetComPort(TCustomComPort* value) {
  // Rebinding the same port would remove and re-add its notification, so returning keeps the one
  // registration.
  if (value == comPort_)
    return;
  // The old port's notification is removed first, so that destroying that port no longer calls
  // Unbind on this selector.
  if (comPort_)
    comPort_->RemoveFreeNotification(freeNotification_);
  comPort_ = value;
  if (!comPort_)
    return;
  // The handle is kept so the destructor and a later rebinding can remove exactly this
  // registration.
  freeNotification_ = comPort_->AddFreeNotification([this] { Unbind(); });
  UpdateSettings();
}

// Runs from the port's free notification. The pointer is dropped without removing the
// notification, and the pending values keep what they had.
void TComSelect::Unbind() {
  comPort_ = nullptr;
  if (items_.Count() > 0)
    items_.SetItemIndex(0);
}

// comPort_ is dereferenced unchecked here, so callers must have a bound port, as UpdateSettings
// checks.
std::string TComSelect::ValueText() const {
  switch (comProperty_) {
    case cpPort:
      return comPort_->Port();
    case cpBaudRate:
      return BaudRateToStr(comPort_->BaudRate());
    case cpDataBits:
      return DataBitsToStr(comPort_->DataBits());
    case cpStopBits:
      return StopBitsToStr(comPort_->StopBits());
    case cpParity:
      return ParityToStr(comPort_->Parity().Bits());
    case cpFlowControl:
      return FlowControlToStr(comPort_->FlowControl().FlowControl());
    case cpNone:
      break;
  }
  return {};
}

void TComSelect::UpdateSettings() {
  if (!comPort_ || comProperty_ == cpNone)
    return;
  const std::string value = ValueText();
  int found = -1;
  // Scans until the first match. found stays -1 when the port's value is not listed.
  for (int i = 0; i < items_.Count() && found < 0; ++i)
    if (AsciiText::SameText(items_.Item(i), value))
      found = i;
  // -1 clears the selection, so a later ApplySettings writes nothing for this setting instead of
  // an earlier choice.
  items_.SetItemIndex(found);
  if (found >= 0)
    TakeSelected();
}

void TComSelect::TakeSelected() {
  if (items_.ItemIndex() < 0)
    return;
  // Text() checks the index against Count, so an out-of-range index gives an empty text.
  const std::string text = Text();
  switch (comProperty_) {
    case cpPort:
      port_ = text;
      break;
    case cpBaudRate:
      baudRate_ = StrToBaudRate(text);
      break;
    case cpDataBits:
      dataBits_ = StrToDataBits(text);
      break;
    case cpStopBits:
      stopBits_ = StrToStopBits(text);
      break;
    case cpParity:
      parity_ = StrToParity(text);
      break;
    case cpFlowControl:
      flowControl_ = StrToFlowControl(text);
      break;
    case cpNone:
      break;
  }
}

void TComSelect::UserSelected() {
  TakeSelected();
  // Without AutoApply the choice waits for an explicit ApplySettings, as the setup dialog calls on
  // OK.
  if (autoApply_)
    ApplySettings();
}

void TComSelect::ApplySettings() {
  // Without a selection there is no choice to write: a port whose name is not installed keeps it.
  if (!comPort_ || items_.ItemIndex() < 0)
    return;
  // Only the field for this selector's property is written. The other pending fields are not sent
  // from here.
  switch (comProperty_) {
    case cpPort:
      comPort_->SetPort(port_);
      break;
    case cpBaudRate:
      comPort_->SetBaudRate(baudRate_);
      break;
    case cpDataBits:
      comPort_->SetDataBits(dataBits_);
      break;
    case cpStopBits:
      comPort_->SetStopBits(stopBits_);
      break;
    case cpParity:
      comPort_->Parity().SetBits(parity_);
      break;
    case cpFlowControl:
      comPort_->FlowControl().SetFlowControl(flowControl_);
      break;
    case cpNone:
      break;
  }
}

std::string TComSelect::Text() const {
  int index = items_.ItemIndex();
  return index >= 0 && index < items_.Count() ? items_.Item(index) : std::string();
}

void TComSelect::SetText(const std::string& text) {
  // The first case-insensitive match wins, so among duplicate texts the earliest is selected.
  // Unlike UpdateSettings, a miss leaves the old selection.
  for (int i = 0; i < items_.Count(); ++i) {
    if (AsciiText::SameText(items_.Item(i), text)) {
      items_.SetItemIndex(i);
      TakeSelected();
      return;
    }
  }
}
