#!/usr/bin/env bash
# Usage: check_one_user_install.sh BUILD_DIR SCRATCH_DIR CC [PYTHON [SOFFICE]]
# The README's one-user recipe, `cmake --install build --prefix ~/.local`,
# for a new account whose home is SCRATCH_DIR/home, then the installed files
# used as that user uses them, with no LD_LIBRARY_PATH or PYTHONPATH:
#   - a C program built with `pkg-config --cflags --libs quarnel` (told where
#     ~/.local's quarnel.pc lies) starts and converts 1 bar to 14.5038 psi;
#     so does one a CMake project builds with find_package(quarnel), which
#     finds ~/.local through ~/.local/bin on the PATH;
#   - with PYTHON, `import quarnel` finds the module in the user's site
#     folder and it gives the same; mypy --strict passes a program that uses
#     it and finds the fault in one that misuses it, and stubtest finds the
#     type hints and the module in agreement (both where mypy is installed);
#   - with SOFFICE, Calc gives the same in a cell once the user has added
#     share/quarnel/quarnel.oxt with unopkg.
# tests/install/CMakeLists.txt leaves PYTHON out for a build whose
# QUARNEL_PYTHON_DIR puts the module elsewhere, and SOFFICE for one whose
# QUARNEL_CALC_EXTENSION_DIR unpacks the extension (the Debian package's).
set -euo pipefail
build=$1 scratch=$2 cc=$3 python=${4:-} soffice=${5:-}
here=$(dirname "$(realpath "$0")")
export HOME=$scratch/home
prefix=$HOME/.local
rm -rf "$scratch"
mkdir -p "$HOME"
cmake --install "$build" --prefix "$prefix" >/dev/null
export PATH=$prefix/bin:$PATH
unset PYTHONPATH PYTHONUSERBASE LD_LIBRARY_PATH CMAKE_PREFIX_PATH

fail() {
  echo "$*" >&2
  exit 1
}
# expect_bar_in_psi WHAT TEXT: TEXT, which WHAT gave for 1 bar, must be 14.5038.
expect_bar_in_psi() {
  [[ $2 == 14.5038 ]] || fail "$1 gave '$2' for 1 bar, not '14.5038'"
  echo "$1 gives $2 for 1 bar"
}

libdir=$(dirname "$(find "$prefix" -name libquarnel.so -print -quit)")
export PKG_CONFIG_PATH=$libdir/pkgconfig
[[ $(pkg-config --variable=prefix quarnel) == "$prefix" ]] || fail "quarnel.pc names another prefix"
# shellcheck disable=SC2046 # pkg-config's words are separate arguments
"$cc" -o "$scratch/bar" "$here/bar.c" $(pkg-config --cflags --libs quarnel)
expect_bar_in_psi "a C program built with pkg-config" "$("$scratch/bar")"

# Ninja, which the build needs anyway: a fresh machine may have no make.
cmake -S "$here/find_package" -B "$scratch/find_package" -G Ninja -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$scratch/find_package" >/dev/null
expect_bar_in_psi "a C program built with find_package(quarnel)" "$("$scratch/find_package/bar")"

[[ -n $python ]] || exit 0
site=$("$python" -m site --user-site)
[[ -n $(find "$site" -maxdepth 1 -name 'quarnel.cpython-*.so' 2>/dev/null) ]] || fail "the module is not in $site"
# Imported from a folder of its own, so that nothing of the tree is found.
converted=$(cd "$scratch" && "$python" -c 'import quarnel; print(quarnel.convert("bar", "1"))')
expect_bar_in_psi "the module from $site" "$converted"

if "$python" -c 'import mypy' 2>/dev/null; then
  mypy=("$python" -m mypy --strict --cache-dir="$scratch/mypy-cache")
  (cd "$scratch" && "${mypy[@]}" "$here/typed_use.py") || fail "mypy does not pass a program that uses the module well"
  if found=$(cd "$scratch" && "${mypy[@]}" "$here/typed_misuse.py"); then
    fail "mypy passes a program that takes the module's text for a number"
  fi
  [[ $found == *'expression has type "str", variable has type "float"'* ]] ||
    fail "mypy did not find the misuse from the type hints: $found"
  (cd "$scratch" && "$python" -m mypy.stubtest quarnel) ||
    fail "stubtest finds the type hints and the module apart"
  echo "mypy and stubtest: the installed type hints agree with the module"
else
  echo "mypy is not installed (Debian package mypy): the type hints are not checked"
fi

oxt=$prefix/share/quarnel/quarnel.oxt
[[ -n $soffice && -f $oxt ]] || exit 0
# LibreOffice's Python reads the user's site folder from PYTHONUSERBASE here,
# since the test's office runs with a home of its own.
recalculated=$(cd "$scratch" && PYTHONUSERBASE=$prefix PYTHONPATH="$here/../calc:$here/../python" "$python" -c '
import sys
from pathlib import Path
import test_calc
home, oxt, soffice = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
test_calc.seed_profile(home / "profile", "en-US")
test_calc.add_for_one_user(oxt, home / "profile", soffice)
print(*test_calc.recalculate([("convert", ["bar", "1"])], "en-US", sys.argv[4], soffice=soffice,
                             profile=home / "profile"))' "$HOME" "$oxt" "$soffice" "$scratch")
expect_bar_in_psi "QUARNELCONVERT() with quarnel.oxt added for the user" "$recalculated"
