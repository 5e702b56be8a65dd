"""Debian's Chromium, headless, driven through Debian's chromedriver with
python3-selenium: a fresh profile each time, nothing fetched in the
background, and the DevTools protocol's performance log kept, which names
every request the page makes."""

import contextlib
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils

FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-dev-shm-usage",
    # chromedriver talks to Chromium over a pipe, not over a port at
    # "localhost", which a machine without /etc/hosts cannot name.
    "--remote-debugging-pipe",
]


class LoopbackService(Service):
    """chromedriver, reached at 127.0.0.1 rather than at "localhost", a name
    that a machine without /etc/hosts (a fresh root) does not resolve."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, host="127.0.0.1")


@contextlib.contextmanager
def chromium(language="en-US", window_size=(800, 600)):
    profile = tempfile.mkdtemp(prefix="quarnel-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument(f"--user-data-dir={profile}")
    options.add_argument(f"--lang={language}")
    options.add_argument(f"--window-size={window_size[0]},{window_size[1]}")
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(service=LoopbackService("/usr/bin/chromedriver"), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def requests_made(driver):
    """The URLs of the requests the page has made since the log was last read."""
    import json

    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls
