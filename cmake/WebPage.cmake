# The page (web/): the core compiled to WebAssembly with emscripten, in a
# build folder of its own (<build>/web/), so that nothing else here needs
# emscripten. At AUTO, built where emscripten's emcmake is found and the
# build is a native one without sanitizers or fuzzers; asked for with
# -DQUARNEL_BUILD_WEB=ON, a missing emscripten stops the configure run.
quarnel_auto_option(QUARNEL_BUILD_WEB "Build the web page (needs emscripten)")
find_program(QUARNEL_EMCMAKE emcmake)
if(QUARNEL_BUILD_WEB AND NOT QUARNEL_BUILD_WEB_ASKED
   AND (CMAKE_CROSSCOMPILING OR QUARNEL_SANITIZE OR QUARNEL_BUILD_FUZZERS))
  set(QUARNEL_BUILD_WEB OFF)
endif()
if(QUARNEL_BUILD_WEB AND NOT QUARNEL_EMCMAKE)
  quarnel_leave_out(QUARNEL_BUILD_WEB "emscripten's emcmake is not found" "the web page is" emscripten)
endif()

if(QUARNEL_BUILD_WEB)
  include(ExternalProject)
  set(QUARNEL_WEB_DIR ${CMAKE_BINARY_DIR}/web)
  set(QUARNEL_WEB_PAGE ${QUARNEL_WEB_DIR}/quarnel.html)
  set(QUARNEL_WEB_MODULE ${QUARNEL_WEB_DIR}/quarnel_core.js)
  # emscripten's optimiser runs on Node.js and needs Debian's acorn, which a
  # Node.js from elsewhere earlier on the PATH finds only through NODE_PATH.
  # The native compiler's flags from the environment (a Debian build's
  # hardening flags among them) are not for WebAssembly.
  set(_web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs --unset=CFLAGS --unset=CXXFLAGS
               --unset=CPPFLAGS --unset=LDFLAGS)
  set(_web_launcher)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(_web_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  # The core's tests go with the page when the tests are built, for ctest
  # to run them in WebAssembly (tests/web/).
  set(QUARNEL_WEB_CORE_TESTS ${QUARNEL_BUILD_TESTS})
  set(QUARNEL_WEB_CORE_TESTS_PROGRAM ${QUARNEL_WEB_DIR}/core_tests.js)
  ExternalProject_Add(quarnel_web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/web
    BINARY_DIR ${QUARNEL_WEB_DIR}
    CONFIGURE_COMMAND ${_web_env} ${QUARNEL_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                      -G ${CMAKE_GENERATOR} -DQUARNEL_WERROR=${QUARNEL_WERROR} ${_web_launcher}
                      -DQUARNEL_WEB_CORE_TESTS=${QUARNEL_WEB_CORE_TESTS}
    BUILD_COMMAND ${_web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${QUARNEL_WEB_PAGE} ${QUARNEL_WEB_MODULE} ${QUARNEL_WEB_CORE_TESTS_PROGRAM}
    USES_TERMINAL_BUILD ON)
  include(GNUInstallDirs)
  install(FILES ${QUARNEL_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quarnel/web)
endif()
