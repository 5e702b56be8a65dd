#!/usr/bin/python3
"""Times the web page in Debian's headless Chromium, in one run, each beside
the same page doing nothing (its markup and style without its scripts, and
a listener that only notes the time):

- opening: from the start of the navigation until the page can convert
  (its core compiled and instantiated), against the floor page's load;
- a key release: from the release's event time until the paired field holds
  its text (the page's handler done), against the floor's listener.

    page_timing.py PAGE [--opens N] [--releases N]

Exits with status 1 when a goal is missed: the page converting within a
second of opening, and a key release's text within a frame at 60 Hz
(16 ms), both as medians.
"""

import argparse
import re
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web"))
from chromium import chromium  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("page", type=Path)
parser.add_argument("--opens", type=int, default=15)
parser.add_argument("--releases", type=int, default=300)
arguments = parser.parse_args()

OPEN_GOAL_MS = 1000
RELEASE_GOAL_MS = 16

# Notes each key release's delay until the handlers before it are done: a
# listener on the document runs after the field's own.
NOTE_RELEASES = """
window.releases = [];
document.addEventListener('keyup', e => window.releases.push(performance.now() - e.timeStamp));
"""
FLOOR_READY = "<script>document.documentElement.dataset.ready = 'true';</script>"


def floor_page(page, folder):
    html = page.read_text(encoding="utf-8")
    bare = re.sub(r"<script>.*?</script>", "", html, flags=re.DOTALL)
    floor = Path(folder) / "floor.html"
    floor.write_text(bare.replace("</body>", FLOOR_READY + "</body>"), encoding="utf-8")
    return floor


def wait_ready(driver, timeout=60):
    deadline = time.monotonic() + timeout
    while not driver.execute_script("return document.documentElement.dataset.ready"):
        if time.monotonic() > deadline:
            raise SystemExit(f"the page was not ready after {timeout} s")


def time_to_ready(driver, url):
    driver.get(url)
    wait_ready(driver)
    # The page's mark when its core is ready; the floor's when its markup is parsed.
    return driver.execute_script(
        "const m = performance.getEntriesByName('quarnel-ready');"
        "return m.length ? m[0].startTime : performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd")


def key(driver, kind, name="ArrowLeft", code=37):
    driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                           {"type": kind, "key": name, "code": name, "windowsVirtualKeyCode": code})


def release_delays(driver, url, count):
    driver.get(url)
    wait_ready(driver)
    driver.find_element("id", "Bar").click()
    driver.execute_script("document.getElementById('Bar').value = '1';" + NOTE_RELEASES)
    for _ in range(count):
        key(driver, "rawKeyDown")
        key(driver, "keyUp")
    return driver.execute_script("return [window.releases, document.getElementById('Psi').value]")


def summary(values):
    values = sorted(values)
    return f"median {statistics.median(values):7.2f} ms, 90 % {values[int(len(values) * 0.9)]:7.2f} ms"


with tempfile.TemporaryDirectory() as folder, chromium() as driver:
    page_url = arguments.page.resolve().as_uri()
    floor_url = floor_page(arguments.page.resolve(), folder).as_uri()
    opens = {"page": [], "floor": []}
    time_to_ready(driver, page_url)  # warm-up, not counted
    for _ in range(arguments.opens):
        opens["page"].append(time_to_ready(driver, page_url))
        opens["floor"].append(time_to_ready(driver, floor_url))
    page_releases, psi = release_delays(driver, page_url, arguments.releases)
    floor_releases, _ = release_delays(driver, floor_url, arguments.releases)

size = arguments.page.stat().st_size
print(f"page: {size} bytes ({size / 1024:.0f} KB), {arguments.opens} openings, {arguments.releases} key releases")
print(f"open to first conversion:  page  {summary(opens['page'])}")
print(f"                           floor {summary(opens['floor'])}")
print(f"key release to Psi's text: page  {summary(page_releases)}  (Psi reads {psi!r})")
print(f"                           floor {summary(floor_releases)}")
missed = []
if psi == "" or len(page_releases) != arguments.releases:
    missed.append("the key releases did not all convert")
if statistics.median(opens["page"]) > OPEN_GOAL_MS:
    missed.append(f"opening took more than {OPEN_GOAL_MS} ms")
if statistics.median(page_releases) > RELEASE_GOAL_MS:
    missed.append(f"a key release took more than {RELEASE_GOAL_MS} ms")
if size > 300 * 1024:
    missed.append("the page weighs more than 300 KB")
for goal in missed:
    print(f"goal missed: {goal}")
sys.exit(1 if missed else 0)
