#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serial/com_types.h"

class TCustomComPort;

// Which setting of a port a setting control shows.
enum TComProperty : std::uint8_t {
  cpNone,
  cpPort,
  cpBaudRate,
  cpDataBits,
  cpStopBits,
  cpParity,
  cpFlowControl
};

// The item list of a drop-down control: its texts and the selected item (-1: none). Setting
// the items or the selection from here is not a selection by the user.
class ComSelectItems {
 public:
  virtual ~ComSelectItems() = default;
  // Replaces the items; afterwards none is selected.
  virtual void SetItems(const std::vector<std::string>& texts) = 0;
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

// The setting logic behind one drop-down control: fills the control's items for one setting of
// a port, selects the port's current value, and keeps the value the user chose (the pending
// value) until ApplySettings writes it to the port. Owned by its control, whose items it shares;
// the bound port is not owned, and unbinds itself when destroyed. Main thread.
class TComSelect {
 public:
  explicit TComSelect(ComSelectItems& items);
  ~TComSelect();
  TComSelect(const TComSelect&) = delete;
  TComSelect& operator=(const TComSelect&) = delete;

  // The pending values: the port name empty and each setting at its first value until the user
  // chooses or the port's value is found in the list.
  const std::string& Port() const { return port_; }
  TBaudRate BaudRate() const { return baudRate_; }
  TDataBits DataBits() const { return dataBits_; }
  TStopBits StopBits() const { return stopBits_; }
  TParityBits Parity() const { return parity_; }
  TFlowControl FlowControl() const { return flowControl_; }

  // Fills the items for the setting (the installed ports, or the setting's texts in ordinal
  // order; none for cpNone); then selects the port's value, or without a port the first item.
  TComProperty ComProperty() const { return comProperty_; }
  void SetComProperty(TComProperty value);

  // Binds to a port (a different one only) and selects its value. Null unbinds. When the bound
  // port is destroyed the selector unbinds and selects the first item.
  TCustomComPort* ComPort() const { return comPort_; }
  void SetComPort(TCustomComPort* value);

  // When set, each choice of the user is written to the port at once.
  bool AutoApply() const { return autoApply_; }
  void SetAutoApply(bool value) { autoApply_ = value; }

  // Selects the item that shows the port's current value (none when the list lacks it) and takes
  // it as the pending value.
  void UpdateSettings();
  // Writes the pending value to the port. Nothing without a port or without a selected item.
  void ApplySettings();
  // The user chose an item: it becomes the pending value, and with AutoApply goes to the port.
  void UserSelected();

  // The selected item's text, empty when none is selected.
  std::string Text() const;
  // Selects the item equal to text without regard to the case of a to z, taking it as the
  // pending value; a text that is no item changes nothing.
  void SetText(const std::string& text);

 private:
  std::string ValueText() const;
  void TakeSelected();
  void Unbind();

  ComSelectItems& items_;
  std::string port_;
  TBaudRate baudRate_ = brCustom;
  TDataBits dataBits_ = dbFive;
  TStopBits stopBits_ = sbOneStopBit;
  TParityBits parity_ = prNone;
  TFlowControl flowControl_ = fcHardware;
  TComProperty comProperty_ = cpNone;
  TCustomComPort* comPort_ = nullptr;
  int freeNotification_ = 0;
  bool autoApply_ = false;
};
