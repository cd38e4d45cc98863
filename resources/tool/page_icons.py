#!/usr/bin/env python3
"""Writes the icons of the page's orientation in the print form (resources/images/portrait.ico and
landscape.ico): a white sheet with a dark edge and grey lines of print, upright or lying, at 16 and
32 pixels, 32 bits with transparency. The icons are kept in the repository."""
import os
import struct

EDGE = (0x20, 0x20, 0x20, 0xFF)
PAPER = (0xFF, 0xFF, 0xFF, 0xFF)
PRINT = (0x90, 0x90, 0x90, 0xFF)
CLEAR = (0, 0, 0, 0)


def sheet(size, landscape):
    """Rows of (b, g, r, a) pixels, top row first."""
    long_side, short_side = size - 2, (size - 2) * 5 // 7
    w, h = (long_side, short_side) if landscape else (short_side, long_side)
    x0, y0 = (size - w) // 2, (size - h) // 2
    rows = [[CLEAR] * size for _ in range(size)]
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            edge = x in (x0, x0 + w - 1) or y in (y0, y0 + h - 1)
            rows[y][x] = EDGE if edge else PAPER
    step = 2 if size <= 16 else 3
    for y in range(y0 + step, y0 + h - step, step):
        for x in range(x0 + 3, x0 + w - 3):
            rows[y][x] = PRINT
    return rows


def icon_image(size, landscape):
    rows = sheet(size, landscape)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(p) for row in reversed(rows) for p in row)
    mask_row = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def write_icon(path, landscape):
    images = [icon_image(s, landscape) for s in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, image in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
    write_icon(os.path.join(folder, "portrait.ico"), False)
    write_icon(os.path.join(folder, "landscape.ico"), True)
