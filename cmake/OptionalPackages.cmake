# The tests need GoogleTest, the benchmarks Google Benchmark, the Python
# module Python's headers and the Calc extension LibreOffice's IDL compiler.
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

# The Python module is for Debian's python3, which LibreOffice's Python runs
# too: another python3 earlier on the PATH (a pyenv) is not taken unless it
# is named with -DPython3_EXECUTABLE. A cross build has no python3 of its
# target, and a python3 cannot load a library built for the sanitizers or
# the fuzzers.
if(QUARNEL_BUILD_PYTHON AND (CMAKE_CROSSCOMPILING OR QUARNEL_SANITIZE OR QUARNEL_BUILD_FUZZERS))
  message(STATUS "Quarnel: the Python module and the Calc extension are not built in a cross, sanitizer or fuzzer build")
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

# The Calc extension runs on the Python module; its interface is compiled by
# LibreOffice's unoidl-write against LibreOffice's own types.
if(QUARNEL_BUILD_CALC AND NOT QUARNEL_BUILD_PYTHON)
  set(QUARNEL_BUILD_CALC OFF)
endif()
if(QUARNEL_BUILD_CALC)
  find_program(QUARNEL_UNOIDL_WRITE unoidl-write PATHS /usr/lib/libreoffice/sdk/bin)
  find_file(QUARNEL_UNO_TYPES types.rdb PATHS /usr/lib/libreoffice/program NO_DEFAULT_PATH)
  if(NOT QUARNEL_UNOIDL_WRITE OR NOT QUARNEL_UNO_TYPES)
    message(STATUS "Quarnel: LibreOffice's unoidl-write not found, the Calc extension is not built (Debian: libreoffice-dev)")
    set(QUARNEL_BUILD_CALC OFF)
  endif()
endif()
