// The port's notifications around opening and closing, and the handling of each event the event
// thread delivers.
#include <string>

#include "serial/com_port.h"

// Each Do method calls its handler only when one is assigned. They are virtual, so a derived port
// can replace what an event does while the Call methods keep deciding when it happens.
void TCustomComPort::DoAfterClose() {
  if (OnAfterClose)
    OnAfterClose(*this);
}
void TCustomComPort::DoAfterOpen() {
  if (OnAfterOpen)
    OnAfterOpen(*this);
}
void TCustomComPort::DoBeforeClose() {
  if (OnBeforeClose)
    OnBeforeClose(*this);
}
void TCustomComPort::DoBeforeOpen() {
  if (OnBeforeOpen)
    OnBeforeOpen(*this);
}
void TCustomComPort::DoRxChar(int count) {
  if (OnRxChar)
    OnRxChar(*this, count);
}
void TCustomComPort::DoRxBuf(const char* buffer, int count) {
  if (OnRxBuf)
    OnRxBuf(*this, buffer, count);
}
void TCustomComPort::DoTxEmpty() {
  if (OnTxEmpty)
    OnTxEmpty(*this);
}
void TCustomComPort::DoBreak() {
  if (OnBreak)
    OnBreak(*this);
}
void TCustomComPort::DoRing() {
  if (OnRing)
    OnRing(*this);
}
void TCustomComPort::DoRxFlag() {
  if (OnRxFlag)
    OnRxFlag(*this);
}
void TCustomComPort::DoCTSChange(bool onOff) {
  if (OnCTSChange)
    OnCTSChange(*this, onOff);
}
void TCustomComPort::DoDSRChange(bool onOff) {
  if (OnDSRChange)
    OnDSRChange(*this, onOff);
}
void TCustomComPort::DoError(TComErrors errors) {
  if (OnError)
    OnError(*this, errors);
}
void TCustomComPort::DoRLSDChange(bool onOff) {
  if (OnRLSDChange)
    OnRLSDChange(*this, onOff);
}
void TCustomComPort::DoRx80Full() {
  if (OnRx80Full)
    OnRx80Full(*this);
}

void TCustomComPort::CallLineLost() {
  if (!OnLineLost)
    return;
  try {
    OnLineLost(*this);
  } catch (...) {
    // The thread is ending anyway; its own failure is what the port reports.
  }
}

// Links hear of the connection before the owner's OnAfterOpen. The three signal calls then report
// the present CTS, DSR and RLSD levels, so listeners start from the real line state instead of
// waiting for a change.
void TCustomComPort::AfterOpenNotification() {
  NotifyLinks(&TComLink::OnConnection, true);
  DoAfterOpen();
  CallCTSChange();
  CallDSRChange();
  CallRLSDChange();
}

// Every signal is reported off to the links and to the port's own handlers before OnBeforeClose,
// so listeners see the lines drop before the close itself.
void TCustomComPort::BeforeCloseNotification() {
  // With several links, one line at a time: CTS of every link, then DSR, then RLSD.
  NotifyLinks(&TComLink::OnCTSChange, false);
  NotifyLinks(&TComLink::OnDSRChange, false);
  NotifyLinks(&TComLink::OnRLSDChange, false);
  DoCTSChange(false);
  DoDSRChange(false);
  DoRLSDChange(false);
  DoBeforeClose();
}

void TCustomComPort::AfterCloseNotification() {
  NotifyLinks(&TComLink::OnConnection, false);
  DoAfterClose();
}

