"""Judges the side panel's GDI text on a screenshot against FreeType's own
rendering of the font, made the way Wine's GDI draws it here (measured):
hinted outlines (FreeType's default hinting, not the font's bitmaps) in 17
grey levels, FreeType's 8-bit coverage v becoming level v * 17 // 256. The
screen's ink is a steeper, monotone function of the level; correlation takes
up the rest.

  panel_text.py SHOT FONT FAMILY SIZE ITEM...
      ITEM is "X,Y,W,H,TEXT[,RIVAL...]": dark TEXT on a light background
      somewhere inside the screen rectangle (X, Y, W, H), drawn in the face
      FAMILY of the font file FONT at SIZE pixels per em. Each RIVAL is a text
      of the same length that looks almost the same (characters that differ
      by a stroke or two).
The text is found as a whole, each glyph where the layout puts it. A glyph
passes when
  - its levels and the screen agree (correlation over its box with a pixel of
    margin, neighbours' overlapping pixels included) by at least FLOOR,
  - each rival glyph in its place leaves at least APART times as much of the
    screen unexplained (1 - r squared), and
  - every stroke has ink on the screen: each run of three or more pixels of
    half coverage, across or down, carries at least STROKE_INK of the glyph's
    mean ink.
Prints one line per item; the exit status is 0 when all pass.
"""
import os
import sys
from collections import Counter

import freetype

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from screenshot import load_crop  # noqa: E402

# Measured on the panel: its glyphs agree by 0.97 or more, a look-alike is
# 3 to 130 times worse and its faintest stroke carries 0.6 of the mean ink;
# glyphs of the faces Wine falls back to agree by 0.90 at most, and one with a
# stroke wiped off the screen by 0.96 at most, that stroke carrying no ink.
FLOOR = 0.94
APART = 2.0
STROKE_INK = 0.4
LEVELS = 17


