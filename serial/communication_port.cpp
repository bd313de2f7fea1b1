/*
 * Puts the port and the cutter in their loading state, sets every stored value, links the cutter
 * to the port, and then ends loading, port first and cutter second.
 */
#include "serial/communication_port.h"

#include "serial/com_data_packet.h"
#include "serial/com_port.h"

namespace CommunicationPort {

void LoadLayout(TComPort& port, TComDataPacket& cutter) {
  port.BeginLoading();
  cutter.BeginLoading();

  port.SetName("ComPort");
  port.SetConnected(false);
  port.SetPort("COM1");
  port.SetBaudRate(br19200);
  port.Parity().SetBits(prNone);
  port.SetStopBits(sbOneStopBit);
  port.SetDataBits(dbEight);
  port.SetDiscardNull(true);
  port.SetEvents({evRxChar, evTxEmpty});
  TComFlowControl& flow = port.FlowControl();
  flow.SetOutCTSFlow(false);
  flow.SetOutDSRFlow(false);
  flow.SetControlDTR(dtrDisable);
  flow.SetControlRTS(rtsDisable);
  flow.SetXonXoffOut(false);
  flow.SetXonXoffIn(false);
  flow.SetDSRSensitivity(false);
  flow.SetTxContinueOnXoff(true);
  port.SetWriteTimeoutsFollowLine(true);
  port.SetStoredProps({spBasic});
  port.SetTriggersOnRxChar(false);
  port.SetSyncMethod(smNone);

  // The link is made before either Loaded, so the cutter finishes loading already attached to its
  // port.
  cutter.SetComPort(&port);
  cutter.SetMaxBufferSize(2048);
  cutter.SetStopString("<CR>");

  port.Loaded();
  cutter.Loaded();
}

}  // namespace CommunicationPort
