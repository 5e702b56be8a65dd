# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks
# that a desktop finds everything: the program and its lower-case link,
# quarnel-convert, the menu entry whose Exec and Icon resolve to installed
# files, the metainfo file, each theme icon at the size its folder names,
# and the manual pages, quarnel(1) under the program file's name too.
#
# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DAPP_ID=... -DEXECUTABLE=... -P check_install.cmake

foreach(variable BUILD_DIR STAGE_DIR APP_ID EXECUTABLE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(root ${STAGE_DIR}/usr)
set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

# The program and the link.
set(program ${root}/bin/${EXECUTABLE})
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  fail("no program at bin/${EXECUTABLE}")
endif()
if(NOT IS_SYMLINK ${root}/bin/quarnel)
  fail("bin/quarnel is not a symbolic link")
else()
  file(READ_SYMLINK ${root}/bin/quarnel target)
  if(NOT target STREQUAL EXECUTABLE)
    fail("bin/quarnel points to '${target}', not to '${EXECUTABLE}' beside it")
  endif()
endif()

# The command-line companion beside it.
if(NOT EXISTS ${root}/bin/quarnel-convert OR IS_DIRECTORY ${root}/bin/quarnel-convert)
  fail("no program at bin/quarnel-convert")
endif()

# The menu entry and what it names.
set(entry ${root}/share/applications/${APP_ID}.desktop)
if(NOT EXISTS ${entry})
  fail("no menu entry share/applications/${APP_ID}.desktop")
else()
  file(STRINGS ${entry} exec_line REGEX "^Exec=")
  file(STRINGS ${entry} icon_line REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec_name "${exec_line}")
  string(REGEX REPLACE "^Icon=" "" icon_name "${icon_line}")
  if(NOT EXISTS ${root}/bin/${exec_name})
    fail("the menu entry runs '${exec_name}', which is not installed in bin")
  endif()
  if(NOT icon_name STREQUAL APP_ID)
    fail("the menu entry's icon is '${icon_name}', not the installed '${APP_ID}'")
  endif()
endif()
if(NOT EXISTS ${root}/share/metainfo/${APP_ID}.metainfo.xml)
  fail("no share/metainfo/${APP_ID}.metainfo.xml")
endif()

# The theme icons: a PNG in each size folder, as large as the folder says.
foreach(size 32 48 64 128 256)
  set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    fail("no icon share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
    continue()
  endif()
  file(READ ${icon} signature LIMIT 8 HEX)
  file(READ ${icon} dimensions OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${dimensions}" 0 8 width_hex)
  string(SUBSTRING "${dimensions}" 8 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    fail("the ${size}x${size} icon is not a PNG")
  elseif(NOT width EQUAL size OR NOT height EQUAL size)
    fail("the ${size}x${size} icon is ${width} x ${height} pixels")
  endif()
endforeach()

# The manual pages.
set(manual ${root}/share/man/man1)
foreach(page quarnel.1 quarnel-convert.1)
  if(NOT EXISTS ${manual}/${page} OR IS_SYMLINK ${manual}/${page})
    fail("no manual page share/man/man1/${page}")
  endif()
endforeach()
if(NOT IS_SYMLINK ${manual}/${EXECUTABLE}.1)
  fail("share/man/man1/${EXECUTABLE}.1 is not a symbolic link")
else()
  file(READ_SYMLINK ${manual}/${EXECUTABLE}.1 target)
  if(NOT target STREQUAL "quarnel.1")
    fail("share/man/man1/${EXECUTABLE}.1 points to '${target}', not to 'quarnel.1' beside it")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "The installed files are not complete:\n${failures}")
endif()
message(STATUS "Installed layout under ${root} is complete")
