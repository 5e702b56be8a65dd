# shellcheck shell=bash
# The calculator built for the scripts that then drive it: tests/desktop/run,
# tools/screenshots.sh and bench/startup/run source this file.
#
#   build_jobs            the build jobs they run: the processors, two at most
#   build_program DIR     configures DIR when it is not configured yet (Ninja,
#                         default options) and builds Quarnel2_0 in it

build_jobs=$(($(nproc) < 2 ? $(nproc) : 2))

build_program() { # DIR
  [[ -f $1/CMakeCache.txt ]] || cmake -S . -B "$1" -G Ninja >/dev/null
  cmake --build "$1" -j "$build_jobs" --target Quarnel2_0
}
