#!/usr/bin/env python3
"""Draws the program icon for the desktop's icon theme at the usual sizes:
packaging/icons/<size>x<size>.png, installed as
share/icons/hicolor/<size>x<size>/apps/<application id>.png.

The icon is the one the program carries (assets/icon.png, 64 x 64), drawn from the same
shapes by scripts/make_about_logo.py at each size rather than scaled from that picture, so
small sizes stay sharp and large ones smooth. The 64 x 64 one is checked to be the
program's own, byte for byte.

Run from anywhere: python3 scripts/make_icons.py
"""

import os
import sys

SCRIPTS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, SCRIPTS)

import make_about_logo  # noqa: E402  (found beside this script)

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    repo = os.path.join(SCRIPTS, "..")
    icons = os.path.join(repo, "packaging", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in SIZES:
        png = make_about_logo.png_bytes(make_about_logo.render(size), size)
        with open(os.path.join(icons, "%dx%d.png" % (size, size)), "wb") as out:
            out.write(png)
        if size == 64:
            with open(os.path.join(repo, "assets", "icon.png"), "rb") as carried:
                if carried.read() != png:
                    sys.exit("the 64 x 64 icon differs from assets/icon.png: redraw both with "
                             "scripts/make_about_logo.py first")


if __name__ == "__main__":
    main()
