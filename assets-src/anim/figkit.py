"""Drawing and rigging helpers for the game's skeletal figures (drivers, mascot, map and level figures).

A figure is drawn once, fully assembled in its setup pose, in one coordinate system: SVG user units
(pixels at the reference size), x to the right, y DOWN, origin at the figure's root bone. Each part
(head, arm, eyes, ...) is a separate drawing that belongs to one slot; the generator finds each part's
bounding box by rendering it, crops it into its own SVG and works out where the picture sits in its
bone's space. Bones are placed by their world position in the same drawing coordinates; the skeleton
file itself uses y up (see docs/skeleton-format.md), the conversion happens here.

Everything is deterministic: ids come from a counter that restarts for every figure, numbers are
rounded and written in a fixed order.
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from svgbase import (OUT, SW, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM,  # noqa: E402
                     WHITE, METAL, mix, light, dark, f, attrs, el, stroke_attrs, pt, polar,
                     smooth_segments, rpoly_d)

BLACKFUR = "#3A3150"     # panda black: a soft purple-black, lighter than the outline


# ---------------------------------------------------------------- elements

def g(children, **a):
    if isinstance(children, (list, tuple)):
        children = "".join(children)
    return el("g", children, **a)


_ids = [0]


def uid(prefix):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def reset_ids():
    _ids[0] = 0


# ---------------------------------------------------------------- geometry

def rot_pt(p, c, deg):
    """Rotate p about c by deg, clockwise on screen (SVG convention)."""
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def ellipse_d(cx, cy, rx, ry, rot=0.0):
    """Closed ellipse path (rot in degrees, clockwise on screen)."""
    p0 = rot_pt((cx - rx, cy), (cx, cy), rot)
    p1 = rot_pt((cx + rx, cy), (cx, cy), rot)
    return "M%s A%s %s %s 1 0 %s A%s %s %s 1 0 %s Z" % (
        pt(p0), f(float(rx)), f(float(ry)), f(float(rot)), pt(p1),
        f(float(rx)), f(float(ry)), f(float(rot)), pt(p0))


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def smooth_d(pts, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(pts)
    if n < 2:
        raise ValueError("need two points")
    out = ["M" + pt(pts[0])]
    for c1, c2, p2 in smooth_segments(pts, closed, tension):
        out.append("C" + pt(c1) + " " + pt(c2) + " " + pt(p2))
    if closed:
        out.append("Z")
    return "".join(out)


def capsule_d(a, b, ra, rb):
    """A limb: two circles (centre a radius ra, centre b radius rb) joined by their outer tangents."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return circle_d(a[0], a[1], max(ra, rb))
    ux, uy = dx / d, dy / d
    s = max(-0.95, min(0.95, (ra - rb) / d))
    c = math.sqrt(1 - s * s)
    # normal on the left and right side of the direction a->b
    nlx, nly = ux * s - uy * c, uy * s + ux * c
    nrx, nry = ux * s + uy * c, uy * s - ux * c
    a1 = (a[0] + nlx * ra, a[1] + nly * ra)
    b1 = (b[0] + nlx * rb, b[1] + nly * rb)
    b2 = (b[0] + nrx * rb, b[1] + nry * rb)
    a2 = (a[0] + nrx * ra, a[1] + nry * ra)
    return ("M%s L%s A%s %s 0 1 0 %s L%s A%s %s 0 1 0 %s Z" % (
        pt(a1), pt(b1), f(float(rb)), f(float(rb)), pt(b2), pt(a2), f(float(ra)), f(float(ra)), pt(a1)))


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


# ---------------------------------------------------------------- drawing recipes

def path(d, **a):
    return el("path", d=d, **a)


def blob(d, base, shade=None, off=(3, 10), hl=(), sw=SW, extra=()):
    """A filled shape with a darker crescent along its lower-right edge, optional highlight and detail
    drawings clipped to the shape, and the dark outline on top."""
    cid = uid("c")
    inner = [path(d, fill=shade or dark(base)),
             path(d, fill=base, transform="translate(%s %s)" % (f(float(-off[0])), f(float(-off[1]))))]
    inner.extend(extra if isinstance(extra, (list, tuple)) else [extra])
    inner.extend(hl if isinstance(hl, (list, tuple)) else [hl])
    out = [el("clipPath", path(d), id=cid), g(inner, clip_path="url(#%s)" % cid)]
    if sw:
        out.append(path(d, **stroke_attrs(sw)))
    return g(out)


