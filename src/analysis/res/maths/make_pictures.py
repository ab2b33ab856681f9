#!/usr/bin/env python3
"""Writes the maths dialog's pictures: 16 x 16, 24-bit, drawn on cyan (the
colour that image lists make transparent). Run from this folder; the
outputs are checked in."""
import struct

CYAN = (0, 255, 255)
COLOURS = {'.': CYAN, '#': (0, 0, 128), 'r': (192, 0, 0), 'g': (0, 128, 0), 'y': (255, 255, 255)}

PAGE = ["...########.....", "...#yyyyyy##....", "...#yyyyyy#y#...", "...#yyyyyy####..",
        "...#yyyyyyyyy#..", "...#yyyyyyyyy#..", "...#yyyyyyyyy#..", "...#yyyyyyyyy#..",
        "...#yyyyyyyyy#..", "...#yyyyyyyyy#..", "...#yyyyyyyyy#..", "...#yyyyyyyyy#..",
        "...#yyyyyyyyy#..", "...#yyyyyyyyy#..", "...###########..", "................"]

def mark(rows, colour, cells):
    rows = [list(r) for r in rows]
    for (x, y) in cells:
        rows[y][x] = colour
    return [''.join(r) for r in rows]

PLUS = [(x, 11) for x in range(8, 15)] + [(11, y) for y in range(8, 15)]
CROSS = [(8 + i, 8 + i) for i in range(7)] + [(14 - i, 8 + i) for i in range(7)]
PEN = [(7 + i, 13 - i) for i in range(7)]
ARROW_IN = [(x, 11) for x in range(0, 8)] + [(5, 9), (6, 10), (5, 13), (6, 12)]
ARROW_OUT = [(x, 11) for x in range(8, 16)] + [(13, 9), (14, 10), (13, 13), (14, 12)]
SIGMA = [(x, 5) for x in range(6, 12)] + [(7, 6), (8, 7), (9, 8), (8, 9), (7, 10)] + [(x, 11) for x in range(6, 12)]

PICTURES = {
    6343: mark(PAGE, 'g', PLUS),
    6344: mark(PAGE, 'r', CROSS),
    6345: mark(PAGE, 'r', PEN),
    6436: mark(PAGE, 'g', ARROW_IN),
    6437: mark(PAGE, 'g', ARROW_OUT),
    6423: mark(PAGE, '#', SIGMA),
    6424: mark(PAGE, 'g', SIGMA),
}

def bmp24(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = b''
    for row in reversed(rows):
        line = b''.join(struct.pack('<BBB', *reversed(COLOURS[c])) for c in row)
        data += line + b'\0' * (stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data

for number, rows in PICTURES.items():
    assert len(rows) == 16 and all(len(r) == 16 for r in rows)
    with open(f'{number}.bmp', 'wb') as f:
        f.write(bmp24(rows))
