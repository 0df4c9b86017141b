#!/usr/bin/env python3
"""Draw the promotion server's sample banners (900 x 520 PNG) next to this script.

Each banner is a vertical gradient with a few flat shapes outlined in the game's ink colour. The output is
the same on every run. Usage: assets-src/promo/make-banners.py
"""
import os
import struct
import zlib

W, H = 900, 520
INK = (43, 33, 64)
HERE = os.path.dirname(os.path.abspath(__file__))


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def circle(cx, cy, r, fill):
    return ("circle", cx, cy, r, fill)


def rect(x0, y0, x1, y1, fill):
    return ("rect", x0, y0, x1, y1, fill)


def inside(shape, x, y, grow):
    if shape[0] == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= (r + grow) ** 2
    _, x0, y0, x1, y1, _ = shape
    return x0 - grow <= x <= x1 + grow and y0 - grow <= y <= y1 + grow


def draw(top, bottom, shapes):
    top, bottom = hex_rgb(top), hex_rgb(bottom)
    rows = []
    for y in range(H):
        t = y / (H - 1)
        base = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        row = bytearray()
        for x in range(W):
            colour = base
            for s in shapes:
                if inside(s, x, y, 0):
                    colour = hex_rgb(s[-1])
                elif inside(s, x, y, 6):
                    colour = INK
            row += bytes(colour)
        rows.append(b"\x00" + bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


BANNERS = {
    "banner_farm": ("#9BE36D", "#4FAE3C", [rect(120, 250, 340, 420, "#E8533F"), rect(150, 300, 210, 420, "#FFFFFF"),
                                          circle(700, 150, 70, "#FFE45C"), rect(0, 440, 900, 520, "#7A4E2D")]),
    "banner_space": ("#3B3F8F", "#151A45", [circle(230, 300, 110, "#F2A65A"), circle(200, 270, 24, "#D9844A"),
                                           circle(700, 130, 14, "#FFFFFF"), circle(780, 220, 9, "#FFFFFF"),
                                           circle(620, 330, 60, "#9AD0EC")]),
    "banner_sea": ("#6FD3F7", "#1C7FC4", [circle(250, 320, 90, "#FF9F43"), circle(300, 300, 14, "#2B2140"),
                                         circle(700, 160, 22, "#BDEBFF"), circle(740, 100, 14, "#BDEBFF"),
                                         rect(0, 470, 900, 520, "#F3D68A")]),
}

if __name__ == "__main__":
    for name, (top, bottom, shapes) in BANNERS.items():
        with open(os.path.join(HERE, name + ".png"), "wb") as f:
            f.write(png(draw(top, bottom, shapes)))
