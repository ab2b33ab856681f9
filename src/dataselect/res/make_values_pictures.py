#!/usr/bin/env python3
"""Writes the Values window's tool-bar pictures: Main Cursor Value (the value
where the cursor line crosses a trace), Datum Cursor Value (the same at the
dashed datum line) and Show Track (a small circuit). The Delta Value picture
is the numeric list's (the gauges' 6431). Run from this folder; the outputs
are checked in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import *  # noqa: E402,F401,F403


def trace(c):
    """A trace rising across the picture."""
    c.line(0, 12, 5, 10, GREEN)
    c.line(5, 10, 10, 5, GREEN)
    c.line(10, 5, 15, 3, GREEN)


def main_cursor():
    """The solid cursor line and the dot where it meets the trace."""
    c = Canvas(16, 16)
    trace(c)
    c.line(8, 0, 8, 15, BLUE, 1)
    c.disc(8, 7, 2, RED)
    return c


def datum_cursor():
    """The dashed datum line and the dot where it meets the trace."""
    c = Canvas(16, 16)
    trace(c)
    for y in range(0, 16, 3):
        c.line(8, y, 8, y + 1, RED)
    c.disc(8, 7, 2, BLUE)
    return c


def show_track():
    """A closed circuit with the car on it."""
    c = Canvas(16, 16)
    c.ring(7.5, 7.5, 7, BLACK, 1.5)
    c.disc(13, 6, 2, RED)
    return c


def main():
    main_cursor().save('values/6350.bmp')
    datum_cursor().save('values/6430.bmp')
    show_track().save('values/6526.bmp')


if __name__ == '__main__':
    main()
