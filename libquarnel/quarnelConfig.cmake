# The CMake package quarnel: find_package(quarnel) gives the imported target
# quarnel::quarnel, the C library with its header <quarnel.h>.
include("${CMAKE_CURRENT_LIST_DIR}/quarnelTargets.cmake")
