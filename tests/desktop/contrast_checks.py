"""Every text of every window of the calculator readable under every colour
scheme: measured on the pixels the X server shows, each text's strongest
ink against the commonest colour around it, at 4.5:1 at least (the Web
Content Accessibility Guidelines' 1.4.3). The schemes: each that Debian's
qt6ct ships, a white-on-dark scheme that keeps light-yellow tooltips, and
Qt's own default. The windows, each with every text it shows:
  - the main window, active, with every field holding a number and the
    design stress calculated; the result selected; the tooltip that shows
    the whole result;
  - the main window inactive beside the active About window, and the About
    window;
  - the main window beside the open error box, and the error box, its
    message also selected.

    contrast_checks.py PROGRAM

Runs at 96 dots per inch on the 1280 x 1024 display in $DISPLAY with a
window manager; prints each scheme's weakest text and exits non-zero when
any text reads at less than 4.5:1."""

import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

import pyatspi

from desktop_session import CheckFailed, expect, run_checks, wait_for
from form_layout import title
from x11_checks import ABOUT_TITLE, DESIGN_STRESS, Calculator, contrast, visible_windows, window, xdotool

READABLE = 4.5
QT6CT_SCHEMES = Path("/usr/share/qt6ct/colors")
# A run of one colour this long, across or down, is a line (a frame, a
# bevel), not the ink of a letter.
LINE = 20
# What the corners of a field's or a button's frame take up inside it.
FRAME_INSET = 3

# White text on dark grey, with the light-yellow tooltips some dark schemes
# keep: a colour for each of qt6ct's 21 roles, in QPalette's order (window
# text, button, light, midlight, dark, mid, text, bright text, button text,
# base, window, shadow, highlight, highlighted text, link, visited link,
# alternate base, none, tooltip base, tooltip text, placeholder text).
WHITE_ON_DARK = ("#ffffffff, #ff353535, #ff505050, #ff404040, #ff202020, #ff2a2a2a, #ffffffff, #ffffffff, "
                 "#ffffffff, #ff2a2a2a, #ff353535, #ff000000, #ff2a82da, #ffffffff, #ff8ab4f8, #ffc58af9, "
                 "#ff353535, #ff000000, #ffffffdc, #ff000000, #80ffffff")
WHITE_ON_DARK_DISABLED = WHITE_ON_DARK.replace("#ffffffff, #ff353535", "#ff7f7f7f, #ff353535", 1)

# What the fields hold while their texts are measured: each unit field and
# its conversion, and the interpolation's inputs, which give DESIGN_STRESS.
CONVERSIONS = (("Bar", "Pressure, psi", "14.5038"), ("CelBox", "Temperature, °F", "33.79999"),
               ("NewtonBox", "Stress, ksi", "0.14503"))
INTERPOLATION = {"Lower Values, Temp": "20", "Lower Values, Stress": "100", "Upper Values, Temp": "100",
                 "Upper Values, Stress": "137.9", "Design Values, Temp": "50"}


class Screen:
    """The X screen's pixels at one moment, as (red, green, blue)."""

    def __init__(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                             capture_output=True, timeout=30).stdout
        magic, width, height, _, self.data = ppm.split(maxsplit=4)
        expect(magic == b"P6", "the screen could not be read")
        self.width, self.height = int(width), int(height)

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def run_length(self, x, y, dx, dy):
        """How many pixels from (x, y) on have its colour, one way, up to LINE."""
        colour, length = self.pixel(x, y), 0
        while length < LINE:
            x, y = x + dx, y + dy
            if not (0 <= x < self.width and 0 <= y < self.height) or self.pixel(x, y) != colour:
                break
            length += 1
        return length

    def in_line(self, x, y):
        across = self.run_length(x, y, -1, 0) + 1 + self.run_length(x, y, 1, 0)
        down = self.run_length(x, y, 0, -1) + 1 + self.run_length(x, y, 0, 1)
        return across >= LINE or down >= LINE

    def measure(self, rect):
        """(contrast, ink, background) of the text in `rect`: the commonest
        colour is the background, the ink the pixel that stands out from it
        most, lines left out."""
        x0, y0, width, height = rect
        points = [(x, y) for y in range(max(y0, 0), min(y0 + height, self.height))
                  for x in range(max(x0, 0), min(x0 + width, self.width))]
        expect(points, f"{rect} is off the screen")
        background = Counter(self.pixel(x, y) for x, y in points).most_common(1)[0][0]
        best = (1.0, background, background)
        for x, y in points:
            colour = self.pixel(x, y)
            if colour == background or contrast(colour, background) <= best[0] or self.in_line(x, y):
                continue
            best = (contrast(colour, background), colour, background)
        return best


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inset(rect, by):
    x, y, width, height = rect
    return x + by, y + by, width - 2 * by, height - 2 * by


