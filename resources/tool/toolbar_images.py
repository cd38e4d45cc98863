#!/usr/bin/env python3
"""Writes the tool bars' image strips (resources/images/tb_*.bmp): 16 by 15 pixel images side by
side, light grey (0xC0C0C0, the mask colour) round a short dark label in a 3 by 5 pixel font.
Run it again after changing a label; the strips are kept in the repository."""
import os
import struct

FONT = {
    'A': "010101111101101", 'B': "110101110101110", 'C': "011100100100011", 'D': "110101101101110",
    'E': "111100110100111", 'F': "111100110100100", 'G': "011100101101011", 'H': "101101111101101",
    'I': "111010010010111", 'K': "101101110101101", 'L': "100100100100111", 'M': "101111111101101",
    'N': "110101101101101", 'O': "010101101101010", 'P': "110101110100100", 'R': "110101110101101",
    'S': "011100010001110", 'T': "111010010010010", 'U': "101101101101111", 'V': "101101101101010",
    'X': "101101010101101", 'Y': "101101010010010", 'Z': "111001010100111", 'W': "101101111111101",
    '0': "111101101101111", '1': "010110010010111", '2': "110001010100111", '3': "110001010001110",
    '4': "101101111001001", '5': "111100110001110", '6': "011100111101111", '7': "111001010010010",
    '8': "111101111101111", '9': "111101111001110", '+': "000010111010000", '-': "000000111000000",
    '<': "001010100010001", '>': "100010001010100", '|': "010010010010010", '?': "110001010000010",
}

STRIPS = {
    "tb_file": ["N", "O", "S", "P", "PL", "CC", "NL"],
    "tb_view": ["Z+", "Z-", "ZA", "ZP", "ZW", "R", "C", "RD", "U", "O", "O0", "LY"],
    "tb_edit": ["UN", "RE", "MV", "CP", "DL", "RO", "ED", "SF", "GO"],
    "tb_layout": ["R1", "R2", "R3", "R4", "AN", "AR", "ZN", "GC"],
    "tb_objsel": ["ST", "SA", "TR", "SF"],
    "tb_modes": ["CO", "PK", "TR", "VI", "ZO", "P1", "P2", "PC",
                 "CT", "ST", "DT", "EC", "CS", "RS", "PS", "PS",
                 "LN", "BX", "CI", "AR", "PA", "TX", "SY", "MK", "DM"],
    # 0, 90, 180 and 270 degrees, rotate anticlockwise and clockwise (plain, then highlighted),
    # mirror in x and in y (each released, then pressed).
    "tb_ornts": ["0", "90", "180", "270", "<", ">",
                 "*0", "*90", "*180", "*270", "*<", "*>",
                 "X", "#X", "Y", "#Y"],
}

W, H = 16, 15
GREY = (0xC0, 0xC0, 0xC0)
INK = (0x00, 0x00, 0x80)


LIGHT = (0xFF, 0xFF, 0x00)


def image(label):
    px = [[GREY] * W for _ in range(H)]
    # "*": highlighted (on a light ground); "#": pressed (framed).
    ink = INK
    if label.startswith("*"):
        label = label[1:]
        for y in range(2, H - 2):
            for x in range(1, W - 1):
                px[y][x] = LIGHT
    elif label.startswith("#"):
        label = label[1:]
        for x in range(1, W - 1):
            px[1][x] = px[H - 2][x] = INK
        for y in range(1, H - 1):
            px[y][1] = px[y][W - 2] = INK
    width = 4 * len(label) - 1
    x0, y0 = (W - width) // 2, (H - 5) // 2
    for i, ch in enumerate(label):
        glyph = FONT.get(ch, FONT['?'])
        for r in range(5):
            for c in range(3):
                if glyph[3 * r + c] == '1':
                    px[y0 + r][x0 + 4 * i + c] = ink
    return px


def write_bmp(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (3 * w + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
    for name, labels in STRIPS.items():
        images = [image(l) for l in labels]
        rows = [sum((img[y] for img in images), []) for y in range(H)]
        write_bmp(os.path.join(out, name + ".bmp"), rows)


if __name__ == "__main__":
    main()
