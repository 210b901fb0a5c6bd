"""The real program under Xvfb: choose a picture, press "Create", close the window.

Checks the 51 files of the default series beside the picture and the bytes of the
default settings file written in the folder the program was started from.

Usage: create_series_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import sys

from stampello_driver import MAIN_TITLE, DriverError, Session, wait_until

# Inner-area coordinates of the "Create" button's middle: x 10 … 230, y H' − 30 … H' − 10.
def create_button_middle(inner_height):
    return 120, inner_height - 20


EXPECTED_SETTINGS = b"\xef\xbb\xbf\r\n" + b"".join(line.encode() + b"\r\n" for line in [
    "xText = 32", "yText = 18", "cText = 8355711", "bText = 268435455", "FontName = Arial",
    "FontSize = 80", "PreText = ", "SufText = ", "Border = 2", "RangeStart = 1",
    "RangeStop = 50", "zero = 3", "Anchor = 4", "LastText = End", "Format = 0", "Hud = 0",
    "Alpha = 255"])


def main(program, fixture):
    with Session(program) as session:
        pictures = os.path.join(session.folder, "pictures")
        os.mkdir(pictures)
        picture = os.path.join(pictures, "ep.png")
        shutil.copyfile(fixture, picture)

        session.start()
        session.choose_file(picture)
        window = session.find_window(MAIN_TITLE)
        _, _, width, height = session.geometry(window)
        if (width, height) != (64 + 280, 730):
            raise DriverError("window is %d x %d" % (width, height))

        expected = ["ep.%05d.png" % n for n in range(1, 51)] + ["ep.End.png"]
        session.click(window, *create_button_middle(height))
        wait_until("the series", lambda: all(
            os.path.exists(os.path.join(pictures, name)) for name in expected))

        # The last file appears before the writer returns; a close request meanwhile would
        # be ignored, so ask until the program ends.
        def closed():
            if session.process.poll() is None:
                session.request_close(window)
            return session.process.poll() is not None
        wait_until("the program to end", closed, interval=0.5)
        code, output = session.wait_for_exit()

        found = sorted(name for name in os.listdir(pictures) if name != "ep.png")
        settings_path = os.path.join(session.workdir, "Stampello.ini")
        with open(settings_path, "rb") as stored:
            settings = stored.read()

    failures = []
    if code != 0:
        failures.append("exit code %d, output:\n%s" % (code, output))
    if found != sorted(expected):
        failures.append("files: %s" % found)
    if settings != EXPECTED_SETTINGS:
        failures.append("Stampello.ini holds %r" % settings)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