def text_of(accessible):
    """(what, rect) of the text `accessible` shows: a label, a field, a
    button, a menu bar item, a tooltip, or the caption that a group box draws
    itself, which lies in the strip above the box's first component; None
    for others."""
    role, rect = accessible.getRole(), extents(accessible)
    what = f"{accessible.getRoleName()} {accessible.name!r}"
    if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_TOOL_TIP) and accessible.name:
        return what, rect
    if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON):
        return what, inset(rect, FRAME_INSET)
    # A panel whose caption is a label of its own ("Lower Values") is
    # measured with that label.
    if role == pyatspi.ROLE_PANEL and accessible.name and accessible.childCount and \
            not any(child.getRole() == pyatspi.ROLE_LABEL and child.name == accessible.name for child in accessible):
        x, y, width, _ = rect
        first = min(extents(component)[1] for component in accessible)
        return f"caption {accessible.name!r}", (x + FRAME_INSET, y, width - 2 * FRAME_INSET, first - y)
    return None


def texts_of(accessible):
    """(what, rect) of every text `accessible` and what it holds show."""
    found = []

    def walk(node):
        if node is None or not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        text = text_of(node)
        if text is not None:
            found.append(text)
        for child in node:
            walk(child)

    walk(accessible)
    return found


def top_level(a11y, role, name):
    return wait_for(lambda: next((w for w in a11y.application if w is not None and w.getRole() == role and
                                  w.name == name), None), f"the {name!r} window")


class Session(Calculator):
    """The calculator under one scheme, and the texts measured so far."""

    def __init__(self, program, scheme):
        super().__init__(program)
        self.scheme = scheme
        self.measured = []

    def main_window(self):
        return top_level(self.a11y, pyatspi.ROLE_FRAME, title())

    def measure(self, state, *windows):
        screen = Screen()
        for shown in windows:
            for what, rect in texts_of(shown):
                ratio, ink, background = screen.measure(rect)
                self.measured.append((ratio, f"{state}: {what}", ink, background))

    def move_aside(self, window_id):
        """Moves another window off the main window, to the screen's right."""
        xdotool("windowmove", "--sync", window_id, 800, 520)


def fill_fields(s):
    for component, paired, converted in CONVERSIONS:
        s.type_into(component, "1")
        wait_for(lambda: s.a11y.field_text(paired) == converted, f"{converted} in {paired}")
    for name, text in INTERPOLATION.items():
        s.a11y.field(name).queryEditableText().setTextContents(text)
    s.click("Button1")
    wait_for(lambda: s.a11y.field_text("Design Values, Stress") == DESIGN_STRESS, "the design stress")


def check_main_window(s):
    fill_fields(s)
    s.measure("main window", s.main_window())
    # Tab from "Calculate" selects the result, in the scheme's highlight.
    s.key("Tab")
    result = s.a11y.field("Design Values, Stress")
    wait_for(lambda: result.queryText().getNSelections() == 1, "the result selected")
    s.measure("result selected", result)


def check_result_tooltip(s):
    xdotool("mousemove", *s.point("DesignStressBox"))
    xdotool("mousemove_relative", 1, 0)
    s.a11y.find(pyatspi.ROLE_TOOL_TIP, DESIGN_STRESS)
    s.measure("tooltip", *(w for w in s.a11y.application if w.getRole() == pyatspi.ROLE_TOOL_TIP))
    xdotool("mousemove", 0, 0)
    wait_for(lambda: not s.a11y.all(pyatspi.ROLE_TOOL_TIP), "the tooltip gone")


