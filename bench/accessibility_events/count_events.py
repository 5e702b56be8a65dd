"""Accessibility events per key: what the calculator sends over the
accessibility bus (AT-SPI) of the paired field psi while keys go to bar, for
keys that leave psi's text as it is and for keys that change it. Every event
is a message a screen reader reads and works through, one by one.

    count_events.py PROGRAM [KEYS]

Runs on the display in $DISPLAY, with a window manager, in the D-Bus session
it is started in (bench/accessibility_events/run sets them up). Types "12"
into bar, then, with bar's caret at the end:

  - KEYS keys (default 20) of each kind at a quick typist's pace: Left and
    Right in turn, which leave psi as it is; "3" and Backspace in turn,
    which change it. Home ends each series: its press comes after the last
    key's release, and the event of bar's caret moving to the start closes
    the count;
  - KEYS keys "3" and Backspace in turn, one at a time, pressed and then
    released: the press empties psi and the release writes it, so psi's
    text tells when each has been handled, and every event the program sent
    while handling it has arrived before the answer that tells it.

No fixed wait decides what is counted. Prints the events of psi, of bar and
of the program's other objects per key, and psi's events by kind."""

import collections
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "desktop"))
from desktop_session import AccessibilityEvents, Program, wait_for  # noqa: E402
from x11_checks import Calculator, run, xdotool  # noqa: E402

# Milliseconds from one key to the next: a quick typist's pace.
KEY_DELAY = 50
UNCHANGED, CHANGED = ("Left", "Right"), ("3", "BackSpace")
CARET_MOVED = "object:text-caret-moved"
# How long the program sends no event before a series starts: longer than
# the pause after which it speaks a conversion, whose events would
# otherwise fall into the count.
SETTLED = 1.5
# How long the program may take to handle a key on a busy machine.
HANDLED_WITHIN = 60


def settle(events):
    """Waits until the program has sent nothing for SETTLED seconds."""
    quiet_since = time.monotonic()

    def quiet_long_enough():
        nonlocal quiet_since
        if events.take():
            quiet_since = time.monotonic()
        return time.monotonic() - quiet_since >= SETTLED

    wait_for(quiet_long_enough, "the program to send no event for a while", HANDLED_WITHIN)


def keys_in_turn(keys, count):
    return [keys[i % len(keys)] for i in range(count)]


def quick_series(events, bar, keys, count):
    """The events of `count` keys from `keys` in turn, pressed and released."""
    settle(events)
    xdotool("key", "--delay", KEY_DELAY, *keys_in_turn(keys, count), "Home")
    return events.until(bar, CARET_MOVED, 0, "bar's caret at the start after the series", HANDLED_WITHIN)


def presses_and_releases(calc, events, keys, count):
    """The events of each press and of each release of `count` keys from
    `keys` in turn, each of which changes psi: two lists."""
    psi_text = lambda: calc.a11y.field_text("Pressure, psi")  # noqa: E731
    settle(events)
    pressed, released = [], []
    for key in keys_in_turn(keys, count):
        xdotool("keydown", key)
        wait_for(lambda: psi_text() == "", f"psi emptied by the press of {key}", HANDLED_WITHIN)
        pressed += events.take()
        xdotool("keyup", key)
        wait_for(lambda: psi_text() != "", f"psi written at the release of {key}", HANDLED_WITHIN)
        released += events.take()
    return pressed, released


def of(source, counted):
    return [e for e in counted if e.source == source]


def by_kind(counted, count):
    kinds = collections.Counter(e.type for e in counted)
    return ", ".join(f"{kind} {n / count:.2f}" for kind, n in sorted(kinds.items())) or "none"


def main():
    program_path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    # A key held down while its press is handled must not repeat.
    run("xset", "r", "off")
    # Listening before the program starts, which then sends every kind of
    # event from the first.
    with AccessibilityEvents() as events, Program(program_path, {}) as program:
        calc = Calculator(program)
        bar, psi = calc.a11y.field("Pressure, Bar"), calc.a11y.field("Pressure, psi")
        calc.type_into("Bar", "12")
        events.until(bar, CARET_MOVED, 2, "bar's caret after 12", HANDLED_WITHIN)
        wait_for(lambda: calc.a11y.field_text("Pressure, psi") != "", "psi written", HANDLED_WITHIN)

        print(f"Events per key, pressed and released, {count} keys {KEY_DELAY} ms apart:")
        print(f"  {'':32}{'psi':>8}{'bar':>8}{'others':>8}")
        kinds = {}
        for name, keys in (("Left, Right: psi unchanged", UNCHANGED), ("3, Backspace: psi changed", CHANGED)):
            counted = quick_series(events, bar, keys, count)
            others = len(counted) - len(of(psi, counted)) - len(of(bar, counted))
            print(f"  {name:32}{len(of(psi, counted)) / count:8.2f}{len(of(bar, counted)) / count:8.2f}"
                  f"{others / count:8.2f}")
            kinds[name] = by_kind(of(psi, counted), count)
            # Back to the end of bar's text.
            xdotool("key", "End")
            end = len(calc.a11y.field_text("Pressure, Bar"))
            events.until(bar, CARET_MOVED, end, "bar's caret at the end", HANDLED_WITHIN)
        for name, shown in kinds.items():
            print(f"  psi's, {name}: {shown}")

        pressed, released = presses_and_releases(calc, events, CHANGED, count)
        print(f"Events of psi per press and per release, {count} keys 3 and Backspace in turn, one at a time:")
        print(f"  at the press   {len(of(psi, pressed)) / count:5.2f}  ({by_kind(of(psi, pressed), count)})")
        print(f"  at the release {len(of(psi, released)) / count:5.2f}  ({by_kind(of(psi, released), count)})")


if __name__ == "__main__":
    main()
