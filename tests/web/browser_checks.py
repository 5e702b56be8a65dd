#!/usr/bin/python3
"""The web page in Debian's headless Chromium, driven by real key and mouse
events (selenium's action chains, which Chromium receives as input events),
through a table of the window's behaviours: each row opens the page afresh,
acts, and checks what the window would show. Then the page from a static
server, its requests (none beyond itself), its layout on a narrow screen and
at 400 % zoom, and the axe-core audit in light, dark and forced-colours modes
with each dialog open.

    browser_checks.py PAGE AXE_MIN_JS
"""

import functools
import http.server
import json
import sys
import threading
import time
import traceback
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(Path(__file__).resolve().parent))
from chromium import chromium, requests_made  # noqa: E402

PAGE = Path(sys.argv[1]).resolve()
AXE = Path(sys.argv[2]).read_text(encoding="utf-8")
# A wait long enough for a busy machine; the checks wait for their condition.
PATIENCE = 20.0
# How long announcements are watched for a second one: three typing pauses.
QUIET = 1.8
# A negative wait: how long a key's effect that must not come is waited for.
# The page handles a key before selenium's action returns; this is slack.
NOTHING_MORE = 1.0

UNIT_FIELDS = ["Bar", "Psi", "CelBox", "FarBox", "NewtonBox", "KsiBox"]
TAB_CYCLE = UNIT_FIELDS + ["LowTempBox", "LowStressBox", "HighTempBox", "HighStressBox", "DesignTempBox", "Button1"]


def wait_for(what, condition, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.02)


class Page:
    def __init__(self, driver, query=""):
        self.driver = driver
        driver.get(PAGE.as_uri() + query)
        wait_for("the core", lambda: driver.execute_script("return document.documentElement.dataset.ready"))
        # Every text the live region is given, in order.
        driver.execute_script(
            "window.spoken = [];"
            "new MutationObserver(() => { const t = document.getElementById('Announcer').textContent;"
            " if (t) window.spoken.push(t); })"
            ".observe(document.getElementById('Announcer'), {childList: true, characterData: true, subtree: true});"
            # A second instance of the core, whose conversions the fields must show.
            "QuarnelCore().then(core => { window.oracle = core; });")
        wait_for("the second core", lambda: driver.execute_script("return window.oracle !== undefined"))

    def value(self, id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).value", id)

    def conversion(self, unit, text, mark="."):
        """The paired field's text for a key release in `unit` holding `text`."""
        return self.driver.execute_script(
            "return QuarnelCalls.keyRelease(window.oracle, arguments[0], arguments[1], arguments[2]).text",
            unit, text, mark)

    def focused(self):
        return self.driver.execute_script("return document.activeElement.id")

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def actions(self):
        return ActionChains(self.driver, duration=0)

    def click(self, id):
        self.actions().move_to_element(self.element(id)).click().perform()

    def type(self, text):
        chain = self.actions()
        for character in text:
            chain.key_down(character).key_up(character)
        chain.perform()

    def press(self, key, *modifiers):
        chain = self.actions()
        for modifier in modifiers:
            chain.key_down(modifier)
        chain.key_down(key).key_up(key)
        for modifier in reversed(modifiers):
            chain.key_up(modifier)
        chain.perform()

    def type_into(self, id, text):
        self.click(id)
        self.type(text)

    def wait_value(self, id, expected):
        wait_for(f"{id} to read {expected!r} (it reads {self.value(id)!r})", lambda: self.value(id) == expected)

    def error_box(self):
        return self.driver.execute_script(
            "const box = document.getElementById('ErrorBox');"
            "return box.open ? document.getElementById('ErrorText').textContent : null")

    def spoken(self):
        return self.driver.execute_script("return window.spoken")


# --- The window's behaviours, one function a row.

def starts_empty_with_the_focus_in_bar(page):
    ids = TAB_CYCLE[:-1] + ["DesignStressBox"]
    assert [page.value(id) for id in ids] == [""] * len(ids)
    assert page.focused() == "Bar"
    assert page.driver.execute_script("const r = document.getElementById('DesignStressBox');"
                                      "return r.readOnly && r.tabIndex < 0")


def converts_on_every_key_release(page):
    page.type_into("CelBox", "1")
    page.wait_value("FarBox", "33.79999")
    page.type_into("Bar", "123")
    page.wait_value("Psi", "1783.9674")
    page.type_into("KsiBox", "1")
    page.wait_value("NewtonBox", "6.89475")


def tab_into_the_paired_field_converts_it_back(page):
    page.type_into("CelBox", "1")
    page.wait_value("FarBox", "33.79999")
    page.press(Keys.TAB)
    page.wait_value("CelBox", "0.99999")
    assert page.focused() == "FarBox"


