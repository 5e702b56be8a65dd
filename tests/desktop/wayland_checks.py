"""The built calculator on a Wayland compositor, driven as a user drives it:
weston on its X11 backend inside Xvfb, so that xdotool's pointer and keys
reach it as a mouse and a keyboard; the windows' places read from weston's
scene graph (weston-debug); field texts over the accessibility bus.

    wayland_checks.py PROGRAM

Runs on the compositor in $WAYLAND_DISPLAY, whose output fills the X display
in $DISPLAY from its top-left corner. Qt draws the windows' decorations
itself there, with a minimise button on every window, and the compositor
never tells a program that its window was minimised. The checks: the
program starts and converts; the error box, minimised, comes back, and the
program answers once it is closed; the main window, minimised while the box
is open, comes back with the box; a minimised About window comes back with
"About"; Alt+E ends the program with status 0."""

import re
import subprocess
import sys
import time

import pyatspi

from desktop_session import Accessibility, expect, run_checks, wait_for
from form_layout import component_rect, form_size, title

MAIN = title()
ABOUT = title("TAboutForm")
BOX = "Quarnel2_0"  # the program's title, from its file name
FORM_HEIGHT = form_size()[1]

# Qt's decorations on Wayland: the margins around a window's content (left,
# top, right, bottom) and the minimise button's centre, from the right edge
# and the top of the decorated window.
DECORATION = (3, 30, 3, 3)
MINIMISE_BUTTON = (63, 15)

VIEW = re.compile(r"role xdg_toplevel, PID (\d+), surface ID (\d+), top-level window '([^']*)'.*\n"
                  r"\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


def run(*command):
    return subprocess.run([str(part) for part in command], check=True, capture_output=True, text=True,
                          timeout=15).stdout


def xdotool(*arguments):
    return run("xdotool", *arguments)


class Windows:
    """The program's windows as the compositor shows them; a minimised window
    is not shown."""

    def __init__(self, program):
        self.pid = program.process.pid

    def shown(self):
        """{title: (surface id, (left, top, right, bottom))}, the decorations
        included."""
        shown = {}
        for pid, surface, name, *corners in VIEW.findall(run("weston-debug", "scene-graph")):
            if int(pid) == self.pid:
                shown[name] = (int(surface), tuple(map(int, corners)))
        return shown

    def wait_shown(self, name, what, other_than=None):
        """The place of `name` once shown, in a surface other than `other_than`."""
        def found():
            view = self.shown().get(name)
            return view if view and view[0] != other_than else None

        return wait_for(found, what)

    def wait_gone(self, name, what):
        wait_for(lambda: name not in self.shown(), what)


def click_at(x, y):
    """Moves the pointer, then clicks once it has rested: on weston's X11
    backend, Qt 6.8 lost a click that came at once after the motion."""
    xdotool("mousemove", x, y, "sleep", 0.2, "click", 1)


def minimise(place):
    left, top, right, _ = place
    click_at(right - MINIMISE_BUTTON[0], top + MINIMISE_BUTTON[1])


def point(main_place, component):
    """The centre of a component of the main window on the screen: the form
    lies at the bottom of the window's content."""
    left, _, _, bottom = main_place
    x, y, width, height = component_rect(component)
    form_top = bottom - DECORATION[3] - FORM_HEIGHT
    return left + DECORATION[0] + x + width // 2, form_top + y + height // 2


class Calculator:
    def __init__(self, program):
        self.program = program
        self.windows = Windows(program)
        self.main = self.windows.wait_shown(MAIN, "the main window")[1]
        self.a11y = Accessibility(program)

    def click(self, component):
        click_at(*point(self.main, component))

    def key(self, *keys):
        xdotool("key", "--delay", 60, *keys)

    def converts(self, field, text, paired_field, expected):
        self.click(field)
        xdotool("type", "--delay", 30, text)
        wait_for(lambda: self.a11y.field_text(paired_field) == expected, f"{expected} in {paired_field}")

    def open_error_box(self):
        """Calculate with the fields empty: an error box."""
        self.click("Button1")
        return self.windows.wait_shown(BOX, "the error box")

    def close_error_box(self):
        Accessibility.press(self.a11y.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
        self.windows.wait_gone(BOX, "the error box closed")


def check_starts_and_converts(calc):
    calc.converts("Bar", "1", "Pressure, psi", "14.5038")


def check_minimised_box_comes_back(calc):
    surface, place = calc.open_error_box()
    minimise(place)
    calc.windows.wait_shown(BOX, "the minimised error box back", other_than=surface)
    calc.close_error_box()
    calc.converts("CelBox", "1", "Temperature, °F", "33.79999")


def check_minimised_main_window_comes_back(calc):
    main_surface = calc.windows.shown()[MAIN][0]
    box_surface, box = calc.open_error_box()
    button = (calc.main[2] - MINIMISE_BUTTON[0], calc.main[1] + MINIMISE_BUTTON[1])
    if box[0] <= button[0] <= box[2] and box[1] <= button[1] <= box[3]:
        # The compositor put the box over the button: move it down by its title bar.
        centre = ((box[0] + box[2]) // 2, box[1] + DECORATION[1] // 2)
        xdotool("mousemove", *centre, "mousedown", 1, "mousemove", centre[0], centre[1] + 400, "mouseup", 1)
        time.sleep(0.3)
    minimise(calc.main)
    calc.main = calc.windows.wait_shown(MAIN, "the minimised main window back", other_than=main_surface)[1]
    calc.windows.wait_shown(BOX, "the error box back in front", other_than=box_surface)
    calc.close_error_box()
    calc.converts("NewtonBox", "1", "Stress, ksi", "0.14503")


def check_minimised_about_comes_back(calc):
    calc.click("Label7")  # activates the main window without entering a field
    calc.key("alt+a")
    _, place = calc.windows.wait_shown(ABOUT, "the About window")
    minimise(place)
    calc.windows.wait_gone(ABOUT, "the About window minimised")
    calc.click("Label7")
    calc.key("alt+a")
    calc.windows.wait_shown(ABOUT, "the About window back after About")


def check_exit(calc):
    calc.click("Label7")
    calc.key("alt+e")
    status = calc.program.exit_status()
    expect(status == 0, f"Alt+E ended the program with status {status}")


CHECKS = [check_starts_and_converts, check_minimised_box_comes_back, check_minimised_main_window_comes_back,
          check_minimised_about_comes_back, check_exit]


def main():
    # Keys come from xdotool here: the compose input keeps weston's on-screen
    # keyboard, which Qt's Wayland text input calls up, from covering the window.
    environment = {"QT_QPA_PLATFORM": "wayland", "QT_IM_MODULE": "compose"}
    failures = run_checks(sys.argv[1], environment, "Wayland", Calculator, CHECKS)
    print("1 failed" if failures else "all Wayland checks passed")
    sys.exit(failures)


if __name__ == "__main__":
    main()
