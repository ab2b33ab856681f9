#!/usr/bin/env python3
"""Writes the drag pictures (one bitmap of eight 32 x 32 cells): channels or
descriptors, then log files; one item, then several; each accepted (a plus)
and refused (a no-entry sign). Run from this folder; the output is checked
in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import *  # noqa: E402,F401,F403


def channel_card(log_file):
    """A dragged item: a channel card or a log file page."""
    c = Canvas(14, 16)
    c.fill(0, 0, 13, 16, PAPER if log_file else WHITE)
    c.frame(0, 0, 13, 16, DARK_BLUE if not log_file else BROWN)
    if log_file:
        for y in (4, 7, 10, 13):
            c.line(2, y, 10, y, GREY)
    else:
        points = [(2, 11), (4, 6), (6, 9), (8, 3), (10, 8)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, BLUE)
    return c


def drag_picture(log_file, several, accepted):
    c = Canvas(32, 32)
    card = channel_card(log_file)
    if several:
        c.paste(card, 6, 0)
        c.paste(card, 3, 3)
        c.paste(card, 0, 6)
    else:
        c.paste(card, 0, 2)
    if accepted:
        c.disc(24, 24, 7, GREEN)
        c.fill(23, 19, 26, 30, WHITE)
        c.fill(19, 23, 30, 26, WHITE)
    else:
        c.disc(24, 24, 7, WHITE)
        c.ring(24, 24, 7, RED, 2)
        c.line(19, 19, 29, 29, RED, 2)
    return c


def main():
    strip(*(drag_picture(log_file, several, accepted)
            for log_file in (False, True) for several in (False, True) for accepted in (True, False))
          ).save('pictures/6580.bmp')


if __name__ == '__main__':
    main()
