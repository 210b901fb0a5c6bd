"""Redraws docs/screenshot.png: the main window on a picture, under Xvfb.

Usage: screenshot.py <stampello program> <picture> <output png>
"""

import os
import shutil
import subprocess
import sys

from stampello_driver import MAIN_TITLE, Session


def main(program, picture, output):
    with Session(program) as session:
        copy = os.path.join(session.folder, os.path.basename(picture))
        shutil.copyfile(picture, copy)
        session.start()
        session.choose_file(copy)
        window = session.find_window(MAIN_TITLE)
        x, y, width, height = session.geometry(window)
        whole = os.path.join(session.folder, "screen.png")
        session.screenshot(whole)
        subprocess.run(["convert", whole, "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                        "+repage", output], check=True)
        session.request_close(window)
        session.wait_for_exit()


if __name__ == "__main__":
    main(*sys.argv[1:4])
