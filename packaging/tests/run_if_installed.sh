#!/usr/bin/env bash
# Usage: run_if_installed.sh DEBIAN-PACKAGE TOOL [ARGUMENT...]
# Runs TOOL with the arguments; when TOOL is not installed, says so and exits
# with 77, which ctest reports as a skipped test.
set -euo pipefail
package=$1 tool=$2
shift 2
if ! command -v "$tool" >/dev/null; then
  echo "SKIPPED: $tool is not installed (Debian package $package, listed in scripts/packages/test.txt)"
  exit 77
fi
exec "$tool" "$@"
