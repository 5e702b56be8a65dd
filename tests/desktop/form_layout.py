"""Where the calculator's components lie, read from its window descriptions
(windows/forms/*.ui), so that the scripts that drive it with the pointer keep no
copies of positions or titles.

    form_layout.py COMPONENT...     "x y width height" of each, a line each, in
                                    the form's pixels from the top-left corner of
                                    the main window's area below its menu bar
    form_layout.py --centre COMPONENT   "x y" of its centre, likewise
    form_layout.py --size           the width and height of that area
    form_layout.py --title [FORM]   the caption of TMain (default) or TAboutForm

A script of the window's pixels scales these by the window's scale, and
finds the area's top as the window's client area's bottom less its height:
the menu bar above it is as high as the style makes it."""

import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

FORMS = {"TMain": "Quarnel2_0U.ui", "TAboutForm": "AboutU.ui"}
WINDOWS = Path(__file__).resolve().parents[2] / "windows" / "forms"


def _form(name):
    return ElementTree.parse(WINDOWS / FORMS[name]).getroot().find("widget")


def _geometry(widget):
    rect = widget.find("property[@name='geometry']/rect")
    if rect is None:
        return None
    return tuple(int(rect.find(field).text) for field in ("x", "y", "width", "height"))


def component_rect(name, form="TMain"):
    """x, y, width and height of the component `name`: its position added up
    through the containers it lies in."""

    def find(widget, x, y):
        for child in widget.findall("widget"):
            geometry = _geometry(child)
            left, top = (x + geometry[0], y + geometry[1]) if geometry else (x, y)
            if child.get("name") == name:
                return (left, top, geometry[2], geometry[3])
            found = find(child, left, top)
            if found:
                return found
        return None

    found = find(_form(form), 0, 0)
    if found is None:
        raise KeyError(f"{FORMS[form]} has no component {name}")
    return found


def form_size(form="TMain"):
    """The width and height of the form's area below the menu bar."""
    return _geometry(_form(form))[2:]


def title(form="TMain"):
    return _form(form).find("property[@name='windowTitle']/string").text


def main(arguments):
    if arguments[:1] == ["--size"]:
        print(*form_size())
    elif arguments[:1] == ["--centre"] and len(arguments) == 2:
        x, y, width, height = component_rect(arguments[1])
        print(x + width // 2, y + height // 2)
    elif arguments[:1] == ["--title"]:
        print(title(*arguments[1:2]))
    elif arguments and not arguments[0].startswith("-"):
        for name in arguments:
            print(*component_rect(name))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
