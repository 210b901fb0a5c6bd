#!/usr/bin/env python3
"""Draws the two list-view overlay pictures as opaque 8-bit RGB PNG files.

assets/watched_label.png   71 x 18  "ANGESEHEN" (a "watched" mark)
assets/duration_badge.png  36 x 14  "33:06" (a video duration)

Light grey capitals on black from a small built-in pixel font. The text is drawn at four
times the size, placed on half pixels, and averaged down, which smooths its edges; the
margins keep the outermost rows and columns black. Python standard library only.
"""

import os
import struct
import zlib

SCALE = 4
INK = 200  # light grey

# 5 x 7 pixel font, one string per row, "#" = ink.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    ":": [".", ".", "#", ".", "#", ".", "."],
}


def text_mask(text):
    """The text as rows of 0/1 at font size, one blank column between glyphs."""
    rows = [[] for _ in range(7)]
    for index, char in enumerate(text):
        if index:
            for row in rows:
                row.append(0)
        for y, line in enumerate(GLYPHS[char]):
            rows[y].extend(1 if c == "#" else 0 for c in line)
    return rows


def render(text, width, height):
    """Grey levels of the text centred on a black width x height picture."""
    mask = text_mask(text)
    text_w, text_h = len(mask[0]), len(mask)
    big_w, big_h = width * SCALE, height * SCALE
    # Centre in units of the large picture, so a half-pixel offset survives the averaging.
    left = (big_w - text_w * SCALE) // 2
    top = (big_h - text_h * SCALE) // 2
    big = [[0] * big_w for _ in range(big_h)]
    for y in range(text_h):
        for x in range(text_w):
            if mask[y][x]:
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        big[top + y * SCALE + dy][left + x * SCALE + dx] = INK
    small = []
    for y in range(height):
        row = []
        for x in range(width):
            total = sum(big[y * SCALE + dy][x * SCALE + dx] for dy in range(SCALE) for dx in range(SCALE))
            row.append(total // (SCALE * SCALE))
        small.append(row)
    for x in range(width):
        assert small[0][x] == 0 and small[-1][x] == 0, "text touches the top or bottom edge"
    for y in range(height):
        assert small[y][0] == 0 and small[y][-1] == 0, "text touches the left or right edge"
    return small


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, grey_rows):
    height, width = len(grey_rows), len(grey_rows[0])
    raw = b"".join(b"\x00" + bytes(v for g in row for v in (g, g, g)) for row in grey_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    # Half-pixel vertical offsets (odd margins at 4x) smooth the horizontal strokes.
    write_png(os.path.join(assets, "watched_label.png"), render("ANGESEHEN", 71, 18))
    write_png(os.path.join(assets, "duration_badge.png"), render("33:06", 36, 14))


if __name__ == "__main__":
    main()
