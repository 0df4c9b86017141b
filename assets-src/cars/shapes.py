"""Path helpers for the car drawings: rounded polygons with wheel arches, and number formatting.

A rounded polygon is a list of nodes. A node is (x, y) for a sharp corner, (x, y, r) for a corner rounded
with radius r, or Arch(cx, cy, R, yb): a wheel arch of radius R around the axle (cx, cy) cut into a bottom
edge that runs at height yb. Outlines are listed clockwise on screen (along the top to the right, along the
bottom to the left), so every arch is crossed from its right end to its left end.
"""
import math


def f(v):
    """Formats a number compactly and stably (two decimals at most)."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Arch:
    def __init__(self, cx, cy, R, yb):
        self.cx, self.cy, self.R, self.yb = cx, cy, R, yb

    def ends(self):
        dy = self.yb - self.cy
        dx = math.sqrt(max(self.R * self.R - dy * dy, 0.0))
        return (self.cx + dx, self.yb), (self.cx - dx, self.yb)


def _vertices(nodes):
    out = []  # [x, y, r, arc] where arc is (R, large) for an arc to the next vertex
    for n in nodes:
        if isinstance(n, Arch):
            a, b = n.ends()
            out.append([a[0], a[1], 0.0, (n.R, 1 if n.yb > n.cy else 0)])
            out.append([b[0], b[1], 0.0, None])
        elif len(n) == 2:
            out.append([n[0], n[1], 0.0, None])
        else:
            out.append([n[0], n[1], float(n[2]), None])
    return out


def rpoly(nodes):
    """SVG path data of a closed rounded polygon (see the module notes)."""
    vs = _vertices(nodes)
    n = len(vs)
    ins, outs = [], []
    for i, (x, y, r, _) in enumerate(vs):
        if r <= 0:
            ins.append((x, y))
            outs.append((x, y))
            continue
        px, py = vs[i - 1][0], vs[i - 1][1]
        nx, ny = vs[(i + 1) % n][0], vs[(i + 1) % n][1]
        lin = math.hypot(x - px, y - py)
        lout = math.hypot(nx - x, ny - y)
        ri = min(r, lin / 2)
        ro = min(r, lout / 2)
        ins.append((x + (px - x) * ri / lin, y + (py - y) * ri / lin))
        outs.append((x + (nx - x) * ro / lout, y + (ny - y) * ro / lout))
    parts = ["M%s %s" % (f(outs[0][0]), f(outs[0][1]))]
    for k in range(1, n + 1):
        i = k % n
        prev = vs[k - 1]
        x, y, r, _ = vs[i]
        if prev[3] is not None:
            R, large = prev[3]
            parts.append("A%s %s 0 %d 0 %s %s" % (f(R), f(R), large, f(x), f(y)))
        else:
            parts.append("L%s %s" % (f(ins[i][0]), f(ins[i][1])))
        if r > 0:
            parts.append("Q%s %s %s %s" % (f(x), f(y), f(outs[i][0]), f(outs[i][1])))
    parts.append("Z")
    return " ".join(parts)


def rrect(x, y, w, h, r):
    """Rounded rectangle as a rounded polygon."""
    return rpoly([(x, y, r), (x + w, y, r), (x + w, y + h, r), (x, y + h, r)])


def circle(cx, cy, r):
    """A circle as path data (two arcs), usable wherever a path is expected."""
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))


def ellipse(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))
