# The tests need GoogleTest, the benchmarks Google Benchmark and the Python
# module Python's headers.
# Without them the calculator still builds; the parts that need them are left
# out for this configure run, with a message saying which package brings them
# back.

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

# The Python module is for Debian's python3: another python3 earlier on the PATH (a pyenv) is not taken unless it
# is named with -DPython3_EXECUTABLE. A cross build has no python3 of its
# target, and a python3 cannot load a library built for the sanitizers or
# the fuzzers.
if(QUARNEL_BUILD_PYTHON AND (CMAKE_CROSSCOMPILING OR QUARNEL_SANITIZE OR QUARNEL_BUILD_FUZZERS))
  message(STATUS "Quarnel: the Python module is not built in a cross, sanitizer or fuzzer build")
  set(QUARNEL_BUILD_PYTHON OFF)
endif()
if(QUARNEL_BUILD_PYTHON)
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module)
  if(NOT Python3_Development.Module_FOUND)
    message(STATUS "Quarnel: Python's headers not found, the Python module is not built (Debian: python3-dev)")
    set(QUARNEL_BUILD_PYTHON OFF)
  endif()
endif()
