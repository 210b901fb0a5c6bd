"""Drives the real Stampello program on a private Xvfb display, for end-to-end tests.

A test makes a Session (a display, a temporary working folder), starts the program in it,
waits for windows by title, types into them, clicks controls at their place inside the main
window, and asks windows to close the way a window manager would (WM_DELETE_WINDOW). Every
wait is bounded; a step that times out raises DriverError with what it waited for.
"""

import ctypes
import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

ABOUT_TITLE = "About ..."
CHOOSER_TITLE = "Stampello"
WAIT_SECONDS = 30
CANVAS_LEFT = 270
CANVAS_TOP = 10


class DriverError(Exception):
    pass


def wait_until(what, probe, timeout=WAIT_SECONDS, interval=0.05):
    """Calls probe until it returns something true, and returns that; raises after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise DriverError("timed out waiting for " + what)
        time.sleep(interval)


def settings_values(path):
    """The key = value pairs of a settings file the program wrote."""
    values = {}
    with open(path, "rb") as stored:
        for line in stored.read().decode("utf-8-sig").splitlines():
            if " = " in line:
                key, value = line.split(" = ", 1)
                values[key] = value
    return values


def write_rgb_png(path, width, height, rows):
    """Writes an 8-bit RGB PNG of `rows`: per row a filter byte (0) and width x 3 bytes."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def exit_status(failures):
    """Prints each failure and returns the test's exit status: 1 when there is any, else 0."""
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_IGNORE_X_ERRORS = _ERROR_HANDLER(lambda display, error: 0)


