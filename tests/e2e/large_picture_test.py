"""The real program under Xvfb on a 1920 x 1080 screen, with a picture as large as the screen.

The window must fit the screen: it lies inside it, "Create" is clickable and writes the series,
and a click near the bottom-right of the (reduced) canvas places the anchor near picture pixel
(1800, 1000). Then "Load Image" with a 640 x 360 picture gives back the layout's own window,
920 x 760, with the canvas showing the picture pixel for pixel.

Usage: large_picture_test.py <stampello program>
"""

import os
import sys

from stampello_driver import (CHOOSER_TITLE, DriverError, Session, exit_status, settings_values, wait_until,
                              write_rgb_png)

SCREEN = (1920, 1080)
LARGE = (1920, 1080)
SMALL = (640, 360)
# Where the anchor is placed, in picture pixels, and the view pixel of the reduced canvas that
# shows it: 1640 x 922 view pixels show the 1920 x 1080 picture on this screen.
ANCHOR_AT = (1800, 1000)
CANVAS_VIEW = (1640, 922)


def colour(x, y):
    return (x * 255 // 1919) & 255, (y * 255 // 1079) & 255, (x + 2 * y) & 255


def write_png(path, width, height):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(colour(x, y))
    write_rgb_png(path, width, height, rows)


def view_pixel(picture, view, length):
    """The view pixel whose area holds the centre of picture pixel `picture`."""
    return (2 * picture + 1) * view // (2 * length)


def wait_until_shown(session, title, seconds=2):
    try:
        return wait_until("window " + title, lambda: session.shown_window(title), timeout=seconds)
    except DriverError:
        return None


def inside_screen(session, window):
    x, y, width, height = session.geometry(window)
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


def main(program):
    failures = []
    with Session(program, screen="%dx%dx24" % SCREEN) as session:
        pictures = os.path.join(session.folder, "pictures")
        os.mkdir(pictures)
        large = os.path.join(pictures, "large.png")
        small = os.path.join(pictures, "small.png")
        write_png(large, *LARGE)
        write_png(small, *SMALL)
        # A short series: three numbers and the last text.
        with open(os.path.join(session.workdir, "Stampello.ini"), "wb") as ini:
            ini.write(b"\xef\xbb\xbf\r\nRangeStart = 1\r\nRangeStop = 3\r\n")

        session.start()
        session.choose_file(large)
        window = session.find_window(session.main_title)
        _, _, width, height = session.geometry(window)
        if not inside_screen(session, window):
            failures.append("the window %s reaches beyond the screen" % (session.geometry(window),))

        x = view_pixel(ANCHOR_AT[0], CANVAS_VIEW[0], LARGE[0])
        y = view_pixel(ANCHOR_AT[1], CANVAS_VIEW[1], LARGE[1])
        session.click_canvas(window, x, y)

        series = ["large.%05d.png" % n for n in (1, 2, 3)] + ["large.End.png"]
        session.click(window, 120, height - 20)  # "Create"
        # Each file of this picture passes the 2 MB a video site takes: the window asks first.
        question = session.find_window("Stampello")
        session.key(question, "alt+w")  # "Write Anyway"
        session.wait_window_gone(question)
        wait_until("the series", lambda: all(
            os.path.exists(os.path.join(pictures, name)) for name in series), timeout=120)

        # The last file appears before the writer returns, and a click meanwhile is dropped:
        # click "Load Image" until its chooser opens.
        def chooser_opened():
            session.click(window, 135, 20)
            return wait_until_shown(session, CHOOSER_TITLE)
        wait_until("the picture chooser", chooser_opened, interval=0.5)
        session.choose_file(small)
        wait_until("the window to fit the small picture",
                   lambda: session.geometry(window)[2:] == (SMALL[0] + 280, 760))
        if not inside_screen(session, window):
            failures.append("after loading, the window %s reaches beyond the screen" %
                            (session.geometry(window),))
        # Pixel for pixel: away from the label in the middle, the canvas shows the picture.
        def shown_exactly():
            return all(session.canvas_pixel(window, px, py) == colour(px, py)
                       for px, py in ((0, 0), (639, 359), (5, 300), (600, 20)))
        try:
            wait_until("the canvas to show the small picture pixel for pixel", shown_exactly,
                       timeout=10, interval=0.2)
        except DriverError as error:
            failures.append(str(error))

        session.close_window(window)
        code, output = session.wait_for_exit()
        values = settings_values(os.path.join(session.workdir, "Stampello.ini"))

    if code != 0:
        failures.append("exit code %d, output:\n%s" % (code, output))
    anchor = (int(values.get("xText", "-1")), int(values.get("yText", "-1")))
    if abs(anchor[0] - ANCHOR_AT[0]) > 2 or abs(anchor[1] - ANCHOR_AT[1]) > 2:
        failures.append("the anchor is at %s, not near %s" % (anchor, ANCHOR_AT))
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
