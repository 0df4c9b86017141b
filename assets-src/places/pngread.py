"""Reads the 8-bit RGB/RGBA PNGs that rsvg-convert writes (standard library only), for fitting and checks.
Pixels come back as RGBA whatever the file holds (opaque pictures are written as RGB)."""
import struct
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG' % path)
    pos = 8
    idat = []
    w = h = 0
    while pos < len(data):
        ln, typ = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if typ == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError('%s: expected 8-bit RGB or RGBA, not interlaced' % path)
            bpp = 4 if ctype == 6 else 3
        elif typ == b'IDAT':
            idat.append(body)
        elif typ == b'IEND':
            break
        pos += 12 + ln
    raw = zlib.decompress(b''.join(idat))
    stride = w * bpp
    out = bytearray(h * stride)
    prev = bytearray(stride)
    i = 0
    for y in range(h):
        ft = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if ft == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif ft == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif ft == 3:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((a + prev[x]) >> 1)) & 255
        elif ft == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 3:
        rgba = bytearray(w * h * 4)
        rgba[0::4] = out[0::3]
        rgba[1::4] = out[1::3]
        rgba[2::4] = out[2::3]
        rgba[3::4] = b'\xff' * (w * h)
        out = rgba
    return w, h, bytes(out)


def alpha_bbox(w, h, px, threshold=8):
    """(left, top, right, bottom) of the pixels whose alpha is above threshold, or None."""
    left, top, right, bottom = w, h, -1, -1
    for y in range(h):
        row = px[y * w * 4:(y + 1) * w * 4]
        alphas = row[3::4]
        xs = [x for x, a in enumerate(alphas) if a > threshold]
        if xs:
            top = min(top, y)
            bottom = y
            left = min(left, xs[0])
            right = max(right, xs[-1])
    if right < 0:
        return None
    return left, top, right, bottom


def column(w, h, px, x):
    return [px[(y * w + x) * 4:(y * w + x) * 4 + 4] for y in range(h)]


def row(w, h, px, y):
    return [px[(y * w + x) * 4:(y * w + x) * 4 + 4] for x in range(w)]


def mean_diff(a, b):
    tot = 0
    for p, q in zip(a, b):
        tot += sum(abs(p[i] - q[i]) for i in range(4))
    return tot / (4 * max(len(a), 1))
