"""The built calculator under Debian's screen reader, Orca, on an X server
with a window manager: what Orca speaks, read from the file its speech server
writes it to, and the fields' text read over the accessibility bus as a
screen reader reads it.

    orca_checks.py PROGRAM

Runs on the display in $DISPLAY, in the D-Bus session it is started in;
prints one line a check and the spoken texts each check waited for, and exits
non-zero when any failed."""

import collections
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pyatspi

from desktop_session import AccessibilityEvents, CheckFailed, expect, run_checks, wait_for
from speech_to_file import SpeechToFile, version
from x11_checks import DESIGN_STRESS, Calculator, visible_windows, window, xdotool

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
import window_texts  # noqa: E402

# Orca, in Python, works through the program's events one by one (each key
# that changes the paired field writes it, a few events), and on a busy
# machine may speak many seconds late; the keys it holds up on their way to
# the program (Qt waits a tenth of a second for it each) arrive late, but in
# order.
SPEECH_WAIT = 60.0
# Orca's command line (-u) and its greeting, "Screen reader on.", spoken
# through speech-dispatcher, its default speech server: those of Orca 43
# and later.
OLDEST_ORCA = (43, 0)
GREETING = "Screen reader on."
# Orca's start, loading its scripts and meeting the accessibility bus and the
# speech server, takes a minute and more on a machine whose cores are all
# busy with another build.
START_WAIT = 120.0
# Starts of Orca that may meet another starting beside it.
START_ATTEMPTS = 3
# How long Orca says nothing new before the next key or click, as a person
# pauses after hearing it: long enough on a busy machine for what Orca still
# has to say of the last step to begin.
QUIET = 0.5
# Milliseconds from key to key of a quick typist, far inside the typing
# pause after which the window speaks a conversion.
QUICK_TYPING = 20
# A full stop alone, as Orca 43 names it to the speech server, or as a later
# Orca may pass it on for the server to name.
DOT = ("dot", ".")
CARET_MOVED = "object:text-caret-moved"


