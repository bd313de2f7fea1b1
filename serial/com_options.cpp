/*
 * Implements the option groups' setters and copying. Each Set stores a value only when it differs
 * and then asks the owning port to re-apply its part of the settings through a guarded apply; a
 * group without an owner only stores. Assign copies the fields but never the owner, so a
 * copy-constructed group keeps a null owner.
 */
#include "serial/com_options.h"

#include "serial/com_port.h"

void TComTimeouts::Assign(const TComTimeouts& other) {
  readInterval_ = other.readInterval_;
  readTotalMultiplier_ = other.readTotalMultiplier_;
  readTotalConstant_ = other.readTotalConstant_;
  writeTotalMultiplier_ = other.writeTotalMultiplier_;
  writeTotalConstant_ = other.writeTotalConstant_;
}

void TComTimeouts::Set(std::int32_t& field, std::int32_t value) {
  if (field == value)
    return;
  field = value;
  if (owner_)
    owner_->ApplyTimeoutsGuarded();
}

void TComFlowControl::Assign(const TComFlowControl& other) {
  outCTSFlow_ = other.outCTSFlow_;
  outDSRFlow_ = other.outDSRFlow_;
  controlDTR_ = other.controlDTR_;
  controlRTS_ = other.controlRTS_;
  xonXoffOut_ = other.xonXoffOut_;
  xonXoffIn_ = other.xonXoffIn_;
  dsrSensitivity_ = other.dsrSensitivity_;
  txContinueOnXoff_ = other.txContinueOnXoff_;
  xonChar_ = other.xonChar_;
  xoffChar_ = other.xoffChar_;
}

template <typename T>
void TComFlowControl::Set(T& field, T value) {
  if (field == value)
    return;
  field = value;
  Reapply();
}

void TComFlowControl::Reapply() {
  if (owner_)
    owner_->ApplyDCBGuarded();
}

// Only the RTS mode, the CTS output flag and the two XON/XOFF flags decide; DTR and DSR settings
// never change the preset. RTS handshake with CTS flow and XON/XOFF input gives fcCustom.
TFlowControl TComFlowControl::FlowControl() const {
  bool xon = xonXoffIn_ || xonXoffOut_;
  if (controlRTS_ == rtsHandshake && outCTSFlow_ && !xon)
    return fcHardware;
  if (controlRTS_ == rtsDisable && !outCTSFlow_ && xonXoffIn_ && xonXoffOut_)
    return fcSoftware;
  if (controlRTS_ == rtsDisable && !outCTSFlow_ && !xon)
    return fcNone;
  return fcCustom;
}

// A preset first clears the four flags and then sets its own, so fcSoftware after a hardware setup
// disables RTS, drops CTS flow and turns on both XON/XOFF directions; fcCustom keeps every flag
// but still re-applies.
void TComFlowControl::SetFlowControl(TFlowControl value) {
  if (value != fcCustom) {
    controlRTS_ = rtsDisable;
    outCTSFlow_ = false;
    xonXoffIn_ = false;
    xonXoffOut_ = false;
  }
  if (value == fcHardware) {
    controlRTS_ = rtsHandshake;
    outCTSFlow_ = true;
  } else if (value == fcSoftware) {
    xonXoffIn_ = true;
    xonXoffOut_ = true;
  }
  Reapply();
}

void TComParity::Assign(const TComParity& other) {
  bits_ = other.bits_;
  check_ = other.check_;
  replace_ = other.replace_;
  replaceChar_ = other.replaceChar_;
}

template <typename T>
void TComParity::Set(T& field, T value) {
  if (field == value)
    return;
  field = value;
  if (owner_)
    owner_->ApplyDCBGuarded();
}

void TComBuffer::Assign(const TComBuffer& other) {
  inputSize_ = other.inputSize_;
  outputSize_ = other.outputSize_;
}

void TComBuffer::Set(std::int32_t& field, std::int32_t value) {
  // Rounding comes before the comparison: 1025 becomes 1024, which equals the default and
  // re-applies nothing; 1 becomes 0; zero and negative values stay as given.
  if (value > 0 && value % 2 != 0)
    --value;
  if (field == value)
    return;
  field = value;
  if (owner_)
    owner_->ApplyBufferGuarded();
}

// The template setters are defined here but called from the header's inline setters, so each type
// those setters use is instantiated here.
template void TComFlowControl::Set<bool>(bool&, bool);
template void TComFlowControl::Set<TDTRFlowControl>(TDTRFlowControl&, TDTRFlowControl);
template void TComFlowControl::Set<TRTSFlowControl>(TRTSFlowControl&, TRTSFlowControl);
template void TComFlowControl::Set<char16_t>(char16_t&, char16_t);
template void TComParity::Set<TParityBits>(TParityBits&, TParityBits);
template void TComParity::Set<bool>(bool&, bool);
template void TComParity::Set<char16_t>(char16_t&, char16_t);
