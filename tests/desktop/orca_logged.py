"""Debian's Orca, started as `orca ARGUMENTS...` starts it, with three changes
for the desktop checks, which read what it speaks from its debug log while it
runs:
  - speech is on, as for a user, but no speech server is started, so that
    no audio device is needed: Orca logs every utterance as
    SPEECH OUTPUT: '...' and sends it nowhere (with speech turned off
    instead, Orca 48 would not even log the announcements it is sent);
  - the debug log is written line by line, not in blocks;
  - it starts although another Orca of the same user runs elsewhere on the
    machine (in another session of its own, which it never touches).

    orca_logged.py --debug-file=LOG -u PREFS"""

import builtins
import sys

from orca import settings as orca_settings

ORCA = "/usr/bin/orca"
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if mode == "w" and not args and "buffering" not in kwargs:
        return _open(file, mode, 1, **kwargs)
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
# No module of these names: Orca finds no speech server and goes on without.
orca_settings.speechServerFactory = "no-speech-server"
orca_settings.speechFactoryModules = []
sys.argv[0] = ORCA
launcher = {"__name__": "orca_launcher", "__file__": ORCA}
with _open(ORCA) as source:
    exec(compile(source.read(), ORCA, "exec"), launcher)
launcher["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
