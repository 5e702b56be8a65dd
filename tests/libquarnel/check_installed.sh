#!/usr/bin/env bash
# Usage: check_installed.sh BUILD_DIR SCRATCH_DIR CC [PYTHON]
# Installs the build with `cmake --install --prefix` into a scratch folder,
# then uses libquarnel from there as a program outside the tree would: a C
# program built with `pkg-config --cflags --libs quarnel` converts 1 bar;
# with PYTHON, the installed module does the same, with its type hints
# beside it, and quarnel.oxt lies under share/quarnel/.
set -euo pipefail
build=$1 scratch=$2 cc=$3 python=${4:-}
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" >/dev/null

libdir=$(dirname "$(find "$prefix" -name libquarnel.so -print -quit)")
export PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir
[[ $(pkg-config --variable=prefix quarnel) == "$prefix" ]] || { echo "quarnel.pc names another prefix" >&2; exit 1; }
cat >"$scratch/bar.c" <<'PROGRAM'
#include <quarnel.h>
#include <stdio.h>
int main(void) {
  char psi[32];
  int status = quarnel_convert("bar", "1", 1, '.', psi, sizeof psi, NULL);
  puts(psi);
  return status;
}
PROGRAM
# shellcheck disable=SC2046 # pkg-config's words are separate arguments
"$cc" -o "$scratch/bar" "$scratch/bar.c" $(pkg-config --cflags --libs quarnel)
[[ $("$scratch/bar") == 14.5038 ]] || { echo "the installed library did not give 14.5038" >&2; exit 1; }
echo "C, through pkg-config: 1 bar is $("$scratch/bar") psi"

[[ -n $python ]] || exit 0
module_dir=$(dirname "$(find "$prefix" -name 'quarnel.cpython-*.so' -print -quit)")
[[ -f $module_dir/quarnel.pyi ]] || { echo "no quarnel.pyi beside the module" >&2; exit 1; }
converted=$(cd "$scratch" && PYTHONPATH=$module_dir "$python" -c 'import quarnel; print(quarnel.convert("bar", "1"))')
[[ $converted == 14.5038 ]] || { echo "the installed module did not give 14.5038" >&2; exit 1; }
echo "Python, from $module_dir: 1 bar is $converted psi"
if [[ -d $build/calc ]]; then
  [[ -f $prefix/share/quarnel/quarnel.oxt ]] || { echo "no share/quarnel/quarnel.oxt" >&2; exit 1; }
  echo "Calc: share/quarnel/quarnel.oxt"
fi
