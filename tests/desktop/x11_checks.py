"""The built calculator on an X server with a window manager, driven as a user
drives it: pointer and keys through xdotool (XTEST), window-manager state
through xprop and xwininfo, field texts over the accessibility bus.

    x11_checks.py PROGRAM

Runs at 96 dots per inch, with QT_SCALE_FACTOR=2 and with Xft.dpi 192 on the
1280 x 1024 display in $DISPLAY; prints one line a check and exits non-zero
when any failed."""

import re
import subprocess
import sys

import pyatspi

from desktop_session import Accessibility, expect, run_checks, stays_for, wait_for
from form_layout import component_rect, form_size, title

SCREEN = (0, 0, 1280, 1024)
FORM_WIDTH, FORM_HEIGHT = form_size()  # the main window's client area below its menu bar
MAIN_TITLE = f"^{re.escape(title())}$"
ABOUT_TITLE = f"^{re.escape(title('TAboutForm'))}$"

FIELD_NAMES = sorted([
    "Pressure, Bar", "Pressure, psi", "Temperature, °C", "Temperature, °F", "Stress, N/mm²", "Stress, ksi",
    "Lower Values, Temp", "Lower Values, Stress", "Upper Values, Temp", "Upper Values, Stress",
    "Design Values, Temp", "Design Values, Stress",
])

DESIGN_STRESS = "114.212497711182"

# A negative wait: how long a window that must not move in the stacking
# order, nor take the focus, is watched; a window manager answers well within
# it even on a busy machine.
NO_CHANGE_WITHIN = 3.0
# A negative wait: how long a held key is watched repeating, ten repeats at
# the rate the check sets.
HELD_KEY_REPEATS_FOR = 1.0


def run(*command, check=True):
    return subprocess.run([str(part) for part in command], check=check, capture_output=True, text=True,
                          timeout=15).stdout


def xdotool(*arguments):
    return run("xdotool", *arguments)


def visible_windows(title_pattern):
    return run("xdotool", "search", "--onlyvisible", "--name", title_pattern, check=False).split()


def window(title_pattern, timeout=15.0):
    return wait_for(lambda: (visible_windows(title_pattern) or [None])[0], f"a window titled {title_pattern}",
                    timeout)


def xprop(window_id, name):
    return run("xprop", "-id", window_id, name).strip()


def client_rect(window_id):
    info = run("xwininfo", "-id", window_id)
    value = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def frame_rect(window_id):
    """The window with the window manager's frame, as x, y, width, height."""
    extents = wait_for(lambda: re.findall(r"\d+", xprop(window_id, "_NET_FRAME_EXTENTS")),
                       "the window manager's frame")
    left, right, top, bottom = map(int, extents)
    x, y, width, height = client_rect(window_id)
    return (x - left, y - top, width + left + right, height + top + bottom)


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + width <= ax + aw and y + height <= ay + ah


def screen_pixels(x, y, width, height):
    dump = run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
               "txt:-")
    return [tuple(map(int, match)) for match in re.findall(r"^\d+,\d+: \((\d+),(\d+),(\d+)", dump, re.M)]


def contrast(first, second):
    def luminance(colour):
        encoded = [channel / 255 for channel in colour]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in encoded]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    a, b = sorted((luminance(first), luminance(second)))
    return (b + 0.05) / (a + 0.05)


