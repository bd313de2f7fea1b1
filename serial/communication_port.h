#pragma once

class TComPort;
class TComDataPacket;

// The communication window's port and packet cutter as its stored layout holds them.
namespace CommunicationPort {

// Gives `port` and `cutter` the window's stored values, written in the loading state (nothing
// is applied, the port stays closed): port "COM1" named "ComPort", 19200 baud, 8 data bits, no
// parity, one stop bit, NULs discarded, events receive-character and transmit-empty, no
// handshake with TxContinueOnXoff set, basic settings stored, no character trigger, events
// handled in the event thread; the cutter on that port with a buffer limit of 2048 and the stop
// string "<CR>", which the window replaces with one carriage return when it is created.
// Writes have time-outs that a healthy line never reaches (they follow the line settings), so a
// write stuck on flow control fails instead of hanging the program.
void LoadLayout(TComPort& port, TComDataPacket& cutter);

}  // namespace CommunicationPort
