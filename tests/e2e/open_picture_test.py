"""The real program under Xvfb, started as a shell and the menu entry start it: with a
picture named, it opens the window on that picture without asking for one.

From a shell (`stampello picture.png`, relative to the working folder) the settings file
is written in the working folder; with --desktop (as the menu entry calls it) in the
configuration folder, $XDG_CONFIG_HOME/stampello/, which it makes, and not in the
working folder.

Usage: open_picture_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import sys

from stampello_driver import CHOOSER_TITLE, DriverError, Session, exit_status, wait_until

INNER_WIDTH = 64 + 280


def first_window(session):
    """The main window, once it shows; a chooser showing first is a failure."""
    def shown():
        if session.process.poll() is not None:
            raise DriverError("the program ended (exit code %d); it printed:\n%s"
                              % (session.process.returncode, session.output()))
        if session.shown_window(CHOOSER_TITLE):
            raise DriverError("a picture chooser opened although a picture was named")
        return session.shown_window(session.main_title)
    return wait_until("the main window", shown)


def open_and_close(program, picture, args, extra_env, settings_in):
    """Starts the program with args (PICTURE standing for the copied picture), checks the
    window, closes it; returns failures. settings_in(session) names where the settings
    file must be written."""
    failures = []
    with Session(program) as session:
        shutil.copy(picture, os.path.join(session.workdir, "picture.png"))
        env = {name: value.replace("FOLDER", session.folder) for name, value in extra_env.items()}
        session.start(*args, extra_env=env)
        window = first_window(session)
        _, _, width, _ = session.geometry(window)
        if width != INNER_WIDTH:
            failures.append("the window is %d wide, expected %d for the 64 x 36 picture" % (width, INNER_WIDTH))
        session.close_window(window)
        status, output = session.wait_for_exit()
        if status != 0:
            failures.append("exit status %d, output:\n%s" % (status, output))
        expected = settings_in(session)
        if not os.path.exists(expected):
            failures.append("no settings file at " + expected)
        else:
            with open(expected, "rb") as stored:
                text = stored.read()
            # The anchor starts at the centre of the picture that was named.
            if b"\r\nxText = 32\r\nyText = 18\r\n" not in text:
                failures.append("the settings do not hold the named picture's centre: %r" % text[:60])
        in_workdir = os.path.join(session.workdir, "Stampello.ini")
        if expected != in_workdir and os.path.exists(in_workdir):
            failures.append("a desktop start wrote Stampello.ini in the working folder")
    return failures


def main():
    program, picture = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    try:
        failures += open_and_close(program, picture, ["picture.png"], {},
                                   lambda session: os.path.join(session.workdir, "Stampello.ini"))
        failures += open_and_close(program, picture, ["--desktop", "picture.png"],
                                   {"XDG_CONFIG_HOME": "FOLDER/config"},
                                   lambda session: os.path.join(session.folder, "config", "stampello",
                                                                "Stampello.ini"))
    except DriverError as error:
        failures.append(str(error))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main())
