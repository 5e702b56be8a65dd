"""What the desktop checks share: waiting, the program under test as a child
process, running checks in order, and reading its windows over the
accessibility bus (AT-SPI)."""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

APPLICATION_NAME = "Quarnel2_0"


class CheckFailed(Exception):
    pass


def wait_for(condition, what, timeout=15.0):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.05)


def stays_for(condition, what, duration):
    """A negative wait: polls `condition` for `duration` seconds, failing as
    soon as it is false. `duration` is named by the caller, long enough for a
    change to arrive on a busy machine."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not condition():
            raise CheckFailed(f"no longer true within {duration:g} s: {what}")
        time.sleep(0.05)


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


class Program:
    """The built calculator in a process group of its own, so that stopping it
    also stops anything it started. Its standard output is a pipe to read
    reports from; what it writes to standard error is kept for a failure."""

    def __init__(self, path, environment):
        env = {**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8",
               "QT_QPA_PLATFORMTHEME": "", **environment}
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([path], env=env, stdout=subprocess.PIPE, stderr=self.errors,
                                        start_new_session=True)
        self.pending = ""

    def read_line(self, timeout=10.0):
        # Reads the pipe unbuffered: a buffered reader could take the next
        # lines too, and select() would not see them.
        deadline = time.monotonic() + timeout
        while "\n" not in self.pending:
            ready, _, _ = select.select([self.process.stdout], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise CheckFailed(f"the program reported nothing within {timeout:g} s")
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                raise CheckFailed("the program closed its output")
            self.pending += chunk.decode()
        line, self.pending = self.pending.split("\n", 1)
        return line

    def exit_status(self, timeout=15.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the program did not end within {timeout:g} s") from None

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()

    def error_output(self):
        self.errors.seek(0)
        return self.errors.read()

    def __enter__(self):
        return self

    def __exit__(self, failure_type, *_):
        self.stop()
        if failure_type is not None:
            print(self.error_output(), end="", file=sys.stderr)


class Accessibility:
    """The program's accessible objects, found by role and name as a screen
    reader finds them."""

    def __init__(self, program):
        self.pid = program.process.pid
        self.application = wait_for(self._find_application, "the program on the accessibility bus", 10)

    def _find_application(self):
        for application in pyatspi.Registry.getDesktop(0):
            try:
                if application is not None and application.get_process_id() == self.pid:
                    return application
            except Exception:  # an application that went away meanwhile
                continue
        return None

    def all(self, role=None):
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if role is None or child.getRole() == role:
                    found.append(child)
                walk(child)

        walk(self.application)
        return found

    def find(self, role, name, timeout=15.0):
        return wait_for(lambda: next((a for a in self.all(role) if a.name == name), None),
                        f"an accessible {role} named {name!r}", timeout)

    def field(self, name):
        return self.find(pyatspi.ROLE_TEXT, name)

    @staticmethod
    def text(accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    def field_text(self, name):
        return self.text(self.field(name))

    def field_names(self):
        return sorted(a.name for a in self.all(pyatspi.ROLE_TEXT))

    @staticmethod
    def press(accessible):
        actions = accessible.queryAction()
        expect(actions.nActions > 0, f"{accessible.name!r} offers no action")
        actions.doAction(0)


class AccessibilityEvents:
    """The events sent over the accessibility bus, recorded as they arrive,
    each with its source. It listens for every kind (object:*, window:*,
    focus:), so that the program sends everything it can, as to the most
    demanding screen reader; as a context manager it starts and stops
    listening.

    The program sends its events in the order it handles what causes them,
    and the bus keeps that order: once an event arrives, every event the
    program sent before it has arrived too, and so has every event sent
    before an answer to a question asked of it over the bus."""

    KINDS = ("object", "window", "focus")

    def __init__(self):
        self.events = []

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self._record, *self.KINDS)
        return self

    def __exit__(self, *_):
        pyatspi.Registry.deregisterEventListener(self._record, *self.KINDS)

    def _record(self, event):
        self.events.append(event)

    @staticmethod
    def _deliver():
        """Hands the events that have arrived to the listener: pyatspi
        delivers them from GLib's main loop, which nothing else here runs."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def take(self):
        """The events that have arrived, forgotten here."""
        self._deliver()
        taken, self.events = self.events, []
        return taken

    def until(self, source, kind, detail, what, timeout=15.0):
        """Waits until `source` sends an event of `kind` whose first detail is
        `detail` (for a caret move, the caret's offset); returns the events
        that came before it, and forgets them and it."""
        def past_it():  # the place after it, which is never 0
            self._deliver()
            return next((i + 1 for i, e in enumerate(self.events)
                         if e.source == source and e.type == kind and e.detail1 == detail), None)

        end = wait_for(past_it, what, timeout)
        before = self.events[:end - 1]
        del self.events[:end]
        return before


def describe_fields(subject):
    """Prints what every field holds after a failure, when the program can
    still tell."""
    a11y = getattr(subject, "a11y", None)
    if a11y is None:
        return
    try:
        texts = {name: a11y.field_text(name) for name in a11y.field_names()}
    except Exception as error:  # the program may be gone or hung
        print(f"      (the fields could not be read: {error})")
        return
    print(f"      the fields held {texts}")


def run_checks(program_path, environment, part, setup, checks):
    """Runs `checks` in order in one start of the program, each on what
    `setup(program)` returns, with a line each; returns the number of
    failures, 0 or 1, since a failed check leaves the program in a state the
    next does not expect."""
    with Program(program_path, environment) as program:
        name = "start"
        subject = None
        try:
            subject = setup(program)
            for check in checks:
                name = check.__name__
                check(subject)
                print(f"ok    {part}: {name}")
        except CheckFailed as failure:
            print(f"FAIL  {part}: {name}: {failure}")
            describe_fields(subject)
            print(program.error_output(), end="", file=sys.stderr)
            return 1
    return 0
