#!/usr/bin/env python3
"""Draws the About logo (assets/logo.png, 128 x 128) and the program icon
(assets/icon.png, 64 x 64): a yellow folder bearing a blue counter display that
shows 1 2 3. Standard library only; edges are smoothed by supersampling.

Run from anywhere: python3 scripts/make_about_logo.py
"""

import os
import struct
import zlib

# Every shape is described on a 128 x 128 grid and sampled at any output size.
DESIGN = 128.0
SUBSAMPLES = 4  # per axis, per output pixel

FOLDER_BACK = (214, 160, 20)
FOLDER_FRONT = (252, 202, 50)
FOLDER_EDGE = (170, 118, 10)
DISPLAY_EDGE = (18, 40, 110)
DISPLAY = (36, 84, 200)
SEGMENT = (220, 238, 255)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def slanted_front(x0, y0, x1, y1, slant):
    """The folder's front flap: a box whose top edge leans back by `slant`."""
    def inside(x, y):
        if y < y0 or y > y1:
            return False
        t = (y - y0) / (y1 - y0)
        left = x0 + slant * (1 - t)
        return left <= x <= x1
    return inside


# Seven segments of a digit cell, as boxes relative to the cell's top-left corner.
SEG_W, SEG_H, SEG_T = 14.0, 26.0, 3.4
SEGMENTS = {
    "a": (SEG_T, 0, SEG_W - SEG_T, SEG_T),
    "b": (SEG_W - SEG_T, SEG_T, SEG_W, SEG_H / 2),
    "c": (SEG_W - SEG_T, SEG_H / 2, SEG_W, SEG_H - SEG_T),
    "d": (SEG_T, SEG_H - SEG_T, SEG_W - SEG_T, SEG_H),
    "e": (0, SEG_H / 2, SEG_T, SEG_H - SEG_T),
    "f": (0, SEG_T, SEG_T, SEG_H / 2),
    "g": (SEG_T, SEG_H / 2 - SEG_T / 2, SEG_W - SEG_T, SEG_H / 2 + SEG_T / 2),
}
DIGITS = {"1": "bc", "2": "abged", "3": "abgcd"}


def digit_shape(digit, left, top):
    boxes = [SEGMENTS[s] for s in DIGITS[digit]]

    def inside(x, y):
        u, v = x - left, y - top
        return any(x0 <= u <= x1 and y0 <= v <= y1 for x0, y0, x1, y1 in boxes)
    return inside


# Layers from back to front; the topmost shape that covers a point gives its colour.
LAYERS = [
    (rounded_rect(10, 22, 56, 44, 6), FOLDER_EDGE),          # tab outline
    (rounded_rect(12, 24, 54, 44, 5), FOLDER_BACK),          # tab
    (rounded_rect(8, 32, 120, 112, 7), FOLDER_EDGE),         # back outline
    (rounded_rect(10, 34, 118, 110, 6), FOLDER_BACK),        # back
    (slanted_front(6, 46, 122, 114, 10), FOLDER_EDGE),       # front outline
    (slanted_front(8, 48, 120, 112, 10), FOLDER_FRONT),      # front
    (rounded_rect(26, 58, 108, 102, 7), DISPLAY_EDGE),       # display frame
    (rounded_rect(29, 61, 105, 99, 5), DISPLAY),             # display glass
    (digit_shape("1", 36, 67), SEGMENT),
    (digit_shape("2", 60, 67), SEGMENT),
    (digit_shape("3", 84, 67), SEGMENT),
]


def colour_at(x, y):
    for inside, colour in reversed(LAYERS):
        if inside(x, y):
            return colour
    return None


def render(size):
    scale = DESIGN / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    x = (px + (sx + 0.5) / SUBSAMPLES) * scale
                    y = (py + (sy + 0.5) / SUBSAMPLES) * scale
                    c = colour_at(x, y)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        covered += 1
            if covered:
                # Straight alpha: the colour is the mean of the covered samples only.
                row += bytes((r // covered, g // covered, b // covered,
                              (covered * 255 + SUBSAMPLES * SUBSAMPLES // 2) // (SUBSAMPLES * SUBSAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png_bytes(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    for name, size in (("logo.png", 128), ("icon.png", 64)):
        with open(os.path.join(assets, name), "wb") as out:
            out.write(png_bytes(render(size), size))


if __name__ == "__main__":
    main()
