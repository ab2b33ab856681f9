#!/usr/bin/env python3
"""Writes the track manager's pictures: the session's icon, the Open Track
and Save Track tool-bar images, the section tree's two images and the
section editor's command images. Run from this folder; the outputs are
checked in."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import *  # noqa: E402,F401,F403


def track(c, cx, cy, rx, ry, colour):
    """A closed track outline."""
    for step in range(360):
        a = 2 * math.pi * step / 360
        r = 1 + 0.2 * math.cos(3 * a)
        c.put(int(round(cx + rx * r * math.cos(a))), int(round(cy + ry * r * math.sin(a))), colour)


def open_track():
    """A folder with a track on it."""
    c = Canvas(16, 16)
    c.fill(1, 4, 7, 6, YELLOW)
    c.fill(1, 6, 15, 14, YELLOW)
    c.frame(1, 6, 15, 14, BROWN)
    track(c, 8, 10, 4, 2, BLACK)
    return c


def save_track():
    """A disk with a track on its label."""
    c = Canvas(16, 16)
    c.fill(1, 1, 15, 15, DARK_BLUE)
    c.fill(3, 2, 13, 8, WHITE)
    c.fill(5, 11, 11, 15, LIGHT)
    track(c, 8, 5, 3, 1.5, RED)
    return c


def category():
    """A section category: a track split by markers."""
    c = Canvas(16, 16)
    track(c, 7.5, 7.5, 6, 5, BLUE)
    for x, y in ((13, 8), (2, 8), (7, 2)):
        c.fill(x - 1, y - 1, x + 1, y + 1, RED)
    return c


def section():
    """One section: a stretch of track between two markers."""
    c = Canvas(16, 16)
    c.line(2, 12, 13, 4, BLUE, 2)
    c.fill(1, 11, 4, 15, RED)
    c.fill(12, 2, 15, 6, RED)
    return c


def new_category():
    c = category()
    c.line(11, 1, 11, 6, DARK_GREEN, 2)
    c.line(9, 3, 14, 3, DARK_GREEN, 2)
    return c


def delete():
    c = Canvas(16, 16)
    c.line(3, 3, 12, 12, RED, 2)
    c.line(12, 3, 3, 12, RED, 2)
    return c


def split():
    """A section cut in two by a new marker."""
    c = Canvas(16, 16)
    c.line(1, 8, 14, 8, BLUE, 2)
    c.fill(7, 3, 9, 14, RED)
    return c


def icon(path):
    """The session's icon, 32 x 32 with an alpha channel."""
    n = 32
    pixels = [[(0, 0, 0, 0)] * n for _ in range(n)]
    for step in range(720):
        a = 2 * math.pi * step / 720
        r = 10 + 3 * math.cos(3 * a)
        for w in (-1, 0, 1):
            x = int(round(16 + (r + w * 0.5) * math.cos(a)))
            y = int(round(16 + (r + w * 0.5) * math.sin(a) * 0.8))
            if 0 <= x < n and 0 <= y < n:
                pixels[y][x] = (0, 64, 192, 255)
    for x, y in ((27, 16), (6, 16), (16, 6)):
        for dy in range(-2, 2):
            for dx in range(-2, 2):
                pixels[y + dy][x + dx] = (208, 0, 0, 255)
    save_icon(pixels, path)


def main():
    icon('pictures/6012.ico')
    open_track().save('pictures/6341.bmp')
    save_track().save('pictures/6402.bmp')
    category().save('pictures/6406.bmp')
    section().save('pictures/6309.bmp')
    new_category().save('pictures/6403.bmp')
    delete().save('pictures/6512.bmp')
    split().save('pictures/6411.bmp')


if __name__ == '__main__':
    main()
