#!/usr/bin/env bash
# Takes the README's pictures of the running calculator, driving it as a user
# would (mouse clicks and typed keys through xdotool) on a private Xvfb
# display of 1280 x 1024 without a window manager:
#   docs/screenshots/main-window.png        worked conversions and an interpolation, 96 dots per inch
#   docs/screenshots/main-window-192dpi.png the same at 192 dots per inch (Xft.dpi: 192)
#   docs/screenshots/error-box.png          the error box for "x" typed into a field
#   docs/screenshots/about-window.png       the About window, opened with Alt+A
#
#   tools/screenshots.sh [--build-dir DIR]     (builds Quarnel2_0 in DIR, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
case ${1:-} in
  --build-dir) build=$2 ;;
  "") ;;
  *) echo "usage: $0 [--build-dir DIR]" >&2; exit 2 ;;
esac

scripts/ensure-packages scripts/packages/build.txt scripts/packages/test.txt scripts/packages/tools.txt
jobs=$(($(nproc) < 2 ? $(nproc) : 2))
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs" --target Quarnel2_0
program=$(realpath "$build/app/Quarnel2_0")
out=docs/screenshots
mkdir -p "$out"

scratch=$(mktemp -d)
pids=()
cleanup() { # the program first, then its display
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
# A fixed locale and look, so that the pictures show "." as the decimal separator
# and do not depend on the desktop they were taken on; no session bus, which
# X would otherwise start for the program and leave running.
export DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORMTHEME= DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$XDG_RUNTIME_DIR"

shot() { # WINDOW NAME
  import -window "$1" -strip "$out/$2.png"
  echo "wrote $out/$2.png"
}

start() { # starts the program and sets main, scale and form_top
  "$program" 2>>"$scratch/program.log" &
  pids+=($!)
  main=$(xdotool search --sync --onlyvisible --name '^Quarnel v2\.1$' | head -n 1)
  sleep 0.5 # let the first paint settle
  # Positions in the main window's client area are those of its layout times
  # the scale; the menu bar sits above it.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  scale=$((WIDTH / 451))
  form_top=$((HEIGHT - 319 * scale))
}

stop() {
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
  unset 'pids[-1]'
}

click() { # X Y: clicks the form's point X,Y
  xdotool mousemove --window "$main" $(($1 * scale)) $((form_top + $2 * scale)) click 1
}

type_into() { # X Y TEXT: clicks into the field whose top-left corner is X,Y and types TEXT
  click $(($1 + 20)) $(($2 + 12))
  xdotool type --delay 40 "$3"
  sleep 0.2
}

worked_example() { # NAME
  # Field corners: group box corner + field position inside it (Panel1 at 0,0).
  type_into 52 40 "10"           # Bar: 10 bar
  type_into 180 40 "20"          # °C: 20 °C
  type_into 356 40 "137.9"       # N/mm²: 137.9 N/mm²
  type_into 76 188 "20"          # lower temperature
  type_into 76 220 "137.9"       # lower stress
  type_into 216 188 "100"        # upper temperature
  type_into 216 220 "126.1"      # upper stress
  type_into 356 188 "65"         # design temperature
  click $((344 + 37)) $((272 + 12)) # Calculate
  sleep 0.3
  shot "$main" "$1"
}

start
worked_example main-window
type_into 180 72 "x"           # °F: not a number
box=$(xdotool search --sync --onlyvisible --name '^Quarnel2_0$' | head -n 1)
sleep 0.3
shot "$box" error-box
# Without a window manager the keyboard follows the pointer. Space clicks OK
# on its release (Return would close the box on its press and leave its
# release to the field, which converts again). Alt+A is pressed in an
# interpolation field, whose key releases run no conversion.
xdotool mousemove --window "$box" 10 10 key space
type_into 76 188 ""
xdotool key alt+a
about=$(xdotool search --sync --onlyvisible --name '^AboutForm$' | head -n 1)
sleep 0.3
shot "$about" about-window
stop

echo "Xft.dpi: 192" | xrdb -merge
start
worked_example main-window-192dpi