class Calculator:
    """The running program's main window, its components and its keys."""

    def __init__(self, program):
        self.program = program
        self.main = window(MAIN_TITLE, 10)
        self.a11y = Accessibility(program)
        x, y, width, height = client_rect(self.main)
        self.scale = width / FORM_WIDTH
        self.form_origin = (x, y + height - round(FORM_HEIGHT * self.scale))

    def rect(self, component):
        left, top, width, height = component_rect(component)
        s = self.scale
        return (self.form_origin[0] + round(left * s), self.form_origin[1] + round(top * s), round(width * s),
                round(height * s))

    def point(self, component):
        x, y, width, height = self.rect(component)
        return x + width // 2, y + height // 2

    def activate(self):
        xdotool("windowactivate", "--sync", self.main)

    def click(self, component, button=1):
        xdotool("mousemove", *self.point(component), "click", button)

    def type_into(self, component, text, delay=30):
        """Clicks `component`, empties it and types `text`, `delay`
        milliseconds from key to key."""
        self.click(component)
        # Keys sent at once could reach the field that had the focus before
        # the click was handled (seen once in about twenty starts).
        wait_for(lambda: self.focused_at(*self.point(component)), f"{component} focused by the click")
        xdotool("key", "ctrl+a", "BackSpace")
        xdotool("type", "--delay", delay, text)

    def focused_at(self, x, y):
        """Whether the field at (x, y) on the screen has the focus. (Qt 6.4
        gives a component's place over the bus in its own pixels, before
        the scale factor.)"""
        for field in self.a11y.all(pyatspi.ROLE_TEXT):
            if field.getState().contains(pyatspi.STATE_FOCUSED):
                return field.queryComponent().contains(round(x / self.scale), round(y / self.scale),
                                                       pyatspi.DESKTOP_COORDS)
        return False

    def key(self, *keys):
        xdotool("key", "--delay", 60, *keys)


def main_above(calc, other):
    stacking = re.findall(r"0x[0-9a-f]+", run("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))
    return stacking.index(hex(int(calc.main))) > stacking.index(hex(int(other)))


def check_on_screen(calc):
    frame = frame_rect(calc.main)
    expect(inside(frame, SCREEN), f"the main window's frame {frame} leaves the screen")
    if calc.scale == 1:
        expect(frame[:2] == (260, 196), f"the main window's frame is at {frame[:2]}, not at (260, 196)")
    x, y, width, height = calc.rect("Button1")
    expect(inside((x, y, width, height), SCREEN), "Calculate is off the screen")


def check_names(calc):
    names = calc.a11y.field_names()
    expect(names == FIELD_NAMES, f"fields named {names}")
    result = calc.a11y.field("Design Values, Stress")
    expect(result.description == "Result of Calculate", f"result described as {result.description!r}")
    for role, name in ((pyatspi.ROLE_PUSH_BUTTON, "Calculate"), (pyatspi.ROLE_MENU_ITEM, "Exit"),
                       (pyatspi.ROLE_MENU_ITEM, "About")):
        calc.a11y.find(role, name)


def check_conversion(calc):
    calc.type_into("Bar", "1")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "14.5038", "14.5038 in psi")


def check_tab_drift(calc):
    calc.type_into("CelBox", "1")
    wait_for(lambda: calc.a11y.field_text("Temperature, °F") == "33.79999", "33.79999 in °F")
    calc.key("Tab")
    wait_for(lambda: calc.a11y.field_text("Temperature, °C") == "0.99999", "0.99999 in °C after Tab")


def check_pair_follows_typing(calc):
    """The paired field shows the conversion of the unit field's text or
    nothing: the seventh key of 1000000 takes bar out of range."""
    calc.type_into("Bar", "100000")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "1450380", "1450380 in psi")
    calc.key("0")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "", "psi emptied after the seventh key")
    calc.key("BackSpace")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "1450380", "1450380 in psi again")
    calc.key("ctrl+a", "BackSpace")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "", "psi emptied with bar")


def check_held_key_converts_once(calc):
    """With the X server's key repeat on, "1" held after "1." fills bar to
    its eight characters while psi stays empty: only letting the key go
    converts, not the repeats."""
    run("xset", "r", "rate", "300", "10")
    try:
        calc.type_into("Bar", "1.")
        wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "14.5038", "14.5038 in psi")
        xdotool("keydown", "1")
        try:
            wait_for(lambda: calc.a11y.field_text("Pressure, Bar") == "1.111111", "bar filled by the held 1")
            # The field full, a repeat changes no text and so no longer
            # empties psi: a repeat that converted would now stay in sight.
            stays_for(lambda: calc.a11y.field_text("Pressure, psi") == "", "psi empty while 1 repeats",
                      HELD_KEY_REPEATS_FOR)
        finally:
            xdotool("keyup", "1")
        wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "16.11533", "16.11533 in psi once 1 was let go")
    finally:
        run("xset", "r", "rate")  # the server's default


