// std::bit_cast for the libc++ of Debian 12's emscripten (3.1.6), which
// lacks it though its compiler has the builtin that implements it; forced
// into every source of the page's build. Debian 13's has it, and then this
// adds nothing.
#pragma once
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
