"""Debian's Orca, started as `orca ARGUMENTS...` starts it, with two changes
for the desktop checks, which read what it speaks from its debug log while it
runs:
  - the debug log is written line by line, not in blocks;
  - it starts although another Orca of the same user runs elsewhere on the
    machine (in another session of its own, which it never touches).

    orca_logged.py --disable speech --debug-file=LOG -u PREFS

With speech disabled Orca needs no speech server and no audio device, and
still logs every utterance as SPEECH OUTPUT: '...'."""

import builtins
import sys

ORCA = "/usr/bin/orca"
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if mode == "w" and not args and "buffering" not in kwargs:
        return _open(file, mode, 1, **kwargs)
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
sys.argv[0] = ORCA
launcher = {"__name__": "orca_launcher", "__file__": ORCA}
with _open(ORCA) as source:
    exec(compile(source.read(), ORCA, "exec"), launcher)
launcher["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