def check_about_window(s):
    s.activate()
    s.key("alt+a")
    about = window(ABOUT_TITLE)
    s.move_aside(about)
    wait_for(lambda: xdotool("getactivewindow").strip() == about, "the About window active")
    s.measure("About active, main window inactive", s.main_window(),
              top_level(s.a11y, pyatspi.ROLE_DIALOG, "AboutForm"))
    s.key("Escape")
    wait_for(lambda: not visible_windows(ABOUT_TITLE), "the About window closed")


def check_error_box(s):
    s.a11y.field("Lower Values, Stress").queryEditableText().setTextContents("x")
    s.activate()
    s.click("Button1")
    box = window("^Quarnel2_0$")
    s.move_aside(box)
    alert = top_level(s.a11y, pyatspi.ROLE_ALERT, "Quarnel2_0")
    s.measure("error box open, main window behind it", s.main_window(), alert)
    # The message selected with the pointer, to be copied.
    message = next(label for label in alert if label is not None and label.getRole() == pyatspi.ROLE_LABEL)
    x, y, width, height = extents(message)
    unselected = Screen().measure((x, y, width, height))[2]
    xdotool("mousemove", x + 1, y + height // 2, "mousedown", 1, "mousemove", x + width // 2, y + height // 2,
            "mousemove", x + width - 1, y + height // 2, "mouseup", 1)
    wait_for(lambda: Screen().measure((x, y, width, height))[2] != unselected, "the message selected")
    s.measure("error box, message selected", message)
    xdotool("windowactivate", "--sync", box)
    s.key("Return")
    wait_for(lambda: not visible_windows("^Quarnel2_0$"), "the error box closed")


def check_every_text_reads(s):
    weakest = sorted(s.measured)
    for ratio, what, ink, background in weakest[:3]:
        print(f"     {s.scheme}: {ratio:5.2f}:1  {what}, {ink} on {background}")
    unreadable = [f"{what} {ratio:.2f}:1" for ratio, what, _, _ in weakest if ratio < READABLE]
    expect(not unreadable, f"{len(unreadable)} of {len(weakest)} texts read at less than {READABLE}:1: "
                           f"{'; '.join(unreadable)}")


CHECKS = [check_main_window, check_result_tooltip, check_about_window, check_error_box, check_every_text_reads]


def scheme_environment(scratch, name, colours):
    """The environment that makes Qt take `colours` (a qt6ct scheme file)
    through qt6ct, with Qt's Fusion style."""
    config = Path(scratch) / name
    (config / "qt6ct").mkdir(parents=True)
    (config / "qt6ct" / "qt6ct.conf").write_text(
        f"[Appearance]\ncolor_scheme_path={colours}\ncustom_palette=true\nstyle=Fusion\n")
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": str(config)}


def schemes(scratch):
    """(name, environment) of every scheme checked."""
    shipped = sorted(QT6CT_SCHEMES.glob("*.conf"))
    if not shipped:
        raise CheckFailed(f"qt6ct's schemes are missing from {QT6CT_SCHEMES}")
    white_on_dark = Path(scratch) / "white-on-dark.conf"
    white_on_dark.write_text(f"[ColorScheme]\nactive_colors={WHITE_ON_DARK}\ninactive_colors={WHITE_ON_DARK}\n"
                             f"disabled_colors={WHITE_ON_DARK_DISABLED}\n")
    found = [(path.stem, scheme_environment(scratch, path.stem, path)) for path in shipped]
    found.append(("white on dark, light tooltips", scheme_environment(scratch, "white-on-dark", white_on_dark)))
    found.append(("Qt's default", {}))
    return found


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, environment in schemes(scratch):
            failures += run_checks(sys.argv[1], environment, name, lambda program: Session(program, name), CHECKS)
    print(f"{failures} failed" if failures else "every text reads under every scheme")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