def other_orcas():
    """The processes of this user named "orca"."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return found.stdout.split()


class Orca:
    """Orca, started as a user starts it, with its preferences in the
    scratch directory and its speech going to a file."""

    def __init__(self, scratch):
        self.version = version(["orca", "--version"])
        if self.version < OLDEST_ORCA:
            raise CheckFailed(f"Orca {self.version} is older than {OLDEST_ORCA}")
        self.speech = SpeechToFile(scratch)
        print(f"     Orca {'.'.join(map(str, self.version))}, "
              f"speech-dispatcher {'.'.join(map(str, self.speech.version))}")
        self.mark = 0
        self.process = None
        try:
            self.start(Path(scratch) / "orca-prefs")
        except CheckFailed:
            self.stop()
            raise

    def start(self, preferences):
        """Starts Orca once no other Orca of this user runs, and waits for
        its greeting. Orca quits at start beside another of the same user
        (it looks for processes named "orca", and names itself so), as when
        two desktop stages run side by side: they take turns."""
        for _ in range(START_ATTEMPTS):
            wait_for(lambda: not other_orcas(), "the other Orcas of this user to end", START_WAIT)
            self.process = subprocess.Popen([sys.executable, shutil.which("orca"), "-u", str(preferences)],
                                            env=self.speech.environment,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(lambda: self.process.poll() is not None or self.find(GREETING),
                         f"Orca to say {GREETING!r}", START_WAIT)
            except CheckFailed as failure:
                raise CheckFailed(f"{failure} (it said {self.spoken()[-8:]})") from None
            if self.process.poll() is None:
                self.wait_spoken(GREETING)
                return
        raise CheckFailed(f"Orca ended at start {START_ATTEMPTS} times, "
                          f"the last with status {self.process.returncode}")

    def spoken(self):
        return self.speech.utterances()

    def find(self, text):
        """The index and text of the first utterance after the last text
        waited for that is `text`, or one of the texts in a tuple (exactly,
        or as a whole utterance followed by a full stop); None if none is."""
        texts = (text,) if isinstance(text, str) else text
        said = self.spoken()
        for index in range(self.mark, len(said)):
            utterance = said[index].strip()
            if utterance in texts or utterance.endswith(".") and utterance[:-1] in texts:
                return index, utterance
        return None

    def wait_spoken(self, text, timeout=SPEECH_WAIT):
        """Waits until Orca speaks `text` (as `find` takes it) after the last
        text waited for."""
        try:
            index, utterance = wait_for(lambda: self.find(text), f"Orca to say {text!r}", timeout)
        except CheckFailed as failure:
            raise CheckFailed(f"{failure} (it said {self.spoken()[self.mark:][-8:]})") from None
        self.mark = index + 1
        print(f"     Orca said {utterance!r}")

    def settle(self):
        """Waits until Orca has said nothing new for QUIET seconds: done
        with what came before, it takes the next key at once."""
        last = (-1, time.monotonic())

        def quiet_for_a_while():
            nonlocal last
            size, now = self.speech.said.stat().st_size, time.monotonic()
            if size != last[0]:
                last = (size, now)
            return now - last[1] >= QUIET

        wait_for(quiet_for_a_while, "Orca to finish what it was saying", SPEECH_WAIT)

    def skip_said(self):
        self.mark = len(self.spoken())

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.speech.stop()


class Session(Calculator):
    def __init__(self, program, orca):
        super().__init__(program)
        self.orca = orca

    def click(self, component, button=1):
        """Clicks once Orca has caught up, and lets it speak where the click
        went, so that it hears what follows as it comes, as a person's pauses
        allow."""
        self.orca.settle()
        super().click(component, button)
        self.orca.settle()

    def type_and_wait(self, component, name, text):
        """Types into a field and waits until it holds the text: keys wait for
        the screen reader, and a click that followed at once would overtake
        them (see the README)."""
        self.type_into(component, text)
        wait_for(lambda: self.a11y.field_text(name) == text, f"{text!r} in {name}", SPEECH_WAIT)

    def answers(self):
        """The window still takes keys and converts."""
        self.type_and_wait("NewtonBox", "Stress, N/mm²", "1")
        wait_for(lambda: self.a11y.field_text("Stress, ksi") == "0.14503", "0.14503 in ksi: the window answers",
                 SPEECH_WAIT)


def check_converted_value_spoken(s):
    s.orca.skip_said()
    s.type_into("Bar", "1")
    s.orca.wait_spoken("Pressure, psi 14.5038")


def window_text(field, typed):
    """What the window shows beside `typed` in the unit field `field`, as the
    shared table of window texts gives it for the checks' full stop (C.UTF-8)."""
    return next(row.text for row in window_texts.rows()
                if row.mark == "." and row.name.lower() == field and row.texts == [typed] and row.status == "ok")


def check_quick_typing_spoken(s):
    """Bar's eight characters typed 20 ms apart, each key converting: once
    typing pauses, Orca speaks the text psi ends with, whatever it heard on
    the way."""
    typed = "999999.9"
    converted = window_text("bar", typed)
    s.orca.skip_said()
    s.type_into("Bar", typed, QUICK_TYPING)
    wait_for(lambda: s.a11y.field_text("Pressure, Bar") == typed, f"{typed!r} in bar: no key lost", SPEECH_WAIT)
    s.orca.wait_spoken(f"Pressure, psi {converted}")
    expect(s.a11y.field_text("Pressure, psi") == converted, f"psi does not hold {converted!r}")


