#!/usr/bin/env python3
"""Writes the channel report's formula cell pictures: 6311, an empty box,
and 6312, the same box checked; 16 x 16, 24-bit, on cyan (the mask colour).
Run from this folder; the output is checked in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'display', 'res'))
from make_pictures import CYAN, bmp24  # noqa: E402  (the display library's writer)

EMPTY = [
    "................",
    "................",
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
    "................",
]

CHECKED = [
    "................",
    "................",
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwgwk..",
    "..kwwwwwwwggwk..",
    "..kwwwwwwgggwk..",
    "..kwgwwwgggwwk..",
    "..kwggwgggwwwk..",
    "..kwgggggwwwwk..",
    "..kwwgggwwwwwk..",
    "..kwwwgwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
    "................",
]

COLOURS = {'.': CYAN, 'k': (64, 64, 64), 'w': (255, 255, 255), 'g': (0, 128, 0)}


def paint(art):
    return [[COLOURS[c] for c in line] for line in art]


for name, art in (('6311', EMPTY), ('6312', CHECKED)):
    with open('pictures/%s.bmp' % name, 'wb') as f:
        f.write(bmp24(paint(art)))
