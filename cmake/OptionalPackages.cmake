# The tests need GoogleTest, the benchmarks Google Benchmark, the Python
# module Python's headers and the Calc extension LibreOffice's IDL compiler.
# Without them the calculator still builds: a part left at AUTO is left out
# for this configure run, with a message saying which package brings it
# back, and a part asked for with ON stops the run (cmake/AutoOption.cmake).

if(QUARNEL_BUILD_TESTS)
  find_package(GTest)
  if(NOT GTest_FOUND)
    quarnel_leave_out(QUARNEL_BUILD_TESTS "GoogleTest is not found" "the tests are" libgtest-dev)
  endif()
endif()
if(QUARNEL_BUILD_BENCHMARKS)
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    quarnel_leave_out(QUARNEL_BUILD_BENCHMARKS "Google Benchmark is not found" "the benchmarks are" libbenchmark-dev)
  endif()
endif()

# The Python module is for Debian's python3, which LibreOffice's Python runs
# too: another python3 earlier on the PATH (a pyenv) is not taken unless it
# is named with -DPython3_EXECUTABLE. A cross build has no python3 of its
# target, and a python3 cannot load a library built for the sanitizers or
# the fuzzers.
if(QUARNEL_BUILD_PYTHON AND (CMAKE_CROSSCOMPILING OR QUARNEL_SANITIZE OR QUARNEL_BUILD_FUZZERS))
  quarnel_leave_out(QUARNEL_BUILD_PYTHON "no python3 here loads a module of a cross, sanitizer or fuzzer build"
                    "the Python module is")
endif()
if(QUARNEL_BUILD_PYTHON)
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module)
  if(NOT Python3_Development.Module_FOUND)
    quarnel_leave_out(QUARNEL_BUILD_PYTHON "Python's headers are not found" "the Python module is" python3-dev)
  endif()
endif()

# The Calc extension runs on the Python module; its interface is compiled by
# LibreOffice's unoidl-write against LibreOffice's own types.
if(QUARNEL_BUILD_CALC AND NOT QUARNEL_BUILD_PYTHON)
  quarnel_leave_out(QUARNEL_BUILD_CALC "the Python module it runs on is not built" "the Calc extension is")
endif()
if(QUARNEL_BUILD_CALC)
  find_program(QUARNEL_UNOIDL_WRITE unoidl-write PATHS /usr/lib/libreoffice/sdk/bin)
  find_file(QUARNEL_UNO_TYPES types.rdb PATHS /usr/lib/libreoffice/program NO_DEFAULT_PATH)
  if(NOT QUARNEL_UNOIDL_WRITE OR NOT QUARNEL_UNO_TYPES)
    quarnel_leave_out(QUARNEL_BUILD_CALC "LibreOffice's unoidl-write is not found" "the Calc extension is"
                      libreoffice-dev)
  endif()
endif()
