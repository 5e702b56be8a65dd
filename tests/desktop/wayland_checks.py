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
"About"; every other button of the decorations: maximise on the About window
and the error box changes nothing, maximise and restore on the main window
lose nothing, each close button closes its window (the main window's ends
the program with status 0); Alt+E ends the program with status 0."""

import re
import subprocess
import sys

import pyatspi

from desktop_session import Accessibility, expect, run_checks, stays_for, wait_for
from form_layout import component_rect, form_size, title

MAIN = title()
ABOUT = title("TAboutForm")
BOX = "Quarnel2_0"  # the program's title, from its file name
FORM_HEIGHT = form_size()[1]

# Qt's decorations on Wayland: the margins around a window's content (left,
# top, right, bottom) and the centres of the buttons it draws on every
# window, from the right edge and the top of the decorated window.
DECORATION = (3, 30, 3, 3)
MINIMISE_BUTTON = (63, 15)
MAXIMISE_BUTTON = (40, 15)
CLOSE_BUTTON = (17, 15)
# How long the compositor may take, on a busy machine, to end a program
# whose fixed-size window answered a maximise wrongly.
MAXIMISE_ANSWER = 3.0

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

    def wait_shown(self, name, what, other_than=None, fits=lambda place: True):
        """The view (surface id, place) of `name` once shown, other than the
        view `other_than`, at a place that `fits`. A window shown anew may
        get the surface id it had (the client reuses freed ids), or the
        place; hardly both."""
        def found():
            view = self.shown().get(name)
            return view if view and view != other_than and fits(view[1]) else None

        return wait_for(found, what)

    def wait_gone(self, name, what):
        wait_for(lambda: name not in self.shown(), what)


def align_pointers():
    """weston's X11 backend moves its pointer by the steps of the X pointer
    from where it last saw it, which need not be where the X pointer is (a
    click then lands elsewhere, on the panel's terminal button, say); pushed
    into one corner of the screen and then the other, the two meet."""
    xdotool("mousemove", 100000, 100000, "sleep", 0.2, "mousemove", 0, 0, "sleep", 0.2)


def click_at(x, y):
    """Moves the pointer, then clicks once it has rested: on weston's X11
    backend, Qt 6.8 lost a click that came at once after the motion. Once
    in about thirty clicks the X pointer was found elsewhere after the
    motion: it is moved again until it rests where it should."""
    at = re.compile(rf"x:{x} y:{y} ")
    wait_for(lambda: at.match(xdotool("mousemove", x, y, "sleep", 0.2, "getmouselocation")),
             f"the pointer resting at ({x}, {y})")
    xdotool("click", 1)


def press(place, button):
    """Clicks a button of the decoration around `place`."""
    _, top, right, _ = place
    click_at(right - button[0], top + button[1])


def minimise(place):
    press(place, MINIMISE_BUTTON)


def size(place):
    left, top, right, bottom = place
    return right - left, bottom - top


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
        align_pointers()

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

    def field_texts(self):
        return {name: self.a11y.field_text(name) for name in self.a11y.field_names()}

    def expect_unchanged(self, texts, after):
        """The program still runs and every field holds what it held."""
        expect(self.program.process.poll() is None,
               f"the program ended with status {self.program.process.poll()} after {after}")
        expect(self.field_texts() == texts, f"the fields changed after {after}: {self.field_texts()}")

    def keeps_running(self, after):
        """A negative wait: the program still runs MAXIMISE_ANSWER seconds
        after a fixed-size window's maximise button, which need not lead to
        anything to wait for (Qt may keep the size without asking the
        compositor, or ask and then take it back)."""
        stays_for(lambda: self.program.process.poll() is None, f"the program running after {after}",
                  MAXIMISE_ANSWER)

    def open_about(self):
        self.click("Label7")  # activates the main window without entering a field
        self.key("alt+a")
        return self.windows.wait_shown(ABOUT, "the About window")[1]


def check_starts_and_converts(calc):
    calc.converts("Bar", "1", "Pressure, psi", "14.5038")


def check_minimised_box_comes_back(calc):
    box = calc.open_error_box()
    minimise(box[1])
    calc.windows.wait_shown(BOX, "the minimised error box back", other_than=box)
    calc.close_error_box()
    calc.converts("CelBox", "1", "Temperature, °F", "33.79999")


def check_minimised_main_window_comes_back(calc):
    main_view = calc.windows.shown()[MAIN]
    box_view = calc.open_error_box()
    box = box_view[1]
    button = (calc.main[2] - MINIMISE_BUTTON[0], calc.main[1] + MINIMISE_BUTTON[1])
    covers = lambda place: place[0] <= button[0] <= place[2] and place[1] <= button[1] <= place[3]
    if covers(box):
        # The compositor put the box over the button: move it down by its title bar.
        centre = ((box[0] + box[2]) // 2, box[1] + DECORATION[1] // 2)
        xdotool("mousemove", *centre, "mousedown", 1, "mousemove", centre[0], centre[1] + 400, "mouseup", 1)
        box_view = calc.windows.wait_shown(BOX, "the error box moved off the minimise button",
                                           fits=lambda place: not covers(place))
    minimise(calc.main)
    calc.main = calc.windows.wait_shown(MAIN, "the minimised main window back", other_than=main_view)[1]
    calc.windows.wait_shown(BOX, "the error box back in front", other_than=box_view)
    calc.close_error_box()
    calc.converts("NewtonBox", "1", "Stress, ksi", "0.14503")


def check_minimised_about_comes_back(calc):
    minimise(calc.open_about())
    calc.windows.wait_gone(ABOUT, "the About window minimised")
    calc.open_about()


def check_fixed_size_windows_stay_as_they_are(calc):
    """The maximise button Qt draws on the About window and the error box,
    which keep their size, changes nothing and ends nothing (the compositor
    ends a program whose window keeps its size when told to maximise); their
    close buttons close them."""
    texts = calc.field_texts()
    about = calc.windows.shown()[ABOUT][1]
    press(about, MAXIMISE_BUTTON)
    calc.keeps_running("the About window's maximise button")
    calc.expect_unchanged(texts, "the About window's maximise button")
    now = calc.windows.wait_shown(ABOUT, "the About window, still shown")[1]
    expect(size(now) == size(about), f"the About window went from {size(about)} to {size(now)}")
    press(now, CLOSE_BUTTON)
    calc.windows.wait_gone(ABOUT, "the About window closed by its close button")
    press(calc.open_about(), CLOSE_BUTTON)  # shown again, and closed off the main window
    calc.windows.wait_gone(ABOUT, "the About window closed again")

    _, box = calc.open_error_box()
    press(box, MAXIMISE_BUTTON)
    calc.keeps_running("the error box's maximise button")
    calc.expect_unchanged(texts, "the error box's maximise button")
    now = calc.windows.wait_shown(BOX, "the error box, still shown")[1]
    expect(size(now) == size(box), f"the error box went from {size(box)} to {size(now)}")
    press(now, CLOSE_BUTTON)
    calc.windows.wait_gone(BOX, "the error box closed by its close button")
    calc.converts("Bar", "2", "Pressure, psi", "174.0456")  # after the 1 typed at the start


def check_main_window_maximised_and_back(calc):
    texts = calc.field_texts()
    normal = calc.main
    press(normal, MAXIMISE_BUTTON)
    larger = lambda place: all(now > before for now, before in zip(size(place), size(normal)))
    maximised = calc.windows.wait_shown(MAIN, "the main window maximised", fits=larger)[1]
    calc.expect_unchanged(texts, "the main window's maximise button")
    press(maximised, MAXIMISE_BUTTON)
    calc.main = calc.windows.wait_shown(MAIN, "the main window at its size again",
                                        fits=lambda place: size(place) == size(normal))[1]
    calc.expect_unchanged(texts, "the main window's restore button")
    calc.converts("Bar", "3", "Pressure, psi", "1783.9674")


def check_exit(calc):
    calc.click("Label7")
    calc.key("alt+e")
    status = calc.program.exit_status()
    expect(status == 0, f"Alt+E ended the program with status {status}")


def check_close_button_ends_the_program(calc):
    press(calc.main, CLOSE_BUTTON)
    status = calc.program.exit_status()
    expect(status == 0, f"the main window's close button ended the program with status {status}")


CHECKS = [check_starts_and_converts, check_minimised_box_comes_back, check_minimised_main_window_comes_back,
          check_minimised_about_comes_back, check_fixed_size_windows_stay_as_they_are,
          check_main_window_maximised_and_back, check_exit]
# In a start of its own, since it ends the program.
CLOSING = [check_starts_and_converts, check_close_button_ends_the_program]


def main():
    # Keys come from xdotool here: the compose input keeps weston's on-screen
    # keyboard, which Qt's Wayland text input calls up, from covering the window.
    environment = {"QT_QPA_PLATFORM": "wayland", "QT_IM_MODULE": "compose"}
    failures = run_checks(sys.argv[1], environment, "Wayland", Calculator, CHECKS)
    failures += run_checks(sys.argv[1], environment, "Wayland", Calculator, CLOSING)
    print(f"{failures} failed" if failures else "all Wayland checks passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
