#!/usr/bin/env python3
"""Draws the artwork the quote e-mails load from the service: the brand logo (brellow.png,
300 x 174) and the divider (divider.gif, 544 x 5). Plain Python, no imaging library:
  python3 server/artwork/draw.py      # rewrites both files beside this script
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

INK = (0x2A, 0x2A, 0x2A)
PAPER = (0xD9, 0xD7, 0xD7)
ACCENT = (0xD8, 0x5A, 0x2B)
WHITE = (0xFF, 0xFF, 0xFF)

# A 5 x 7 block letter per character of the word mark.
GLYPHS = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
}


def logo_coverage(x, y):
    """What covers the point (x, y) of the 300 x 174 logo: None (transparent) or a colour."""
    w, h, r = 300.0, 174.0, 18.0
    # Rounded card.
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    # Canopy: a half disc with three scallops bitten from its rim.
    ox, oy, R = 150.0, 78.0, 62.0
    if y <= oy and (x - ox) ** 2 + (y - oy) ** 2 <= R * R:
        bitten = any((x - (ox + dx)) ** 2 + (y - (oy + 4)) ** 2 <= 21.0 ** 2 for dx in (-41.3, 0.0, 41.3))
        if not bitten:
            # Ribs: thin dark lines from the tip.
            angle = math.atan2(oy - y, x - ox)
            for rib in (math.pi / 3, 2 * math.pi / 3):
                if abs(angle - rib) < 0.025 and (x - ox) ** 2 + (y - oy) ** 2 > 100:
                    return INK
            return ACCENT
    # Shaft and hooked handle.
    if abs(x - ox) <= 2.5 and 14.0 <= y <= 100.0:
        return WHITE
    hx, hy = ox - 9.0, 100.0
    d = math.hypot(x - hx, y - hy)
    if y >= hy and abs(d - 9.0) <= 2.5:
        return WHITE
    # Word mark.
    word, scale = "BRELLOW", 4
    left, top = 150 - (len(word) * 6 - 1) * scale / 2, 120.0
    gx, gy = int((x - left) // scale), int((y - top) // scale)
    if 0 <= gy < 7 and x >= left:
        letter, column = divmod(gx, 6)
        if letter < len(word) and column < 5 and GLYPHS[word[letter]][gy][column] == "#":
            return WHITE
    return INK


def draw_logo():
    w, h, n = 300, 174, 4  # n x n samples per pixel smooth the edges
    rows = []
    for py in range(h):
        row = bytearray([0])  # filter: none
        for px in range(w):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = logo_coverage(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered:
                row += bytes(round(a / covered) for a in acc) + bytes([round(255 * covered / (n * n))])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def lzw_codes(pixels, min_size):
    """GIF's LZW, kept simple: a clear code before every second pixel, so the table never grows
    past one entry and every code has min_size + 1 bits (any decoder reads that)."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += min_size + 1
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def draw_divider():
    w, h = 544, 5
    palette = [PAPER, (0xB5, 0xB2, 0xB2), ACCENT, INK]
    pixels = []
    for y in range(h):
        for x in range(w):
            # A hairline on paper; the accent runs across the middle third, the ends fade.
            if y == 2:
                pixels.append(2 if w / 3 <= x < 2 * w / 3 else 3)
            elif y in (1, 3) and 24 <= x < w - 24:
                pixels.append(1)
            else:
                pixels.append(0)
    data = lzw_codes(pixels, 2)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", w, h, 0x81, 0, 0) + b"".join(bytes(c) for c in palette)
            + b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([2]) + blocks + b"\x00;")


if __name__ == "__main__":
    with open(os.path.join(HERE, "brellow.png"), "wb") as f:
        f.write(draw_logo())
    with open(os.path.join(HERE, "divider.gif"), "wb") as f:
        f.write(draw_divider())
