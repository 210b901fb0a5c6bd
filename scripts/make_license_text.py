#!/usr/bin/env python3
"""Writes assets/license.txt: the licence notices of the open-source components
Stampello is built with and links, taken from the Debian copyright files of this
machine (/usr/share/doc/<package>/copyright). UTF-8 with CR LF line ends.

Run from anywhere after the packages of scripts/deps are installed:
    python3 scripts/make_license_text.py
"""

import os
import re

DOC = "/usr/share/doc"
RULE = "-" * 72
MAX_COPYRIGHT_LINES = 8

# (component, package, paragraph "Files:" value, licence names to quote; None = the
# paragraph's own).  Files that do not follow the machine-readable format give a line
# range instead of a paragraph.
COMPONENTS = [
    ("Qt 6", "libqt6core6", "*", ["LGPL-3", "GPL-2"]),
    ("zlib", "zlib1g", "*", None),
    ("libpng", "libpng16-16", "*", None),
    ("libjpeg-turbo", "libjpeg62-turbo", "BUILDING.md", ["BSD-BY-LC-NE", "BSD-3-clause", "Zlib"]),
    ("libwebp", "libwebp7", ("Copyright:", None), None),
    ("giflib", "libgif7", "*", None),
    ("LibTIFF", "libtiff6", "*", None),
    ("libavif", "libavif15", "*", None),
    ("Expat", "libexpat1", "*", None),
    ("FreeType", "libfreetype6", "*", ["FTL"]),
    ("HarfBuzz", "libharfbuzz0b", "*", None),
    ("FriBidi", "libfribidi0", "*", None),
    ("Fontconfig", "libfontconfig1", ("Copyright:", None), None),
    ("GLib", "libglib2.0-0", "*", ["LGPL-2.1+"]),
    ("ICU", "libicu72", "*", None),
    ("PCRE2", "libpcre2-16-0", "*", None),
    ("double-conversion", "libdouble-conversion3", "*", None),
    ("MD4C", "libmd4c0", "*", None),
    ("BLAKE2 (libb2)", "libb2-1", "*", None),
    ("Zstandard", "libzstd1", "*", None),
    ("Brotli", "libbrotli1", "*", None),
    ("Graphite2", "libgraphite2-3", "*", None),
    ("xkbcommon", "libxkbcommon0", ("Copyright 1985", "Copyright (c) 1993"), None),
    ("XCB", "libxcb1", ("Copyright (C) 2001", None), None),
    ("D-Bus", "libdbus-1-3", "*", None),
    ("LZ4", "liblz4-1", "*", None),
    ("XZ Utils (liblzma)", "liblzma5", "*", None),
]


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n", text) if p.strip()]


def fields(paragraph):
    """Field name -> (first line value, continuation lines) of a DEP-5 paragraph."""
    result, name = {}, None
    for line in paragraph.split("\n"):
        if line[:1] in (" ", "\t") and name:
            result[name][1].append(line)
        elif ":" in line:
            name, value = line.split(":", 1)
            result[name] = (value.strip(), [])
    return result


def body(lines):
    out = []
    for line in lines:
        line = line.strip()
        out.append("" if line == "." else line)
    return out


def standalone_licence(paras, name):
    for p in paras:
        f = fields(p)
        if "License" in f and "Files" not in f and f["License"][0] == name and f["License"][1]:
            return body(f["License"][1])
    return None


def notice_dep5(text, files, licences):
    paras = paragraphs(text)
    main = next(fields(p) for p in paras if fields(p).get("Files", ("",))[0].split()[:1] == [files])
    first, more = main["Copyright"]
    copyright_lines = ([first] if first else []) + [l.strip() for l in more]
    if len(copyright_lines) > MAX_COPYRIGHT_LINES:
        copyright_lines = copyright_lines[:MAX_COPYRIGHT_LINES] + ["and others"]
    out = ["Copyright: " + copyright_lines[0]] + ["           " + l for l in copyright_lines[1:]]
    name, inline = main["License"]
    out += ["", "License: " + (" or ".join(licences) if licences else name), ""]
    if inline and not licences:
        out += body(inline)
    else:
        for each in licences or re.split(r"\s+(?:or|and)\s+", name):
            text_of = standalone_licence(paras, each)
            if text_of:
                if licences and len(licences) > 1:
                    out += ["[" + each + "]", ""]
                out += text_of + [""]
    while out and not out[-1]:
        out.pop()
    return out


def notice_plain(text, start, stop):
    lines = text.split("\n")
    begin = next(i for i, l in enumerate(lines) if l.startswith(start))
    if start == "Copyright:":
        begin += 1
    end = next((i for i, l in enumerate(lines) if stop and i > begin and l.startswith(stop)), len(lines))
    out = [l.rstrip() for l in lines[begin:end]]
    while out and not out[0]:
        out.pop(0)
    while out and not out[-1]:
        out.pop()
    return out


def main():
    lines = [
        "; Licence notices of the open-source components that Stampello is built with",
        "; and links at run time, as packaged by Debian; the complete texts of the GNU",
        "; licences are in /usr/share/common-licenses on Debian systems.",
        ";" + RULE,
        "",
        "This program makes use of the following components:",
        "",
    ]
    for component, package, where, licences in COMPONENTS:
        with open(os.path.join(DOC, package, "copyright"), encoding="utf-8") as f:
            text = f.read().replace("\t", "    ")
        if isinstance(where, tuple):
            notice = notice_plain(text, *where)
        else:
            notice = notice_dep5(text, where, licences)
        lines += [RULE, "Component: " + component, RULE, ""] + notice + [""]
    lines += ["", ""]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "license.txt")
    with open(out, "wb") as f:
        f.write("\r\n".join(lines).encode("utf-8"))


if __name__ == "__main__":
    main()
