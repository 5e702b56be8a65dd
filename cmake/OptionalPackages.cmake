# The tests need GoogleTest and the benchmarks Google Benchmark. Without them
# the calculator still builds; the parts that need them are left out for this
# configure run, with a message saying which package brings them back.

# quarnel_optional_package(<option> <package> <what> <Debian package>)
# Finds <package> when <option> is on, and turns <option> off when it is missing.
macro(quarnel_optional_package option package what debian_package)
  if(${option})
    find_package(${package})
    if(NOT ${package}_FOUND)
      message(STATUS "Quarnel: ${package} not found, ${what} are not built (Debian: ${debian_package})")
      set(${option} OFF)
    endif()
  endif()
endmacro()

quarnel_optional_package(QUARNEL_BUILD_TESTS GTest "the tests" libgtest-dev)
quarnel_optional_package(QUARNEL_BUILD_BENCHMARKS benchmark "the benchmarks" libbenchmark-dev)
