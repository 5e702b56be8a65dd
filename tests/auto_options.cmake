# The options of the parts that need a package (cmake/AutoOption.cmake), on
# a configure run of the project with GoogleTest and Google Benchmark hidden
# from find_package and every other such part off: left at AUTO, a part is
# left out with a message naming its Debian package, on the first run and
# on the next one in the same folder; asked for with ON, first or later, the
# run stops with that package's name.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P auto_options.cmake

foreach(variable SOURCE_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(failures "")
# configure(<folder> SUCCEEDS|FAILS <regex> [<option>...]): a configure run in
# WORK_DIR/<folder> must end as said and print a line matching <regex>.
function(configure folder outcome regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${folder} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The error text is wrapped at the terminal's width.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  list(JOIN ARGN " " options)
  set(step "${folder} ${options}")
  if(outcome STREQUAL "SUCCEEDS" AND NOT status EQUAL 0)
    set(failures "${failures}  ${step}: failed:\n${output}\n" PARENT_SCOPE)
  elseif(outcome STREQUAL "FAILS" AND status EQUAL 0)
    set(failures "${failures}  ${step}: succeeded\n" PARENT_SCOPE)
  elseif(NOT output MATCHES "${regex}")
    set(failures "${failures}  ${step}: no '${regex}' in:\n${output}\n" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(first_run -G ${GENERATOR} -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_BUILD_PYTHON=OFF -DQUARNEL_BUILD_CALC=OFF
              -DQUARNEL_BUILD_WEB=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE
              -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE)
set(tests_left_out "GoogleTest is not found, the tests are not built \\(Debian: libgtest-dev\\)")
set(benchmarks_left_out "Google Benchmark is not found, the benchmarks are not built \\(Debian: libbenchmark-dev\\)")
set(tests_asked "QUARNEL_BUILD_TESTS is ON, and GoogleTest is not found \\(Debian: libgtest-dev\\)")
set(benchmarks_asked "QUARNEL_BUILD_BENCHMARKS is ON, and Google Benchmark is not found \\(Debian: libbenchmark-dev\\)")

configure(asked FAILS "${tests_asked}" ${first_run} -DQUARNEL_BUILD_TESTS=ON)

configure(auto SUCCEEDS "${tests_left_out}.*${benchmarks_left_out}" ${first_run})
configure(auto SUCCEEDS "${tests_left_out}")
configure(auto FAILS "${tests_asked}" -DQUARNEL_BUILD_TESTS=ON)
configure(auto FAILS "QUARNEL_BUILD_TESTS is 'maybe': give AUTO, ON or OFF" -DQUARNEL_BUILD_TESTS=maybe)
configure(auto FAILS "${benchmarks_asked}" -DQUARNEL_BUILD_TESTS=AUTO -DQUARNEL_BUILD_BENCHMARKS=on)
configure(auto SUCCEEDS "Configuring done" -DQUARNEL_BUILD_TESTS=OFF -DQUARNEL_BUILD_BENCHMARKS=OFF)

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "The options of the optional parts do not behave as documented:\n${failures}")
endif()