def flat(d, fill, sw=SW, opacity=None):
    """A flat shape with an outline (small details)."""
    return g([path(d, fill=fill, opacity=opacity), path(d, **stroke_attrs(sw))]) if sw else \
        path(d, fill=fill, opacity=opacity)


def spot(d, fill, opacity=None):
    """A shape without outline (patches and highlights inside a blob)."""
    return path(d, fill=fill, opacity=opacity)


def line(pts, sw=SW, color=OUT, smooth=True, closed=False):
    d = smooth_d(pts, closed=closed) if (smooth and len(pts) > 2) else \
        "M" + " L".join(pt(p) for p in pts)
    return path(d, **stroke_attrs(sw, color))


def shine(cx, cy, rx, ry, a0, a1, w, color=WHITE, opacity=0.75):
    """A curved highlight stroke along part of an ellipse (angles in degrees, clockwise from +x)."""
    n = 12
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return path(smooth_d(pts, closed=False), fill="none", stroke=color, stroke_width=w,
                stroke_linecap="round", opacity=opacity)


def dot(cx, cy, r, color=WHITE, opacity=0.85):
    return el("circle", cx=cx, cy=cy, r=r, fill=color, opacity=opacity)


def glossy_eye(cx, cy, rx, ry, color=OUT, rot=0.0):
    """A big friendly cartoon eye: a dark oval with two white shine dots."""
    return g([path(ellipse_d(cx, cy, rx, ry, rot), fill=color),
              dot(cx - rx * 0.28, cy - ry * 0.38, rx * 0.36, opacity=1),
              dot(cx + rx * 0.32, cy + ry * 0.3, rx * 0.16, opacity=0.9)])


# ---------------------------------------------------------------- PNG reading (for bounding boxes)

