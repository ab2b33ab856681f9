#!/usr/bin/env python3
"""Writes the golden track files the track manager's writers must match,
from the file layouts alone (not from the writers):

- golden/spa.vt2: the version-2 track file, a chunk tree in the blob form
  (each chunk: int32 name length, name, int32 value count, per value in
  ascending key order int32 key length, key, int32 data length, data, then
  int32 child count and the children; texts UTF-16LE without terminator);
- golden/hill.vp1: the older track map of an open track with three sections.

Run from this folder; the outputs are checked in. The tracks are described
again in the tests (GoldenSpa, GoldenHill)."""
import math
import struct


def i32(v):
    return struct.pack('<i', v)


def f32(v):
    return struct.pack('<f', v)


def text(s):
    return s.encode('utf-16-le')


def boolean(v):
    return bytes([1 if v else 0])


def chunk(name, values=None, children=()):
    values = values or {}
    out = i32(len(name)) + name.encode('ascii') + i32(len(values))
    for key in sorted(values):
        out += i32(len(key)) + key.encode('ascii') + i32(len(values[key])) + values[key]
    out += i32(len(children))
    for child in children:
        out += child
    return out


def type_list(types):
    return chunk('SectionTypes', children=[chunk('SectionType', {'Name': text(t)}) for t in types])


def category(name, markers, types, sections):
    return chunk('SectionCategory', {'Name': text(name)}, [
        chunk('Markers', children=[chunk('Marker', {'Name': text(m), 'AbsDist': f32(d)}) for m, d in markers]),
        type_list(types),
        chunk('Sections', children=[
            chunk('Section', {'Name': text(s), 'Marker1Name': text(a), 'Marker2Name': text(b)}, [type_list(t)])
            for s, a, b, t in sections]),
    ])


def spa():
    points = [(0, 0, 0.0, 0.0), (10000, 0, 250.0, 0.0), (10000, -20000, 500.0, 1.5), (0, -20000, 750.0, 3.0)]
    data = b''.join(struct.pack('<iiff', *p) for p in points)
    return chunk('VexloTrackV2', {'Version': i32(220)}, [
        chunk('Details', {'Clockwise': boolean(True), 'Closed': boolean(True), 'TrackLength': f32(1000.0),
                          'TrackName': text('Spa-Francorchamps \u00e9'), 'XOver': boolean(False)}),
        chunk('ModelAttrs', {'ZAxisRotation': f32(0.5)}),
        chunk('GenerateParams', {'Curvature': f32(0.25)}),
        chunk('Model', children=[chunk('Points', {'NumPoints': i32(len(points)), 'PointData': data})]),
        chunk('SectionCats', {'DefaultSectCat': text('Default')}, [
            # A category keeps its sections in the order of their end
            # positions: the one ending across the line first.
            category('Default', [('Marker (1)', 0.0), ('Marker (2)', 500.0)], ['Corners', 'Straights'],
                     [('Section (2)', 'Marker (2)', 'Marker (1)', []),
                      ('Section (1)', 'Marker (1)', 'Marker (2)', ['Corners'])]),
            category('Sectors', [('S1', 100.0), ('S2', 600.0)], [],
                     [('Sector 2', 'S2', 'S1', []), ('Sector 1', 'S1', 'S2', [])]),
        ]),
    ])


def hill():
    half_pi = struct.unpack('<f', f32(math.pi / 2))[0]
    # x, y (1e-4 m), distance (m), heading (rad) of the five map points.
    points = [(0, 0, 0.0, 0.0), (1000000, 0, 100.0, 0.0), (2500000, 0, 250.0, 0.0),
              (2500000, -1000000, 350.0, half_pi), (2500000, -1500000, 400.0, half_pi)]
    n = len(points) - 1
    steps = [round((points[k + 1][2] - points[k][2]) * 10000) for k in range(n)]
    headings = [points[k + 1][3] for k in range(n)]
    capacity = 100
    length = 400
    header = bytearray(240)
    header[0:18] = b'Vexlo Track Map 1 '
    struct.pack_into('<I', header, 18, n)
    struct.pack_into('<ii', header, 22, 0, 0)          # an open track needs no closing correction
    struct.pack_into('<f', header, 30, 0.0)
    struct.pack_into('<h', header, 34, 0)              # rotation 0
    struct.pack_into('<h', header, 36, int(0.1 * 360 / (2 * math.pi)))   # curvature 0.1 rad: 5 degrees
    struct.pack_into('<I', header, 38, 10)
    struct.pack_into('<hh', header, 42, 301, 301 + 4 * n)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    struct.pack_into('<iiii', header, 46, min(xs), max(xs), min(ys), max(ys))
    struct.pack_into('<i', header, 62, length)
    struct.pack_into('<I', header, 66, 301 + 4 * n + 4 * n + 4)
    struct.pack_into('<h', header, 72, -1)             # anticlockwise
    header[74:192] = b' ' * (192 - 74)
    header[74:78] = b'Hill'
    struct.pack_into('<h', header, 206, 2)             # open
    struct.pack_into('<h', header, 208, 2)
    struct.pack_into('<h', header, 238, capacity)
    # Sections "Start" 0-100, "Hairpin" 100-250 (a corner), and a long name
    # 250-400 whose 14 bytes would split the "\u00dc".
    names = ['Start', 'Hairpin', 'Ab-Stra\u00dfe-La']
    distances = [100, -250, length]
    indices = [1, 2, n]
    last = 2
    struct.pack_into('<h', header, 70, last)
    out = bytes(header) + bytes(60) + struct.pack('<I', 0xADDEEFBE)
    out += b''.join(struct.pack('<i', s) for s in steps)
    out += b''.join(struct.pack('<f', h) for h in headings)
    out += b''.join(struct.pack('<i', d) for d in distances + [0] * (capacity - 3))
    out += b''.join(struct.pack('<i', i) for i in indices + [n] * (capacity - 3))
    for name in names + [''] * (capacity - 3):
        raw = name.encode('utf-8')
        out += raw + bytes(15 - len(raw))
    return out


with open('golden/spa.vt2', 'wb') as f:
    f.write(spa())
with open('golden/hill.vp1', 'wb') as f:
    f.write(hill())
