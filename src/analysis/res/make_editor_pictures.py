#!/usr/bin/env python3
"""Writes the editors' pictures: the browse button of the range-group select
control (6448) and its tree's group image (6449), the tick of a trusted lap
in the lap and stage editors (6320), and the details dialog's
boxed plus of a collapsed group (6315) and boxed minus of an expanded one
(6316); 16 x 16, 24-bit, on the transparent colour cyan. Run from this
folder; the outputs are checked in."""
import struct

N = 16
CYAN = (0, 255, 255)
INK = (0, 0, 0)
FILL = (255, 220, 120)

BROWSE = ["................"] * 7 + ["..##...##...##.."] * 2 + ["................"] * 7
GROUP = ["................",
         "................",
         ".######.........",
         ".#ffff#.........",
         ".##############.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".#ffffffffffff#.",
         ".##############.",
         "................",
         "................",
         "................"]

TRUSTED = ["................",
           "................",
           "................",
           "............##..",
           "...........###..",
           "..........###...",
           ".........###....",
           "..##....###.....",
           "..###..###......",
           "...######.......",
           "....####........",
           ".....##.........",
           "................",
           "................",
           "................",
           "................"]

def box(plus):
    rows = []
    for y in range(N):
        row = ""
        for x in range(N):
            inside = 3 <= x <= 11 and 3 <= y <= 11
            edge = inside and (x in (3, 11) or y in (3, 11))
            bar = (y == 7 and 5 <= x <= 9) or (plus and x == 7 and 5 <= y <= 9)
            row += "#" if edge or bar else "f" if inside else "."
        rows.append(row)
    return rows

def write(path, rows):
    row_bytes = (N * 3 + 3) // 4 * 4
    pixels = b""
    for row in reversed(rows):
        line = b""
        for c in row:
            r, g, b = INK if c == "#" else FILL if c == "f" else CYAN
            line += bytes((b, g, r))
        pixels += line + b"\0" * (row_bytes - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        out.write(header + pixels)

write("editors/6448.bmp", BROWSE)
write("editors/6449.bmp", GROUP)
write("details/6315.bmp", box(True))
write("details/6316.bmp", box(False))
write("editors/6320.bmp", TRUSTED)
