#!/usr/bin/env python3
"""Writes the numeric list's tool-bar pictures: Show Datum (a second cursor
line beside the cursor) and Show Delta (a delta between two lines). Run from
this folder; the outputs are checked in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import *  # noqa: E402,F401,F403


def datum():
    """The datum: a dashed line beside the solid cursor line."""
    c = Canvas(16, 16)
    c.line(10, 1, 10, 14, BLUE, 2)
    for y in range(1, 15, 3):
        c.line(4, y, 4, y + 1, RED, 2)
    return c


def delta():
    """The distance between the two lines: a delta."""
    c = Canvas(16, 16)
    c.line(1, 1, 1, 14, RED)
    c.line(14, 1, 14, 14, BLUE)
    c.line(7, 4, 3, 12, BLACK, 2)
    c.line(8, 4, 12, 12, BLACK, 2)
    c.line(3, 12, 12, 12, BLACK, 2)
    return c


def main():
    datum().save('pictures/6346.bmp')
    delta().save('pictures/6431.bmp')


if __name__ == '__main__':
    main()