def a_refused_written_text_keeps_the_typed_one(page):
    page.type_into("Bar", "999999.9")
    page.wait_value("Psi", "14503798.54962")
    page.press(Keys.TAB)
    page.press(Keys.SHIFT)
    assert page.focused() == "Psi"
    assert page.value("Bar") == "999999.9"


def a_mouse_click_converts_nothing(page):
    page.type_into("CelBox", "1")
    page.wait_value("FarBox", "33.79999")
    page.click("FarBox")
    time.sleep(NOTHING_MORE)  # a conversion would have run by now; nothing may change
    assert page.value("CelBox") == "1"


def a_ninth_character_is_refused(page):
    page.type_into("Bar", "123456789")
    page.wait_value("Bar", "12345678")
    page.wait_value("Psi", page.conversion("bar", "12345678"))


def a_written_long_text_can_be_edited_but_not_lengthened(page):
    page.type_into("Bar", "123")
    page.wait_value("Psi", "1783.9674")
    page.press(Keys.TAB)  # selects Psi's nine characters
    page.press(Keys.END)
    page.type("5")
    assert page.value("Psi") == "1783.9674"
    page.press(Keys.BACKSPACE)
    page.wait_value("Psi", "1783.967")
    page.wait_value("Bar", page.conversion("psi", "1783.967"))


def a_paste_is_cut_to_the_limit_and_converts_on_release(page):
    page.type_into("LowTempBox", "123456.789")
    page.press("a", Keys.CONTROL)
    page.press("c", Keys.CONTROL)
    page.click("Bar")
    page.press("v", Keys.CONTROL)
    page.wait_value("Bar", "123456.7")
    page.wait_value("Psi", "1790591.28546")


def an_edit_empties_the_pair_until_the_release(page):
    page.type_into("Bar", "1")
    page.wait_value("Psi", "14.5038")
    page.actions().key_down("2").perform()
    assert page.value("Bar") == "12"
    assert page.value("Psi") == ""
    page.actions().key_up("2").perform()
    page.wait_value("Psi", page.conversion("bar", "12"))


def a_held_key_converts_once_on_its_release(page):
    page.click("Bar")
    key = {"type": "keyDown", "key": "7", "code": "Digit7", "text": "7", "windowsVirtualKeyCode": 55}
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", key)
    for _ in range(3):
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, autoRepeat=True))
    assert page.value("Bar") == "7777"
    assert page.value("Psi") == ""
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                {"type": "keyUp", "key": "7", "code": "Digit7", "windowsVirtualKeyCode": 55})
    page.wait_value("Psi", page.conversion("bar", "7777"))


def error_box(page, text_typed, key):
    page.type_into("Bar", "12")
    page.wait_value("Psi", page.conversion("bar", "12"))
    page.type(text_typed)
    wait_for("the error box", page.error_box)
    assert page.error_box() == f"'12{text_typed}' is not a valid floating point value.", page.error_box()
    assert page.focused() == "ErrorOk"
    assert page.value("Psi") == "", "the edit emptied the pair, and the error wrote nothing"
    page.press(key)
    wait_for("the box to close", lambda: page.error_box() is None)
    assert page.focused() == "Bar"
    time.sleep(NOTHING_MORE)  # the closing key's release would have opened a box again by now
    assert page.error_box() is None, "the key that closed the box acted again"
    page.press(Keys.BACKSPACE)
    page.wait_value("Psi", page.conversion("bar", "12"))


def the_error_box_closes_with_enter(page):
    error_box(page, "x", Keys.ENTER)


def the_error_box_closes_with_escape(page):
    error_box(page, "x", Keys.ESCAPE)


def the_error_box_shows_reordering_characters_as_placeholders(page):
    page.type_into("KsiBox", "1")
    page.driver.execute_cdp_cmd("Input.insertText", {"text": "\u202e"})
    page.press(Keys.SHIFT)
    wait_for("the error box", page.error_box)
    assert page.error_box() == "'1<U+202E>' is not a valid floating point value.", page.error_box()


def fill_interpolation(page, texts):
    for id, text in zip(["LowTempBox", "LowStressBox", "HighTempBox", "HighStressBox", "DesignTempBox"], texts):
        page.type_into(id, text)


