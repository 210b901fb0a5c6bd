"""The real program under Xvfb as assistive technology and a keyboard user meet it.

Through AT-SPI (what screen readers read; run on a private session bus, for instance under
dbus-run-session): every control of the main window has a name and a description, the
About button is named "About Stampello", and the canvases say where the label stands.
Then a series from the keyboard alone: the picture chosen in the file chooser by typing,
the range typed into the fields reached with their captions' Alt keys, "Create" by
Ctrl+Return, and the question about existing files answered with Alt+R ("Replace"). Last,
another folder from the keyboard: Alt+C ("Change"), "Another Folder…" in its menu, the
folder typed into Qt's folder chooser, and a series written there; the "Write into" field
reads the whole path to assistive technology.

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


def folder_field_text(title):
    """What assistive technology reads in the "Write into" field."""
    for child in main_window_accessible(title):
        if child is not None and child.name == "Write into" and child.getRoleName() == "text":
            return child.queryText().getText(0, -1)
    return None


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


def keyboard_folder(session, thumbs, failures):
    window = session.find_window(session.main_title)
    if folder_field_text(session.main_title) != "Beside the picture":
        failures.append("the Write into field reads %r" % folder_field_text(session.main_title))
    session.key(window, "alt+c")
    session.wait_for_popup()
    session.press("a")  # "Another Folder…"
    session.wait_for_no_popup()
    chooser = session.find_window("Write to Another Folder…")
    session.key(chooser, "ctrl+a")
    session.type_text(chooser, thumbs)
    session.key(chooser, "Return")
    session.wait_window_gone(chooser)
    try:
        wait_until("the field to show the folder", lambda: folder_field_text(session.main_title) == thumbs)
    except DriverError:
        failures.append("the Write into field reads %r, not the folder chosen" % folder_field_text(session.main_title))
    session.key(window, "ctrl+Return")
    answer(session, "alt+w")
    try:
        wait_until("the series written into the folder chosen",
                   lambda: written(thumbs) == ["ep.00007.png", "ep.00008.png", "ep.End.png"])
    except DriverError:
        failures.append("the series went to %s, the folder chosen holds %s" % (thumbs, written(thumbs)))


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
        thumbs = os.path.join(session.folder, "thumbs")
        os.mkdir(thumbs)
        keyboard_folder(session, thumbs, failures)
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
