"""The X11 checks at 96 dots per inch under a window manager other than
openbox (metacity, xfwm4): where the windows open, the About window brought
to the front and closed, the error box that comes back with a minimised
window and takes Enter and Escape at once, each window manager activating
windows its own way.

    window_manager_checks.py PROGRAM

Runs on the 1280 x 1024 display in $DISPLAY, with the window manager
already running; prints one line a check and exits non-zero when any
failed."""

import re
import subprocess
import sys

from desktop_session import run_checks
from x11_checks import ERROR_BOX, EVERY_SCALE, Calculator


def window_manager():
    """The running window manager's name, as it gives it."""
    check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
                           check=True).stdout.split()[-1]
    named = subprocess.run(["xprop", "-id", check, "_NET_WM_NAME", "WM_NAME"], capture_output=True,
                           text=True).stdout
    found = re.search(r'"(.+)"', named)
    return found.group(1) if found else "window manager"


def main():
    name = window_manager()
    failures = run_checks(sys.argv[1], {}, name, Calculator, EVERY_SCALE)
    failures += run_checks(sys.argv[1], {}, name, Calculator, ERROR_BOX)
    print(f"{failures} failed" if failures else f"all checks passed under {name}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