def calculate_gives_a_focusable_copyable_result(page):
    fill_interpolation(page, ["20", "100", "100", "137.9", "50"])
    page.press(Keys.ENTER)
    time.sleep(NOTHING_MORE)  # "Calculate" would have run by now
    assert page.value("DesignStressBox") == "", "Enter in a field ran Calculate"
    page.click("Button1")
    page.wait_value("DesignStressBox", "114.212497711182")
    wait_for("the result spoken", lambda: "Design Values, Stress 114.212497711182" in page.spoken())
    assert page.focused() == "Button1"
    page.press(Keys.TAB)
    assert page.focused() == "DesignStressBox"
    page.press(Keys.TAB, Keys.SHIFT)
    assert page.focused() == "Button1"
    page.press(Keys.TAB)
    assert page.focused() == "DesignStressBox"
    assert page.driver.execute_script("const r = document.getElementById('DesignStressBox');"
                                      "return r.selectionStart == 0 && r.selectionEnd == r.value.length")
    page.press("c", Keys.CONTROL)
    page.click("LowTempBox")
    page.press("a", Keys.CONTROL)
    page.press("v", Keys.CONTROL)
    page.wait_value("LowTempBox", "114.212497711182")
    page.click("DesignStressBox")
    page.type("9")
    assert page.value("DesignStressBox") == "114.212497711182"


def space_on_calculate_shows_the_division_error(page):
    fill_interpolation(page, ["100", "100", "100", "137.9", "50"])
    page.press(Keys.TAB)
    assert page.focused() == "Button1"
    page.press(Keys.SPACE)
    wait_for("the error box", page.error_box)
    assert page.error_box() == "Floating point division by zero."
    page.press(Keys.ENTER)
    wait_for("the box to close", lambda: page.error_box() is None)
    assert page.focused() == "Button1"
    assert page.error_box() is None


def the_tab_cycle_is_the_windows(page):
    seen = [page.focused()]
    for _ in TAB_CYCLE[1:]:
        page.press(Keys.TAB)
        seen.append(page.focused())
    assert seen == TAB_CYCLE, seen
    for expected in reversed(TAB_CYCLE[:-1]):
        page.press(Keys.TAB, Keys.SHIFT)
        assert page.focused() == expected, (expected, page.focused())


def about_opens_beside_the_page(page):
    page.type_into("CelBox", "3")
    page.press("a", Keys.ALT)
    wait_for("the About window", lambda: page.driver.execute_script("return AboutForm.open"))
    assert page.element("AboutLabel1").text == "Quarnel - Version 2.1"
    assert not page.driver.execute_script("return AboutForm.matches(':modal')")
    assert page.focused() == "AboutClose"
    page.press(Keys.ESCAPE)
    wait_for("the About window to close", lambda: not page.driver.execute_script("return AboutForm.open"))
    assert page.focused() == "CelBox"
    page.click("About1")
    wait_for("the About window", lambda: page.driver.execute_script("return AboutForm.open"))
    page.click("About1")
    assert page.driver.execute_script("return AboutForm.open")
    page.click("AboutClose")
    wait_for("the About window to close", lambda: not page.driver.execute_script("return AboutForm.open"))


def a_conversion_is_spoken_once_after_a_pause(page):
    page.type_into("CelBox", "1")
    page.type("2")  # within the pause: only the last text is spoken
    page.wait_value("FarBox", page.conversion("cel", "12"))
    wait_for("the conversion spoken", page.spoken)
    page.press(Keys.SHIFT)  # converts again to the same text
    page.press(Keys.ARROW_LEFT)
    time.sleep(QUIET)
    assert page.spoken() == ["Temperature, °F " + page.conversion("cel", "12")], page.spoken()


def an_emptied_pair_is_not_spoken(page):
    page.type_into("Bar", "1")
    page.actions().key_down("-").perform()  # "1-" is an error at the release; before it, Psi is empty
    time.sleep(QUIET)
    assert page.spoken() == [], page.spoken()
    page.actions().key_up("-").perform()
    wait_for("the error box", page.error_box)


def the_decimal_mark_can_be_asked_for(driver):
    page = Page(driver, "?decimal-mark=,")
    page.type_into("CelBox", "1,5")
    page.wait_value("FarBox", "34,7")
    # The numeric keypad's decimal key types the mark in use.
    page.type_into("Bar", "0")
    page.press(Keys.DECIMAL)
    page.type("5")
    page.wait_value("Bar", "0,5")
    page.wait_value("Psi", "7,2519")


def an_unusable_mark_is_not_taken(driver):
    page = Page(driver, "?decimal-mark=5")
    page.type_into("CelBox", "1.5")
    page.wait_value("FarBox", "34.7")


def audit(page, context):
    """axe-core's audit of the page as it stands: every rule, none violated."""
    page.driver.execute_script(AXE)
    violations = page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map(v =>"
        " ({id: v.id, help: v.help, nodes: v.nodes.map(n => n.target.join(' ') + ': ' + n.failureSummary)}))));")
    assert violations == [], f"{context}: {json.dumps(violations, indent=1, ensure_ascii=False)}"


def emulate(page, features):
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})


