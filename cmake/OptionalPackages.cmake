# The tests need GoogleTest and the benchmarks Google Benchmark. Without them
# the calculator still builds; the parts that need them are left out for this
# configure run, with a message saying which package brings them back.
if(QUARNEL_BUILD_TESTS)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(STATUS "Quarnel: GoogleTest not found, the tests are not built (Debian: libgtest-dev)")
    set(QUARNEL_BUILD_TESTS OFF)
  endif()
endif()

if(QUARNEL_BUILD_BENCHMARKS)
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    message(STATUS "Quarnel: Google Benchmark not found, the benchmarks are not built (Debian: libbenchmark-dev)")
    set(QUARNEL_BUILD_BENCHMARKS OFF)
  endif()
endif()