class Glyph:
    def __init__(self, face, ch, size):
        face.set_pixel_sizes(0, size)
        face.load_char(ch, freetype.FT_LOAD_DEFAULT | freetype.FT_LOAD_NO_BITMAP)
        slot = face.glyph
        slot.render(freetype.FT_RENDER_MODE_NORMAL)
        b = slot.bitmap
        self.ch = ch
        self.left, self.top = slot.bitmap_left, slot.bitmap_top
        self.advance = slot.advance.x // 64
        self.w, self.h = b.width, b.rows
        self.level = [[b.buffer[r * b.pitch + c] * LEVELS // 256 for c in range(b.width)] for r in range(b.rows)]


class Screen:
    """A rectangle of the screenshot as ink, 0 (the background) to 1 (black)."""

    def __init__(self, shot, x, y, w, h):
        width, height, data = load_crop(shot, x, y, w, h)
        grey = [(data[3 * i] + data[3 * i + 1] + data[3 * i + 2]) // 3 for i in range(width * height)]
        bg = Counter(grey).most_common(1)[0][0]
        self.w, self.h = width, height
        self.ink = [[max(0, bg - grey[r * width + c]) / max(bg, 1) for c in range(width)] for r in range(height)]

    def at(self, x, y):
        return self.ink[y][x] if 0 <= x < self.w and 0 <= y < self.h else 0.0


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    sab = sum((p - ma) * (q - mb) for p, q in zip(a, b))
    saa = sum((p - ma) ** 2 for p in a)
    sbb = sum((q - mb) ** 2 for q in b)
    return sab / (saa * sbb) ** 0.5 if saa > 0 and sbb > 0 else 0.0


def laid_out(glyphs, pen, baseline):
    """The text's levels by screen pixel (glyph boxes may overlap), and each glyph's top-left."""
    levels, corners = {}, []
    for g in glyphs:
        ox, oy = pen + g.left, baseline - g.top
        corners.append((ox, oy))
        for r in range(g.h):
            for c in range(g.w):
                if g.level[r][c]:
                    levels[ox + c, oy + r] = min(levels.get((ox + c, oy + r), 0) + g.level[r][c], LEVELS - 1)
        pen += g.advance
    return levels, corners


def agreement(levels, g, corner, screen):
    """Correlation of the text's levels and the screen over the glyph's box with a pixel of margin."""
    ref, seen = [], []
    for y in range(corner[1] - 1, corner[1] + g.h + 1):
        for x in range(corner[0] - 1, corner[0] + g.w + 1):
            ref.append(levels.get((x, y), 0))
            seen.append(screen.at(x, y))
    return correlation(ref, seen)


def find_text(glyphs, screen):
    """The pen start and baseline where the laid-out text matches the screen best on the whole."""
    ascent = max(g.top for g in glyphs)
    width = sum(g.advance for g in glyphs)
    best = (-2.0, 0, 0)
    for baseline in range(ascent, screen.h + 1):
        for pen in range(0, max(screen.w - width, 0) + 1):
            levels, corners = laid_out(glyphs, pen, baseline)
            total = sum(agreement(levels, g, c, screen) for g, c in zip(glyphs, corners))
            best = max(best, (total, pen, baseline))
    return best[1], best[2]


def strokes(g):
    """Runs of at least three pixels of half coverage or more, across and down."""
    on = [[g.level[r][c] >= LEVELS // 2 for c in range(g.w)] for r in range(g.h)]
    runs = []
    for r in range(g.h):
        c = 0
        while c < g.w:
            e = c
            while e < g.w and on[r][e]:
                e += 1
            if e - c >= 3:
                runs.append(('across', [(r, k) for k in range(c, e)]))
            c = e + 1
    for c in range(g.w):
        r = 0
        while r < g.h:
            e = r
            while e < g.h and on[e][c]:
                e += 1
            if e - r >= 3:
                runs.append(('down', [(k, c) for k in range(r, e)]))
            r = e + 1
    return runs, [(r, c) for r in range(g.h) for c in range(g.w) if on[r][c]]


def weakest_stroke(g, screen, ox, oy):
    """The least ink of a stroke on the screen, relative to the glyph's mean ink, and where the stroke is."""
    runs, body = strokes(g)
    mean = sum(screen.at(ox + c, oy + r) for r, c in body) / max(len(body), 1)
    if mean <= 0:
        return 0.0, 'no ink'
    weakest = (2.0, '')
    for way, px in runs:
        ink = sum(screen.at(ox + c, oy + r) for r, c in px) / len(px) / mean
        r, c = px[0]
        weakest = min(weakest, (ink, f'{way} from ({c}, {r})'))
    return weakest


def unexplained(c):
    """The share of the screen's variation that the reference leaves unexplained (1 - r squared)."""
    return 1.0 - c * c if c > 0 else 1.0


def judge(face, size, shot, item):
    fields = item.split(',')
    x, y, w, h = (int(v) for v in fields[:4])
    text, rivals = fields[4], fields[5:]
    for rival in rivals:
        if len(rival) != len(text):
            raise SystemExit(f'rival {rival} of {text} differs in length')
    screen = Screen(shot, x, y, w, h)
    glyphs = [Glyph(face, ch, size) for ch in text]
    pen, baseline = find_text(glyphs, screen)
    levels, corners = laid_out(glyphs, pen, baseline)
    notes, ok = [], True
    for i, (g, corner) in enumerate(zip(glyphs, corners)):
        score = agreement(levels, g, corner, screen)
        closest = None   # (agreement, character) of the best rival
        for ch in sorted({r[i] for r in rivals if r[i] != g.ch}):
            other = glyphs[:i] + [Glyph(face, ch, size)] + glyphs[i + 1:]
            other_levels, other_corners = laid_out(other, pen, baseline)
            rival = (agreement(other_levels, other[i], other_corners[i], screen), ch)
            closest = rival if closest is None else max(closest, rival)
        stroke, where = weakest_stroke(g, screen, *corner)
        bad = []
        if score < FLOOR:
            bad.append('matches too little')
        apart = unexplained(closest[0]) / max(unexplained(score), 1e-9) if closest else None
        if closest and apart < APART:
            bad.append(f'not clearly apart from {closest[1]}')
        if stroke < STROKE_INK:
            bad.append(f'stroke {where} missing')
        ok &= not bad
        note = f'{g.ch} {score:.3f}'
        if closest:
            note += f' ({closest[1]} {closest[0]:.3f}, apart {apart:.1f})'
        note += f' stroke {stroke:.2f}'
        notes.append(note + (' <- ' + ', '.join(bad) if bad else ''))
    print(f"{'ok  ' if ok else 'FAIL'} {text} in {w}x{h} at ({x}, {y}): " + '; '.join(notes))
    return ok


def open_face(path, family):
    for i in range(freetype.Face(path).num_faces):
        face = freetype.Face(path, i)
        if face.family_name.decode() == family:
            return face
    raise SystemExit(f'{path} holds no face {family}')


def main(args):
    shot, font, family, size = args[0], args[1], args[2], int(args[3])
    face = open_face(font, family)
    ok = True
    for item in args[4:]:
        ok &= judge(face, size, shot, item)
    return ok


if __name__ == '__main__':
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    sys.exit(0 if main(sys.argv[1:]) else 1)