// The loop walks DispatchOrder rather than the event set, so the order is fixed. For example, a
// set holding evRLSD and evError runs CallError first, then CallRLSDChange.
void TCustomComPort::HandleEvents(TComEvents events) {
  for (TComEvent event : DispatchOrder) {
    if (!events.Contains(event))
      continue;
    switch (event) {
      case evError:
        CallError();
        break;
      case evRxChar:
        CallRxChar();
        break;
      case evTxEmpty:
        CallTxEmpty();
        break;
      case evBreak:
        CallBreak();
        break;
      case evRing:
        CallRing();
        break;
      case evCTS:
        CallCTSChange();
        break;
      case evDSR:
        CallDSRChange();
        break;
      case evRxFlag:
        CallRxFlag();
        break;
      case evRLSD:
        CallRLSDChange();
        break;
      case evRx80Full:
        CallRx80Full();
        break;
    }
  }
}

void TCustomComPort::CallError() {
  // LastErrors clears the errors as it reads them. A wake-up whose errors are already gone gives
  // no OnError.
  TComErrors errors = LastErrors();
  if (!errors.Empty())
    DoError(errors);
}

void TCustomComPort::CallRxChar() {
  int count = InputCount();
  if (count > 0)
    NotifyLinks(&TComLink::OnRx, true);
  // Bytes are read here only when TriggersOnRxChar is false. Example: 5 bytes queued and two links
  // with OnRxBuf give one Read of 5, then the port's OnRxBuf, then both links get the same 5
  // bytes, and OnRxChar is not called.
  if (count > 0 && !TriggersOnRxChar()) {
    std::string buffer;
    int received = 0;
    bool read = false;
    auto readData = [&] {
      buffer.resize(static_cast<std::size_t>(count));
      received = Read(buffer.data(), count);
      read = true;
      // Only what the read returned is passed on; a read of nothing calls no handler.
      if (received > 0)
        DoRxBuf(buffer.data(), received);
    };
    for (TComLink* link : links_) {
      if (!link->OnRxBuf)
        continue;
      if (!read)
        readData();
      if (received > 0)
        link->OnRxBuf(*this, buffer.data(), received);
    }
    // No link read the bytes. With the setting on they stay in the device for OnRxChar to
    // announce; with it off they are read for the port's OnRxBuf alone.
    if (!read && !triggersOnRxChar_)
      readData();
    // Bytes that were read are gone from the device: OnRxChar is not for them.
    if (read)
      count = 0;
  }
  if (count > 0)
    DoRxChar(count);
}

void TCustomComPort::CallTxEmpty() {
  // Links are told that transmission has stopped before any TxEmpty handler runs.
  NotifyLinks(&TComLink::OnTx, false);
  NotifyLinks(&TComLink::OnTxEmpty);
  DoTxEmpty();
}

// Break and Rx80Full go only to the port's own handlers; links have no handler for them.
void TCustomComPort::CallBreak() {
  DoBreak();
}

void TCustomComPort::CallRing() {
  NotifyLinks(&TComLink::OnRing);
  DoRing();
}

void TCustomComPort::CallSignalChange(bool TComSignals::*line,
                                      TComSignalEvent TComLink::*linkHandler,
                                      void (TCustomComPort::*portHandler)(bool)) {
  // The handlers get the level read now, not the change itself. Two wake-ups can therefore report
  // the same value.
  bool state = Signals().*line;
  NotifyLinks(linkHandler, state);
  (this->*portHandler)(state);
}

void TCustomComPort::CallCTSChange() {
  CallSignalChange(&TComSignals::CTS, &TComLink::OnCTSChange, &TCustomComPort::DoCTSChange);
}

void TCustomComPort::CallDSRChange() {
  CallSignalChange(&TComSignals::DSR, &TComLink::OnDSRChange, &TCustomComPort::DoDSRChange);
}

void TCustomComPort::CallRxFlag() {
  NotifyLinks(&TComLink::OnRxFlag);
  DoRxFlag();
}

void TCustomComPort::CallRLSDChange() {
  CallSignalChange(&TComSignals::RLSD, &TComLink::OnRLSDChange, &TCustomComPort::DoRLSDChange);
}

void TCustomComPort::CallRx80Full() {
  DoRx80Full();
}
