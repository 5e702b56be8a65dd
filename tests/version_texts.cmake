# The version is written once, in the top-level CMakeLists.txt's project();
# quarnel.h, quarnel.pc, the CMake package, the Calc extension and pip's
# metadata take it from there. The texts that must spell it out check here
# that they name that version: the window's title and the About window's
# line (in the forms, which the desktop tests read too), the manual pages'
# headers, the newest release of the AppStream description and the Debian
# changelog's newest entry (its upstream part).
#
# cmake -DSOURCE_DIR=... -DVERSION=... -P version_texts.cmake

set(failures "")
# expect(<file> <regex> <what>): the file's first line matching <regex>'s
# first group must be VERSION.
function(expect file regex what)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${regex}")
  if(NOT lines)
    set(failures "${failures}  ${file}: ${what} not found\n" PARENT_SCOPE)
    return()
  endif()
  list(GET lines 0 line)
  string(REGEX MATCH "${regex}" line "${line}")
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    set(failures "${failures}  ${file}: ${what} names ${CMAKE_MATCH_1}\n" PARENT_SCOPE)
  endif()
endfunction()

expect(windows/forms/Quarnel2_0U.ui "<string>Quarnel v([0-9.]+)</string>" "the window's title")
expect(windows/forms/AboutU.ui "<string>Quarnel - Version ([0-9.]+)</string>" "the About window's version line")
expect(app/quarnel.1 "^\\.TH .*\"Quarnel ([0-9.]+)\"" "header")
expect(app/quarnel.1 "Quarnel v([0-9.]+)" "window title")
expect(convert/quarnel-convert.1 "^\\.TH .*\"Quarnel ([0-9.]+)\"" "header")
expect(packaging/io.github.quarnel.Quarnel.metainfo.xml "<release version=\"([0-9.]+)\"" "newest release")
expect(debian/changelog "^quarnel \\(([0-9.]+)[-)]" "newest entry")

if(failures)
  message(FATAL_ERROR "These texts do not name the project's version ${VERSION}:\n${failures}")
endif()
message(STATUS "Every text that spells the version names ${VERSION}")
