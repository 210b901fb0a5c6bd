"""The real program under Xvfb: a series that cannot write one of its files says so, and
a long series stops at "Stop".

A folder stands in the way of the third file: after the series a message window appears,
and every other file has been written. Then the range is widened to 1 … 99999, "Create"
asks whether to write so many files ("Write") and before replacing the files of the first
series ("Replace"), each answered with its mnemonic, and a click on the button, which now reads "Stop", ends the series: the files
written so far are whole, there is no file for the last text and nothing half-written is
left. The program then closes as usual.

Usage: series_messages_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import re
import shutil
import sys
import time

from stampello_driver import CHOOSER_TITLE, DriverError, Session, exit_status, wait_until

MESSAGE_TITLE = CHOOSER_TITLE  # questions and messages carry the program's name too
RANGE_STOP_MIDDLE = (222, 330)  # RangeStopSpin spans x 185 … 260, y 320 … 340
NUMBERED = re.compile(r"^ep\.\d{5}\.png$")


def create_button_middle(inner_height):
    # "Create" (and "Stop") spans x 10 … 230 and y H' − 30 … H' − 10.
    return 120, inner_height - 20


def series_files(pictures):
    return sorted(name for name in os.listdir(pictures) if name != "ep.png")


def is_whole_png(path):
    with open(path, "rb") as png:
        data = png.read()
    return data.startswith(b"\x89PNG\r\n\x1a\n") and data.endswith(b"IEND\xaeB`\x82")


def wait_until_still(pictures, seconds=1.0):
    """Waits until the folder's contents have not changed for `seconds`."""
    last = [None, time.monotonic()]
    def still():
        now = series_files(pictures)
        if now != last[0]:
            last[0], last[1] = now, time.monotonic()
        return time.monotonic() - last[1] >= seconds
    wait_until("the series to end", still, interval=0.2)
    return last[0]


def answer_message(session, keys):
    message = session.find_window(MESSAGE_TITLE)
    session.key(message, keys)
    session.wait_window_gone(message)


def main(program, fixture):
    failures = []
    with Session(program) as session:
        pictures = os.path.join(session.folder, "pictures")
        os.mkdir(pictures)
        picture = os.path.join(pictures, "ep.png")
        shutil.copyfile(fixture, picture)
        os.mkdir(os.path.join(pictures, "ep.00003.png"))

        session.start()
        session.choose_file(picture)
        window = session.find_window(session.main_title)
        _, _, _, height = session.geometry(window)
        create = create_button_middle(height)

        # The first series: the labels the small picture cuts are written anyway; one file
        # fails and a message says so.
        session.click(window, *create)
        answer_message(session, "alt+w")
        answer_message(session, "Return")
        expected = ["ep.%05d.png" % n for n in range(1, 51) if n != 3] + ["ep.End.png", "ep.00003.png"]
        if series_files(pictures) != sorted(expected):
            failures.append("first series: %s" % series_files(pictures))
        os.rmdir(os.path.join(pictures, "ep.00003.png"))
        os.remove(os.path.join(pictures, "ep.End.png"))

        # The second series replaces the first one's files after asking, and is stopped.
        session.click(window, *RANGE_STOP_MIDDLE)
        session.key(window, "ctrl+a")
        session.type_text(window, "99999")
        session.click(window, *create)
        answer_message(session, "alt+w")
        answer_message(session, "alt+w")
        answer_message(session, "alt+r")
        wait_until("the second series to pass file 100",
                   lambda: os.path.exists(os.path.join(pictures, "ep.00100.png")))
        session.click(window, *create)
        found = wait_until_still(pictures)

        if "ep.End.png" in found or "ep.99999.png" in found:
            failures.append("the series ran to its end despite Stop")
        strays = [name for name in found if not NUMBERED.match(name)]
        if strays:
            failures.append("left beside the series: %s" % strays)
        broken = [name for name in found if NUMBERED.match(name) and
                  not is_whole_png(os.path.join(pictures, name))]
        if broken:
            failures.append("not whole: %s" % broken[:5])

        session.close_window(window)
        code, output = session.wait_for_exit()
        with open(os.path.join(session.workdir, "Stampello.ini"), "rb") as stored:
            if b"\r\nRangeStop = 99999\r\n" not in stored.read():
                failures.append("the settings file does not hold the widened range")

    if code != 0:
        failures.append("exit code %d, output:\n%s" % (code, output))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
