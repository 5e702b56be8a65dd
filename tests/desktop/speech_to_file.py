"""A speech-dispatcher of the checks' own, whose one output module writes
each message it is given as a line of a file instead of speaking it: what a
screen reader says, read back without an audio device.

It runs as a user's speech-dispatcher runs, from a configuration directory
of its own (XDG_CONFIG_HOME), on the socket in $XDG_RUNTIME_DIR that its
clients look for. The output module is the checks' own
(file_output_module.py), in the protocol every output module speaks, so
that text, characters and key names come out alike on every release."""

import os
import re
import subprocess
from pathlib import Path

from desktop_session import CheckFailed, wait_for

# The first release whose configuration and output-module protocol are
# those used here.
OLDEST_VERSION = (0, 11)

MODULE = Path(__file__).resolve().with_name("file_output_module.py")

SERVER = """\
LogLevel 3
LogDir "{logs}"
AddModule "file" "{module}" "file.conf"
DefaultModule file
"""


def version(command):
    """The first dotted number `command` prints, as a tuple."""
    output = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    found = re.search(r"(\d+)\.(\d+)", output)
    if found is None:
        raise CheckFailed(f"{' '.join(command)} printed no version: {output!r}")
    return tuple(int(part) for part in found.groups())


class SpeechToFile:
    """speech-dispatcher started in `scratch`; `environment` is what its
    clients need to find it."""

    def __init__(self, scratch):
        scratch = Path(scratch)
        self.version = version(["speech-dispatcher", "--version"])
        if self.version < OLDEST_VERSION:
            raise CheckFailed(f"speech-dispatcher {self.version} is older than {OLDEST_VERSION}")
        self.said = scratch / "said.txt"
        self.said.touch()
        config, home, logs = scratch / "config", scratch / "speech-home", scratch / "speech-logs"
        modules = config / "speech-dispatcher" / "modules"
        for directory in (modules, home, logs):
            directory.mkdir(parents=True)
        (config / "speech-dispatcher" / "speechd.conf").write_text(SERVER.format(logs=logs, module=MODULE))
        (modules / "file.conf").write_text(f"{self.said}\n")
        self.environment = {**os.environ, "XDG_CONFIG_HOME": str(config)}
        socket = Path(os.environ["XDG_RUNTIME_DIR"]) / "speech-dispatcher" / "speechd.sock"
        # -s: in the foreground, stopped with the checks; -t 0: kept running
        # between clients.
        self.process = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"],
                                        env={**self.environment, "HOME": str(home)},
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: socket.is_socket() or self.process.poll() is not None, "speech-dispatcher's socket", 30)
            if self.process.poll() is not None:
                raise CheckFailed(f"speech-dispatcher ended at start: {(logs / 'speech-dispatcher.log').read_text()}")
        except CheckFailed:
            self.stop()
            raise

    def utterances(self):
        return self.said.read_text(errors="replace").splitlines()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
