// Counts every allocation of a test program by replacing the global
// operator new. Include it in one source file of the program only: the
// replacement is the program's own.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace quarnel::testing {

inline std::atomic<long> allocations{0};

// How many allocations `call` makes.
template <typename Call>
long AllocationsOf(Call&& call) {
  const long before = allocations.load();
  call();
  return allocations.load() - before;
}

}  // namespace quarnel::testing

void* operator new(std::size_t size) {
  quarnel::testing::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The non-throwing form too (GoogleTest uses it): otherwise it would come
// from the library or a sanitizer, and its memory would reach the delete
// below, which frees with std::free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  quarnel::testing::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
