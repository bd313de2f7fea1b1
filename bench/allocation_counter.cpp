// The program-wide operator new and delete that count allocations for the benchmarks.
#include "bench/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// These count the blocks handed out and given back. Relaxed order is enough because the counts are
// only read as totals and never used to order other memory.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> releases{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  // The count rises once per call, before memory is found, so a request that ends in bad_alloc is
  // counted too.
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0)
    size = 1;
  for (;;) {
    void* memory = nullptr;
    // Alignments up to max_align_t are what malloc already gives; larger ones go to
    // posix_memalign.
    if (alignment <= alignof(std::max_align_t))
      memory = std::malloc(size);
    else if (posix_memalign(&memory, alignment, size) != 0)
      memory = nullptr;
    if (memory != nullptr)
      return memory;
    // On failure the installed new_handler is called and the allocation retried, as the standard
    // operator new does; with no handler installed, bad_alloc is thrown.
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      throw std::bad_alloc();
    handler();
  }
}

// The nothrow forms turn any failure into nullptr.
void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* memory) noexcept {
  // Deleting null counts nothing, so Live stays the difference of real blocks.
  if (memory == nullptr)
    return;
  releases.fetch_add(1, std::memory_order_relaxed);
  // Blocks from malloc and from posix_memalign are both released with free, so every delete form
  // can share this one function.
  std::free(memory);
}

// The alignment the plain forms pass, which Allocate serves with plain malloc.
constexpr std::size_t Plain = alignof(std::max_align_t);

}  // namespace

namespace AllocationCounter {

std::uint64_t Count() {
  return allocations.load(std::memory_order_relaxed);
}

std::int64_t Live() {
  // Each count is cast to signed before subtracting, so more releases than allocations shows as a
  // negative number.
  return static_cast<std::int64_t>(allocations.load(std::memory_order_relaxed)) -
         static_cast<std::int64_t>(releases.load(std::memory_order_relaxed));
}

}  // namespace AllocationCounter

void* operator new(std::size_t size) {
  return Allocate(size, Plain);
}
void* operator new[](std::size_t size) {
  return Allocate(size, Plain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, Plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, Plain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
  Release(memory);
}
void operator delete[](void* memory) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(memory);
}
