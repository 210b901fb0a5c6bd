"""The real program under Xvfb: choose a picture, work on the canvas, open and close the
About dialog, double-click "Create", close the window.

On the canvas it picks the text colour with a shift-click (the colour is read off the
screen first) and puts the anchor point on the right edge through the right-click menu.
The About dialog is closed once by the window system's close request, which must leave
the program running without writing its settings, and once with "Okay".
The second press of the double-click lands on the button while it reads "Stop": it must not
stop the series. At the end it checks the 51 files of the series beside the picture and the
bytes of the settings file written in the folder the program was started from.

Usage: create_series_test.py <stampello program> <picture fixture, 64 x 36>
"""

import os
import shutil
import sys

from stampello_driver import ABOUT_TITLE, CHOOSER_TITLE, DriverError, Session, exit_status, wait_until

PICTURE_WIDTH, PICTURE_HEIGHT = 64, 36
PICK_AT = (2, 2)
MENU_AT = (40, 20)


# Inner-area coordinates of the middle of "Create", which spans x 10 … 230 and
# y H' − 30 … H' − 10.
def create_button_middle(inner_height):
    return 120, inner_height - 20


def okay_button_middle(about_geometry):
    # The bottom row of the About dialog holds "Credits", "License" and "Okay" side by side
    # in equal parts.
    _, _, width, height = about_geometry
    return width * 5 // 6, height - 17


def expected_settings(x_text, colour):
    lines = ["xText = %d" % x_text, "yText = 18", "cText = %d" % colour, "bText = 268435455",
             "FontName = Arial", "FontSize = 80", "PreText = ", "SufText = ", "Border = 2",
             "RangeStart = 1", "RangeStop = 50", "zero = 3", "Anchor = 4", "LastText = End",
             "Format = 0", "Hud = 0", "Alpha = 255",
             "DesignWidth = %d" % PICTURE_WIDTH, "DesignHeight = %d" % PICTURE_HEIGHT]
    return b"\xef\xbb\xbf\r\n" + b"".join(line.encode() + b"\r\n" for line in lines)


def pick_text_colour(session, window):
    """Shift-clicks a canvas pixel and returns its colour as the settings store it."""
    # The first frame may still be on its way to the screen: wait until two reads agree.
    readings = []
    def steady():
        readings.append(session.canvas_pixel(window, *PICK_AT))
        return len(readings) > 1 and readings[-1] == readings[-2]
    wait_until("the canvas to settle", steady, interval=0.2)
    red, green, blue = readings[-1]
    session.click_canvas(window, *PICK_AT, modifiers=("shift",))
    return red + green * 256 + blue * 65536


def choose_right_from_position_menu(session, window):
    session.click_canvas(window, *MENU_AT, button=3)
    session.wait_for_popup()
    # Items: "left", "center", "right", separator, "top", "middle", "bottom".
    session.press("Down", "Down", "Down", "Return")
    session.wait_for_no_popup()


def close_about_both_ways(session, window):
    session.click_about_button(window)
    session.close_window(session.find_window(ABOUT_TITLE))
    if session.process.poll() is not None:
        raise DriverError("closing the About dialog ended the program")
    if os.path.exists(os.path.join(session.workdir, "Stampello.ini")):
        raise DriverError("closing the About dialog wrote the settings file")

    session.click_about_button(window)
    about = session.find_window(ABOUT_TITLE)
    session.click(about, *okay_button_middle(session.geometry(about)))
    session.wait_window_gone(about)


def main(program, fixture):
    with Session(program) as session:
        pictures = os.path.join(session.folder, "pictures")
        os.mkdir(pictures)
        picture = os.path.join(pictures, "ep.png")
        shutil.copyfile(fixture, picture)

        session.start()
        session.choose_file(picture)
        window = session.find_window(session.main_title)
        _, _, width, height = session.geometry(window)
        if (width, height) != (PICTURE_WIDTH + 280, 760):
            raise DriverError("window is %d x %d" % (width, height))

        colour = pick_text_colour(session, window)
        choose_right_from_position_menu(session, window)
        close_about_both_ways(session, window)

        expected = ["ep.%05d.png" % n for n in range(1, 51)] + ["ep.End.png"]
        session.double_click(window, *create_button_middle(height))
        # The 80-point label is cut by the small picture's edges: the question before
        # writing is answered "Write Anyway".
        question = session.find_window(CHOOSER_TITLE)
        session.key(question, "alt+w")
        session.wait_window_gone(question)
        wait_until("the series", lambda: all(
            os.path.exists(os.path.join(pictures, name)) for name in expected))

        # The last file appears before the series has ended; a close request meanwhile
        # closes the window once it has.
        session.close_window(window)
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
    wanted = expected_settings(PICTURE_WIDTH - 1, colour)
    if settings != wanted:
        failures.append("Stampello.ini holds %r, expected %r" % (settings, wanted))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
