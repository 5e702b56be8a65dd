#!/usr/bin/python3
"""An output module for speech-dispatcher that writes each message it is
given as one line of a file instead of speaking it.

speech-dispatcher starts it with the path of its configuration file, whose
one line names the file to write, and talks to it on standard input and
output in the output modules' protocol: commands answered with a code, text
messages ended by a line holding a dot, and events for the start and end of
each message. Every kind of message (text, a character, a key name) is
written as its text, so that what a screen reader sends through any of them
is read back the same way on every release of speech-dispatcher."""

import html
import re
import sys

TAG = re.compile(r"<[^>]*>")


def received_lines():
    """The lines up to the closing dot, with SSIP's doubled leading dot undone."""
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            break
        lines.append(line[1:] if line.startswith("..") else line)
    return lines


def as_text(lines):
    """A message's text on one line: SSML's tags dropped, its entities read."""
    return " ".join(html.unescape(TAG.sub("", " ".join(lines))).split())


def reply(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def main():
    config = sys.argv[1]
    with open(config, encoding="utf-8") as settings:
        said_path = settings.read().strip()
    said = open(said_path, "a", encoding="utf-8")

    for command in sys.stdin:
        command = command.rstrip("\n")
        if command == "INIT":
            reply("299-writes what it is given to a file", "299 OK LOADED SUCCESSFULLY")
        elif command in ("SPEAK", "CHAR", "KEY"):
            reply("202 OK RECEIVING MESSAGE")
            text = as_text(received_lines())
            reply("200 OK SPEAKING")
            said.write(text + "\n")
            said.flush()
            reply("701 BEGIN", "702 END")
        elif command == "SOUND_ICON":
            # A sound, not speech: nothing to write.
            reply("202 OK RECEIVING MESSAGE")
            received_lines()
            reply("200 OK SPEAKING", "701 BEGIN", "702 END")
        elif command == "SET":
            reply("203 OK RECEIVING SETTINGS")
            received_lines()
            reply("203 OK SETTINGS RECEIVED")
        elif command == "AUDIO":
            reply("207 OK RECEIVING AUDIO SETTINGS")
            received_lines()
            reply("203 OK AUDIO INITIALIZED")
        elif command == "LOGLEVEL":
            reply("207 OK RECEIVING LOGLEVEL SETTINGS")
            received_lines()
            reply("203 OK LOGLEVEL SET")
        elif command == "LIST VOICES":
            reply("200-plain\ten\tnone", "200 OK VOICE LIST SENT")
        elif command.startswith("DEBUG"):
            reply("200 OK DEBUGGING " + ("ON" if command.endswith("ON") else "OFF"))
        elif command in ("STOP", "PAUSE"):
            # Each message has ended before its reply: nothing to stop.
            pass
        elif command == "QUIT":
            reply("210 OK QUIT")
            break
        else:
            reply("300 ERR UNKNOWN COMMAND")


if __name__ == "__main__":
    main()