def check_mouse_paste_empties_pair(calc):
    """A paste with the middle button, which no key release follows, leaves
    psi empty beside the new text until a key converts it."""
    calc.type_into("Bar", "1")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "14.5038", "14.5038 in psi")
    set_clipboard("2", "primary")
    calc.click("Bar", button=2)
    wait_for(lambda: calc.a11y.field_text("Pressure, Bar") == "12", "12 in bar after the paste")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "", "psi emptied by the paste")
    calc.key("End")
    wait_for(lambda: calc.a11y.field_text("Pressure, psi") == "174.0456", "174.0456 in psi")


def check_screen_reader_roles(calc):
    """The panels by their headings, the result field not editable but,
    holding a result, focusable, the About window (open) a dialog with a
    named picture; inside the main window nothing is a window of its own
    (a frame), so that a flat review goes on to the menu bar and the
    captions."""
    names = {a.name for a in calc.a11y.all() if a.getRole() != pyatspi.ROLE_LABEL}
    for heading in ("Lower Values", "Upper Values", "Design Values"):
        expect(heading in names, f"no panel named {heading!r}")
    frames = [a.name for a in calc.a11y.all(pyatspi.ROLE_FRAME)]
    expect(frames == [title()], f"frames inside the application: {frames}")
    states = calc.a11y.field("Design Values, Stress").getState()
    expect(not states.contains(pyatspi.STATE_EDITABLE), "the result field says it is editable")
    expect(states.contains(pyatspi.STATE_FOCUSABLE), "the result field holding a result cannot take the focus")
    calc.a11y.find(pyatspi.ROLE_DIALOG, "AboutForm")  # shown by check_about
    pictures = [a.name for a in calc.a11y.all(pyatspi.ROLE_IMAGE)]
    expect(pictures == ["Quarnel"], f"pictures named {pictures}")


def calculate(calc):
    for component, text in (("LowTempBox", "20"), ("LowStressBox", "100"), ("HighTempBox", "100"),
                            ("HighStressBox", "137.9"), ("DesignTempBox", "50")):
        calc.type_into(component, text)
    calc.click("Button1")
    wait_for(lambda: calc.a11y.field_text("Design Values, Stress") == DESIGN_STRESS, "the design stress")


def check_result_reads(calc):
    calculate(calc)
    x, y, width, height = calc.rect("DesignStressBox")
    inset = round(3 * calc.scale)
    pixels = screen_pixels(x + inset, y + inset, width - 2 * inset, height - 2 * inset)
    background = max(set(pixels), key=pixels.count)
    ratio = max(contrast(pixel, background) for pixel in pixels)
    expect(ratio >= 4.5, f"the result's text stands out {ratio:.2f}:1 from its background")
    print(f"     result text contrast {ratio:.2f}:1 on {background}")


def check_result_tooltip(calc):
    calc.activate()
    xdotool("mousemove", *calc.point("DesignStressBox"))
    xdotool("mousemove_relative", 1, 0)
    calc.a11y.find(pyatspi.ROLE_TOOL_TIP, DESIGN_STRESS)
    xdotool("mousemove", 0, 0)


def popup_menus():
    """The program's shown windows that bypass the window manager and are no
    tooltip: its context menus (Qt names their type normal)."""
    shown = run("xdotool", "search", "--onlyvisible", "--class", "Quarnel2_0", check=False).split()
    return {w for w in shown if "Override Redirect State: yes" in run("xwininfo", "-id", w) and
            "TOOLTIP" not in xprop(w, "_NET_WM_WINDOW_TYPE")}


def check_result_copy(calc):
    calc.click("DesignStressBox", button=3)
    wait_for(popup_menus, "the result field's context menu")
    calc.key("c")  # "&Copy"
    wait_for(lambda: not popup_menus(), "the context menu closed")
    calc.type_into("LowTempBox", "")
    calc.key("ctrl+v")
    wait_for(lambda: calc.a11y.field_text("Lower Values, Temp") == DESIGN_STRESS,
             "the copied design stress pasted")


