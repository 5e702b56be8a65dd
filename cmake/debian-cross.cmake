# The shared part of the cross toolchains (cmake/<triple>.cmake): a Linux
# target built with Debian's cross compiler for CMAKE_SYSTEM_PROCESSOR
# (g++-<triple>), its programs run under qemu-user, so ctest works on the
# build machine. The toolchain file sets CMAKE_SYSTEM_PROCESSOR, the
# processor's name in the triple and in qemu's, and includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(_triple ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(_target_root /usr/${_triple})
set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L ${_target_root})

# Libraries, headers and packages of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH ${_target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian ships GoogleTest prebuilt for the build machine only: find_package(GTest)
# compiles it from the source package instead.
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/googletest-from-source CACHE PATH "GoogleTest built from source")
