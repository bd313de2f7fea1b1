#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "serial/com_link.h"

class TCustomComPort;
class TComDataPacket;

using TComStrEvent = std::function<void(TComDataPacket& sender, const std::string& str)>;
using TComChunkEvent = std::function<void(TComDataPacket& sender)>;
// `str` is the whole buffer; `pos` arrives as -1. Set it to a 1-based position to cut there,
// leave -1 to let the start string, size and stop string decide, or set any other value when
// the buffer holds no start (end) yet.
using TCustPacketEvent =
    std::function<void(TComDataPacket& sender, const std::string& str, int& pos)>;

// The packet cutter: a client of one port that gathers the received bytes into packets cut by a
// start and a stop string, a fixed size or handlers of its own (the program cuts reply lines at
// carriage return). Each received byte is one character, unchanged. Runs where the port delivers
// its events (the event thread in the program); its settings are written while the port is
// closed. A leftover fragment is thrown away when the port closes.
class TComDataPacket {
 public:
  TComDataPacket();
  virtual ~TComDataPacket();
  TComDataPacket(const TComDataPacket&) = delete;
  TComDataPacket& operator=(const TComDataPacket&) = delete;

  // The port it listens to, or null. Follows the port's destruction back to null.
  TCustomComPort* ComPort() const { return comPort_; }
  void SetComPort(TCustomComPort* port);

  // Changing these throws the buffer away (through OnDiscard), except while loading.
  const std::string& StartString() const { return startString_; }
  void SetStartString(const std::string& value);
  const std::string& StopString() const { return stopString_; }
  void SetStopString(const std::string& value);
  std::int32_t Size() const { return size_; }
  void SetSize(std::int32_t value);
  // Match start and stop strings without regard to the case of a to z.
  bool CaseInsensitive() const { return caseInsensitive_; }
  void SetCaseInsensitive(bool value);
  // Keep the start and stop strings in the packets.
  bool IncludeStrings() const { return includeStrings_; }
  void SetIncludeStrings(bool value) { includeStrings_ = value; }
  // A buffer that reaches this many characters without a packet is thrown away; 0 or less: no
  // limit.
  std::int32_t MaxBufferSize() const { return maxBufferSize_; }
  void SetMaxBufferSize(std::int32_t value) { maxBufferSize_ = value; }

  // Reading a stored layout: setting writes only store.
  void BeginLoading() { loading_ = true; }
  void Loaded() { loading_ = false; }

  // Throws the buffer away through OnDiscard and leaves the packet.
  void ResetBuffer();
  // Received text: cut it into packets (or pass it whole when nothing ends a packet), then
  // announce the chunk's end.
  void AddData(const std::string& text);

  const std::string& Buffer() const { return buffer_; }
  bool InPacket() const { return inPacket_; }

  TComStrEvent OnPacket;
  TComStrEvent OnDiscard;
  // After every received chunk, once all of its packets are cut (also when it held none): a
  // client that gathers the packets of one chunk may hand them on together. Not announced for a
  // chunk whose cutting failed.
  TComChunkEvent OnChunkEnd;
  TCustPacketEvent OnCustomStart;
  TCustPacketEvent OnCustomStop;

 protected:
  virtual void HandleBuffer();
  virtual void DoDiscard(const std::string& str);
  virtual void DoPacket(const std::string& str);
  virtual void DoChunkEnd();
  virtual void DoCustomStart(const std::string& str, int& pos);
  virtual void DoCustomStop(const std::string& str, int& pos);

 private:
  void ReceiveBytes(const char* buffer, int count);
  void StartPacket();
  bool EndPacket();
  void EnterPacket(std::size_t position);
  std::string Strip(std::string packet) const;
  // The 1-based position of `what` in `where` from index `from` on, counted from there; 0 when
  // `what` is empty or absent.
  std::size_t Find(const std::string& what, const std::string& where, std::size_t from = 0) const;
  std::string Upper(std::string text) const;
  void CheckMaxBuffer();

  TComLink link_;
  TCustomComPort* comPort_ = nullptr;
  int freeNotification_ = 0;
  std::string startString_;
  std::string stopString_;
  std::int32_t maxBufferSize_ = 1024;
  std::int32_t size_ = 0;
  bool includeStrings_ = false;
  bool caseInsensitive_ = false;
  bool inPacket_ = false;
  std::string buffer_;
  bool loading_ = false;
};