def check_about(calc):
    calc.activate()
    calc.key("alt+a")
    about = window(ABOUT_TITLE)
    frame = frame_rect(about)
    expect(inside(frame, SCREEN), f"the About window's frame {frame} leaves the screen")
    if calc.scale == 1:
        expect(frame[:2] == (286, 245), f"the About window's frame is at {frame[:2]}, not at (286, 245)")
    allowed = xprop(about, "_NET_WM_ALLOWED_ACTIONS")
    for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
        expect(action not in allowed, f"the window manager allows {action}")
    motif = re.findall(r"0x[0-9a-f]+", xprop(about, "_MOTIF_WM_HINTS"))
    flags, functions, decorations = (int(value, 16) for value in motif[:3])
    expect(flags & 3 == 3 and functions & 0x18 == 0 and decorations & 0x60 == 0,
           "the window asks for a minimise or maximise box")
    expect("not found" in xprop(about, "WM_TRANSIENT_FOR"), "the About window is transient for another")
    hints = xprop(about, "WM_NORMAL_HINTS")
    sizes = re.findall(r"(?:minimum|maximum) size: (\d+ by \d+)", hints)
    expect(len(sizes) == 2 and sizes[0] == sizes[1], f"the About window can change size: {hints}")

    # Not kept above: the main window, activated, comes in front of it.
    calc.activate()
    expect(main_above(calc, about), "the About window stays above the main window")

    # "About" while it is shown behind the main window changes nothing: it
    # stays behind, and the main window stays active.
    calc.key("alt+a")
    stays_for(lambda: xdotool("getactivewindow").strip() == calc.main and main_above(calc, about),
              "the main window active and above the shown About window after About", NO_CHANGE_WITHIN)
    xdotool("windowactivate", "--sync", about)  # as a click on it does
    # Closed, the window gives up its X window (Qt destroys a closed window's
    # platform window), and comes back in a new one.
    calc.key("Escape")
    wait_for(lambda: not visible_windows(ABOUT_TITLE), "the About window closed by Escape")
    calc.activate()
    calc.key("alt+a")
    about = window(ABOUT_TITLE)
    wait_for(lambda: xdotool("getactivewindow").strip() == about, "the About window opened again, active")

    # A window manager that minimises it anyway: "About" brings it back.
    xdotool("windowminimize", "--sync", about)
    calc.activate()
    calc.key("alt+a")
    wait_for(lambda: "IsViewable" in run("xwininfo", "-id", about), "the About window shown again")
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in xprop(about, "_NET_WM_STATE"),
             "the About window not hidden")


def check_exit(calc):
    calc.activate()
    calc.key("alt+e")
    status = calc.program.exit_status()
    expect(status == 0, f"Alt+E ended the program with status {status}")


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard", check=False)


def set_clipboard(text, selection="clipboard"):
    # xclip stays behind to serve the selection until another owner takes it.
    subprocess.run(["xclip", "-i", "-selection", selection], input=text, text=True, check=True)


def error_box(calc, component, text):
    """Types `text` at the end of `component`'s text; returns the error box
    it brings up. (Select-all first would convert the old text on the
    release of Ctrl+A.)"""
    calc.click(component)
    xdotool("key", "End", "type", "--delay", 30, text)
    return window("^Quarnel2_0$")


def check_error_box_stays_closed(calc):
    box = error_box(calc, "Bar", "a")
    frame = frame_rect(box)
    expect(inside(frame, SCREEN), f"the error box's frame {frame} leaves the screen")
    calc.key("Return")
    wait_for(lambda: box not in visible_windows("^Quarnel2_0$"), "the error box closed")
    stays_for(lambda: not visible_windows("^Quarnel2_0$"), "no error box after Enter closed it", NO_CHANGE_WITHIN)


def check_error_box_copies(calc):
    box = error_box(calc, "CelBox", "b")
    xdotool("windowactivate", "--sync", box)
    calc.key("ctrl+c")
    wait_for(lambda: clipboard() == "'b' is not a valid floating point value.", "the message copied")
    calc.key("Escape")
    wait_for(lambda: not visible_windows("^Quarnel2_0$"), "the error box closed")


