#pragma once

#include <cstddef>
#include <vector>

// The descriptors a single-threaded loop waits on together: each is added with what it waits
// for, one Wait covers them all, and then the loop asks which are ready. Fill it afresh for each
// wait. Owned by the loop; one thread.
class PollSet {
 public:
  // Adds a descriptor to wait on until it has something to read (and, with `writable`, until it
  // takes bytes). A negative descriptor is kept in its place but never ready. Returns its index.
  std::size_t Add(int fd, bool writable = false);

  // Waits until a descriptor is ready or `timeoutMs` has passed (-1: no limit). A signal that
  // interrupts the wait leaves nothing ready. False when the wait failed otherwise.
  bool Wait(int timeoutMs);

  // What the last wait found at an index: something to read, or anything at all (data, room to
  // write, a hang-up, an error).
  bool Readable(std::size_t index) const;
  bool Ready(std::size_t index) const;
  // Whether any entry of the descriptor was found ready.
  bool ReadyDescriptor(int fd) const;

 private:
  struct Entry {
    int fd;
    bool writable;
    short found = 0;  // the poll result bits
  };
  std::vector<Entry> entries_;
};
