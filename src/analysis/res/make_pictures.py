#!/usr/bin/env python3
"""Writes the analysis session's pictures: the formula symbols (11 x 11,
white on black, 8-bit with a two-colour palette so that mapped-bitmap
creation can recolour them), the splash picture and three icons.
Run from this folder; the outputs are checked in."""
import struct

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

splash = [[1 if (x // 8 + y // 8) % 2 else 2 for x in range(160)] for y in range(80)]
with open('pictures/splash.bmp', 'wb') as f:
    f.write(bmp8(splash, [(0, 0, 0), (32, 64, 128), (224, 232, 240)]))

def icon_pixels(colour_index):
    return [[colour_index if 4 <= x < 28 and 4 <= y < 28 else 1 for x in range(32)] for y in range(32)]

for name, colour in (('delvarer', (0, 96, 192)), ('session', (0, 150, 80)), ('workbook', (200, 120, 0))):
    with open(f'pictures/{name}.ico', 'wb') as f:
        f.write(ico(icon_pixels(2), [(0, 0, 0), (255, 255, 255), colour]))