MODES = {
    "light": [{"name": "prefers-color-scheme", "value": "light"}],
    "dark": [{"name": "prefers-color-scheme", "value": "dark"}],
    "forced colours": [{"name": "forced-colors", "value": "active"}],
}


def the_audit_finds_nothing_in_any_mode(page):
    try:
        for mode, features in MODES.items():
            emulate(page, features)
            page.click("CelBox")
            page.type("1")
            page.click("LowTempBox")
            audit(page, f"{mode}, the page")
            page.type("x")
            page.press(Keys.TAB)
            fill_interpolation(page, ["", "", "", "", ""])
            page.click("Button1")
            wait_for("the error box", page.error_box)
            audit(page, f"{mode}, the error box")
            page.press(Keys.ESCAPE)
            page.press("a", Keys.ALT)
            wait_for("the About window", lambda: page.driver.execute_script("return AboutForm.open"))
            audit(page, f"{mode}, the About window")
            page.press(Keys.ESCAPE)
    finally:
        emulate(page, [])


def fits_a_narrow_screen_and_400_percent_zoom(page):
    # 1280 pixels at 400 % are 320 CSS pixels: nothing may need a sideways scroll.
    try:
        for width, height in [(320, 256), (320, 640), (600, 400)]:
            page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            overflow = page.driver.execute_script(
                "const right = Math.max(...[...document.querySelectorAll('input, button, label, legend')]"
                ".map(e => e.getBoundingClientRect().right));"
                "return [document.documentElement.scrollWidth, right]")
            assert max(overflow) <= width, f"{width} x {height}: {overflow}"
    finally:
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


BEHAVIOURS = [
    starts_empty_with_the_focus_in_bar,
    converts_on_every_key_release,
    tab_into_the_paired_field_converts_it_back,
    a_refused_written_text_keeps_the_typed_one,
    a_mouse_click_converts_nothing,
    a_ninth_character_is_refused,
    a_written_long_text_can_be_edited_but_not_lengthened,
    a_paste_is_cut_to_the_limit_and_converts_on_release,
    an_edit_empties_the_pair_until_the_release,
    a_held_key_converts_once_on_its_release,
    the_error_box_closes_with_enter,
    the_error_box_closes_with_escape,
    the_error_box_shows_reordering_characters_as_placeholders,
    calculate_gives_a_focusable_copyable_result,
    space_on_calculate_shows_the_division_error,
    the_tab_cycle_is_the_windows,
    about_opens_beside_the_page,
    a_conversion_is_spoken_once_after_a_pause,
    an_emptied_pair_is_not_spoken,
    the_audit_finds_nothing_in_any_mode,
    fits_a_narrow_screen_and_400_percent_zoom,
]
def no_request_but_the_page(driver):
    requests_made(driver)  # what came before
    page = Page(driver)
    page.type_into("CelBox", "1")
    page.wait_value("FarBox", "33.79999")
    made = [url for url in requests_made(driver) if not url.startswith("data:")]
    assert made == [PAGE.as_uri()], made


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def works_from_a_static_server(driver):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(PAGE.parent)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        url = f"http://127.0.0.1:{server.server_port}/{PAGE.name}"
        requests_made(driver)
        driver.get(url)
        wait_for("the core", lambda: driver.execute_script("return document.documentElement.dataset.ready"))
        page = Page.__new__(Page)
        page.driver = driver
        page.type_into("Bar", "1")
        page.wait_value("Psi", "14.5038")
        made = [url for url in requests_made(driver) if not url.startswith("data:")]
        assert made == [url], made
    finally:
        server.shutdown()
        server.server_close()


OPENINGS = [the_decimal_mark_can_be_asked_for, an_unusable_mark_is_not_taken, no_request_but_the_page,
            works_from_a_static_server]


def the_browsers_language_gives_the_mark(driver):
    page = Page(driver)
    assert driver.execute_script("return document.documentElement.dataset.decimalMark") == ","
    page.type_into("CelBox", "1,5")
    page.wait_value("FarBox", "34,7")


def run(name, check):
    started = time.monotonic()
    try:
        check()
    except Exception:  # every failure is reported, and the other rows still run
        print(f"FAIL {name}\n{traceback.format_exc()}", flush=True)
        return False
    print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
    return True


def main():
    results = []
    with chromium() as driver:
        for behaviour in BEHAVIOURS:
            results.append(run(behaviour.__name__, lambda: behaviour(Page(driver))))
        for opening in OPENINGS:
            results.append(run(opening.__name__, lambda: opening(driver)))
    with chromium(language="de-DE") as driver:
        results.append(run("the_browsers_language_gives_the_mark", lambda: the_browsers_language_gives_the_mark(driver)))
    print(f"{results.count(True)} of {len(results)} checks passed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
