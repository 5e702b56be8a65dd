"""The built calculator on a Wayland compositor: it starts and shows its main
window, "1" typed into Bar gives 14.5038 in psi, and "Exit" ends it with
status 0.

    wayland_smoke.py PROGRAM PROBE

Runs on the compositor in $WAYLAND_DISPLAY. A compositor without input
devices delivers no keys, so the program tests' probe (tests/app/probe.cpp,
loaded with LD_PRELOAD) types into the field; "Exit" is chosen over the accessibility
bus, as a screen reader chooses it."""

import sys

import pyatspi

from desktop_session import Accessibility, CheckFailed, Program, expect


def main():
    program_path, probe_path = sys.argv[1:3]
    # Qt's Wayland text input assumes a seat with a keyboard; the compositor
    # here has none, so the fields use the plain compose input instead.
    environment = {"QT_QPA_PLATFORM": "wayland", "LD_PRELOAD": probe_path, "QT_IM_MODULE": "compose",
                   "QUARNEL_PROBE_STEPS": "platform,shown,bar"}
    try:
        with Program(program_path, environment) as program:
            platform, shown, psi = (program.read_line() for _ in range(3))
            expect(platform == "platform wayland", f"the probe reports {platform!r}")
            expect(shown.startswith("shown 451x"), f"the main window {shown!r}")
            print(f"ok    Wayland: started, {shown}")
            expect(psi == "Psi 14.5038", f"after 1 in Bar: {psi!r}")
            print("ok    Wayland: 1 bar gives 14.5038 psi")
            accessibility = Accessibility(program)
            Accessibility.press(accessibility.find(pyatspi.ROLE_MENU_ITEM, "Exit"))
            status = program.exit_status()
            expect(status == 0, f"Exit ended the program with status {status}")
            print("ok    Wayland: Exit ends it with status 0")
    except CheckFailed as failure:
        print(f"FAIL  Wayland: {failure}")
        sys.exit(1)


if __name__ == "__main__":
    main()
