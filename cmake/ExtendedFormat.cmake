# Chooses how the 80-bit Extended format is provided: the processor's own
# long double where that is the x87 format, the software implementation
# elsewhere. -DQUARNEL_SOFT_EXTENDED=ON forces the software one.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)
cmake_push_check_state(RESET)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # compile only: a property of the compiler
check_cxx_source_compiles([=[
  #include <limits>
  static_assert(std::numeric_limits<long double>::digits == 64 &&
                std::numeric_limits<long double>::max_exponent == 16384);
  int main() { return 0; }
]=] QUARNEL_LONG_DOUBLE_IS_X87)
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
cmake_pop_check_state()

if(NOT DEFINED QUARNEL_SOFT_EXTENDED)
  if(QUARNEL_LONG_DOUBLE_IS_X87)
    set(_soft_default OFF)
  else()
    set(_soft_default ON)
  endif()
  option(QUARNEL_SOFT_EXTENDED "Use the software 80-bit Extended instead of long double" ${_soft_default})
endif()
if(QUARNEL_SOFT_EXTENDED)
  message(STATUS "Quarnel: Extended in software")
else()
  message(STATUS "Quarnel: Extended as the x87 long double")
endif()