def png_size(path_):
    with open(path_, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG: %s" % path_)
    return struct.unpack(">II", head[16:24])


def png_alpha_bbox(data):
    """Bounding box (x0, y0, x1, y1) of the non-transparent pixels of an 8-bit RGBA PNG, or None."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = []
    w = h = 0
    while pos < len(data):
        ln, typ = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if typ == b"IHDR":
            w, h, depth, ctype, _, _, inter = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype != 6 or inter != 0:
                raise ValueError("only 8-bit RGBA non-interlaced PNGs")
        elif typ == b"IDAT":
            idat.append(body)
        elif typ == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = w * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = w, h, -1, -1
    for y in range(h):
        ft = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft == 1:
            for i in range(4, stride):
                row[i] = (row[i] + row[i - 4]) & 255
        elif ft == 2:
            for i in range(stride):
                row[i] = (row[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                a = row[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                row[i] = (row[i] + pr) & 255
        alpha = row[3::4]
        if any(alpha):
            first = next(i for i, v in enumerate(alpha) if v)
            last = len(alpha) - 1 - next(i for i, v in enumerate(reversed(alpha)) if v)
            x0, x1 = min(x0, first), max(x1, last)
            y0 = min(y0, y)
            y1 = y
        prev = row
    if x1 < 0:
        return None
    return (x0, y0, x1 + 1, y1 + 1)


# ---------------------------------------------------------------- figures

def _num(v, nd=2):
    v = round(float(v), nd)
    if v == 0:
        v = 0.0
    return int(v) if v == int(v) else v


# Named curves for the animation keys (cubic Bezier handles, see the format document).
CURVES = {
    "linear": "linear",
    "stepped": "stepped",
    "ease": [0.42, 0.0, 0.58, 1.0],
    "in": [0.42, 0.0, 1.0, 1.0],
    "out": [0.0, 0.0, 0.58, 1.0],
    "soft": [0.3, 0.0, 0.7, 1.0],
    "back": [0.34, 1.56, 0.64, 1.0],   # overshoots past the next key, then settles on it
}


class Fig:
    """One skeletal figure: bones, slots, skins with their part drawings, animations."""

    def __init__(self, name, extent, skins=("default",), scale=1.0):
        self.name = name
        self.extent = extent            # (x0, y0, w, h) in drawing coordinates, encloses every part
        self.scale = scale              # the whole figure is drawn at this size in the skeleton file
        self.skins = list(skins)
        self.bones = []                 # dicts: name, parent, wx, wy (drawing coords), wa (deg, CCW)
        self.bmap = {}
        self.slots = []
        self.atts = []                  # (skin, slot, attachment name, image name, drawing)
        self.anims = {}
        reset_ids()

    # -- rig
    def bone(self, name, parent, x, y, angle=0.0, length=0.0):
        """A bone at drawing position (x, y) pointing at 'angle' degrees counter-clockwise from +x."""
        if name in self.bmap:
            raise ValueError("bone %s twice" % name)
        if parent is not None and parent not in self.bmap:
            raise ValueError("bone %s: parent %s must come first" % (name, parent))
        b = dict(name=name, parent=parent, wx=float(x), wy=float(y), wa=float(angle), length=float(length))
        self.bones.append(b)
        self.bmap[name] = b
        return b

    def bone_to(self, name, parent, a, b):
        """A bone from drawing point a pointing at drawing point b (its length reaches b)."""
        ang = math.degrees(math.atan2(-(b[1] - a[1]), b[0] - a[0]))
        return self.bone(name, parent, a[0], a[1], ang, math.dist(a, b))

    def slot(self, name, bone, attachment=None, color="FFFFFFFF"):
        if bone not in self.bmap:
            raise ValueError("slot %s: no bone %s" % (name, bone))
        self.slots.append(dict(name=name, bone=bone, attachment=attachment, color=color))

    def att(self, slot, name, drawing, skin="default", image=None):
        if not any(s["name"] == slot for s in self.slots):
            raise ValueError("attachment %s: no slot %s" % (name, slot))
        if skin not in self.skins:
            raise ValueError("no skin %s" % skin)
        if image is None:
            image = name if skin == "default" else "%s_%s" % (skin, name)
        self.atts.append((skin, slot, name, image, drawing))

    def anim(self, name, duration, bones=None, slots=None, events=None):
        self.anims[name] = dict(duration=duration, bones=bones or {}, slots=slots or {}, events=events or [])

    # -- helpers for authoring keys
    def world_delta(self, bone, dx, dy):
        """A translation seen on screen (drawing px, y down) expressed in the bone's parent space (y up)."""
        parent = self.bmap[bone]["parent"]
        pa = math.radians(self.bmap[parent]["wa"]) if parent else 0.0
        x, y = dx, -dy
        return (x * math.cos(-pa) - y * math.sin(-pa), x * math.sin(-pa) + y * math.cos(-pa))

    # -- output
    def _local(self, b):
        if b["parent"] is None:
            return (b["wx"], -b["wy"], b["wa"])
        p = self.bmap[b["parent"]]
        dx, dy = b["wx"] - p["wx"], -(b["wy"] - p["wy"])
        a = math.radians(-p["wa"])
        return (dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a), b["wa"] - p["wa"])

    def _bbox_all(self, work, jobs):
        x0, y0, w, h = self.extent
        q = 0.5
        def one(i):
            _, _, _, image, drawing = self.atts[i]
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">'
                   '%s</svg>' % (round(w * q), round(h * q), f(x0), f(y0), f(w), f(h), drawing))
            src = os.path.join(work, "%d.svg" % i)
            with open(src, "w", encoding="utf-8") as fh:
                fh.write(svg)
            png = subprocess.run(["rsvg-convert", src], check=True, capture_output=True).stdout
            bb = png_alpha_bbox(png)
            if bb is None:
                raise ValueError("%s: part %s draws nothing" % (self.name, image))
            if bb[0] == 0 or bb[1] == 0 or bb[2] >= round(w * q) or bb[3] >= round(h * q):
                raise ValueError("%s: part %s touches the edge of the figure's extent" % (self.name, image))
            pad = 4
            return (math.floor(x0 + bb[0] / q - pad), math.floor(y0 + bb[1] / q - pad),
                    math.ceil(x0 + bb[2] / q + pad), math.ceil(y0 + bb[3] / q + pad))
        with ThreadPoolExecutor(max_workers=jobs) as ex:
            return list(ex.map(one, range(len(self.atts))))

    def write(self, out_dir, jobs=8):
        """Write every part as <image>.svg and the skeleton as skeleton.json into out_dir."""
        os.makedirs(out_dir, exist_ok=True)
        k = self.scale
        if k != 1.0:
            # authoring happened at drawing size: scale pictures, bone positions and translations now
            self.atts = [(a, b, c, d, g(e, transform="scale(%s)" % f(float(k)))) for a, b, c, d, e in self.atts]
            self.extent = tuple(v * k for v in self.extent)
            for b in self.bones:
                b["wx"], b["wy"], b["length"] = b["wx"] * k, b["wy"] * k, b["length"] * k
            for an in self.anims.values():
                for tl in an["bones"].values():
                    if "translate" in tl:
                        tl["translate"] = [(t[0], t[1] * k, t[2] * k) + tuple(t[3:]) for t in tl["translate"]]
            self.scale = 1.0
        for old in os.listdir(out_dir):
            if old.endswith(".svg") or old == "skeleton.json":
                os.remove(os.path.join(out_dir, old))
        with tempfile.TemporaryDirectory() as work:
            boxes = self._bbox_all(work, jobs)
        slot_bone = {s["name"]: s["bone"] for s in self.slots}
        skins = {}
        images = {}
        for (skin, slot, name, image, drawing), (bx0, by0, bx1, by1) in zip(self.atts, boxes):
            if image in images:
                raise ValueError("image %s twice" % image)
            bw, bh = bx1 - bx0, by1 - by0
            images[image] = drawing
            with open(os.path.join(out_dir, image + ".svg"), "w", encoding="utf-8", newline="\n") as fh:
                fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                         'viewBox="%d %d %d %d">\n%s\n</svg>\n' % (bw, bh, bx0, by0, bw, bh, drawing))
            b = self.bmap[slot_bone[slot]]
            # picture centre, in y-up coordinates relative to the bone, then into the bone's frame
            cx, cy = (bx0 + bx1) / 2.0 - b["wx"], -((by0 + by1) / 2.0 - b["wy"])
            a = math.radians(-b["wa"])
            lx, ly = cx * math.cos(a) - cy * math.sin(a), cx * math.sin(a) + cy * math.cos(a)
            skins.setdefault(skin, {}).setdefault(slot, {})[name] = {
                "image": image, "x": _num(lx), "y": _num(ly), "rotation": _num(-b["wa"]),
                "scaleX": 1, "scaleY": 1, "width": bw, "height": bh}
        # bounds of the setup pose (every skin): what the pictures shown in the setup pose cover
        setup = {(s["name"], s["attachment"]) for s in self.slots}
        shown = [b for (sk, slot, name, _, _), b in zip(self.atts, boxes) if (slot, name) in setup]
        x0 = min(b[0] for b in shown)
        y0 = min(b[1] for b in shown)
        w = max(b[2] for b in shown) - x0
        h = max(b[3] for b in shown) - y0
        doc = {
            "skeleton": {"name": self.name, "format": 1, "pixelsPerUnit": 100, "images": "images/",
                         "x": _num(x0), "y": _num(-(y0 + h)), "width": _num(w), "height": _num(h)},
            "bones": [],
            "slots": [],
            "skins": {},
            "animations": {},
        }
        for b in self.bones:
            x, y, r = self._local(b)
            doc["bones"].append({"name": b["name"], "parent": b["parent"], "x": _num(x), "y": _num(y),
                                 "rotation": _num(r), "scaleX": 1, "scaleY": 1, "length": _num(b["length"])})
        for s in self.slots:
            doc["slots"].append(dict(s))
        for skin in self.skins:
            if skin in skins:
                doc["skins"][skin] = {s["name"]: skins[skin][s["name"]]
                                      for s in self.slots if s["name"] in skins[skin]}
        for name, an in self.anims.items():
            doc["animations"][name] = self._anim_json(an)
        with open(os.path.join(out_dir, "skeleton.json"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(dump_json(doc))
            fh.write("\n")
        return doc

    def _anim_json(self, an):
        def curve(k, i, n):
            c = k[i]
            if i == n - 1 or c == "linear":
                return None
            return CURVES[c] if isinstance(c, str) else list(c)
        out = {"duration": _num(an["duration"], 3), "bones": {}, "slots": {}, "events": []}
        for bone in (b["name"] for b in self.bones):
            tl = an["bones"].get(bone)
            if not tl:
                continue
            o = {}
            for kind in ("rotate", "translate", "scale"):
                keys = tl.get(kind)
                if not keys:
                    continue
                rows = []
                for i, k in enumerate(keys):
                    if kind == "rotate":
                        row = {"time": _num(k[0], 3), "angle": _num(k[1])}
                        ci = 2
                    else:
                        row = {"time": _num(k[0], 3), "x": _num(k[1], 3), "y": _num(k[2], 3)}
                        ci = 3
                    c = curve(k, ci, len(keys)) if len(k) > ci else None
                    if c is not None:
                        row["curve"] = c
                    rows.append(row)
                o[kind] = rows
            out["bones"][bone] = o
        for key in an["bones"]:
            if key not in self.bmap:
                raise ValueError("animation refers to bone %s" % key)
        for slot in (s["name"] for s in self.slots):
            tl = an["slots"].get(slot)
            if not tl:
                continue
            o = {}
            if "attachment" in tl:
                o["attachment"] = [{"time": _num(t, 3), "name": n} for t, n in tl["attachment"]]
            if "color" in tl:
                rows = []
                for i, k in enumerate(tl["color"]):
                    row = {"time": _num(k[0], 3), "rgba": k[1]}
                    c = curve(k, 2, len(tl["color"])) if len(k) > 2 else None
                    if c is not None:
                        row["curve"] = c
                    rows.append(row)
                o["color"] = rows
            out["slots"][slot] = o
        for key in an["slots"]:
            if not any(s["name"] == key for s in self.slots):
                raise ValueError("animation refers to slot %s" % key)
        out["events"] = [{"time": _num(t, 3), "name": n} for t, n in an["events"]]
        return out


def dump_json(doc):
    """JSON with one bone, slot, attachment or key per line: small diffs, easy to read."""
    def enc(v, depth):
        pad = "  " * depth
        if isinstance(v, dict):
            if not v:
                return "{}"
            if all(not isinstance(x, (dict, list)) or (isinstance(x, list) and all(
                    not isinstance(y, (dict, list)) for y in x)) for x in v.values()) and depth >= 2:
                return json.dumps(v, separators=(", ", ": "))
            items = ['%s  %s: %s' % (pad, json.dumps(k), enc(x, depth + 1)) for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if not v:
                return "[]"
            if all(not isinstance(x, (dict, list)) for x in v):
                return json.dumps(v, separators=(", ", ": "))
            items = ['%s  %s' % (pad, enc(x, depth + 1)) for x in v]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return json.dumps(v)
    return enc(doc, 0)


# ---------------------------------------------------------------- key helpers

def loop_keys(duration, values, curve="ease"):
    """Evenly spaced keys that return to the first value at 'duration' (for loops)."""
    n = len(values)
    return [(duration * i / n,) + (tuple(values[i]) if isinstance(values[i], (tuple, list)) else
                                    (values[i],)) + (curve,) for i in range(n)] + \
        [(duration,) + (tuple(values[0]) if isinstance(values[0], (tuple, list)) else (values[0],))]


# ---------------------------------------------------------------- posing helpers (forward and inverse kinematics)

def _mat(x, y, rot, sx, sy):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return (c * sx, -s * sy, s * sx, c * sy, x, y)


def _mul(m, n):
    a, b, c, d, tx, ty = m
    A, B, C, D, TX, TY = n
    return (a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, a * TX + b * TY + tx, c * TX + d * TY + ty)


def world_matrices(fig, deltas):
    """World matrices (y up) of every bone with offsets from the setup pose applied:
    deltas = {bone: dict(rotate=deg, translate=(x, y), scale=(x, y))}."""
    out = {}
    for b in fig.bones:
        x, y, r = fig._local(b)
        dl = deltas.get(b["name"], {})
        r += dl.get("rotate", 0.0)
        tx, ty = dl.get("translate", (0.0, 0.0))
        sx, sy = dl.get("scale", (1.0, 1.0))
        m = _mat(x + tx, y + ty, r, sx, sy)
        out[b["name"]] = _mul(out[b["parent"]], m) if b["parent"] else m
    return out


def reach(fig, upper, lower, target, deltas):
    """Rotation offsets (upper, lower) that put the end of the two-bone limb upper->lower on the drawing
    point 'target', given the other offsets of the pose. The elbow bends the same way as in the setup."""
    w = world_matrices(fig, deltas)
    mu = w[upper]
    sx, sy = mu[4], mu[5]
    tx, ty = target[0], -target[1]
    l1 = fig.bmap[upper]["length"]
    l2 = fig.bmap[lower]["length"]
    dx, dy = tx - sx, ty - sy
    d = max(1e-6, min(math.hypot(dx, dy), l1 + l2 - 1e-3))
    # the setup pose tells which way the elbow bends
    bu, bl = fig.bmap[upper], fig.bmap[lower]
    bend = 1.0 if (bl["wa"] - bu["wa"] + 540) % 360 - 180 > 0 else -1.0
    base = math.atan2(dy, dx)
    cos_a = max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))
    a_up = base - bend * math.acos(cos_a)
    ex, ey = sx + l1 * math.cos(a_up), sy + l1 * math.sin(a_up)
    a_lo = math.atan2(ty - ey, tx - ex)
    # turn the wanted world angles into offsets from the setup rotations
    parent = w[bu["parent"]]
    pa = math.atan2(parent[2], parent[0])
    up_local = math.degrees(a_up - pa)
    lo_local = math.degrees(a_lo - a_up)
    _, _, ru = fig._local(bu)
    _, _, rl = fig._local(bl)
    def wrap(v):
        return (v + 180.0) % 360.0 - 180.0
    return wrap(up_local - ru), wrap(lo_local - rl)


# ---------------------------------------------------------------- faces shared by every figure

def eyes(kind, pts, rx, ry, sw=None, on_dark=False):
    """A pair (or any number) of eyes: 'open' glossy ovals, 'closed' gently shut (a downward arc) or
    'happy' (an upward arc). pts are the eye centres; rx, ry the open eye's radii. Eyes that sit on dark
    fur (a panda's patches) get a white rim and white lids so they still read."""
    sw = sw or max(5, round(rx * 0.42))
    out = []
    lid = WHITE if on_dark else OUT
    for x, y in pts:
        if kind == "open":
            if on_dark:
                rim = max(6, rx * 0.28)
                out.append(path(ellipse_d(x, y, rx + rim, ry + rim), fill=WHITE))
            out.append(glossy_eye(x, y, rx, ry))
        elif kind == "closed":
            out.append(path("M%s Q%s %s" % (pt((x - rx * 1.15, y)), pt((x, y + ry * 0.62)), pt((x + rx * 1.15, y))),
                            **stroke_attrs(sw, lid)))
        elif kind == "happy":
            out.append(path("M%s Q%s %s" % (pt((x - rx * 1.1, y + ry * 0.25)), pt((x, y - ry * 0.75)),
                                             pt((x + rx * 1.1, y + ry * 0.25))), **stroke_attrs(sw, lid)))
        else:
            raise ValueError(kind)
    return g(out)


def mouth(kind, c, w, sw=None):
    """A mouth centred on c, about w wide: 'smile' (a soft w), 'grin' (a wide arc), 'laugh' (open with a
    tongue) or 'o' (a small round surprised mouth)."""
    mx, my = c
    sw = sw or max(5, round(w * 0.14))
    h = w / 2.0
    if kind == "smile":
        return path("M%s Q%s %s Q%s %s" % (pt((mx - h, my - w * 0.12)), pt((mx - h / 2, my + w * 0.22)),
                                            pt((mx, my - w * 0.04)), pt((mx + h / 2, my + w * 0.22)),
                                            pt((mx + h, my - w * 0.12))), **stroke_attrs(sw))
    if kind == "grin":
        return path("M%s Q%s %s" % (pt((mx - h, my - w * 0.1)), pt((mx, my + w * 0.4)), pt((mx + h, my - w * 0.1))),
                    **stroke_attrs(sw))
    if kind == "laugh":
        d = "M%s Q%s %s Q%s %s Z" % (pt((mx - h, my - w * 0.16)), pt((mx, my - w * 0.04)),
                                     pt((mx + h, my - w * 0.16)), pt((mx, my + w * 0.9)), pt((mx - h, my - w * 0.16)))
        cid = uid("c")
        return g([el("clipPath", path(d), id=cid), path(d, fill=dark(RED, 0.45)),
                  g(path(ellipse_d(mx, my + w * 0.62, w * 0.34, w * 0.26), fill=PINK), clip_path="url(#%s)" % cid),
                  path(d, **stroke_attrs(sw))])
    if kind == "o":
        d = ellipse_d(mx, my + w * 0.12, w * 0.22, w * 0.28)
        return g([path(d, fill=dark(RED, 0.45)), path(d, **stroke_attrs(sw))])
    raise ValueError(kind)


def blush(cx, cy, rx, ry=None):
    return spot(ellipse_d(cx, cy, rx, ry or rx * 0.58), PINK, opacity=0.75)


def head_shine(cx, cy, rx, ry, w=12):
    return [shine(cx, cy, rx * 0.8, ry * 0.8, 196, 236, w, opacity=0.7), dot(cx - rx * 0.62, cy - ry * 0.74, w * 0.5, opacity=0.7)]


def limb(a, b, ra, rb, fill, off=(2, 7), sw=SW, extra=()):
    """An arm or leg segment: a rounded capsule from joint a to joint b with the usual shading."""
    return blob(capsule_d(a, b, ra, rb), fill, off=off, sw=sw, extra=extra)


def mitten(c, r, fill, toward, toes=2, sw=SW):
    """A round paw or glove at c; the toe creases face the direction 'toward' (a point)."""
    ang = math.degrees(math.atan2(toward[1] - c[1], toward[0] - c[0]))
    px, py = c
    out = [blob(circle_d(px, py, r), fill, off=(2, 7), sw=sw, hl=[dot(px - r * 0.32, py - r * 0.38, r * 0.2, opacity=0.5)])]
    for i in range(toes):
        dy = (i - (toes - 1) / 2.0) * r * 0.52
        out.append(line([rot_pt((px + r * 0.45, py + dy - r * 0.1), c, ang), rot_pt((px + r * 0.9, py + dy), c, ang)],
                        sw=max(4, round(sw * 0.65))))
    return g(out)


def cycle(duration, period, offset, keys):
    """Keys for something that repeats every 'period' seconds, shifted by 'offset', cut to 0..duration.
    keys: [(phase, value...)] with phases in 0..period, linear in between; after the last phase the value
    jumps back to the first (a stepped key). Returns [(time, value..., curve)] whose first and last
    entries agree when duration is a whole number of periods, so the result loops."""
    unrolled = []
    n = int(math.ceil(duration / period)) + 2
    for k in range(-2, n):
        for i, key in enumerate(keys):
            t = offset + k * period + key[0]
            curve = "stepped" if i == len(keys) - 1 else "linear"
            unrolled.append((t, tuple(key[1:]), curve))
    unrolled.sort(key=lambda x: x[0])

    def at(t):
        for j in range(len(unrolled) - 1):
            t0, v0, c0 = unrolled[j]
            t1, v1, _ = unrolled[j + 1]
            if t0 <= t < t1:
                if c0 == "stepped":
                    return v0
                p = (t - t0) / (t1 - t0)
                return tuple(a + (b - a) * p for a, b in zip(v0, v1))
        raise ValueError("time outside the cycle")

    out = [(0.0,) + at(0.0) + ("linear",)]
    for t, v, c in unrolled:
        if 1e-6 < t < duration - 1e-6:
            out.append((round(t, 4),) + v + (c,))
    # the value just before the end, so the last segment ends where the loop starts again
    out.append((duration,) + at(duration - 1e-9 if abs(duration % period) < 1e-9 else duration))
    # an end key that equals the start key of the loop
    last = out[-1]
    start = out[0]
    out[-1] = (duration,) + tuple(start[1:-1])
    if out[-2][-1] != "stepped" and any(abs(a - b) > 1e-3 for a, b in zip(last[1:], start[1:-1])):
        raise ValueError("cycle does not close over the duration")
    return out


def seg_outline(a, b, ra, rb, sw=SW):
    """The dark outline of a chain segment, drawn in a slot behind every fill of the chain so that the
    joints of the chain show no seams."""
    return path(capsule_d(a, b, ra, rb), fill=OUT, stroke=OUT, stroke_width=sw, stroke_linejoin="round")


def seg_fill(a, b, ra, rb, fill, sw=SW, extra=()):
    """The colour of a chain segment, slightly smaller than its outline (see seg_outline)."""
    h = sw / 2.0
    return blob(capsule_d(a, b, ra - h, rb - h), fill, off=(1, 5), sw=0, extra=extra)
