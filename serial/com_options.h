#pragma once

#include <cstdint>

#include "serial/com_types.h"

class TCustomComPort;

// The option groups of a port. Each belongs to one port (or to none, as a free-standing copy):
// writing a field stores a changed value and asks the owning port to re-apply the group's part
// of the settings (which does nothing while the port is closed). Assign copies every field
// without re-applying. A copy is free-standing. Main thread.

class TComTimeouts {
 public:
  explicit TComTimeouts(TCustomComPort* owner = nullptr) : owner_(owner) {}
  TComTimeouts(const TComTimeouts& other) { Assign(other); }
  TComTimeouts& operator=(const TComTimeouts& other) = delete;
  void Assign(const TComTimeouts& other);

  // -1 stands for the largest unsigned value ("return at once with what is waiting").
  std::int32_t ReadInterval() const { return readInterval_; }
  std::int32_t ReadTotalMultiplier() const { return readTotalMultiplier_; }
  std::int32_t ReadTotalConstant() const { return readTotalConstant_; }
  std::int32_t WriteTotalMultiplier() const { return writeTotalMultiplier_; }
  std::int32_t WriteTotalConstant() const { return writeTotalConstant_; }
  void SetReadInterval(std::int32_t value) { Set(readInterval_, value); }
  void SetReadTotalMultiplier(std::int32_t value) { Set(readTotalMultiplier_, value); }
  void SetReadTotalConstant(std::int32_t value) { Set(readTotalConstant_, value); }
  void SetWriteTotalMultiplier(std::int32_t value) { Set(writeTotalMultiplier_, value); }
  void SetWriteTotalConstant(std::int32_t value) { Set(writeTotalConstant_, value); }

 private:
  friend class TCustomComPort;
  void Set(std::int32_t& field, std::int32_t value);

  TCustomComPort* owner_ = nullptr;
  std::int32_t readInterval_ = -1;
  std::int32_t readTotalMultiplier_ = 0;
  std::int32_t readTotalConstant_ = 0;
  std::int32_t writeTotalMultiplier_ = 100;
  std::int32_t writeTotalConstant_ = 1000;
};

class TComFlowControl {
 public:
  explicit TComFlowControl(TCustomComPort* owner = nullptr) : owner_(owner) {}
  TComFlowControl(const TComFlowControl& other) { Assign(other); }
  TComFlowControl& operator=(const TComFlowControl& other) = delete;
  void Assign(const TComFlowControl& other);

  bool OutCTSFlow() const { return outCTSFlow_; }
  bool OutDSRFlow() const { return outDSRFlow_; }
  TDTRFlowControl ControlDTR() const { return controlDTR_; }
  TRTSFlowControl ControlRTS() const { return controlRTS_; }
  bool XonXoffOut() const { return xonXoffOut_; }
  bool XonXoffIn() const { return xonXoffIn_; }
  bool DSRSensitivity() const { return dsrSensitivity_; }
  bool TxContinueOnXoff() const { return txContinueOnXoff_; }
  char16_t XonChar() const { return xonChar_; }
  char16_t XoffChar() const { return xoffChar_; }
  void SetOutCTSFlow(bool value) { Set(outCTSFlow_, value); }
  void SetOutDSRFlow(bool value) { Set(outDSRFlow_, value); }
  void SetControlDTR(TDTRFlowControl value) { Set(controlDTR_, value); }
  void SetControlRTS(TRTSFlowControl value) { Set(controlRTS_, value); }
  void SetXonXoffOut(bool value) { Set(xonXoffOut_, value); }
  void SetXonXoffIn(bool value) { Set(xonXoffIn_, value); }
  void SetDSRSensitivity(bool value) { Set(dsrSensitivity_, value); }
  void SetTxContinueOnXoff(bool value) { Set(txContinueOnXoff_, value); }
  void SetXonChar(char16_t value) { Set(xonChar_, value); }
  void SetXoffChar(char16_t value) { Set(xoffChar_, value); }

  // The preset the flags amount to (not stored): hardware, software, none, or custom for any
  // other mix. Writing a preset sets its flags; custom changes none. Both re-apply.
  TFlowControl FlowControl() const;
  void SetFlowControl(TFlowControl value);

 private:
  template <typename T>
  void Set(T& field, T value);
  void Reapply();

  TCustomComPort* owner_ = nullptr;
  bool outCTSFlow_ = false;
  bool outDSRFlow_ = false;
  TDTRFlowControl controlDTR_ = dtrDisable;
  TRTSFlowControl controlRTS_ = rtsDisable;
  bool xonXoffOut_ = false;
  bool xonXoffIn_ = false;
  bool dsrSensitivity_ = false;
  bool txContinueOnXoff_ = false;
  char16_t xonChar_ = 17;
  char16_t xoffChar_ = 19;
};

class TComParity {
 public:
  explicit TComParity(TCustomComPort* owner = nullptr) : owner_(owner) {}
  TComParity(const TComParity& other) { Assign(other); }
  TComParity& operator=(const TComParity& other) = delete;
  void Assign(const TComParity& other);

  TParityBits Bits() const { return bits_; }
  bool Check() const { return check_; }
  bool Replace() const { return replace_; }
  char16_t ReplaceChar() const { return replaceChar_; }
  void SetBits(TParityBits value) { Set(bits_, value); }
  void SetCheck(bool value) { Set(check_, value); }
  void SetReplace(bool value) { Set(replace_, value); }
  void SetReplaceChar(char16_t value) { Set(replaceChar_, value); }

 private:
  template <typename T>
  void Set(T& field, T value);

  TCustomComPort* owner_ = nullptr;
  TParityBits bits_ = prNone;
  bool check_ = false;
  bool replace_ = false;
  char16_t replaceChar_ = 0;
};

class TComBuffer {
 public:
  explicit TComBuffer(TCustomComPort* owner = nullptr) : owner_(owner) {}
  TComBuffer(const TComBuffer& other) { Assign(other); }
  TComBuffer& operator=(const TComBuffer& other) = delete;
  void Assign(const TComBuffer& other);

  // Byte counts; an odd positive size is stored one less (drivers take even sizes).
  std::int32_t InputSize() const { return inputSize_; }
  std::int32_t OutputSize() const { return outputSize_; }
  void SetInputSize(std::int32_t value) { Set(inputSize_, value); }
  void SetOutputSize(std::int32_t value) { Set(outputSize_, value); }

 private:
  void Set(std::int32_t& field, std::int32_t value);

  TCustomComPort* owner_ = nullptr;
  std::int32_t inputSize_ = 1024;
  std::int32_t outputSize_ = 1024;
};
