/*
 * Holds a bounded byte queue that decodes the line's error marks as bytes arrive. Add walks each
 * raw byte through a three-state mark machine and passes the bytes that remain to Put, which
 * applies the NUL, event-character and 80 % rules. Take and Clear drain the queue and rearm the 80
 * % event.
 */
#include "platform/serial_input_queue.h"

#include <algorithm>

#include "platform/serial_device.h"

void SerialInputQueue::SetCapacity(std::size_t size) {
  capacity_ = std::max(size, MinimumCapacity);
}

std::uint32_t SerialInputQueue::Add(const char* raw, std::size_t size, unsigned& errors) {
  std::uint32_t events = 0;
  for (std::size_t i = 0; i < size; ++i) {
    char byte = raw[i];
    if (!rules_.markedErrors) {
      Put(byte, events);
      continue;
    }
    // The mark state outlives the call, so a sequence split across two reads decodes the same way:
    // 0xFF 0x00 'A' gives one error-marked 'A', and 0xFF 0xFF gives one 0xFF.
    switch (mark_) {
      case Mark::None:
        if (static_cast<unsigned char>(byte) == 0xFF)
          mark_ = Mark::Escape;
        else
          Put(byte, events);
        break;
      case Mark::Escape:
        if (static_cast<unsigned char>(byte) == 0xFF) {
          mark_ = Mark::None;
          Put(byte, events);
        } else {
          mark_ = Mark::Error;  // 0xFF 0x00: the next byte was received with an error
        }
        break;
      case Mark::Error:
        mark_ = Mark::None;
        errors |= SerialLineError::RxParity;
        events |= SerialEvent::Err;
        Put(rules_.replaceErrors ? rules_.replaceChar : byte, events);
        break;
    }
  }
  return events;
}

void SerialInputQueue::Put(char byte, std::uint32_t& events) {
  // A dropped NUL raises no event; with replaceChar 0, replaced bytes are dropped here too.
  if (rules_.discardNull && byte == 0)
    return;
  bytes_.push_back(byte);
  events |= SerialEvent::RxChar;
  if (byte == rules_.eventChar)
    events |= SerialEvent::RxFlag;
  // With capacity 4096, the 3277th byte gives 16385 >= 16384 and raises Rx80Full once, until Take
  // brings the size back below the mark.
  if (!above80_ && bytes_.size() * 5 >= capacity_ * 4) {
    above80_ = true;
    events |= SerialEvent::Rx80Full;
  }
}

std::size_t SerialInputQueue::Take(char* out, std::size_t size) {
  std::size_t count = std::min(size, bytes_.size());
  std::copy_n(bytes_.begin(), count, out);
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
  if (bytes_.size() * 5 < capacity_ * 4)
    above80_ = false;
  return count;
}

void SerialInputQueue::Clear() {
  bytes_.clear();
  mark_ = Mark::None;
  above80_ = false;
}
