# `cmake --install` puts the page, as built, under share/quarnel/web/.
#
# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DPAGE=... -P check_installed.cmake
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
set(installed ${STAGE_DIR}/share/quarnel/web/quarnel.html)
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "no share/quarnel/web/quarnel.html under ${STAGE_DIR}")
endif()
file(SHA256 ${installed} installed_hash)
file(SHA256 ${PAGE} built_hash)
if(NOT installed_hash STREQUAL built_hash)
  message(FATAL_ERROR "share/quarnel/web/quarnel.html is not the page the build made (${PAGE})")
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
