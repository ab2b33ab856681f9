"""A small raster for the program's pictures: 24-bit bitmaps drawn on cyan,
the colour the image lists make transparent. Imported by the make_pictures
scripts beside the resources."""
import struct

CYAN = (0, 255, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
BLUE = (0, 64, 192)
DARK_BLUE = (0, 0, 128)
GREEN = (0, 160, 0)
DARK_GREEN = (0, 96, 0)
RED = (208, 0, 0)
YELLOW = (240, 200, 0)
BROWN = (128, 80, 0)
PAPER = (255, 255, 240)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[CYAN] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.put(int(round(x)) + dx, int(round(y)) + dy, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def ring(self, cx, cy, radius, colour, thickness=1.5):
        for y in range(self.height):
            for x in range(self.width):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if radius - thickness <= d <= radius:
                    self.put(x, y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                if other.pixels[y][x] != CYAN:
                    self.put(left + x, top + y, other.pixels[y][x])

    def greyed(self):
        copy = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                r, g, b = self.pixels[y][x]
                if (r, g, b) != CYAN:
                    level = 128 + (r + g + b) // 6
                    copy.pixels[y][x] = (level, level, level)
        return copy

    def save(self, path):
        stride = (self.width * 3 + 3) & ~3
        rows = b''
        for row in reversed(self.pixels):
            data = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in row)
            rows += data + b'\0' * (stride - len(data))
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
        head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
        with open(path, 'wb') as f:
            f.write(head + info + rows)


def strip(*images):
    result = Canvas(sum(i.width for i in images), max(i.height for i in images))
    left = 0
    for image in images:
        result.paste(image, left, 0)
        left += image.width
    return result


def save_icon(pixels, path):
    """A square 32-bit icon of rows of (r, g, b, a), top row first."""
    n = len(pixels)
    rows = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = b'\0' * (4 * n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + rows + mask
    with open(path, 'wb') as out:
        out.write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(image), 22) + image)
