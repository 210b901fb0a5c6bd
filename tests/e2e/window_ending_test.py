"""The real program under Xvfb, ended the ways a desktop ends it: the look survives.

Signals: once the label has been moved with a click on the canvas, SIGTERM (and, in a
session of its own, SIGHUP) ends the window as a close does: the settings file holds the
new place, the program ends by that very signal, and no recovery file stays. When the
settings file cannot be written (a folder stands under its name), the recovery file
stays with the look instead, and the next start offers it.

A kill: once the recovery file holds a click (within about a second), SIGKILL. At the next
start in the same folder the window offers the kept look: Return (Restore, the default)
gives it back, Alt+D (Discard) keeps the settings file's look; either way the recovery
file goes. A kept look older than the settings file is not offered, and goes too.

Where STAMPELLO_CAUGHT_SIGNAL_FAULT says why a program that catches a signal cannot wind
up on this machine (an emulator's fault), the signal endings are skipped with that reason
and the kill runs alone.

Usage: window_ending_test.py <stampello program> <picture fixture, 64 x 36>
"""

import glob
import os
import shutil
import signal
import sys
import time

from stampello_driver import CHOOSER_TITLE, DriverError, Session, exit_status, settings_values, wait_until

CENTRE = ("32", "18")
QUESTION_TITLE = CHOOSER_TITLE  # message boxes carry the program's name, as the choosers do


def state_folder(session):
    return os.path.join(session.folder, "state", "stampello")


def recovery_files(session):
    return sorted(glob.glob(os.path.join(state_folder(session), "*")))


def start(session):
    """Starts the program on the picture with its recovery folder in the session; the main window."""
    session.start("picture.png", extra_env={"XDG_STATE_HOME": os.path.join(session.folder, "state")})
    return session.find_window(session.main_title)


def kept_place(session):
    """(xText, yText) the recovery file holds, or None."""
    for path in recovery_files(session):
        if path.endswith(".ini"):
            values = settings_values(path)
            return values.get("xText"), values.get("yText")
    return None


def click_and_wait_until_kept(session, window, at):
    """Moves the label to `at` and waits until the recovery file holds it: by then the
    program has handled the click."""
    session.click_canvas(window, *at)
    wait_until("the recovery file to hold the click", lambda: kept_place(session) == tuple(map(str, at)))


def stored_place(session):
    values = settings_values(os.path.join(session.workdir, "Stampello.ini"))
    return values.get("xText"), values.get("yText")


def new_session(program, picture):
    session = Session(program)
    shutil.copy(picture, os.path.join(session.workdir, "picture.png"))
    return session


def ended_by(session, sent):
    """Failures unless the program ended by signal `sent`."""
    status, output = session.wait_for_exit()
    if status != -sent:
        return ["after signal %d the exit status is %d, output:\n%s" % (sent, status, output)]
    return []


def signal_saves(program, picture, sent):
    failures = []
    with new_session(program, picture) as session:
        window = start(session)
        click_and_wait_until_kept(session, window, (10, 5))
        session.process.send_signal(sent)
        failures += ended_by(session, sent)
        if stored_place(session) != ("10", "5"):
            failures.append("signal %d: the settings file holds %s, not the click" % (sent, stored_place(session)))
        if recovery_files(session):
            failures.append("signal %d: a recovery file stayed: %s" % (sent, recovery_files(session)))
    return failures


def signal_with_failed_save_keeps_recovery(program, picture):
    failures = []
    with new_session(program, picture) as session:
        os.mkdir(os.path.join(session.workdir, "Stampello.ini"))
        window = start(session)
        click_and_wait_until_kept(session, window, (12, 7))
        session.process.send_signal(signal.SIGTERM)
        failures += ended_by(session, signal.SIGTERM)
        if kept_place(session) != ("12", "7"):
            failures.append("a failed save at SIGTERM left no recovery file with the look: %s"
                            % recovery_files(session))
        os.rmdir(os.path.join(session.workdir, "Stampello.ini"))
        start(session)
        answer_question(session, "Return")
        session.close_window(session.find_window(session.main_title))
        session.wait_for_exit()
        if stored_place(session) != ("12", "7"):
            failures.append("the look a failed save kept was not restored: %s" % (stored_place(session),))
    return failures


def answer_question(session, keys):
    """Answers the recovery question with `keys` and waits until it has closed. A question
    just shown on a loaded machine can miss the keys: they are sent once more then."""
    question = session.find_window(QUESTION_TITLE)
    session.key(question, keys)
    try:
        wait_until("the question to close", lambda: not session.shown_window(QUESTION_TITLE), timeout=5)
    except DriverError:
        session.key(question, keys)
        wait_until("the question to close", lambda: not session.shown_window(QUESTION_TITLE))


def recovery_after_kill(program, picture, answer, expected, make_stale=False):
    """Kills the program after a click, starts it again, answers the offer with `answer`
    (xdotool keys; None: no offer may come), closes, and expects `expected` in the
    settings file."""
    failures = []
    with new_session(program, picture) as session:
        window = start(session)
        click_and_wait_until_kept(session, window, (20, 9))
        session.process.send_signal(signal.SIGKILL)
        session.wait_for_exit()
        if make_stale:
            time.sleep(0.05)  # a change the file system's clock can tell apart
            with open(os.path.join(session.workdir, "Stampello.ini"), "wb") as settings:
                settings.write(b"xText = 3\r\nyText = 4\r\n")
        window = start(session)
        if answer is None:
            # The offer would come at once after the window shows.
            time.sleep(2)
            if session.shown_window(QUESTION_TITLE):
                failures.append("a kept look older than the settings file was offered")
        else:
            answer_question(session, answer)
        session.close_window(window)
        status, output = session.wait_for_exit()
        if status != 0:
            failures.append("exit status %d after the offer, output:\n%s" % (status, output))
        if stored_place(session) != expected:
            failures.append("answer %s: the settings file holds %s, expected %s"
                            % (answer, stored_place(session), expected))
        if recovery_files(session):
            failures.append("answer %s: recovery files stayed: %s" % (answer, recovery_files(session)))
    return failures


def main():
    program, picture = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    signal_fault = os.environ.get("STAMPELLO_CAUGHT_SIGNAL_FAULT")
    try:
        if signal_fault:
            print("SKIP: the endings by SIGTERM and SIGHUP:", signal_fault)
        else:
            for sent in (signal.SIGTERM, signal.SIGHUP):
                failures += signal_saves(program, picture, sent)
            failures += signal_with_failed_save_keeps_recovery(program, picture)
        failures += recovery_after_kill(program, picture, "Return", ("20", "9"))
        failures += recovery_after_kill(program, picture, "alt+d", CENTRE)
        failures += recovery_after_kill(program, picture, None, ("3", "4"), make_stale=True)
    except DriverError as error:
        failures.append(str(error))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main())
