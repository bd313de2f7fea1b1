/*
 * Walks a port's stored settings group by group. Write turns each setting into a named text or
 * number for a Writer, and Read takes them back from a Reader in the same order under the same
 * names. Both test the same StoredProps groups, so a group missing from the port's set is neither
 * written nor read. Read passes each setting's current value, turned into its stored text, as the
 * fallback, so a store that lacks a name leaves that setting as it was.
 */
#include "serial/settings_table.h"

#include "serial/com_port.h"
#include "serial/setting_texts.h"

using namespace SerialPort;

namespace SettingsTable {

void Write(const TCustomComPort& port, Writer& writer) {
  // The groups are fetched once, and each block below stands alone, so a port may store any subset
  // of them.
  const TStoredProps groups = port.StoredProps();
  if (groups.Contains(spBasic)) {
    writer.Text("Port", port.Port());
    writer.Text("BaudRate", BaudRateToStr(port.BaudRate()));
    // CustomBaudRate is written only when the rate is brCustom, so stores for ports with a listed
    // rate lack this name. Read asks for it under the same condition.
    if (port.BaudRate() == brCustom)
      writer.Number("CustomBaudRate", port.CustomBaudRate());
    writer.Text("StopBits", StopBitsToStr(port.StopBits()));
    writer.Text("DataBits", DataBitsToStr(port.DataBits()));
    // Parity and FlowControl here are only the presets. The detailed flags and characters are
    // stored in the spParity and spFlowControl groups.
    writer.Text("Parity", ParityToStr(port.Parity().Bits()));
    writer.Text("FlowControl", FlowControlToStr(port.FlowControl().FlowControl()));
  }
  if (groups.Contains(spOthers)) {
    // Characters go through CharToStr, so a space used as the event character is stored as "#32"
    // rather than as a blank.
    writer.Text("EventChar", CharToStr(port.EventChar()));
    writer.Text("DiscardNull", BoolToStr(port.DiscardNull()));
  }
  if (groups.Contains(spParity)) {
    const TComParity& parity = port.Parity();
    writer.Text("Parity.Check", BoolToStr(parity.Check()));
    writer.Text("Parity.Replace", BoolToStr(parity.Replace()));
    writer.Text("Parity.ReplaceChar", CharToStr(parity.ReplaceChar()));
  }
  if (groups.Contains(spBuffer)) {
    writer.Number("Buffer.OutputSize", port.Buffer().OutputSize());
    writer.Number("Buffer.InputSize", port.Buffer().InputSize());
  }
  if (groups.Contains(spTimeouts)) {
    const TComTimeouts& timeouts = port.Timeouts();
    writer.Number("Timeouts.ReadInterval", timeouts.ReadInterval());
    writer.Number("Timeouts.ReadTotalConstant", timeouts.ReadTotalConstant());
    writer.Number("Timeouts.ReadTotalMultiplier", timeouts.ReadTotalMultiplier());
    writer.Number("Timeouts.WriteTotalConstant", timeouts.WriteTotalConstant());
    writer.Number("Timeouts.WriteTotalMultiplier", timeouts.WriteTotalMultiplier());
  }
  if (groups.Contains(spFlowControl)) {
    const TComFlowControl& flow = port.FlowControl();
    writer.Text("FlowControl.ControlRTS", RTSToStr(flow.ControlRTS()));
    writer.Text("FlowControl.ControlDTR", DTRToStr(flow.ControlDTR()));
    writer.Text("FlowControl.DSRSensitivity", BoolToStr(flow.DSRSensitivity()));
    writer.Text("FlowControl.OutCTSFlow", BoolToStr(flow.OutCTSFlow()));
    writer.Text("FlowControl.OutDSRFlow", BoolToStr(flow.OutDSRFlow()));
    writer.Text("FlowControl.TxContinueOnXoff", BoolToStr(flow.TxContinueOnXoff()));
    writer.Text("FlowControl.XonXoffIn", BoolToStr(flow.XonXoffIn()));
    writer.Text("FlowControl.XonXoffOut", BoolToStr(flow.XonXoffOut()));
    writer.Text("FlowControl.XoffChar", CharToStr(flow.XoffChar()));
    writer.Text("FlowControl.XonChar", CharToStr(flow.XonChar()));
  }
}

namespace {

bool ReadBool(Reader& reader, const char* name, bool current) {
  // The current value becomes the fallback text and is parsed back, so a missing name keeps the
  // value. Any stored text other than "Yes", in any case, reads as false.
  return StrToBool(reader.Text(name, BoolToStr(current)));
}

char16_t ReadChar(Reader& reader, const char* name, char16_t current) {
  // The round trip through the fallback keeps only the low 8 bits of a "#" code. A current
  // character of code 300 is offered as "#300" and comes back as 44.
  return StrToChar(reader.Text(name, CharToStr(current)));
}

}  // namespace

void Read(TCustomComPort& port, Reader& reader) {
  const TStoredProps groups = port.StoredProps();
  if (groups.Contains(spBasic)) {
    // The current name is the fallback, so a store without "Port" keeps the port as it is.
    port.SetPort(reader.Text("Port", port.Port()));
    port.SetBaudRate(StrToBaudRate(reader.Text("BaudRate", BaudRateToStr(port.BaudRate()))));
    // The rate just set decides whether CustomBaudRate is read. Its fallback is the fixed 9600,
    // not the port's current custom rate, unlike every other value here.
    if (port.BaudRate() == brCustom)
      port.SetCustomBaudRate(reader.Number("CustomBaudRate", 9600));
    port.SetStopBits(StrToStopBits(reader.Text("StopBits", StopBitsToStr(port.StopBits()))));
    port.SetDataBits(StrToDataBits(reader.Text("DataBits", DataBitsToStr(port.DataBits()))));
    // Parity() and FlowControl() hand back objects that are changed in place.
    port.Parity().SetBits(StrToParity(reader.Text("Parity", ParityToStr(port.Parity().Bits()))));
    // The preset is set here, before the spFlowControl group is read, so each flag read in that
    // group is set after the preset.
    port.FlowControl().SetFlowControl(StrToFlowControl(
        reader.Text("FlowControl", FlowControlToStr(port.FlowControl().FlowControl()))));
  }
  if (groups.Contains(spOthers)) {
    port.SetEventChar(ReadChar(reader, "EventChar", port.EventChar()));
    port.SetDiscardNull(ReadBool(reader, "DiscardNull", port.DiscardNull()));
  }
  if (groups.Contains(spParity)) {
    TComParity& parity = port.Parity();
    parity.SetCheck(ReadBool(reader, "Parity.Check", parity.Check()));
    parity.SetReplace(ReadBool(reader, "Parity.Replace", parity.Replace()));
    parity.SetReplaceChar(ReadChar(reader, "Parity.ReplaceChar", parity.ReplaceChar()));
  }
  if (groups.Contains(spBuffer)) {
    TComBuffer& buffer = port.Buffer();
    // The numbers go to the setters exactly as read, with no range check in this function.
    buffer.SetOutputSize(reader.Number("Buffer.OutputSize", buffer.OutputSize()));
    buffer.SetInputSize(reader.Number("Buffer.InputSize", buffer.InputSize()));
  }
  if (groups.Contains(spTimeouts)) {
    TComTimeouts& timeouts = port.Timeouts();
    timeouts.SetReadInterval(reader.Number("Timeouts.ReadInterval", timeouts.ReadInterval()));
    timeouts.SetReadTotalConstant(
        reader.Number("Timeouts.ReadTotalConstant", timeouts.ReadTotalConstant()));
    timeouts.SetReadTotalMultiplier(
        reader.Number("Timeouts.ReadTotalMultiplier", timeouts.ReadTotalMultiplier()));
    timeouts.SetWriteTotalConstant(
        reader.Number("Timeouts.WriteTotalConstant", timeouts.WriteTotalConstant()));
    timeouts.SetWriteTotalMultiplier(
        reader.Number("Timeouts.WriteTotalMultiplier", timeouts.WriteTotalMultiplier()));
  }
  if (groups.Contains(spFlowControl)) {
    TComFlowControl& flow = port.FlowControl();
    flow.SetControlRTS(
        StrToRTS(reader.Text("FlowControl.ControlRTS", RTSToStr(flow.ControlRTS()))));
    flow.SetControlDTR(
        StrToDTR(reader.Text("FlowControl.ControlDTR", DTRToStr(flow.ControlDTR()))));
    flow.SetDSRSensitivity(ReadBool(reader, "FlowControl.DSRSensitivity", flow.DSRSensitivity()));
    flow.SetOutCTSFlow(ReadBool(reader, "FlowControl.OutCTSFlow", flow.OutCTSFlow()));
    flow.SetOutDSRFlow(ReadBool(reader, "FlowControl.OutDSRFlow", flow.OutDSRFlow()));
    flow.SetTxContinueOnXoff(
        ReadBool(reader, "FlowControl.TxContinueOnXoff", flow.TxContinueOnXoff()));
    flow.SetXonXoffIn(ReadBool(reader, "FlowControl.XonXoffIn", flow.XonXoffIn()));
    flow.SetXonXoffOut(ReadBool(reader, "FlowControl.XonXoffOut", flow.XonXoffOut()));
    flow.SetXoffChar(ReadChar(reader, "FlowControl.XoffChar", flow.XoffChar()));
    flow.SetXonChar(ReadChar(reader, "FlowControl.XonChar", flow.XonChar()));
  }
}

}  // namespace SettingsTable
