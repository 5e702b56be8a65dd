# The sources of core_tests, named once for the two builds that compile
# them: the native one (CMakeLists.txt here) and the WebAssembly one of the
# web page's project (web/CMakeLists.txt).
set(QUARNEL_CORE_TEST_SOURCES)
foreach(source IN ITEMS
    bad_input_test.cpp
    error_text_test.cpp
    floating_point_environment_test.cpp
    errors_test.cpp
    interpolation_test.cpp
    key_release_test.cpp
    power_of_ten_test.cpp
    read_number_test.cpp
    render_number_test.cpp
    typing_limit_test.cpp
    unit_conversion_test.cpp
    window_text_test.cpp)
  list(APPEND QUARNEL_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
