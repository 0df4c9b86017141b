"""Pictures of the built levels for looking at (not game assets): every block of a place drawn with its
road strip bent along the ground, the fill below, the decor and the objects, plus one screen-sized view
at the reference scale with the sky and the far layer behind. A plain car shape shows the scale."""
import json
import math
import os
import subprocess

PX = 100.0  # pixels per world unit
FAR_BOTTOM = 1152  # where the far layer's bottom edge sits on the screen (pixels from the top)


_CACHE = {}


def _href(path):
    """Pictures go into the SVG as data URIs (rsvg-convert only reads files next to the SVG)."""
    if path not in _CACHE:
        import base64
        with open(path, 'rb') as fh:
            _CACHE[path] = 'data:image/png;base64,' + base64.b64encode(fh.read()).decode('ascii')
    return _CACHE[path]


def _ground_svg(folder, blk, x0, ids, road_h=128):
    """The fill below the ground line and the road strip along it, in world pixels (y down), block shifted
    right by x0 units."""
    pts = [((x + x0) * PX, -y * PX) for x, y in blk['ground']]
    out = []
    fill_poly = ' '.join('%.1f,%.1f' % p for p in pts)
    fill_poly += ' %.1f,%.1f %.1f,%.1f' % (pts[-1][0], 3000, pts[0][0], 3000)
    out.append('<polygon points="%s" fill="url(#%s)"/>' % (fill_poly, ids['fill']))
    # one quad per ground segment, its corners pushed out along the averaged normals so no gaps open at bends
    normals = []
    for i in range(len(pts)):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        L = math.hypot(tx, ty)
        normals.append((-ty / L, tx / L))
    s = x0 * PX
    for i in range(len(pts) - 1):
        p, q = pts[i], pts[i + 1]
        L = math.hypot(q[0] - p[0], q[1] - p[1])
        ang = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
        n0, n1 = normals[i], normals[i + 1]
        quad = [p, q, (q[0] + n1[0] * road_h, q[1] + n1[1] * road_h), (p[0] + n0[0] * road_h, p[1] + n0[1] * road_h)]
        pid = '%s_%d_%d' % (ids['road'], int(x0), i)
        ids['defs'].append('<pattern id="%s" xlink:href="#%s" patternTransform="translate(%.2f %.2f) rotate(%.3f) '
                           'translate(%.2f 0)"/>' % (pid, ids['road'], p[0], p[1], ang, -(s % 512)))
        out.append('<polygon points="%s" fill="url(#%s)"/>' % (' '.join('%.2f,%.2f' % c for c in quad), pid))
        s += L
    return out