def check_unchanged_pair_tells_nothing(s):
    """Keys that move bar's caret beside the psi its text converts to send
    nothing of psi over the bus: no write for Orca to work through. The
    press of the last Home, which the program handles after the keys before
    it, ends what is looked at, since the events arrive in the order the
    program sends them."""
    typed = "123"
    s.type_and_wait("Bar", "Pressure, Bar", typed)
    converted = window_text("bar", typed)
    wait_for(lambda: s.a11y.field_text("Pressure, psi") == converted, f"{converted} in psi", SPEECH_WAIT)
    bar, psi = s.a11y.field("Pressure, Bar"), s.a11y.field("Pressure, psi")
    with AccessibilityEvents() as events:
        # Bar's caret heard moving: the listener is in place.
        s.key("Home")
        events.until(bar, CARET_MOVED, 0, "bar's caret at the start", SPEECH_WAIT)
        s.key("Right", "Right", "Left", "End", "Home")
        sent = events.until(bar, CARET_MOVED, 0, "bar's caret at the start again", SPEECH_WAIT)
    of_psi = collections.Counter(event.type for event in sent if event.source == psi)
    expect(not of_psi, f"caret keys in bar sent {sum(of_psi.values())} events of psi: {dict(of_psi)}")
    print(f"     {len(sent)} events from Home to Home, none of psi")


def check_field_read_whole(s):
    s.type_into("CelBox", "1")
    s.orca.wait_spoken("Temperature, °F 33.79999")
    s.key("Tab")
    s.orca.wait_spoken("33.79999 selected")


def check_character_and_word_navigation(s):
    """In °F holding 33.79999, entered with Tab: words and characters as
    the caret moves over them; then in bar holding 12.5, Ctrl+Left from the
    end, which once hung the window."""
    def move(field, keys, caret, said=None):
        # The modifier held a while around the key, as a person holds it:
        # Orca tells word from character moves by the modifiers it saw.
        *modifiers, key = keys.split("+")
        s.orca.settle()
        for modifier in modifiers:
            xdotool("keydown", modifier, "sleep", 0.2)
        xdotool("key", key)
        for modifier in modifiers:
            xdotool("sleep", 0.2, "keyup", modifier)
        reader = s.a11y.field(field).queryText()
        wait_for(lambda: reader.caretOffset == caret, f"the caret at {caret} in {field} after {keys}", SPEECH_WAIT)
        if said is not None:
            s.orca.wait_spoken(said)

    move("Temperature, °F", "End", 8)
    for keys, caret, said in (("ctrl+Left", 3, "79999"), ("ctrl+Left", 2, DOT), ("ctrl+Right", 3, DOT),
                              ("ctrl+Right", 8, "79999"), ("Left", 7, "9"), ("Home", 0, "3"),
                              ("Right", 1, "3"), ("Right", 2, DOT)):
        move("Temperature, °F", keys, caret, said)
    s.type_and_wait("Bar", "Pressure, Bar", "12.5")
    s.orca.wait_spoken("Pressure, psi 181.2975")
    for keys, caret, said in (("ctrl+Left", 3, "5"), ("ctrl+Left", 2, DOT), ("ctrl+Left", 0, "12")):
        move("Pressure, Bar", keys, caret, said)
    s.answers()


def check_design_stress_spoken(s):
    for component, name, text in (("LowTempBox", "Lower Values, Temp", "20"),
                                  ("LowStressBox", "Lower Values, Stress", "100"),
                                  ("HighTempBox", "Upper Values, Temp", "100"),
                                  ("HighStressBox", "Upper Values, Stress", "137.9"),
                                  ("DesignTempBox", "Design Values, Temp", "50")):
        s.type_and_wait(component, name, text)
    s.click("Button1")
    s.orca.wait_spoken(f"Design Values, Stress {DESIGN_STRESS}")


