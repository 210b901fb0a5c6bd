"""The real program under Xvfb and a window manager (openbox) at the desktop's scale factors:
on screens of 1366 x 768, 1920 x 1080 and 2560 x 1440, at QT_SCALE_FACTOR 1, 1.25, 1.5 and 2,
with a small picture and one of 1920 x 1080, the window with its frame must lie on the screen
and "Create" (10 pixels of the window's own above its inner area's bottom edge) inside the
window and on the screen.

The window is read once it has settled: the window manager frames it after it is shown, and
the program then fits it again with the frame counted.

Usage: scale_fit_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import subprocess
import sys
import time

from stampello_driver import DriverError, Session, exit_status, wait_until, write_rgb_png
from desktop_gestures_test import inner_origin, start_window_manager

SCREENS = ((1366, 768), (1920, 1080), (2560, 1440))
SCALES = ("1", "1.25", "1.5", "2")
LARGE = (1920, 1080)
# "Create" spans x 10 ... 230 and y H' - 30 ... H' - 10 of the inner area, in the window's own
# (device-independent) pixels.
CREATE = (10, 30, 220, 20)


def write_grey_png(path, width, height):
    write_rgb_png(path, width, height, (b"\x00" + b"\x80\x80\x80" * width) * height)


def frame_extents(session, window):
    """(left, right, top, bottom) of the frame the window manager draws, or None before it has."""
    run = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], env=session.env(),
                         capture_output=True, text=True)
    if "=" not in run.stdout:
        return None
    return tuple(int(value) for value in run.stdout.split("=", 1)[1].split(","))


def inner_size(session, window):
    run = subprocess.run(["xwininfo", "-id", str(window)], env=session.env(), capture_output=True,
                         text=True, check=True)
    values = dict(line.strip().split(":", 1) for line in run.stdout.splitlines()
                  if line.strip().startswith(("Width", "Height")))
    return int(values["Width"]), int(values["Height"])


def settled_geometry(session, window):
    """(inner left, top, width, height, frame extents) once the window is framed and two
    reads 0.3 s apart agree."""
    readings = []

    def steady():
        extents = frame_extents(session, window)
        readings.append((*inner_origin(session, window), *inner_size(session, window), extents))
        return extents is not None and len(readings) > 1 and readings[-1] == readings[-2]
    wait_until("the window to settle", steady, interval=0.3)
    return readings[-1]


def check_window(session, window, screen, scale, label):
    left, top, width, height, (frame_left, frame_right, frame_top, frame_bottom) = \
        settled_geometry(session, window)
    failures = []
    outer = (left - frame_left, top - frame_top, left + width + frame_right, top + height + frame_bottom)
    if outer[0] < 0 or outer[1] < 0 or outer[2] > screen[0] or outer[3] > screen[1]:
        failures.append("%s: the window with its frame spans %s, off the %d x %d screen"
                        % (label, outer, *screen))
    factor = float(scale)
    create_left = left + round(CREATE[0] * factor)
    create_bottom = top + height - round((CREATE[1] - CREATE[3]) * factor)
    create_top = top + height - round(CREATE[1] * factor)
    create_right = create_left + round(CREATE[2] * factor)
    if create_top < top or create_right > left + width:
        failures.append("%s: Create (%d, %d) ... (%d, %d) is not inside the window's inner area %s"
                        % (label, create_left, create_top, create_right, create_bottom,
                           (left, top, left + width, top + height)))
    if create_top < 0 or create_bottom > screen[1] or create_right > screen[0]:
        failures.append("%s: Create (%d, %d) ... (%d, %d) is off the screen"
                        % (label, create_left, create_top, create_right, create_bottom))
    return failures


def run_once(session, picture, scale):
    session.start(picture, extra_env={"QT_SCALE_FACTOR": scale})
    try:
        return session.find_window(session.main_title)
    except DriverError:
        session.process.kill()
        session.process.wait()
        raise


def main(program, fixture):
    failures = []
    for screen in SCREENS:
        with Session(program, screen="%dx%dx24" % screen) as session:
            manager = start_window_manager(session)
            try:
                small = os.path.join(session.folder, "small.png")
                shutil.copyfile(fixture, small)
                large = os.path.join(session.folder, "large.png")
                write_grey_png(large, *LARGE)
                for scale in SCALES:
                    for name, picture in (("small picture", small), ("1920 x 1080 picture", large)):
                        label = "%d x %d at scale %s, %s" % (*screen, scale, name)
                        window = run_once(session, picture, scale)
                        failures += check_window(session, window, screen, scale, label)
                        # What the window does at its close is another test's: it goes at once.
                        session.process.kill()
                        session.process.wait()
                        session.wait_window_gone(window)
            finally:
                manager.terminate()
                manager.wait()
    return exit_status(failures)


if __name__ == "__main__":
    started = time.monotonic()
    status = main(sys.argv[1], sys.argv[2])
    print("%.1f s" % (time.monotonic() - started))
    sys.exit(status)
