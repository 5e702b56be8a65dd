# Every double operation of the calculator rounds to double where the source
# puts it. A compiler that evaluates double arithmetic in a wider format
# (FLT_EVAL_METHOD 2, as on 32-bit x86 with the x87 unit) keeps excess
# precision in intermediate results and so moves the rounding points, the
# five-decimal cut's among them. On 32-bit x86 the SSE2 unit computes in
# double, so the build switches to it there; any other such compiler is
# refused. core/extended.h checks the same when it is compiled.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(_quarnel_flt_eval_check [=[
  #include <float.h>
  static_assert(FLT_EVAL_METHOD == 0, "double arithmetic is evaluated in a wider format");
  int main() { return 0; }
]=])

cmake_push_check_state(RESET)
# Compile only: the answer is in the compiler's headers, not in its libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
check_cxx_source_compiles("${_quarnel_flt_eval_check}" QUARNEL_FLT_EVAL_METHOD_IS_0)
if(NOT QUARNEL_FLT_EVAL_METHOD_IS_0)
  set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
  check_cxx_source_compiles("${_quarnel_flt_eval_check}" QUARNEL_FLT_EVAL_METHOD_IS_0_WITH_SSE2)
endif()
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
cmake_pop_check_state()

if(NOT QUARNEL_FLT_EVAL_METHOD_IS_0)
  if(NOT QUARNEL_FLT_EVAL_METHOD_IS_0_WITH_SSE2)
    message(FATAL_ERROR
            "Quarnel needs double arithmetic evaluated in double (FLT_EVAL_METHOD 0), and this compiler "
            "evaluates it in a wider format, which would move the calculator's rounding points. "
            "Use a compiler or target whose FLT_EVAL_METHOD is 0.")
  endif()
  message(STATUS "Quarnel: double arithmetic on the SSE2 unit (-msse2 -mfpmath=sse), FLT_EVAL_METHOD 0")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
