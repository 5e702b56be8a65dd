"""The error box on an X display of two monitors side by side, each 1280 x
1024, with a window manager: it opens on the monitor of the window it
belongs to, centred over that window, wherever the pointer is; it is
transient for that window; and once it is closed, the window that was
active before it is active again with its focus where it was, also when
another window was activated, or a window minimised, while it was open.

    monitor_checks.py PROGRAM

Runs on the 2560 x 1024 display in $DISPLAY, split into its two monitors."""

import sys

import pyatspi

from desktop_session import Accessibility, expect, run_checks, wait_for
from x11_checks import (ABOUT_TITLE, MAIN_TITLE, Calculator, frame_rect, inside, visible_windows, window, xdotool,
                        xprop)

RIGHT = (1280, 0, 1280, 1024)
BOX_TITLE = "^Quarnel2_0$"
# How far the box's centre may lie from its window's: the window manager's
# frames around the two differ.
CENTRE_TOLERANCE = 30


def centre(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


def focused_field(calc):
    return next((field.name for field in calc.a11y.all(pyatspi.ROLE_TEXT)
                 if field.getState().contains(pyatspi.STATE_FOCUSED)), None)


def error_box_from(calc, component):
    """Types "x" into the empty unit field `component` with the pointer on the
    left monitor; returns the error box."""
    calc.click(component)
    xdotool("mousemove", 200, 500)
    xdotool("type", "--delay", 30, "x")
    return window(BOX_TITLE)


def close_without_activating(calc):
    """Presses OK over the accessibility bus, as a screen reader does, so that
    whatever is active stays active until the box is gone."""
    Accessibility.press(calc.a11y.find(pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for(lambda: not visible_windows(BOX_TITLE), "the error box closed")


def active_window():
    return xdotool("getactivewindow").strip()


def expect_active_again(calc, field_name):
    wait_for(lambda: active_window() == calc.main, "the main window active again")
    wait_for(lambda: focused_field(calc) == field_name, f"the focus back in {field_name}")


def check_box_on_the_owners_monitor(calc):
    box = error_box_from(calc, "Bar")
    frame = frame_rect(box)
    expect(inside(frame, RIGHT), f"the error box's frame {frame} is not on the main window's monitor")
    main, shown = centre(frame_rect(calc.main)), centre(frame)
    expect(abs(main[0] - shown[0]) + abs(main[1] - shown[1]) <= CENTRE_TOLERANCE,
           f"the error box's centre {shown} is not over the main window's {main}")
    transient = xprop(box, "WM_TRANSIENT_FOR")
    expect(transient.endswith(hex(int(calc.main))), f"the error box is {transient!r}, not the main window's")
    close_without_activating(calc)
    expect_active_again(calc, "Pressure, Bar")


def check_active_after_about_was_activated(calc):
    # From a field whose key releases convert nothing: the release of Alt+A
    # in a unit field holding "x" would raise another box.
    calc.click("LowTempBox")
    calc.key("alt+a")
    about = window(ABOUT_TITLE)
    xdotool("windowactivate", "--sync", about)
    calc.activate()
    error_box_from(calc, "CelBox")
    # Openbox hands the activation on to the box that blocks the window.
    xdotool("windowactivate", about)
    close_without_activating(calc)
    expect_active_again(calc, "Temperature, °C")


def check_active_after_about_was_minimised(calc):
    about = window(ABOUT_TITLE)
    error_box_from(calc, "NewtonBox")
    xdotool("windowminimize", "--sync", about)
    wait_for(lambda: visible_windows(ABOUT_TITLE), "the About window back on the screen")
    close_without_activating(calc)
    expect_active_again(calc, "Stress, N/mm²")


def check_active_after_main_was_minimised(calc):
    error_box_from(calc, "Psi")
    xdotool("windowminimize", "--sync", calc.main)
    wait_for(lambda: calc.main in visible_windows(MAIN_TITLE), "the main window back on the screen")
    close_without_activating(calc)
    expect_active_again(calc, "Pressure, psi")


CHECKS = [check_box_on_the_owners_monitor, check_active_after_about_was_activated,
          check_active_after_about_was_minimised, check_active_after_main_was_minimised]


def on_the_right_monitor(program):
    xdotool("windowmove", "--sync", window(MAIN_TITLE), RIGHT[0] + 300, 200)
    calc = Calculator(program)
    expect(inside(frame_rect(calc.main), RIGHT), "the main window did not move to the right monitor")
    return calc


def main():
    failures = run_checks(sys.argv[1], {}, "two monitors", on_the_right_monitor, CHECKS)
    print("1 failed" if failures else "all checks on two monitors passed")
    sys.exit(failures)


if __name__ == "__main__":
    main()
