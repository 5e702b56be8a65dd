# Cross build for 64-bit ARM Linux (g++-aarch64-linux-gnu, qemu-aarch64).
# long double is 128 bits wide there, so the core takes the software Extended.
#
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
