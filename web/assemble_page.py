#!/usr/bin/env python3
"""Makes the page one self-contained file: page.html with its style, the
compiled core (its WebAssembly inlined), the calls into it, the page's
script and the About picture put in place of their markers."""

import argparse
import base64
from pathlib import Path

parser = argparse.ArgumentParser(description=__doc__)
parser.add_argument("--module", required=True, type=Path, help="the compiled core, quarnel_core.js")
parser.add_argument("--picture", required=True, type=Path, help="the About picture, a BMP")
parser.add_argument("--output", required=True, type=Path)
parser.add_argument("source", type=Path, help="the folder of page.html, page.css, page.js and core_calls.js")
arguments = parser.parse_args()


def script(text):
    # A script element ends at the first "</script", wherever it stands.
    if "</script" in text.lower():
        raise SystemExit("a script holds '</script', which would end its element")
    return text


page = (arguments.source / "page.html").read_text(encoding="utf-8")
parts = {
    "/*@PAGE_CSS@*/": (arguments.source / "page.css").read_text(encoding="utf-8"),
    "/*@CORE_MODULE@*/": script(arguments.module.read_text(encoding="utf-8")),
    "/*@CORE_CALLS@*/": script((arguments.source / "core_calls.js").read_text(encoding="utf-8")),
    "/*@PAGE_SCRIPT@*/": script((arguments.source / "page.js").read_text(encoding="utf-8")),
    "@ABOUT_PICTURE@": "data:image/bmp;base64," + base64.b64encode(arguments.picture.read_bytes()).decode(),
}
for marker, text in parts.items():
    if page.count(marker) != 1:
        raise SystemExit(f"page.html holds the marker {marker} {page.count(marker)} times, not once")
    page = page.replace(marker, text)
arguments.output.write_text(page, encoding="utf-8")
