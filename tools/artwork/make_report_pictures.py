#!/usr/bin/env python3
"""Draws the three pictures of the PDF credit report with ImageMagick.

The pictures are our own artwork: a waveform mark of rounded bars and the
program's name set in OSP-DIN (Debian's fonts-opendin). They were generated
once and are checked in under resources/images/; run this again only to
change them:

    python3 tools/artwork/make_report_pictures.py resources/images

Pixel sizes matter: the report draws the header at 23 % and the other two at
20 % of their pixel size, so they fill 276 x 69, 216 x 34 and 148 x 22 points.
"""

import math
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/opendin/OSP-DIN.ttf"
ACCENT = (0x29, 0xab, 0xe2)
DARK = "#3a3a3a"
GREY = "#777777"

# Relative heights of the eleven bars of the waveform mark.
MARK_BARS = [0.30, 0.55, 0.80, 0.45, 1.00, 0.70, 0.90, 0.40, 0.65, 0.35, 0.20]


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def bar(x, centre_y, width, height, colour):
    top = centre_y - height / 2
    radius = width / 2
    return ["-fill", colour, "-draw",
            "roundrectangle %d,%d %d,%d %d,%d" % (x, top, x + width, top + height, radius, radius)]


def mark(x, centre_y, bar_width, gap, full_height, colour):
    args = []
    for i, share in enumerate(MARK_BARS):
        args += bar(x + i * (bar_width + gap), centre_y, bar_width, max(bar_width, full_height * share), colour)
    return args


def text(x, y, size, colour, words, kerning=0):
    return ["-font", FONT, "-pointsize", str(size), "-kerning", str(kerning),
            "-fill", colour, "-annotate", "+%d+%d" % (x, y), words]


def save(width, height, drawing, path):
    command = ["convert", "-size", "%dx%d" % (width, height), "xc:white"]
    command += drawing
    command += ["-strip", "-sampling-factor", "4:4:4", "-quality", "90", path]
    subprocess.run(command, check=True)


def header(path):
    drawing = mark(20, 150, 16, 10, 240, hex_colour(ACCENT))
    drawing += text(330, 150, 118, DARK, "Vellum Publisher")
    drawing += text(336, 236, 58, hex_colour(ACCENT), "CREDIT REPORT", kerning=14)
    save(1200, 300, drawing, path)


def credits_strip(path):
    # A waveform that fades in from the left, ending at the right margin.
    count, bar_width, gap = 60, 10, 8
    start = 1080 - count * (bar_width + gap) + gap - 2
    drawing = []
    for i in range(count):
        t = i / (count - 1)
        envelope = 0.25 + 0.75 * abs(math.sin(i * 0.37) * math.cos(i * 0.11))
        colour = hex_colour(mix((0xd8, 0xee, 0xf8), ACCENT, t))
        drawing += bar(start + i * (bar_width + gap), 85, bar_width, 150 * envelope, colour)
    save(1080, 170, drawing, path)


def footer(path):
    drawing = mark(270, 55, 8, 5, 90, hex_colour(ACCENT))
    drawing += text(426, 75, 58, GREY, "Vellum Publisher")
    save(740, 110, drawing, path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/images"
    header(folder + "/ReportHeader.jpg")
    credits_strip(folder + "/ReportCredits.jpg")
    footer(folder + "/ReportFooter.jpg")


if __name__ == "__main__":
    main()
