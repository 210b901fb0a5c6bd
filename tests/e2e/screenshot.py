"""Redraws the README's screenshots under Xvfb: the main window on a picture, and the
same window with the About dialog open over it.

Usage: screenshot.py <stampello program> <picture> <window png> <about png>
"""

import os
import shutil
import subprocess
import sys
import time

from stampello_driver import ABOUT_TITLE, Session

PAINT_SECONDS = 0.5  # a window just shown gets this long to paint before the shot


def crop(screen, boxes, output):
    """Crops the screen shot to the smallest rectangle holding every (x, y, w, h) box."""
    left = min(x for x, _, _, _ in boxes)
    top = min(y for _, y, _, _ in boxes)
    right = max(x + w for x, _, w, _ in boxes)
    bottom = max(y + h for _, y, _, h in boxes)
    subprocess.run(["convert", screen, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", output], check=True)


def main(program, picture, window_output, about_output):
    with Session(program) as session:
        copy = os.path.join(session.folder, os.path.basename(picture))
        shutil.copyfile(picture, copy)
        session.start()
        session.choose_file(copy)
        window = session.find_window(session.main_title)
        frame = session.geometry(window)
        screen = os.path.join(session.folder, "screen.png")
        time.sleep(PAINT_SECONDS)
        session.screenshot(screen)
        crop(screen, [frame], window_output)

        session.click_about_button(window)
        about = session.find_window(ABOUT_TITLE)
        time.sleep(PAINT_SECONDS)
        session.screenshot(screen)
        crop(screen, [frame, session.geometry(about)], about_output)

        session.close_window(about)
        session.close_window(window)
        session.wait_for_exit()


if __name__ == "__main__":
    main(*sys.argv[1:5])
