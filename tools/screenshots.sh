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
source scripts/lib/private-servers.sh
source scripts/lib/build-program.sh
build_program "$build"
program=$(realpath "$build/app/Quarnel2_0")
out=docs/screenshots
mkdir -p "$out"
# Where the components lie and the main window's title, from its description.
layout=tests/desktop/form_layout.py
read -r form_width form_height < <(python3 "$layout" --size)
title_pattern() { echo "^$(python3 "$layout" --title "$@" | sed 's/\./\\./g')\$"; } # [FORM]

scratch=$(mktemp -d)
pids=()
cleanup() { # the program first, then its display
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null || true; done
  stop_servers
  rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb 1280x1024
# A fixed locale and look, so that the pictures show "." as the decimal separator
# and do not depend on the desktop they were taken on; no session bus, which
# X would otherwise start for the program and leave running.
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORMTHEME= DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$XDG_RUNTIME_DIR"

shot() { # WINDOW NAME
  import -window "$1" -strip "$out/$2.png"
  echo "wrote $out/$2.png"
}

start() { # starts the program and sets main, scale and form_top
  "$program" 2>>"$scratch/program.log" &
  pids+=($!)
  main=$(xdotool search --sync --onlyvisible --name "$(title_pattern)" | head -n 1)
  sleep 0.5 # let the first paint settle
  # Positions in the main window's client area are those of its layout times
  # the scale; the menu bar sits above it.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  scale=$((WIDTH / form_width))
  form_top=$((HEIGHT - form_height * scale))
}

stop() {
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
  unset 'pids[-1]'
}

click() { # COMPONENT: clicks its centre
  local x y
  read -r x y < <(python3 "$layout" --centre "$1")
  xdotool mousemove --window "$main" $((x * scale)) $((form_top + y * scale)) click 1
}

type_into() { # COMPONENT TEXT: clicks into the field and types TEXT
  click "$1"
  xdotool type --delay 40 "$2"
  sleep 0.2
}

worked_example() { # NAME
  type_into Bar "10"            # 10 bar
  type_into CelBox "20"         # 20 °C
  type_into NewtonBox "137.9"   # 137.9 N/mm²
  type_into LowTempBox "20"     # lower temperature
  type_into LowStressBox "137.9" # lower stress
  type_into HighTempBox "100"   # upper temperature
  type_into HighStressBox "126.1" # upper stress
  type_into DesignTempBox "65"  # design temperature
  click Button1                 # Calculate
  sleep 0.3
  shot "$main" "$1"
}

start
worked_example main-window
type_into FarBox "x"           # not a number
box=$(xdotool search --sync --onlyvisible --name '^Quarnel2_0$' | head -n 1)
sleep 0.3
shot "$box" error-box
# Without a window manager the keyboard follows the pointer. Space clicks OK
# on its release (Return would close the box on its press and leave its
# release to the field, which converts again). Alt+A is pressed in an
# interpolation field, whose key releases run no conversion.
xdotool mousemove --window "$box" 10 10 key space
type_into LowTempBox ""
xdotool key alt+a
about=$(xdotool search --sync --onlyvisible --name "$(title_pattern TAboutForm)" | head -n 1)
sleep 0.3
shot "$about" about-window
stop

echo "Xft.dpi: 192" | xrdb -merge
start
worked_example main-window-192dpi
