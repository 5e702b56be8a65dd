#!/usr/bin/env bash
# Usage: check_pip_install.sh SOURCE_DIR SCRATCH_DIR PYTHON LOCALES
# `pip install .` from a copy of the tree as a clone has it (the files git
# tracks or would, as they are in the working tree), into a virtual
# environment made with --system-site-packages, with nothing downloaded
# (--no-build-isolation --no-index, no pip settings of the machine): the
# installed module stands alone (no libquarnel.so.1, nothing exported but
# its entry point), gives the shared table of window texts byte for byte
# (tests/python/test_window_texts.py, with the test locales in LOCALES), and
# mypy finds its type hints in the environment. Exits with 77 (skipped) when
# the Debian packages it needs are not installed.
set -euo pipefail
source=$1 scratch=$2 python=$3 locales=$4
here=$(dirname "$(realpath "$0")")

if ! "$python" -c 'import ensurepip, setuptools, wheel' 2>/dev/null; then
  echo "SKIPPED: python3-venv, python3-setuptools or python3-wheel is not installed (scripts/packages/test.txt)"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch/clone"
if [[ $(git -C "$source" rev-parse --show-toplevel 2>/dev/null) == "$(realpath "$source")" ]]; then
  # A file deleted in the working tree is left out, as a clone would not hold it.
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    if [[ -e $file || -L $file ]]; then printf '%s\0' "$file"; fi
  done | xargs -0 cp --parents -P -t "$scratch/clone")
else # a tree without git, as the Debian package's build has it: all but its build folders
  tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$scratch/clone" -xf -
fi
[[ -f $scratch/clone/pyproject.toml ]] || { echo "the copy of the tree holds no pyproject.toml" >&2; exit 1; }

for variable in $(compgen -e); do
  [[ $variable == PIP_* ]] && unset "$variable"
done
export PIP_CONFIG_FILE=/dev/null PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONDONTWRITEBYTECODE=1
unset PYTHONPATH PYTHONUSERBASE
"$python" -m venv --system-site-packages "$scratch/venv"
venv_python=$scratch/venv/bin/python
(cd "$scratch/clone" && "$venv_python" -m pip install --no-build-isolation --no-index .)

module=$(cd "$scratch" && "$venv_python" -c 'import quarnel; print(quarnel.__file__)')
[[ $module == "$scratch/venv/"* ]] || { echo "quarnel was imported from $module, not the environment" >&2; exit 1; }
if ldd "$module" | grep -q libquarnel; then
  echo "the module pip installed needs libquarnel.so.1" >&2
  exit 1
fi
exported=$(nm --dynamic --defined-only "$module" | awk '{ print $3 }')
[[ $exported == PyInit_quarnel ]] || { echo "the module exports more than PyInit_quarnel: $exported" >&2; exit 1; }
echo "pip installed $module, standing alone"

(cd "$scratch" && PYTHONPATH=$source/tests/python LOCPATH=$locales "$venv_python" "$source/tests/python/test_window_texts.py")
echo "it gives the shared table of window texts"

if "$venv_python" -c 'import mypy' 2>/dev/null; then
  (cd "$scratch" && "$venv_python" -m mypy --strict --cache-dir="$scratch/mypy-cache" "$here/typed_use.py")
  echo "mypy finds its type hints"
fi
