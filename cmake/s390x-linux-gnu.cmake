# Cross build for IBM Z Linux (g++-s390x-linux-gnu, qemu-s390x): big-endian,
# with long double in the IEEE binary128 format, so the core takes the
# software Extended and no byte-order or format assumption goes unseen.
#
#   cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
