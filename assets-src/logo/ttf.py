#!/usr/bin/env python3
"""Read glyph outlines from a TrueType font and turn them into SVG path data.

Just enough of the format for the logo's lettering: the cmap (format 4), hmtx advances and the
quadratic outlines in glyf (simple and composite glyphs). Standard library only.
"""

import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        num_tables = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(num_tables):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack_from(">H", self.data, head + 18)[0]
        self.index_to_loc = struct.unpack_from(">h", self.data, head + 50)[0]
        self.num_glyphs = struct.unpack_from(">H", self.data, self.tables["maxp"][0] + 4)[0]
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack_from(">hh", self.data, hhea + 4)
        self.num_hmetrics = struct.unpack_from(">H", self.data, hhea + 34)[0]
        self._cmap = self._read_cmap()

    # -- tables

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        n = struct.unpack_from(">H", self.data, base + 2)[0]
        for i in range(n):
            pid, eid, off = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            if pid == 3 and eid == 1:
                return self._cmap4(base + off)
        raise ValueError("font has no Unicode BMP cmap")

    def _cmap4(self, off):
        fmt = struct.unpack_from(">H", self.data, off)[0]
        if fmt != 4:
            raise ValueError("cmap format %d not supported" % fmt)
        segx2 = struct.unpack_from(">H", self.data, off + 6)[0]
        seg = segx2 // 2
        ends = struct.unpack_from(">%dH" % seg, self.data, off + 14)
        starts = struct.unpack_from(">%dH" % seg, self.data, off + 16 + segx2)
        deltas = struct.unpack_from(">%dh" % seg, self.data, off + 16 + 2 * segx2)
        ro_base = off + 16 + 3 * segx2
        ranges = struct.unpack_from(">%dH" % seg, self.data, ro_base)
        cmap = {}
        for i in range(seg):
            for c in range(starts[i], ends[i] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[i] == 0:
                    g = (c + deltas[i]) & 0xFFFF
                else:
                    addr = ro_base + 2 * i + ranges[i] + 2 * (c - starts[i])
                    g = struct.unpack_from(">H", self.data, addr)[0]
                    if g:
                        g = (g + deltas[i]) & 0xFFFF
                cmap[c] = g
        return cmap

    def glyph_index(self, ch):
        return self._cmap.get(ord(ch), 0)

    def advance(self, gid):
        hmtx = self.tables["hmtx"][0]
        i = min(gid, self.num_hmetrics - 1)
        return struct.unpack_from(">H", self.data, hmtx + 4 * i)[0]

    def _glyph_range(self, gid):
        loca = self.tables["loca"][0]
        if self.index_to_loc == 0:
            a, b = struct.unpack_from(">HH", self.data, loca + 2 * gid)
            a, b = a * 2, b * 2
        else:
            a, b = struct.unpack_from(">II", self.data, loca + 4 * gid)
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    # -- outlines

    def contours(self, gid):
        """List of contours; each a list of (x, y, on_curve) in font units (y up)."""
        off, length = self._glyph_range(gid)
        if length == 0:
            return []
        n = struct.unpack_from(">h", self.data, off)[0]
        if n >= 0:
            return self._simple(off, n)
        return self._composite(off)

    def _simple(self, off, n):
        d = self.data
        p = off + 10
        ends = struct.unpack_from(">%dH" % n, d, p)
        p += 2 * n
        ilen = struct.unpack_from(">H", d, p)[0]
        p += 2 + ilen
        count = ends[-1] + 1 if n else 0
        flags = []
        while len(flags) < count:
            f = d[p]
            p += 1
            flags.append(f)
            if f & 8:
                r = d[p]
                p += 1
                flags.extend([f] * r)
        xs = []
        v = 0
        for f in flags:
            if f & 2:
                dx = d[p]
                p += 1
                v += dx if f & 16 else -dx
            elif not f & 16:
                v += struct.unpack_from(">h", d, p)[0]
                p += 2
            xs.append(v)
        ys = []
        v = 0
        for f in flags:
            if f & 4:
                dy = d[p]
                p += 1
                v += dy if f & 32 else -dy
            elif not f & 32:
                v += struct.unpack_from(">h", d, p)[0]
                p += 2
            ys.append(v)
        out = []
        start = 0
        for e in ends:
            out.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, e + 1)])
            start = e + 1
        return out

    def _composite(self, off):
        d = self.data
        p = off + 10
        out = []
        while True:
            flags, gid = struct.unpack_from(">HH", d, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", d, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", d, p)
                p += 2
            a, b, c, e = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = e = struct.unpack_from(">h", d, p)[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, e = (v / 16384.0 for v in struct.unpack_from(">hh", d, p))
                p += 4
            elif flags & 0x80:
                a, b, c, e = (v / 16384.0 for v in struct.unpack_from(">hhhh", d, p))
                p += 8
            for contour in self.contours(gid):
                out.append([(a * x + c * y + dx, b * x + e * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                break
        return out


def quad_segments(contour):
    """Expand a TrueType contour into a start point and a list of quadratic segments
    (control, end), inserting the implied on-curve midpoints."""
    pts = list(contour)
    if not pts:
        return None, []
    # start from an on-curve point
    k = next((i for i, p in enumerate(pts) if p[2]), None)
    if k is None:
        a, b = pts[0], pts[1]
        start = ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)
        pts = pts[1:] + pts[:1]
    else:
        pts = pts[k:] + pts[:k]
        start = (pts[0][0], pts[0][1])
        pts = pts[1:]
    segs = []
    ctrl = None
    for x, y, on in pts + [(start[0], start[1], True)]:
        if on:
            segs.append((ctrl, (x, y)))
            ctrl = None
        else:
            if ctrl is not None:
                mid = ((ctrl[0] + x) / 2.0, (ctrl[1] + y) / 2.0)
                segs.append((ctrl, mid))
            ctrl = (x, y)
    return start, segs


def glyph_path(font, ch, size, x0=0.0, y0=0.0):
    """SVG path data of one character at `size` px per em, origin (x0, y0) on the baseline.
    Also returns the advance in px and the flattened polygons (for geometry tests)."""
    gid = font.glyph_index(ch)
    k = size / font.units_per_em
    parts = []
    polys = []
    for contour in font.contours(gid):
        start, segs = quad_segments(contour)
        if start is None:
            continue

        def tx(p):
            return (x0 + p[0] * k, y0 - p[1] * k)
        sx, sy = tx(start)
        parts.append("M%.2f %.2f" % (sx, sy))
        poly = [(sx, sy)]
        cur = (sx, sy)
        for ctrl, end in segs:
            ex, ey = tx(end)
            if ctrl is None:
                parts.append("L%.2f %.2f" % (ex, ey))
                poly.append((ex, ey))
            else:
                cx, cy = tx(ctrl)
                parts.append("Q%.2f %.2f %.2f %.2f" % (cx, cy, ex, ey))
                for i in range(1, 9):
                    t = i / 8.0
                    u = 1.0 - t
                    poly.append((u * u * cur[0] + 2 * u * t * cx + t * t * ex,
                                 u * u * cur[1] + 2 * u * t * cy + t * t * ey))
            cur = (ex, ey)
        parts.append("Z")
        polys.append(poly)
    return " ".join(parts), font.advance(gid) * k, polys
