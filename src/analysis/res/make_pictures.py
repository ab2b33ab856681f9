#!/usr/bin/env python3
"""Writes the analysis session's pictures: the formula symbols (11 x 11,
white on black, 8-bit with a two-colour palette so that mapped-bitmap
creation can recolour them), the splash picture and three icons.
Run from this folder; the outputs are checked in."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'devtools', 'pictures'))
from bmpcanvas import BLUE, DARK_BLUE, GREY, LIGHT, PAPER, RED, WHITE, Canvas  # noqa: E402

N = 11

def grid(rows):
    assert len(rows) == N and all(len(r) == N for r in rows)
    return [[1 if c == '#' else 0 for c in r] for r in rows]

SHAPES = {
    6550: ["...........", ".....#.....", "....###....", "....###....", "...#####...", "...#####...",
           "..#######..", "..#######..", ".#########.", "...........", "..........."],
    6551: ["...........", ".#########.", "..#######..", "..#######..", "...#####...", "...#####...",
           "....###....", "....###....", ".....#.....", "...........", "..........."],
    6552: ["###########", "...........", ".#########.", "...#####...", ".....#.....", ".....#.....",
           "...#####...", ".#########.", "...........", "###########", "..........."],
    6553: ["#.........#", "#....#....#", "#...###...#", "#...###...#", "#..#####..#", "#..#####..#",
           "#.#######.#", "#.#######.#", "#.........#", "#.........#", "..........."],
    6554: [".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "###########",
           ".#########.", "..#######..", "...#####...", "....###....", ".....#....."],
    6555: ["###########", "#.........#", "#..#####..#", "#....#....#", "#....#....#", "#....#....#",
           "#....#....#", "#....#....#", "#..#####..#", "#.........#", "###########"],
    6557: ["###########", "#.........#", "#....#....#", "#...#.#...#", "#...#.#...#", "#..#...#..#",
           "#..#...#..#", "#.#######.#", "#.........#", "#.........#", "###########"],
    6558: ["...........", ".....#.....", "....#.#....", "....#.#....", "...#...#...", "...#...#...",
           "..#.....#..", "..#.....#..", ".#########.", "...........", "..........."],
    6559: ["###########", "#.........#", "#....#....#", "#...###...#", "#..#####..#", "#.#######.#",
           "#..#####..#", "#...###...#", "#....#....#", "#.........#", "###########"],
    6560: ["###########", "#.........#", "#.......#.#", "#......#..#", "#.....#...#", "#....#....#",
           "#...#.....#", "#..#......#", "#.#.......#", "#.........#", "###########"],
    6561: ["...#####...", ".....#.....", ".....#.....", ".....#.....", "###########", ".....#.....",
           ".....#.....", ".....#.....", ".....#.....", "...#####...", "..........."],
    6562: ["#..........", "#..........", "#..........", "#..........", "#..........", "#..........",
           "#..........", "#..........", "#..........", "#..........", "#.........."],
    6563: ["..........#", "..........#", "..........#", "..........#", "..........#", "..........#",
           "..........#", "..........#", "..........#", "..........#", "..........#"],
}
SHAPES[6556] = SHAPES[6555]
SHAPES[6564] = SHAPES[6558]

def bmp8(pixels, palette):
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    rows = b''.join(bytes(row) + b'\0' * (stride - width) for row in reversed(pixels))
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(rows), 2835, 2835, len(palette), 0)
    offset = 14 + len(info) + len(pal)
    head = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    return head + info + pal + rows

def ico(pixels, palette):
    # One 8-bit image with its AND mask (all opaque).
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    xor = b''.join(bytes(row) + b'\0' * (stride - width) for row in reversed(pixels))
    mask_stride = ((width + 31) // 32) * 4
    mask = b'\0' * (mask_stride * height)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette) + b'\0' * 4 * (256 - len(palette))
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    image = info + pal + xor + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', width, height, 0, 0, 1, 8, len(image), 6 + 16)
    return header + entry + image

BW = [(0, 0, 0), (255, 255, 255)]
for number, rows in SHAPES.items():
    with open(f'symbols/{number}.bmp', 'wb') as f:
        f.write(bmp8(grid(rows), BW))

def splash():
    """The picture the "Loading ..." window shows beside its text (62 x 77,
    24-bit): a logged trace on a sheet of graph paper with a cursor line,
    drawn on cyan, which the window shows as its face colour."""
    c = Canvas(62, 77)
    c.fill(6, 6, 58, 73, GREY)            # the sheet's shadow
    c.fill(3, 3, 55, 70, PAPER)
    c.frame(3, 3, 55, 70, DARK_BLUE)
    for y in range(12, 70, 10):
        c.line(4, y, 53, y, LIGHT)
    for x in range(12, 55, 10):
        c.line(x, 4, x, 68, LIGHT)
    points = []
    for x in range(5, 53):
        t = (x - 5) / 47.0
        points.append((x, int(round(40 - 22 * math.sin(t * 3 * math.pi) * (0.6 + 0.4 * t)))))
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, BLUE, 2)
    c.line(36, 5, 36, 68, RED)
    c.fill(4, 60, 54, 69, DARK_BLUE)      # the time axis band
    for x in range(8, 54, 8):
        c.line(x, 61, x, 63, WHITE)
    return c


splash().save('pictures/splash.bmp')

def icon_pixels(colour_index):
    return [[colour_index if 4 <= x < 28 and 4 <= y < 28 else 1 for x in range(32)] for y in range(32)]

for name, colour in (('delvarer', (0, 96, 192)), ('session', (0, 150, 80)), ('workbook', (200, 120, 0))):
    with open(f'pictures/{name}.ico', 'wb') as f:
        f.write(ico(icon_pixels(2), [(0, 0, 0), (255, 255, 255), colour]))
