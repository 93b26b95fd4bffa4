#!/usr/bin/python3
"""Checks that the committed icons are what their drawings give: every size
rendered from the scalable icon, except 16 pixels, which has a drawing of its
own (the same picture with its lines on whole pixels, so that they stay
apart), in the same colours as the scalable one."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

APP_ID = "org.harbelune.Harbelune"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def pixels(path):
    """The RGBA bytes of an 8-bit, non-interlaced RGB or RGBA PNG, row by row."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("FAILED: %s is not a PNG" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace or colour not in (2, 6):
        sys.exit("FAILED: %s: unexpected PNG format" % path)
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return width, height, rows


def colours(svg):
    with open(svg, encoding="utf-8") as handle:
        return set(re.findall(r'(?:fill|stroke)="(#[0-9a-fA-F]{3,6})"', handle.read()))


def main():
    source = sys.argv[1]
    scalable = os.path.join(source, "src/app/resources/harbelune.svg")
    small = os.path.join(source, "data/icons/harbelune-16.svg")
    if colours(small) != colours(scalable):
        sys.exit("FAILED: the 16-pixel drawing has colours %s, the scalable icon %s"
                 % (sorted(colours(small)), sorted(colours(scalable))))
    with tempfile.TemporaryDirectory(prefix="harbelune-icons-") as work:
        for size in SIZES:
            drawing = small if size == 16 else scalable
            rendered = os.path.join(work, "%d.png" % size)
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), drawing,
                            "-o", rendered], check=True)
            committed = os.path.join(source, "data/icons/%dx%d/%s.png" % (size, size, APP_ID))
            want, have = pixels(rendered), pixels(committed)
            if want[:2] != have[:2]:
                sys.exit("FAILED: icon %d is %dx%d" % (size, have[0], have[1]))
            worst = max(abs(p - q) for row_w, row_h in zip(want[2], have[2])
                        for p, q in zip(row_w, row_h))
            if worst > 2:
                sys.exit("FAILED: data/icons/%dx%d is not the rendering of %s (off by %d)"
                         % (size, size, os.path.relpath(drawing, source), worst))
    print("every icon is the rendering of its drawing")


if __name__ == "__main__":
    main()
