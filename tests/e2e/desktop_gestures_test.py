"""The real program under Xvfb with a window manager (openbox), as on a desktop where
Alt+click and Alt+wheel belong to the window manager: the colour picks of the canvas's
right-click menu reach the program there, and Ctrl+Z takes the last one back.

It picks the text colour, an outline and then a box through the menu, each at its own
canvas pixel (the colour is read off the screen first), undoes the box with Ctrl+Z, closes
the window and checks what the settings file holds.

Usage: desktop_gestures_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import subprocess
import sys

from stampello_driver import CANVAS_LEFT, CANVAS_TOP, Session, exit_status, settings_values, wait_until

# The menu: "left", "center", "right", separator, "top", "middle", "bottom", separator, then
# the picks. The first Down lights the first item; separators are passed over.
MENU_DOWNS = {"text": 7, "box": 8, "outline": 9}
TEXT_AT, OUTLINE_AT, BOX_AT = (2, 2), (61, 33), (2, 33)


def start_window_manager(session):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=session.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def managing():
        run = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=session.env(),
                             capture_output=True, text=True)
        return "window id" in run.stdout
    wait_until("the window manager", managing)
    return manager


def inner_origin(session, window):
    """Where the window's inner area starts on the screen. Asked of xwininfo: under a
    reparenting window manager xdotool counts the frame's offset twice."""
    run = subprocess.run(["xwininfo", "-id", str(window)], env=session.env(), capture_output=True,
                         text=True, check=True)
    values = dict(line.strip().split(":", 1) for line in run.stdout.splitlines() if "Absolute upper-left" in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def screen_pixel(session, x, y):
    run = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "rgb:-"],
                         env=session.env(), capture_output=True, check=True)
    return tuple(run.stdout[:3])


def steady_pixel(session, window, at):
    """The colour of canvas pixel `at` once two reads agree, packed as the settings store it."""
    readings = []
    left, top = inner_origin(session, window)

    def steady():
        readings.append(screen_pixel(session, left + CANVAS_LEFT + at[0], top + CANVAS_TOP + at[1]))
        return len(readings) > 1 and readings[-1] == readings[-2]
    wait_until("the canvas to settle", steady, interval=0.2)
    red, green, blue = readings[-1]
    return red + green * 256 + blue * 65536


def pick_from_menu(session, window, what, at):
    colour = steady_pixel(session, window, at)
    session.click_canvas(window, *at, button=3)
    session.wait_for_popup()
    session.press(*(["Down"] * MENU_DOWNS[what]), "Return")
    session.wait_for_no_popup()
    return colour


def main(program, fixture):
    with Session(program) as session:
        manager = start_window_manager(session)
        try:
            picture = os.path.join(session.folder, "ep.png")
            shutil.copyfile(fixture, picture)
            session.start()
            session.choose_file(picture)
            window = session.find_window(session.main_title)

            text = pick_from_menu(session, window, "text", TEXT_AT)
            outline = pick_from_menu(session, window, "outline", OUTLINE_AT)
            pick_from_menu(session, window, "box", BOX_AT)
            session.key(window, "ctrl+z")

            session.close_window(window)
            code, output = session.wait_for_exit()
            values = settings_values(os.path.join(session.workdir, "Stampello.ini"))
        finally:
            manager.terminate()
            manager.wait()

    failures = []
    if code != 0:
        failures.append("exit code %d, output:\n%s" % (code, output))
    if values.get("cText") != str(text):
        failures.append("cText = %s, expected the picked %d" % (values.get("cText"), text))
    # An outline of a colour is stored as the colour's bitwise complement.
    if values.get("bText") != str(~outline):
        failures.append("bText = %s, expected the outline %d (the box undone)" % (values.get("bText"), ~outline))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
