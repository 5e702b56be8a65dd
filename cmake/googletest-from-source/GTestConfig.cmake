# find_package(GTest) answered by compiling GoogleTest from Debian's source
# package (googletest, in /usr/src/googletest), for cross builds: Debian's
# prebuilt GoogleTest libraries exist for the build machine's architecture
# only.
set(QUARNEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # GoogleTest's own build defines GTest::gtest and GTest::gtest_main.
  add_subdirectory(${QUARNEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
set(GTest_FOUND TRUE)
