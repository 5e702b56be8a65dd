# Compile settings for the project's own targets (not for third-party code).
#
# The floating-point flags keep every rounding point of the calculator's
# arithmetic where the source puts it: no contraction into fused
# multiply-adds, no value-changing optimisation.
function(quarnel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  if(QUARNEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUARNEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# quarnel_add_library(<name> [CORE_WARNINGS] SOURCES <file>...)
#
# The project's static library quarnel_<name>, also known as quarnel::<name>:
# its headers are included from the project root ("core/extended.h"), its
# users compile as C++20, and it gets the settings above.
#
# CORE_WARNINGS, for the calculation core's code: an implicit conversion
# there could move a rounding point unseen, so every narrowing, sign change,
# floating-point promotion and shadowed name is a warning (an error with
# QUARNEL_WERROR), and an intended conversion is written out. Clang's
# -Wconversion includes -Wsign-conversion; it is named so that GCC checks
# the same.
function(quarnel_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CORE_WARNINGS" "" "SOURCES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "usage: quarnel_add_library(<name> [CORE_WARNINGS] SOURCES <file>...)")
  endif()
  set(target quarnel_${name})
  add_library(${target} STATIC ${arg_SOURCES})
  add_library(quarnel::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  quarnel_target_defaults(${target})
  if(arg_CORE_WARNINGS)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion -Wdouble-promotion -Wfloat-conversion
                                             -Wshadow)
  endif()
endfunction()
