#!/usr/bin/env python3
"""Writes the channel views' and dialogs' pictures: list images, tool-bar
images, status marks and the select-channel button (normal, then greyed).
Run from this folder; the outputs are checked in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import *  # noqa: E402,F401,F403


def trace():
    """An ordinary channel: a trace on a small graph."""
    c = Canvas(16, 16)
    c.fill(1, 2, 15, 14, WHITE)
    c.frame(1, 2, 15, 14, GREY)
    points = [(2, 10), (4, 6), (6, 9), (8, 4), (10, 8), (12, 5), (13, 7)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, BLUE)
    return c


def maths():
    """A maths channel: a sigma."""
    c = Canvas(16, 16)
    c.line(3, 2, 12, 2, DARK_GREEN, 2)
    c.line(4, 3, 8, 8, DARK_GREEN, 2)
    c.line(8, 8, 4, 12, DARK_GREEN, 2)
    c.line(3, 13, 12, 13, DARK_GREEN, 2)
    return c


def sheet():
    """A setup-sheet channel: a small spreadsheet."""
    c = Canvas(16, 16)
    c.fill(1, 2, 15, 14, WHITE)
    c.fill(1, 2, 15, 5, GREEN)
    for y in (5, 8, 11, 13):
        c.line(1, y, 14, y, GREY)
    for x in (1, 6, 10, 14):
        c.line(x, 2, x, 13, GREY)
    return c


def details():
    """A details channel: an information mark."""
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7, BLUE)
    c.fill(7, 3, 9, 5, WHITE)
    c.fill(7, 6, 9, 12, WHITE)
    c.fill(6, 11, 10, 12, WHITE)
    return c


def tree_lines(c):
    c.fill(1, 1, 5, 4, BROWN)
    c.line(2, 4, 2, 13, GREY)
    for y in (7, 12):
        c.line(3, y, 5, y, GREY)
        c.fill(6, y - 1, 8, y + 1, BLUE)


# Black strokes at the right: "A" over "Z", and "1" over "2".
A_OVER_Z = ((10, 6, 12, 1), (12, 1, 14, 6), (11, 4, 13, 4),
            (10, 9, 14, 9), (14, 9, 10, 14), (10, 14, 14, 14))
ONE_OVER_TWO = ((12, 1, 12, 6), (11, 2, 12, 1), (10, 9, 13, 9),
                (13, 9, 13, 11), (13, 11, 10, 14), (10, 14, 14, 14))


def strokes(c, lines):
    for x0, y0, x1, y1 in lines:
        c.line(x0, y0, x1, y1, BLACK)
    return c


def category_alphabetic():
    c = Canvas(16, 16)
    tree_lines(c)
    return strokes(c, A_OVER_Z)


def category_logged():
    c = Canvas(16, 16)
    tree_lines(c)
    return strokes(c, ONE_OVER_TWO)


def list_alphabetic():
    c = Canvas(16, 16)
    for y in (2, 6, 10):
        c.fill(1, y, 3, y + 2, BLUE)
        c.line(4, y, 8, y, GREY)
        c.line(4, y + 1, 8, y + 1, GREY)
    return strokes(c, A_OVER_Z)


def cross():
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7, RED)
    c.line(4, 4, 11, 11, WHITE, 2)
    c.line(11, 4, 4, 11, WHITE, 2)
    return c


def tick():
    c = Canvas(16, 16)
    c.line(2, 8, 6, 12, GREEN, 2)
    c.line(6, 12, 13, 3, GREEN, 2)
    return c


def question():
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7, YELLOW)
    c.line(5, 5, 7, 3, BLACK)
    c.line(7, 3, 9, 3, BLACK)
    c.line(9, 3, 10, 5, BLACK)
    c.line(10, 5, 8, 8, BLACK)
    c.line(8, 8, 8, 9, BLACK)
    c.fill(7, 11, 9, 13, BLACK)
    return c


def browse():
    """The select-channel button: a list with a pointer."""
    c = Canvas(16, 16)
    c.fill(2, 2, 12, 14, WHITE)
    c.frame(2, 2, 12, 14, GREY)
    for y in (5, 8, 11):
        c.line(4, y, 9, y, BLUE)
    c.line(9, 9, 14, 14, BLACK, 2)
    c.line(9, 9, 9, 13, BLACK)
    c.line(9, 9, 13, 9, BLACK)
    return c


def main():
    browse_normal = browse()
    strip(browse_normal, browse_normal.greyed()).save('pictures/6446.bmp')
    trace().save('pictures/6310.bmp')
    maths().save('pictures/6386.bmp')
    sheet().save('pictures/6514.bmp')
    details().save('pictures/6432.bmp')
    category_alphabetic().save('pictures/6440.bmp')
    category_logged().save('pictures/6447.bmp')
    list_alphabetic().save('pictures/6370.bmp')
    cross().save('pictures/6373.bmp')
    tick().save('pictures/6372.bmp')
    question().save('pictures/6374.bmp')


if __name__ == '__main__':
    main()