def shown(window_id):
    return "_NET_WM_STATE_HIDDEN" not in xprop(window_id, "_NET_WM_STATE") and \
        "IsViewable" in run("xwininfo", "-id", window_id)


def check_no_window_stays_minimised(calc):
    """Neither the box nor the main window it blocks stays minimised, so the
    user is never left with a blocked window and nothing to click; and the
    box comes back active, so that Enter and Escape act at once, whatever
    the window manager activates when a window comes back."""
    for minimised, name, key in ((None, "the error box", "Return"), (calc.main, "the main window", "Escape")):
        box = error_box(calc, "Bar", "c")
        xdotool("windowminimize", "--sync", minimised or box)
        wait_for(lambda: shown(box) and shown(calc.main), f"{name} back on the screen, and the other window")
        calc.key(key)
        wait_for(lambda: not visible_windows("^Quarnel2_0$"), f"the error box closed by {key} once {name} is back")


def long_error_box(calc, text):
    """Pastes `text` into a stress field and clicks Calculate; returns the
    error box's frame, which must lie on the screen."""
    set_clipboard(text)
    calc.click("LowStressBox")
    calc.key("ctrl+a", "ctrl+v")
    calc.click("Button1")
    frame = frame_rect(window("^Quarnel2_0$"))
    expect(inside(frame, SCREEN), f"the error box's frame {frame} leaves the screen")
    return frame


def check_long_error_fits(calc):
    frame = long_error_box(calc, "x " * 3000)
    ok = calc.a11y.find(pyatspi.ROLE_PUSH_BUTTON, "OK")
    x, y = ok.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    width, height = ok.queryComponent().getSize()
    expect(inside((x, y, width, height), SCREEN), f"OK at {(x, y, width, height)} is off the screen")
    print(f"     6,000-character message: error box frame {frame}")
    calc.key("Return")
    wait_for(lambda: not visible_windows("^Quarnel2_0$"), "the error box closed")


def check_long_word_scrolls(calc):
    """A word too wide for the box scrolls sideways inside it rather than
    being cut at its edge, and the text is read out without the invisible
    mark that sets its direction."""
    frame = long_error_box(calc, "x" * 3000)
    message = "'" + "x" * 3000 + "' is not a valid floating point value."
    text = wait_for(lambda: next((label for label in calc.a11y.all(pyatspi.ROLE_LABEL)
                                  if label.name.endswith(message[-20:])), None), "the error text")
    expect(text.name == message, f"the error text is read out as {text.name[:8]!r}...")

    def sideways(bar):
        width, height = bar.queryComponent().getSize()
        return bar.getState().contains(pyatspi.STATE_SHOWING) and width > height

    expect(any(map(sideways, calc.a11y.all(pyatspi.ROLE_SCROLL_BAR))),
           "the long word cannot be scrolled to its end")
    print(f"     3,000-character word: error box frame {frame}")
    calc.key("Return")
    wait_for(lambda: not visible_windows("^Quarnel2_0$"), "the error box closed")


SCENARIOS = (
    ("96 dpi", {}, None),
    ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, None),
    ("Xft.dpi 192", {}, "Xft.dpi: 192\n"),
)
# Each list runs in one start of the program, in order.
EVERY_SCALE = [check_on_screen, check_names, check_conversion, check_tab_drift, check_pair_follows_typing,
               check_held_key_converts_once, check_mouse_paste_empties_pair, check_result_reads,
               check_result_tooltip, check_result_copy, check_about, check_screen_reader_roles, check_exit]
ERROR_BOX = [check_error_box_stays_closed, check_error_box_copies, check_no_window_stays_minimised,
             check_long_error_fits, check_long_word_scrolls]


def main():
    program_path = sys.argv[1]
    failures = 0
    for scenario, environment, resources in SCENARIOS:
        if resources:
            subprocess.run(["xrdb", "-merge"], input=resources, text=True, check=True)
        try:
            failures += run_checks(program_path, environment, scenario, Calculator, EVERY_SCALE)
            failures += run_checks(program_path, environment, scenario, Calculator, ERROR_BOX)
        finally:
            if resources:
                run("xrdb", "-remove")
    print(f"{failures} failed" if failures else "all X11 checks passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