def check_error_box_spoken(s):
    s.click("Bar")
    xdotool("key", "End", "type", "--delay", 30, "a")
    box = window("^Quarnel2_0$")
    s.orca.wait_spoken("'12.5a' is not a valid floating point value.")
    focused = [a for a in s.a11y.all() if a.getState().contains(pyatspi.STATE_FOCUSED)]
    expect(len(focused) == 1, f"{len(focused)} objects say they have the focus: {[(a.name, a.getRoleName()) for a in focused]}")
    s.orca.skip_said()
    s.key("Return")
    wait_for(lambda: box not in visible_windows("^Quarnel2_0$"), "the error box closed")
    # Back in the main window, the user hears where the focus is: the field
    # and what it holds.
    s.orca.wait_spoken("Pressure, Bar text")
    s.orca.wait_spoken("12.5a")
    s.answers()


# The texts the fields hold, and their words and characters, as a reader
# moves over them.
TEXTS = {
    "1": (["1"], ["1"]),
    "12.5": (["12", ".", "5"], list("12.5")),
    "-1E-5": (["-", "1E", "-", "5"], list("-1E-5")),
    "14.5038": (["14", ".", "5038"], list("14.5038")),
    "33.79999": (["33", ".", "79999"], list("33.79999")),
    "\U0001F44D\U0001F3FD": (["\U0001F44D\U0001F3FD"], ["\U0001F44D\U0001F3FD"]),
    "e\u0301\u0323": (["e\u0301\u0323"], ["e\u0301\u0323"]),
    "": ([], []),
}

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR, "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END, "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END, "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def expected_piece(pieces, length, offset, by_character, step):
    """[start, end) in UTF-16 units of the piece `step` (-1, 0, 1) from the one
    at `offset`: none past the text, none at its end for a character, the
    last piece at its end for any other kind; (-1, -1) for none."""
    spans, start = [], 0
    for piece in pieces:
        spans.append((start, start + utf16_length(piece)))
        start = spans[-1][1]
    if offset == -1:
        offset = length
    if offset < 0 or offset > length or not spans:
        return (-1, -1)
    index = next((i for i, (a, b) in enumerate(spans) if a <= offset < b), len(spans))
    if offset == length and not by_character:
        index = len(spans) - 1
    index += step
    return spans[index] if 0 <= index < len(spans) else (-1, -1)


def check_text_queries_over_the_bus(s):
    """Every boundary at, before and after every offset from -1 to one past
    the end, asked over the bus as a screen reader asks, each answered."""
    field = s.a11y.field("Lower Values, Temp")
    asked = 0
    started = time.monotonic()
    for text, (words, characters) in TEXTS.items():
        field.queryEditableText().setTextContents(text)
        reader = field.queryText()
        wait_for(lambda: reader.characterCount == utf16_length(text), f"{text!r} in the field")
        length = reader.characterCount
        for name, boundary in BOUNDARIES.items():
            by_character = name == "char"
            pieces = characters if by_character else words if name.startswith("word") else [text] if text else []
            for offset in range(-1, length + 2):
                for step, ask in ((-1, reader.getTextBeforeOffset), (0, reader.getTextAtOffset),
                                  (1, reader.getTextAfterOffset)):
                    _, start, end = ask(offset, boundary)
                    asked += 1
                    expected = expected_piece(pieces, length, offset, by_character, step)
                    expect((start, end) == expected,
                           f"{text!r}, {name}, offset {offset}, step {step}: {start}..{end}, not {expected}")
    print(f"     {asked} queries answered in {time.monotonic() - started:.1f} s")
    s.answers()


CHECKS = [check_converted_value_spoken, check_quick_typing_spoken, check_unchanged_pair_tells_nothing,
          check_field_read_whole, check_character_and_word_navigation, check_design_stress_spoken,
          check_error_box_spoken, check_text_queries_over_the_bus]


def main():
    with tempfile.TemporaryDirectory() as scratch:
        orca = Orca(scratch)
        try:
            failures = run_checks(sys.argv[1], {}, "Orca", lambda program: Session(program, orca), CHECKS)
        except CheckFailed as failure:
            print(f"FAIL  Orca: {failure}")
            failures = 1
        finally:
            orca.stop()
    print("1 failed" if failures else "all Orca checks passed")
    sys.exit(failures)


if __name__ == "__main__":
    main()
