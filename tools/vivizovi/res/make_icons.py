#!/usr/bin/env python3
"""Writes the track manager plug-in's icon: a closed track outline with a
start line. 32 x 32, 32 bits.
Run from this folder; the outputs are checked in."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import save_icon  # noqa: E402

N = 32

def outline(start_line):
    pixels = [[(0, 0, 0, 0)] * N for _ in range(N)]
    for step in range(720):
        a = 2 * math.pi * step / 720
        r = 11 + 3 * math.cos(3 * a)
        for w in (-1, 0, 1):
            x = int(round(16 + (r + w * 0.5) * math.cos(a)))
            y = int(round(16 + (r + w * 0.5) * math.sin(a) * 0.8))
            if 0 <= x < N and 0 <= y < N:
                pixels[y][x] = (40, 40, 40, 255)
    if start_line:
        for y in range(13, 20):
            pixels[y][29] = (0, 0, 220, 255)
            pixels[y][30] = (0, 0, 220, 255)
    return pixels

save_icon(outline(True), 'vivizovi.ico')
