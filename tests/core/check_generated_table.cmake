# Regenerates one of the core's constant tables into the build tree and
# compares it with the file in the tree, so that a table edited by hand, or
# a generator changed without writing its tables again, fails.
#
#   cmake -DGENERATOR=tools/gen_power_tables.py [-DOPTION=--reciprocals]
#         -DTABLE=core/<table>.inc -DOUTPUT=<file in the build tree> -P check_generated_table.cmake
foreach(variable GENERATOR TABLE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# The generator is run as the README runs it, through its own #! line.
execute_process(COMMAND ${GENERATOR} ${OPTION} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} ${OPTION} failed (${status}):\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${TABLE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${TABLE} is not what `${GENERATOR} ${OPTION}` writes (${OUTPUT}); write it again")
endif()
message(STATUS "${TABLE} is what its generator writes")
