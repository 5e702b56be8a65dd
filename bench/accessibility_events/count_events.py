"""Accessibility events per key: what the calculator sends over the
accessibility bus (AT-SPI) of the paired field psi while keys go to bar, for
keys that leave psi's text as it is and for keys that change it. Every event
is a message a screen reader reads and works through, one by one.

    count_events.py PROGRAM [KEYS]

Runs on the display in $DISPLAY, with a window manager, in the D-Bus session
it is started in (bench/accessibility_events/run sets them up). Types "12"
into bar, then KEYS keys (default 20) of each kind, with bar's caret at the
end: Left and Right in turn, which leave psi as it is; "3" and Backspace in
turn, which change it. Home ends each series: its press comes after the last
key's release, and the event of bar's caret moving to the start closes the
count, so that no fixed wait decides what is counted. Prints the events of
psi, of bar and of the program's other objects per key (pressed and
released), and psi's events by kind."""

import collections
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "desktop"))
from desktop_session import AccessibilityEvents, Program, wait_for  # noqa: E402
from x11_checks import Calculator, xdotool  # noqa: E402

# Milliseconds from one key to the next: a quick typist's pace.
KEY_DELAY = 50
SERIES = (("Left, Right: psi unchanged", ("Left", "Right")),
          ("3, Backspace: psi changed", ("3", "BackSpace")))
CARET_MOVED = "object:text-caret-moved"
# How long the program sends no event before a series starts: longer than
# the pause after which it speaks a conversion, whose events would
# otherwise fall into the count.
SETTLED = 1.5


def settle(events):
    """Waits until the program has sent no event for SETTLED seconds."""
    quiet_since = time.monotonic()

    def quiet_long_enough():
        nonlocal quiet_since
        if events.forget():
            quiet_since = time.monotonic()
        return time.monotonic() - quiet_since >= SETTLED

    wait_for(quiet_long_enough, "the program to send no event for a while", 60)


def count_series(events, bar, keys, count):
    """The events of `count` keys from `keys` in turn, pressed and released."""
    settle(events)
    pressed = [keys[i % len(keys)] for i in range(count)]
    xdotool("key", "--delay", KEY_DELAY, *pressed, "Home")
    return events.until(bar, CARET_MOVED, 0, "bar's caret at the start after the series", 120)


def main():
    program_path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    # Listening before the program starts, which then sends every kind of
    # event from the first.
    with AccessibilityEvents() as events, Program(program_path, {}) as program:
        calc = Calculator(program)
        bar, psi = calc.a11y.field("Pressure, Bar"), calc.a11y.field("Pressure, psi")
        calc.type_into("Bar", "12")
        events.until(bar, CARET_MOVED, 2, "bar's caret after 12", 60)
        wait_for(lambda: calc.a11y.field_text("Pressure, psi") != "", "psi written")
        print(f"{'events per key (pressed and released)':40}{'psi':>8}{'bar':>8}{'others':>8}")
        kinds = {}
        for name, keys in SERIES:
            counted = count_series(events, bar, keys, count)
            of_psi = [e for e in counted if e.source == psi]
            of_bar = [e for e in counted if e.source == bar]
            others = len(counted) - len(of_psi) - len(of_bar)
            print(f"{name:40}{len(of_psi) / count:8.2f}{len(of_bar) / count:8.2f}{others / count:8.2f}")
            kinds[name] = collections.Counter(e.type for e in of_psi)
            # Back to the end of bar's text for the next series.
            xdotool("key", "End")
            end = len(calc.a11y.field_text("Pressure, Bar"))
            events.until(bar, CARET_MOVED, end, "bar's caret at the end", 60)
        print(f"({count} keys a series, {KEY_DELAY} ms apart)")
        for name, counted_kinds in kinds.items():
            shown = ", ".join(f"{kind} {n / count:.2f}" for kind, n in sorted(counted_kinds.items())) or "none"
            print(f"psi's events per key, {name}: {shown}")


if __name__ == "__main__":
    main()
