#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// The received bytes a serial device holds until they are read, and the rules applied as bytes
// come off the line: marked bad characters (0xFF 0x00 c) replaced, NULs dropped, the event
// character and the 80 % mark noted. Bounded: when full, the device stops taking bytes from the
// line (the kernel holds them), so nothing is ever dropped here. Not locked: the device guards it.
class SerialInputQueue {
 public:
  struct Rules {
    bool markedErrors = false;  // the line marks bad characters and doubles 0xFF
    bool replaceErrors = false;
    char replaceChar = 0;
    bool discardNull = false;
    char eventChar = 0;
  };

  static constexpr std::size_t MinimumCapacity = 4096;

  void SetRules(const Rules& rules) { rules_ = rules; }
  // The capacity is the larger of `size` and MinimumCapacity.
  void SetCapacity(std::size_t size);
  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const { return bytes_.size(); }
  // How many more raw bytes may be taken from the line without passing the capacity.
  std::size_t Space() const { return bytes_.size() < capacity_ ? capacity_ - bytes_.size() : 0; }

  // Takes raw bytes from the line. Returns the events they raise (SerialEvent::RxChar, RxFlag,
  // Rx80Full, Err) and adds line errors (SerialLineError bits) to `errors`.
  std::uint32_t Add(const char* raw, std::size_t size, unsigned& errors);
  // Moves up to `size` bytes out, oldest first; returns how many.
  std::size_t Take(char* out, std::size_t size);
  // Empties the queue and forgets a half-received mark.
  void Clear();

 private:
  enum class Mark { None, Escape, Error };
  void Put(char byte, std::uint32_t& events);

  Rules rules_;
  std::size_t capacity_ = MinimumCapacity;
  std::deque<char> bytes_;
  Mark mark_ = Mark::None;
  bool above80_ = false;
};
