# Checks a built libquarnel: its dynamic symbols are exactly the functions
# quarnel.h declares, each in the version node the version script (quarnel.map)
# gives it, so that a function never moves out of the node programs were
# linked against; and its SONAME is libquarnel.so.1.
# Run with -DLIBRARY=… -DNM=… -DREADELF=… -DHEADER=… -DMAP=….
file(READ ${MAP} map)
string(REPLACE ";" " " map "${map}")  # not CMake's list separator
string(REGEX MATCHALL "QUARNEL_[0-9.]+ {[^}]*}" nodes "${map}")
foreach(node IN LISTS nodes)
  string(REGEX MATCH "^QUARNEL_[0-9.]+" node_name "${node}")
  string(REGEX MATCHALL "quarnel_[a-z_]+" names "${node}")
  foreach(name IN LISTS names)
    set(node_of_${name} ${node_name})
  endforeach()
endforeach()

execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  # "0000000000001234 T quarnel_convert@@QUARNEL_1"; a version node's own
  # symbol is an absolute one, "A QUARNEL_1".
  if(line MATCHES " A QUARNEL_[0-9.]+$")
    continue()
  endif()
  if(NOT line MATCHES " T ([A-Za-z0-9_]+)@@(QUARNEL_[0-9.]+)$")
    message(FATAL_ERROR "exported beyond quarnel.h: ${line}")
  endif()
  if(NOT CMAKE_MATCH_2 STREQUAL "${node_of_${CMAKE_MATCH_1}}")
    message(FATAL_ERROR "${CMAKE_MATCH_1} is in ${CMAKE_MATCH_2}, not in quarnel.map's ${node_of_${CMAKE_MATCH_1}}")
  endif()
  list(APPEND exported ${CMAKE_MATCH_1})
endforeach()

file(READ ${HEADER} header)
string(REGEX MATCHALL "[a-z_ ]+\\*? *(quarnel_[a-z_]+)\\(" declarations "${header}")
set(declared)
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "quarnel_[a-z_]+" name "${declaration}")
  list(APPEND declared ${name})
endforeach()
list(REMOVE_DUPLICATES declared)
list(SORT declared)
list(SORT exported)
if(NOT exported STREQUAL declared)
  message(FATAL_ERROR "exported: ${exported}\ndeclared in quarnel.h: ${declared}")
endif()

execute_process(COMMAND ${READELF} --dynamic ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libquarnel\\.so\\.1\\]")
  message(FATAL_ERROR "the SONAME is not libquarnel.so.1:\n${dynamic}")
endif()
message(STATUS "exported: ${exported}; SONAME libquarnel.so.1")
