#!/usr/bin/env python3
"""Checks the manual pages, so that a page that drifts from the programs fails.

    check_manual_pages.py render PAGE...
        each page renders with man, at the 80 columns man uses off a
        terminal, without a warning (man --warnings)
    check_manual_pages.py examples PAGE PROGRAM_DIR LOCALES
        every example of the page's EXAMPLES section is known to EXAMPLES
        below and runs with the built programs first on the PATH and the
        build's test locales (LOCPATH): it must print what EXAMPLES says, and
        the page's words on it must name every result it prints

A command the list does not know fails, and so does a listed one the page no
longer shows, as scripts/check-readme does for the README. Exits with 77,
which ctest reports as a skipped test, when man (Debian package man-db) is
not installed.
"""

import os
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass


@dataclass
class Prints:
    """What an example prints: standard output, standard error, the status."""
    out: str = ""
    err: str = ""
    status: int = 0

    def results(self, command):
        """The texts the page must name: each tab-separated field printed that
        the command does not show already, and a status other than 0."""
        fields = [field for line in (self.out + self.err).splitlines() for field in line.split("\t")]
        return [field for field in fields if field not in command] + \
            ([f"status {self.status}"] if self.status else [])


NOT_RUN = None

EXAMPLES = {
    "quarnel-convert.1": {
        "quarnel-convert bar 1": Prints(out="14.5038\n"),
        "quarnel-convert cel 1": Prints(out="33.79999\n"),
        "quarnel-convert interpolate 20 100 100 137.9 50": Prints(out="114.212497711182\n"),
        "LC_ALL=de_DE.UTF-8 quarnel-convert cel 1,5": Prints(out="34,7\n"),
        "quarnel-convert psi abc": Prints(err="'abc' is not a valid floating point value.\n", status=1),
        "printf 'bar\\t1\\nksi\\t36\\n' | quarnel-convert": Prints(out="bar\t1\tok\t14.5038\nksi\t36\tok\t248.21125\n"),
        "quarnel-convert --decimal-mark=, report.tsv > checked.tsv": NOT_RUN,  # an example for one's own table
        "printf '\"cel\";\"1,5\"\\n' | quarnel-convert --separator=semicolon --decimal-mark=,":
            Prints(out='"cel";"1,5";ok;34,7\n'),
        "quarnel-convert --details interpolate 20 100 100 137.9 -500":
            Prints(out="-146.349960327148\n", err="status: ok\ncomputed: ok\nnote: extrapolated\n"),
        "quarnel-convert --header report.tsv | awk -F '\\t' 'NF > 2 && !/^#/ && $(NF-1) !~ /^(ok)?$/'":
            NOT_RUN,  # an example for one's own table
    },
}

# The typographic characters groff may give for what the page writes as ASCII.
PLAIN = str.maketrans({"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2212": "-", "\u2010": "-"})


def man(page, width, *options):
    environment = dict(os.environ, MANWIDTH=str(width), LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    return subprocess.run(["man", *options, "-l", page], env=environment, capture_output=True, text=True)


def render(pages):
    failures = []
    for page in pages:
        shown = man(page, 80, "--warnings")
        if shown.returncode != 0 or shown.stderr:
            failures.append(f"{page}: status {shown.returncode}\n{shown.stderr}")
    return failures


def page_examples(page):
    """The EXAMPLES section as (command, what the page says of it), rendered wide
    enough that no line wraps."""
    text = man(page, 1000).stdout.translate(PLAIN)
    section = re.search(r"^EXAMPLES\n(.*?)^\S", text, flags=re.S | re.M)
    examples, command = {}, None
    for line in (section.group(1) if section else "").splitlines():
        if re.match(r"^ {7}\S", line):
            command = line.strip()
            examples[command] = ""
        elif line.strip() and command:
            examples[command] += " " + line.strip()
    return examples


def check_example(command, says, expected, program_dir, locales):
    # Under the sanitizers LeakSanitizer lists the suppressions it used on
    # standard error unless told not to.
    sanitizer_options = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"), "print_suppressions=0"]))
    environment = dict(os.environ, PATH=f"{program_dir}:{os.environ['PATH']}", LOCPATH=locales,
                       LSAN_OPTIONS=sanitizer_options)
    ran = subprocess.run(["bash", "-c", command], env=environment, capture_output=True, text=True)
    printed = Prints(ran.stdout, ran.stderr, ran.returncode)
    problems = []
    if printed != expected:
        problems.append(f"it printed {printed}, not {expected}")
    problems += [f"the page does not name {result!r}" for result in expected.results(command) if result not in says]
    return problems


def examples(page, program_dir, locales):
    known = EXAMPLES[os.path.basename(page)]
    shown = page_examples(page)
    failures = [f"the page shows an example this check does not know: {c}" for c in shown if c not in known]
    failures += [f"the page no longer shows: {c}" for c in known if c not in shown]
    for command, says in shown.items():
        if known.get(command) is NOT_RUN:
            print(f"-- not run: {command}")
            continue
        print(f"-- {command}")
        failures += [f"{command}: {problem}" for problem in
                     check_example(command, says, known[command], program_dir, locales)]
    return failures


def main():
    if not shutil.which("man"):
        print("SKIPPED: man is not installed (Debian package man-db, listed in scripts/packages/test.txt)")
        return 77
    mode, arguments = sys.argv[1], sys.argv[2:]
    failures = render(arguments) if mode == "render" else examples(*arguments)
    if failures:
        print("\n".join(["The manual pages and the programs disagree:"] + failures), file=sys.stderr)
        return 1
    print("the manual pages render without warnings" if mode == "render" else
          "every example runs and prints what the page says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