def _ground_y(blk, x):
    g = blk['ground']
    for (xa, ya), (xb, yb) in zip(g, g[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return g[-1][1]


def _size(path):
    import struct
    with open(path, 'rb') as fh:
        head = fh.read(24)
    return struct.unpack('>II', head[16:24])


def _image(folder, name, x, y, scale=1.0, anchor='bottom', rot=0.0):
    path = os.path.join(folder, name + '.png')
    w, h = _size(path)
    w, h = w * scale, h * scale
    ox, oy = (-w / 2, -h) if anchor == 'bottom' else (-w / 2, -h / 2)
    return ('<image transform="translate(%.1f %.1f) rotate(%.2f)" x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
            'href="%s"/>' % (x, y, rot, ox, oy, w, h, _href(path)))


def _car(x, y, ang):
    """A plain toy-car stand-in, 3.2 units long, to judge the size of everything."""
    return ('<g transform="translate(%.1f %.1f) rotate(%.2f)" stroke="#2B2140" stroke-width="8">'
            '<rect x="-160" y="-150" width="320" height="100" rx="36" fill="#F25C54"/>'
            '<rect x="-70" y="-210" width="130" height="70" rx="24" fill="#BDE0FE"/>'
            '<circle cx="-100" cy="-45" r="45" fill="#4A4360"/><circle cx="100" cy="-45" r="45" fill="#4A4360"/>'
            '</g>' % (x, y, ang))


def _world(folder, blks, ids, car_at=None):
    """Everything of a row of blocks, in world pixels, y down (ground 0 at y=0)."""
    back, front, objs, ground = [], [], [], []
    x0 = 0.0
    for blk in blks:
        ground += _ground_svg(folder, blk, x0, ids)
        for dcr in blk['decor']:
            el = _image(folder, dcr['image'], (dcr['x'] + x0) * PX, -dcr['y'] * PX, dcr['scale'])
            (back if dcr['layer'] == 'back' else front).append(el)
        for o in blk['objects']:
            x, y = (o['x'] + x0) * PX, -o['y'] * PX
            if o['type'] == 'pickup':
                objs.append(_image(folder, 'pickup', x, y, anchor='centre'))
            elif o['type'] == 'figure':
                objs.append('<rect x="%.1f" y="%.1f" width="120" height="320" rx="60" fill="#9B5DE5" '
                            'stroke="#2B2140" stroke-width="8" opacity="0.8"/>' % (x - 60, y - 320))
            else:
                objs.append(_image(folder, o['type'], x, y))
        if 'finish' in blk:
            fx = blk['finish']
            back.append(_image(folder, 'finish', (fx + x0) * PX, -_ground_y(blk, fx) * PX + 12))
        x0 += blk['length']
    car = []
    if car_at is not None:
        bi, cx = car_at
        blk = blks[bi]
        off = sum(b['length'] for b in blks[:bi])
        y0, y1 = _ground_y(blk, cx - 1), _ground_y(blk, cx + 1)
        car.append(_car((cx + off) * PX, -_ground_y(blk, cx) * PX, -math.degrees(math.atan2(y1 - y0, 2))))
    return back + ground + objs + car + front


def _defs(folder, ids):
    return ('<pattern id="%s" width="512" height="128" patternUnits="userSpaceOnUse">'
            '<image width="512" height="128" xlink:href="%s"/></pattern>'
            '<pattern id="%s" width="512" height="512" patternUnits="userSpaceOnUse">'
            '<image width="512" height="512" xlink:href="%s"/></pattern>'
            % (ids['road'], _href(os.path.join(folder, 'road.png')), ids['fill'],
               _href(os.path.join(folder, 'fill.png'))))


def _svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" '
            'height="%d">%s</svg>' % (w, h, body))


def strip(folder, names, out_png, k=0.2):
    """All blocks one after another, each on its own row, scaled by k."""
    blks = [json.load(open(os.path.join(folder, n + '.json'))) for n in names]
    rows = []
    ids = {'road': 'road', 'fill': 'fill', 'defs': []}
    row_h = 14 * PX
    for i, blk in enumerate(blks):
        world = _world(folder, [blk], ids, car_at=(0, 30.0))
        rows.append('<g transform="translate(0 %.1f) scale(%.3f)"><rect x="0" y="%.1f" width="15000" height="%.1f" '
                    'fill="#BDE0FE"/><g transform="translate(0 %.1f)">%s</g></g>'
                    % (i * row_h * k, k, 0, row_h, row_h * 0.62, ''.join(world)))
    body = '<defs>%s%s</defs>%s' % (_defs(folder, ids), ''.join(ids['defs']), ''.join(rows))
    _render(_svg(int(15000 * k), int(len(blks) * row_h * k), body), out_png)


def screen(folder, names, out_png, at_block=1, at_x=20.0, k=0.5):
    """What a 2560x1440 screen shows at the reference scale, camera following the car."""
    blks = [json.load(open(os.path.join(folder, n + '.json'))) for n in names]
    ids = {'road': 'road', 'fill': 'fill', 'defs': []}
    off = sum(b['length'] for b in blks[:at_block])
    cx = (off + at_x) * PX
    cy = -_ground_y(blks[at_block], at_x) * PX
    # camera: car a third from the left, ground a third from the bottom
    tx, ty = -cx + 2560 * 0.33, -cy + 1440 * 0.64
    world = _world(folder, blks, ids, car_at=(at_block, at_x))
    far_x = -(cx * 0.5) % 2048
    far = ''.join('<image x="%.1f" y="%d" width="2048" height="720" xlink:href="%s"/>'
                  % (far_x + i * 2048 - 2048, FAR_BOTTOM - 720, _href(os.path.join(folder, 'far.png')))
                  for i in range(3))
    body = ('<defs>%s%s</defs><g transform="scale(%.3f)"><image width="2560" height="1440" xlink:href="%s"/>%s'
            '<g transform="translate(%.1f %.1f)">%s</g></g>'
            % (_defs(folder, ids), ''.join(ids['defs']), k, _href(os.path.join(folder, 'sky.png')), far, tx, ty,
               ''.join(world)))
    _render(_svg(int(2560 * k), int(1440 * k), body), out_png)


def _render(svg, out_png):
    tmp = out_png[:-4] + '.svg'
    with open(tmp, 'w') as fh:
        fh.write(svg)
    subprocess.run(['rsvg-convert', tmp, '-o', out_png], check=True)
    os.remove(tmp)


def render(root, places, out_dir):
    import blocks
    os.makedirs(out_dir, exist_ok=True)
    for place in places:
        folder = os.path.join(root, 'assets', 'places', place)
        strip(folder, blocks.BLOCKS, os.path.join(out_dir, '%s-blocks.png' % place))
        screen(folder, blocks.BLOCKS, os.path.join(out_dir, '%s-screen.png' % place))
