"""The real program under Xvfb as assistive technology and a keyboard user meet it.

Through AT-SPI (what screen readers read; run on a private session bus, for instance under
dbus-run-session): every control of the main window has a name and a description, the
About button is named "About Stampello", and the canvases say where the label stands.
Then a series from the keyboard alone: the picture chosen in the file chooser by typing,
the range typed into the fields reached with their captions' Alt keys, "Create" by
Ctrl+Return, and the question about existing files answered with Alt+R ("Replace").

Usage: accessibility_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import sys
import time

import pyatspi

from stampello_driver import DriverError, Session, exit_status, wait_until

WORKED_ROLES = {"push button", "combo box", "slider", "spin button", "text", "radio button",
                "check box"}


def main_window_accessible(title):
    """The main window's accessible object, once the program has registered it."""
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "stampello":
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        return None
    return wait_until("the main window on the accessibility bus", found)


def check_names(window, failures):
    named = {}
    for child in window:
        if child is None:
            continue
        role = child.getRoleName()
        if role in WORKED_ROLES:
            if not child.name:
                failures.append("a %s has no name" % role)
            if not child.description:
                failures.append("%s %r has no description" % (role, child.name))
        named[child.name] = child
    if "About Stampello" not in named:
        failures.append("no control is named About Stampello: %s" % sorted(named))
    for canvas in ("Picture", "Preview"):
        where = named[canvas].description if canvas in named else ""
        if "The label's centre stands at 32, 18 on the 64 \u00d7 36 picture." not in where:
            failures.append("the %s canvas does not say where the label stands: %r" % (canvas, where))


def written(folder):
    return sorted(name for name in os.listdir(folder) if name != "ep.png")


def answer(session, keys):
    """Answers the question the program asks with `keys`, and waits until it is gone."""
    question = session.find_window("Stampello")
    session.key(question, keys)
    session.wait_window_gone(question)


def keyboard_series(session, pictures, failures):
    window = session.find_window(session.main_title)
    # Range 7 to 8: Alt+G reaches the first number, Alt+T the last.
    session.key(window, "alt+g", "ctrl+a")
    session.type_text(window, "7")
    session.key(window, "alt+t", "ctrl+a")
    session.type_text(window, "8")
    session.key(window, "ctrl+Return")
    answer(session, "alt+w")  # the default label is cut by the small picture: "Write Anyway"
    expected = ["ep.00007.png", "ep.00008.png", "ep.End.png"]
    try:
        wait_until("the series written", lambda: written(pictures) == expected)
    except DriverError:
        failures.append("the keyboard series wrote %s" % written(pictures))
        return
    before = os.stat(os.path.join(pictures, "ep.00007.png")).st_mtime_ns
    time.sleep(0.05)
    session.key(window, "ctrl+Return")
    answer(session, "alt+w")
    question = session.find_window("Stampello")
    session.key(question, "alt+r")
    try:
        wait_until("the files replaced",
                   lambda: os.stat(os.path.join(pictures, "ep.00007.png")).st_mtime_ns != before)
    except DriverError:
        failures.append("Alt+R in the question did not replace the files")


def main(program, fixture):
    failures = []
    # The accessibility bus and its registry start on demand: start them before the
    # program, which looks for them once, at its start.
    pyatspi.Registry.getDesktop(0)
    with Session(program) as session:
        pictures = os.path.join(session.folder, "pictures")
        os.mkdir(pictures)
        picture = os.path.join(pictures, "ep.png")
        shutil.copyfile(fixture, picture)
        session.start(extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        session.choose_file(picture)
        session.find_window(session.main_title)
        check_names(main_window_accessible(session.main_title), failures)
        keyboard_series(session, pictures, failures)
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
