"""Checks of the built places and map: picture sizes, seamless tiling, nothing cut off at a picture's
edge, and the level blocks' rules. Each check returns a list of problems (empty when all is well)."""
import json
import os
import shutil
import struct
import subprocess
from concurrent.futures import ThreadPoolExecutor

import blocks
import props
from pngread import read_png, column, row, mean_diff

SIZES = {
    'sky.png': (2560, 1440), 'far.png': (2048, 720), 'road.png': (512, 128), 'fill.png': (512, 512),
    'garage.png': (2560, 1440), 'booster.png': (300, 120), 'obstacle.png': (160, 160), 'pickup.png': (128, 128),
}
MAX_W = 4096


def png_size(path):
    with open(path, 'rb') as fh:
        head = fh.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    return struct.unpack('>II', head[16:24])


def load(path):
    """(w, h, RGBA bytes); ffmpeg decodes big pictures much faster than Python when it is there."""
    w, h = png_size(path)
    if shutil.which('ffmpeg') and w * h > 300000:
        r = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'],
                           capture_output=True)
        if r.returncode == 0 and len(r.stdout) == w * h * 4:
            return w, h, r.stdout
    return read_png(path)


def seam_errors(path, horizontal=True, vertical=False):
    """A tile's last column must continue into its first one about as smoothly as neighbouring columns do."""
    w, h, px = load(path)
    errs = []
    if horizontal:
        across = mean_diff(column(w, h, px, w - 1), column(w, h, px, 0))
        inside = max(mean_diff(column(w, h, px, 0), column(w, h, px, 1)),
                     mean_diff(column(w, h, px, w - 2), column(w, h, px, w - 1)))
        if across > 2 * inside + 2.0:
            errs.append('%s: left and right edges do not meet (%.1f across the seam, %.1f inside)'
                        % (path, across, inside))
    if vertical:
        across = mean_diff(row(w, h, px, h - 1), row(w, h, px, 0))
        inside = max(mean_diff(row(w, h, px, 0), row(w, h, px, 1)),
                     mean_diff(row(w, h, px, h - 2), row(w, h, px, h - 1)))
        if across > 2 * inside + 2.0:
            errs.append('%s: top and bottom edges do not meet (%.1f across the seam, %.1f inside)'
                        % (path, across, inside))
    return errs


def edge_errors(path, bottom_free):
    """Standing pictures touch only their bottom edge; pickups touch no edge at all."""
    w, h, px = load(path)
    errs = []

    def alpha(x, y):
        return px[(y * w + x) * 4 + 3]
    edges = {'top': [(x, 0) for x in range(w)], 'left': [(0, y) for y in range(h)],
             'right': [(w - 1, y) for y in range(h)]}
    if bottom_free:
        edges['bottom'] = [(x, h - 1) for x in range(w)]
    for name, pts in edges.items():
        if any(alpha(x, y) > 16 for x, y in pts):
            errs.append('%s: the drawing is cut off at the %s edge' % (path, name))
    if not bottom_free and not any(alpha(x, h - 1) > 16 for x in range(w)):
        errs.append('%s: the drawing does not reach the bottom edge (it would float)' % path)
    return errs


def opaque_errors(path, rows=None):
    w, h, px = load(path)
    ys = range(h) if rows is None else rows
    for y in ys:
        for x in range(w):
            if px[(y * w + x) * 4 + 3] < 250:
                return ['%s: not opaque at (%d, %d)' % (path, x, y)]
    return []


def run_all(root, places, jobs=8):
    errs = []
    out_places = os.path.join(root, 'assets', 'places')
    out_map = os.path.join(root, 'assets', 'map')
    tasks = []
    for place in places:
        folder = os.path.join(out_places, place)
        for name, size in SIZES.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                errs.append('%s is missing' % path)
            elif png_size(path) != size:
                errs.append('%s is %dx%d, not %dx%d' % ((path,) + png_size(path) + size))
        for path in sorted(os.listdir(folder)):
            if path.endswith('.png') and png_size(os.path.join(folder, path))[0] > MAX_W:
                errs.append('%s is wider than %d px' % (path, MAX_W))
        tasks.append((seam_errors, os.path.join(folder, 'sky.png'), True, False))
        tasks.append((seam_errors, os.path.join(folder, 'far.png'), True, False))
        tasks.append((seam_errors, os.path.join(folder, 'road.png'), True, False))
        tasks.append((seam_errors, os.path.join(folder, 'fill.png'), True, True))
        tasks.append((opaque_errors, os.path.join(folder, 'fill.png')))
        tasks.append((opaque_errors, os.path.join(folder, 'road.png'), range(0, 8)))
        for pc in props.pieces(place):
            path = os.path.join(folder, pc.name + '.png')
            if not os.path.exists(path):
                errs.append('%s is missing' % path)
                continue
            tasks.append((edge_errors, path, pc.anchor == 'centre'))
        decor_names = {p.name for p in props.DECOR[place]} | {'start'}
        for name in blocks.BLOCKS:
            path = os.path.join(folder, name + '.json')
            try:
                with open(path) as fh:
                    blk = json.load(fh)
            except (OSError, ValueError) as e:
                errs.append('%s: %s' % (path, e))
                continue
            errs += ['%s: %s' % (path, e) for e in blocks.check(place, name, blk)]
            for dcr in blk['decor']:
                if dcr['image'] in decor_names and not os.path.exists(os.path.join(folder, dcr['image'] + '.png')):
                    errs.append('%s: no picture for decor %s' % (path, dcr['image']))
    # the map
    path = os.path.join(out_map, 'map.png')
    if not os.path.exists(path) or png_size(path) != (2560, 1440):
        errs.append('%s is missing or not 2560x1440' % path)
    try:
        with open(os.path.join(out_map, 'map.json')) as fh:
            buttons = json.load(fh)['buttons']
        if [b['place'] for b in buttons] != list(places):
            errs.append('map.json: the buttons are not the six places in order')
        for b in buttons:
            if abs(b['x']) > 1280 - 150 or abs(b['y']) > 720 - 150:
                errs.append('map.json: the %s button is (partly) off the screen' % b['place'])
            for c in buttons:
                if b is not c and (b['x'] - c['x']) ** 2 + (b['y'] - c['y']) ** 2 < 320 ** 2:
                    errs.append('map.json: the %s and %s buttons overlap' % (b['place'], c['place']))
    except (OSError, ValueError, KeyError) as e:
        errs.append('map.json: %s' % e)
    for place in places:
        path = os.path.join(out_map, 'button_%s.png' % place)
        if not os.path.exists(path):
            errs.append('%s is missing' % path)
        else:
            tasks.append((edge_errors, path, True))
    with ThreadPoolExecutor(jobs) as ex:
        for res in ex.map(lambda t: t[0](*t[1:]), tasks):
            errs += res
    return sorted(set(errs))
