#!/usr/bin/env python3
"""Writes the channel colour picker's edit button, 6319: a 24-bit bitmap on
cyan (the mask colour) of three colour bars and a pen. Run from this
folder; the output is checked in. (6445, the reset buttons' pictures, is
drawn by hand.)"""
import struct

CYAN = (0, 255, 255)

PICKER = [
    "................",
    ".RRRRRRRRRR.....",
    ".RRRRRRRRRR.....",
    "...........k....",
    ".GGGGGGGGGkyk...",
    ".GGGGGGGGkyyyk..",
    ".........kyyyk..",
    ".BBBBBBBkyyyk...",
    ".BBBBBBkyyyk....",
    "......kyyyk.....",
    ".....kyyyk......",
    "....kkyyk.......",
    "....kkkk........",
    "....kkk.........",
    "................",
    "................",
]

COLOURS = {'.': CYAN, '#': (0, 0, 128), 'R': (220, 0, 0), 'G': (0, 160, 0), 'B': (0, 0, 255),
           'k': (0, 0, 0), 'y': (255, 210, 0)}


def bmp24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b''
    for row in reversed(pixels):
        line = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in row)
        rows += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def paint(art):
    return [[COLOURS[c] for c in line] for line in art]


if __name__ == '__main__':
    with open('pictures/6319.bmp', 'wb') as f:
        f.write(bmp24(paint(PICKER)))
