/*
 * Cuts a serial port's byte stream into packets marked by a start string, a stop string, a fixed
 * size or custom start and stop handlers. Packets are reported through OnPacket, OnDiscard and
 * OnChunkEnd. Each received chunk goes through AddData, which either passes it straight on or
 * appends it to buffer_; HandleBuffer then alternates StartPacket and EndPacket until no further
 * packet completes. inPacket_ records whether the front of the buffer lies inside a packet.
 * Positions from Find and from the custom handlers are 1-based, and 0 means none.
 */
#include "serial/com_data_packet.h"

#include <algorithm>

#include "serial/com_port.h"

TComDataPacket::TComDataPacket() {
  link_.OnRxBuf = [this](TCustomComPort&, const char* buffer, int count) {
    ReceiveBytes(buffer, count);
  };
  // A fragment left when the port closes (an echoed line, a port switch) would be glued to the
  // first reply after the next opening. The event thread has ended by now.
  link_.OnConnection = [this](TCustomComPort&, bool onOff) {
    if (!onOff)
      ResetBuffer();
  };
}

// A destructor must not throw, so any exception from detaching is swallowed.
TComDataPacket::~TComDataPacket() {
  try {
    SetComPort(nullptr);
  } catch (...) {
  }
}

void TComDataPacket::SetComPort(TCustomComPort* port) {
  if (port == comPort_)
    return;
  if (comPort_) {
    // comPort_ is cleared before detaching. A free notification fired meanwhile calls
    // SetComPort(nullptr), sees no change and returns.
    TCustomComPort* old = comPort_;
    comPort_ = nullptr;
    old->RemoveFreeNotification(freeNotification_);
    old->UnregisterLink(&link_);
  }
  comPort_ = port;
  if (port) {
    freeNotification_ = port->AddFreeNotification([this] { SetComPort(nullptr); });
    port->RegisterLink(&link_);
  }
}

void TComDataPacket::SetStartString(const std::string& value) {
  if (value == startString_)
    return;
  startString_ = value;
  // While loading_ is set, changing a setting keeps the buffer. Otherwise any buffered data is
  // discarded, because it was cut by the old rules.
  if (!loading_)
    ResetBuffer();
}

void TComDataPacket::SetStopString(const std::string& value) {
  if (value == stopString_)
    return;
  stopString_ = value;
  if (!loading_)
    ResetBuffer();
}

void TComDataPacket::SetSize(std::int32_t value) {
  if (value == size_)
    return;
  size_ = value;
  if (!loading_)
    ResetBuffer();
}

void TComDataPacket::SetCaseInsensitive(bool value) {
  if (value == caseInsensitive_)
    return;
  caseInsensitive_ = value;
  if (!loading_)
    ResetBuffer();
}

void TComDataPacket::ResetBuffer() {
  // An empty buffer raises no OnDiscard and leaves inPacket_ as it was.
  if (buffer_.empty())
    return;
  std::string discarded = std::move(buffer_);
  buffer_.clear();
  inPacket_ = false;
  DoDiscard(discarded);
}

void TComDataPacket::ReceiveBytes(const char* buffer, int count) {
  AddData(std::string(buffer, static_cast<std::size_t>(std::max(count, 0))));
}

void TComDataPacket::AddData(const std::string& text) {
  // With no size, stop string or custom stop, a packet could never end, so each chunk is delivered
  // whole without buffering.
  if (size_ <= 0 && stopString_.empty() && !OnCustomStop) {
    DoPacket(text);
  } else {
    buffer_ += text;
    HandleBuffer();
  }
  DoChunkEnd();
}

void TComDataPacket::HandleBuffer() {
  // A loop rather than a pass per packet, so that many packets in one chunk cannot grow the
  // stack. Every cut takes at least one character, so it ends.
  try {
    for (;;) {
      if (!inPacket_)
        StartPacket();
      if (!inPacket_ || !EndPacket())
        break;
    }
  } catch (...) {
    CheckMaxBuffer();
    throw;
  }
  CheckMaxBuffer();
}

void TComDataPacket::CheckMaxBuffer() {
  // A zero or negative maxBufferSize_ means no limit. At the limit, the whole buffer goes to
  // OnDiscard, including any partial packet.
  if (maxBufferSize_ > 0 && buffer_.size() >= static_cast<std::size_t>(maxBufferSize_))
    ResetBuffer();
}

void TComDataPacket::StartPacket() {
  int pos = -1;
  // The handler leaves pos at -1 to defer to the start string. It sets a 1-based position to mark
  // the start, or 0 to wait for more data.
  DoCustomStart(buffer_, pos);
  if (pos > 0) {
    EnterPacket(static_cast<std::size_t>(pos));
  } else if (pos == -1) {
    // An empty start string makes any data the start of a packet.
    if (startString_.empty()) {
      inPacket_ = true;
    } else if (std::size_t found = Find(startString_, buffer_)) {
      EnterPacket(found);
    }
  }
}

void TComDataPacket::EnterPacket(std::size_t position) {
  inPacket_ = true;
  // position is 1-based. With "xx<abc" and start "<" it is 3, and the two characters before it are
  // discarded.
  if (position > 1 && !buffer_.empty()) {
    // A start past the end throws the whole buffer away: the packet starts with what comes next.
    // An empty buffer has nothing to throw away.
    const std::size_t count = std::min(position - 1, buffer_.size());
    std::string discarded = buffer_.substr(0, count);
    buffer_.erase(0, count);
    DoDiscard(discarded);
  }
}

bool TComDataPacket::EndPacket() {
  int pos = -1;
  DoCustomStop(buffer_, pos);
  std::size_t length = 0;
  if (pos > 0) {
    length = std::min<std::size_t>(pos, buffer_.size());
  } else if (pos == -1) {
    // A fixed size takes precedence over the stop string once enough bytes are buffered.
    if (size_ > 0 && buffer_.size() >= static_cast<std::size_t>(size_)) {
      length = static_cast<std::size_t>(size_);
    } else {
      // The stop search begins after the start string, so a stop equal to the start is not found
      // in the packet's own start. With "<abc>", start "<" and stop ">": skip is 1, Find returns
      // 4, and length is 4 + 1 + 1 - 1 = 5.
      std::size_t skip = std::min(startString_.size(), buffer_.size());
      if (std::size_t found = Find(stopString_, buffer_, skip))
        length = found + stopString_.size() + skip - 1;
    }
  }
  // No end yet: inPacket_ stays set and the data waits for the next chunk.
  if (length == 0)
    return false;
  inPacket_ = false;
  std::string packet = buffer_.substr(0, length);
  buffer_.erase(0, length);
  DoPacket(Strip(std::move(packet)));
  return true;
}

std::string TComDataPacket::Strip(std::string packet) const {
  if (includeStrings_)
    return packet;
  if (Find(startString_, packet) == 1)
    packet.erase(0, startString_.size());
  // The stop string is removed only when its first occurrence ends the packet.
  std::size_t stop = Find(stopString_, packet);
  if (stop > 0 && stop + stopString_.size() - 1 == packet.size())
    packet.erase(packet.size() - stopString_.size());
  return packet;
}

std::size_t TComDataPacket::Find(const std::string& what, const std::string& where,
                                 std::size_t from) const {
  if (what.empty())
    return 0;
  std::size_t at = caseInsensitive_ ? Upper(where).find(Upper(what), from) : where.find(what, from);
  // Turns the 0-based hit into a 1-based position counted from `from`. An empty what counts as not
  // found.
  return at == std::string::npos ? 0 : at - from + 1;
}

std::string TComDataPacket::Upper(std::string text) const {
  if (caseInsensitive_)
    for (char& c : text)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void TComDataPacket::DoDiscard(const std::string& str) {
  if (OnDiscard)
    OnDiscard(*this, str);
}

void TComDataPacket::DoPacket(const std::string& str) {
  if (OnPacket)
    OnPacket(*this, str);
}

void TComDataPacket::DoChunkEnd() {
  if (OnChunkEnd)
    OnChunkEnd(*this);
}

void TComDataPacket::DoCustomStart(const std::string& str, int& pos) {
  if (OnCustomStart)
    OnCustomStart(*this, str, pos);
}

void TComDataPacket::DoCustomStop(const std::string& str, int& pos) {
  if (OnCustomStop)
    OnCustomStop(*this, str, pos);
}
