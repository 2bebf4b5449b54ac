#!/usr/bin/env python3
"""Draws the program icon, a round clock face reading ten past ten, and writes it twice:
app/res/Hlvry.ico (32 x 32 and 16 x 16, 16 colours, with AND masks) and app/res/Hlvry.svg
(the same drawing as vector shapes, for desktop icons of any size).

Each size has its own set of shapes, tuned so that the small one still reads as a clock: pixels
are set where their centre falls inside a shape, with no blending, since the icon has only the
16 standard colours. Run it from anywhere: python3 tools/icon/draw_clock_icon.py
"""
import math
import os
import struct

# The 16 standard colours of a 4-bit icon, in palette order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15

HOUR_ANGLE = 300 + 10 * 0.5  # ten o'clock, moved on by ten minutes
MINUTE_ANGLE = 60            # ten minutes past


def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def disk(cx, cy, r, colour):
    return ("disk", colour, (cx, cy, r))


def bar(x1, y1, x2, y2, width, colour):
    """A segment with square ends, `width` across."""
    return ("bar", colour, (x1, y1, x2, y2, width))


def face(size):
    """The shapes of the clock at `size` pixels, drawn in order (later ones on top)."""
    c = size / 2
    if size == 32:
        shapes = [disk(c, c, 15.3, NAVY), disk(c, c, 14.2, BLUE), disk(c, c, 12.6, WHITE)]
        for hour in range(12):
            inner = 9.6 if hour % 3 == 0 else 10.8
            width = 2.0 if hour % 3 == 0 else 1.0
            colour = BLACK if hour % 3 == 0 else GRAY
            shapes.append(bar(*polar(c, c, inner, hour * 30), *polar(c, c, 12.4, hour * 30),
                              width, colour))
        shapes += [
            bar(c, c, *polar(c, c, 7.0, HOUR_ANGLE), 2.6, BLACK),
            bar(c, c, *polar(c, c, 10.6, MINUTE_ANGLE), 1.8, BLACK),
            disk(c, c, 1.9, BLACK),
            disk(c, c, 0.8, RED),
        ]
        return shapes
    # 16 pixels: a one-pixel rim, four hour marks, two clear hands.
    shapes = [disk(c, c, 7.6, NAVY), disk(c, c, 7.0, BLUE), disk(c, c, 6.2, WHITE)]
    for hour in (0, 3, 6, 9):
        shapes.append(bar(*polar(c, c, 4.4, hour * 30), *polar(c, c, 5.5, hour * 30), 1.0,
                          GRAY))
    shapes += [
        bar(c, c, *polar(c, c, 3.6, HOUR_ANGLE), 1.5, BLACK),
        bar(c, c, *polar(c, c, 5.3, MINUTE_ANGLE), 1.2, BLACK),
        disk(c, c, 1.0, BLACK),
    ]
    return shapes


def inside(shape, x, y):
    kind, _, p = shape
    if kind == "disk":
        cx, cy, r = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    x1, y1, x2, y2, width = p
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    along = (x - x1) * ux + (y - y1) * uy
    across = -(x - x1) * uy + (y - y1) * ux
    return -width / 2 <= along <= length + width / 2 and abs(across) <= width / 2


def rasterise(size):
    """Rows of palette indices, None where the icon is transparent; top row first."""
    pixels = [[None] * size for _ in range(size)]
    for shape in face(size):
        for y in range(size):
            for x in range(size):
                if inside(shape, x + 0.5, y + 0.5):
                    pixels[y][x] = shape[1]
    return pixels


def icon_image(pixels):
    """One image as stored in an .ico: header, colour table, colour bits, AND mask."""
    size = len(pixels)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # stored bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            value = 0 if index is None else index
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if index is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0,
                         0, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + table + bytes(xor) + bytes(mask)


def write_ico(path, sizes):
    images = [icon_image(rasterise(s)) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(path, "wb") as f:
        f.write(out)


def write_svg(path):
    """The 32-pixel drawing as vector shapes on a 32-unit canvas."""
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
             'viewBox="0 0 32 32">',
             '  <title>Halvory: a clock face at ten past ten</title>']
    for kind, index, p in face(32):
        if kind == "disk":
            lines.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' %
                         (p[0], p[1], p[2], colour(index)))
        else:
            x1, y1, x2, y2, width = p
            lines.append('  <line x1="%.3f" y1="%.3f" x2="%.3f" y2="%.3f" stroke="%s" '
                         'stroke-width="%g" stroke-linecap="square"/>' %
                         (x1, y1, x2, y2, colour(index), width))
    lines.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    res = os.path.join(here, "..", "..", "app", "res")
    write_ico(os.path.join(res, "Hlvry.ico"), [32, 16])
    write_svg(os.path.join(res, "Hlvry.svg"))


if __name__ == "__main__":
    main()