class Session:
    """One Xvfb display and one working folder; use as a context manager."""

    def __init__(self, program, screen="1280x1024x24"):
        self.program = program
        # The window's title is the program's name and build, as --version says them.
        self.main_title = subprocess.run([program, "--version"], capture_output=True, text=True,
                                         check=True, timeout=WAIT_SECONDS).stdout.strip()
        self.screen = screen
        self.folder = tempfile.mkdtemp(prefix="stampello-e2e-")
        self.workdir = os.path.join(self.folder, "work")
        os.mkdir(self.workdir)
        self.display = None
        self._xvfb = None
        self.process = None

    def __enter__(self):
        # -noreset: without it the server now and then dropped the program's first
        # connection at start (reset by peer, "could not connect to display"), between once
        # in 30 and once in 180 starts with three sessions side by side.
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise DriverError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self._xvfb is not None:
            self._xvfb.terminate()
            self._xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env.pop("WAYLAND_DISPLAY", None)
        return env

    # --- the program -------------------------------------------------------------------

    def start(self, *args, extra_env=None):
        """Starts the program in the working folder with `args`, and `extra_env` added to
        its environment."""
        env = self.env()
        env.update(extra_env or {})
        # The output goes to a file: a pipe nobody reads until the end could fill and stall
        # the program.
        with open(self._output_path(), "wb") as output:
            self.process = subprocess.Popen([self.program, *args], cwd=self.workdir, env=env,
                                            stdout=output, stderr=subprocess.STDOUT)

    def wait_for_exit(self, timeout=WAIT_SECONDS):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriverError("the program did not end") from None
        return self.process.returncode, self.output()

    def output(self):
        """What the program has printed so far, on standard output and error."""
        with open(self._output_path(), "rb") as output:
            return output.read().decode(errors="replace")

    def _output_path(self):
        return os.path.join(self.folder, "program-output.txt")

    # --- windows -----------------------------------------------------------------------

    def xdotool(self, *args):
        run = subprocess.run(["xdotool", *map(str, args)], env=self.env(), capture_output=True,
                             text=True, timeout=WAIT_SECONDS)
        return run.stdout.strip() if run.returncode == 0 else ""

    def shown_window(self, title):
        """The id of a visible window whose title is exactly `title`, or None."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % _regex(title))
        return ids.split()[0] if ids else None

    def find_window(self, title):
        """The id of a visible window whose title is exactly `title`, or raises, at once
        when the program has ended."""
        def shown():
            if self.process.poll() is not None:
                raise DriverError("the program ended (exit code %d) while waiting for window %s; "
                                  "it printed:\n%s" % (self.process.returncode, title, self.output()))
            return self.shown_window(title)
        return wait_until("window " + title, shown)

    def _viewable(self, window):
        run = subprocess.run(["xwininfo", "-id", str(window)], env=self.env(), capture_output=True,
                             text=True, timeout=WAIT_SECONDS)
        return "IsViewable" in run.stdout

    def _popups(self):
        # Qt names a window without a title after the program, as it does its 1 × 1 helper
        # window; only a popup among them is ever shown.
        name = '"%s":' % os.path.basename(self.program)
        run = subprocess.run(["xwininfo", "-root", "-children"], env=self.env(), capture_output=True,
                             text=True, timeout=WAIT_SECONDS)
        ids = [line.split()[0] for line in run.stdout.splitlines() if name in line.split()[1:2]]
        return [window for window in ids if self._viewable(window)]

    def wait_for_popup(self):
        """Waits until a popup menu of the program is on the screen, and returns its id."""
        return wait_until("a popup menu", lambda: (self._popups() or [None])[0])

    def wait_for_no_popup(self):
        wait_until("the popup menu to close", lambda: not self._popups())

    def wait_window_gone(self, window):
        wait_until("window %s to close" % window,
                   lambda: window not in self.xdotool("search", "--onlyvisible", "--name", ".").split())

    def geometry(self, window):
        """(x, y, width, height) of the window's inner area on the screen."""
        text = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def type_text(self, window, text):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("type", "--delay", "5", text)

    def key(self, window, *keys):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", *keys)

    def press(self, *keys):
        """Presses keys in whatever holds the keyboard, such as an open popup menu."""
        self.xdotool("key", *keys)

    def canvas_pixel(self, window, x, y):
        """(red, green, blue) of main canvas pixel (x, y) as the screen shows it."""
        left, top, _, _ = self.geometry(window)
        crop = "1x1+%d+%d" % (left + CANVAS_LEFT + x, top + CANVAS_TOP + y)
        run = subprocess.run(["import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
                             env=self.env(), capture_output=True, check=True, timeout=WAIT_SECONDS)
        return tuple(run.stdout[:3])

    def click(self, window, x, y, button=1, modifiers=()):
        """Clicks at (x, y) of the window's inner area, holding the modifier keys given
        (xdotool names: "shift", "ctrl", "alt"). Button 3 is the right button."""
        self.xdotool("mousemove", "--window", window, x, y)
        for key in modifiers:
            self.xdotool("keydown", key)
        self.xdotool("click", button)
        for key in reversed(modifiers):
            self.xdotool("keyup", key)

    def double_click(self, window, x, y):
        """Double-clicks at (x, y) of the window's inner area: two clicks of the left button
        80 ms apart, well within the desktop's double-click interval."""
        self.xdotool("mousemove", "--window", window, x, y)
        self.xdotool("click", "--repeat", "2", "--delay", "80", "1")

    def click_about_button(self, window):
        """Clicks "?", which spans x 230 … 260 and y H' − 30 … H' − 10 of the inner area."""
        _, _, _, height = self.geometry(window)
        self.click(window, 245, height - 20)

    def click_canvas(self, window, x, y, button=1, modifiers=()):
        """Clicks at picture pixel (x, y) of the main canvas, which stands at (270, 10)."""
        self.click(window, CANVAS_LEFT + x, CANVAS_TOP + y, button, modifiers)

    def request_close(self, window):
        """Asks the window to close, as a window manager's close box does."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        # A window that is already gone must not end this process (Xlib's default).
        x11.XSetErrorHandler(_IGNORE_X_ERRORS)
        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise DriverError("cannot open display " + self.display)
        try:
            event = _XEvent()
            event.client.type = 33  # ClientMessage
            event.client.window = int(window)
            event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.client.format = 32
            event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.client.data[1] = 0  # CurrentTime
            x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    def close_window(self, window):
        """Asks the window to close until it has gone. A request can go unheard: one that
        comes while the window is still being mapped, or while the program is busy."""
        def gone():
            if not self._viewable(window):
                return True
            self.request_close(window)
            return False
        wait_until("window %s to close" % window, gone, interval=0.5)

    def screenshot(self, path):
        """Saves the whole screen as a PNG (needs ImageMagick's import)."""
        subprocess.run(["import", "-window", "root", path], env=self.env(), check=True,
                       timeout=WAIT_SECONDS)

    # --- steps -------------------------------------------------------------------------

    def choose_file(self, path):
        """Answers the open file chooser with `path`."""
        chooser = self.find_window(CHOOSER_TITLE)
        # Qt's own chooser starts with the file name field focused: select what it holds,
        # type the path and accept.
        self.key(chooser, "ctrl+a")
        self.type_text(chooser, path)
        self.key(chooser, "Return")
        return chooser


def _regex(title):
    return "".join("\\" + c if c in "()[]{}.*+?^$|\\" else c for c in title)
