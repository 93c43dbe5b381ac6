"""Judges text on a screenshot against FreeType's own rendering of the font.

  text_pixels.py bitmap SHOT FONT VX VY ITEM...
      ITEM is "X,Y,SIZE,COLOUR,TEXT": TEXT drawn one bit per pixel at SIZE
      pixels in COLOUR (white or red) with its baseline starting at (X, Y) of
      the view whose top-left is at (VX, VY) on the screen. Each glyph is
      looked for within a few pixels of where it belongs; it passes when the
      screen's pixels of that colour and the reference glyph agree (their
      intersection over their union). Text below SMALL pixels must also be
      drawn from the font's hand-made bitmaps: outlines put down one bit per
      pixel at those sizes lose strokes.
Prints one line per item; the exit status is 0 when all pass.
"""
import os
import sys

import freetype

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from screenshot import load_crop  # noqa: E402

BITMAP_AGREEMENT = 0.85
SMALL = 17


def glyphs(face, text, size):
    """(pen x, bitmap left, bitmap top, set of (x, y) pixels, character, from a bitmap) per glyph."""
    face.set_char_size(0, size * 64, 72, 72)
    flags = freetype.FT_LOAD_DEFAULT
    out = []
    pen = 0.0
    for ch in text:
        face.load_char(ch, flags)
        slot = face.glyph
        hand_made = slot.format == freetype.FT_GLYPH_FORMAT_BITMAP
        if not hand_made:
            slot.render(freetype.FT_RENDER_MODE_MONO)
        b = slot.bitmap
        on = set()
        for row in range(b.rows):
            for col in range(b.width):
                if (b.buffer[row * b.pitch + col // 8] >> (7 - col % 8)) & 1:
                    on.add((col, row))
        out.append((pen, slot.bitmap_left, slot.bitmap_top, on, ch, hand_made))
        pen += slot.advance.x / 64.0
    return out


def agreement(ref, screen_on, ox, oy):
    """Intersection over union of a glyph placed at (ox, oy) and the screen's text pixels in its box."""
    if not ref:
        return 1.0
    xs = [p[0] for p in ref]
    ys = [p[1] for p in ref]
    box = [(x, y) for x in range(min(xs), max(xs) + 1) for y in range(min(ys), max(ys) + 1)]
    seen = sum(1 for x, y in box if (ox + x, oy + y) in screen_on)
    both = sum(1 for x, y in ref if (ox + x, oy + y) in screen_on)
    return both / (len(ref) + seen - both)


def best(ref, screen_on, px, py, reach):
    return max((agreement(ref, screen_on, px + dx, py + dy), dx, dy)
               for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1))


def text_pixels(shot, x, y, w, h, test):
    width, height, data = load_crop(shot, x, y, w, h)
    on = set()
    for i in range(width * height):
        if test(data[3 * i], data[3 * i + 1], data[3 * i + 2]):
            on.add((i % width, i // width))
    return on


COLOURS = {
    'white': lambda r, g, b: r >= 200 and g >= 200 and b >= 200,
    'red': lambda r, g, b: r >= 200 and g <= 80 and b <= 80,
}


def bitmap(args):
    shot, font, vx, vy = args[0], args[1], int(args[2]), int(args[3])
    face = freetype.Face(font)
    ok = True
    for item in args[4:]:
        x, y, size, colour, text = item.split(',', 4)
        x, y, size = int(x), int(y), int(size)
        laid = glyphs(face, text, size)
        right = x + int(laid[-1][0]) + 2 * size
        # The screen around the text, in view coordinates.
        left, top = max(x - 8, 0), max(y - 2 * size, 0)
        on = {(px + left, py + top) for px, py in
              text_pixels(shot, vx + left, vy + top, right - left, 3 * size, COLOURS[colour])}
        worst = (2.0, '')
        outlined = ''
        for pen, bl, bt, ref, ch, hand_made in laid:
            if not ref:
                continue
            score, _, _ = best(ref, on, x + int(round(pen)) + bl, y - bt, 3)
            worst = min(worst, (score, ch))
            if size < SMALL and not hand_made:
                outlined += ch
        passed = worst[0] >= BITMAP_AGREEMENT and not outlined
        ok &= passed
        print(f"{'ok  ' if passed else 'FAIL'} {text} at ({x}, {y}) size {size} {colour}: "
              f"weakest glyph {worst[1]} agrees {worst[0]:.2f}"
              + (f"; no bitmap at this size for {outlined}" if outlined else ''))
    return ok


if __name__ == '__main__':
    if sys.argv[1:2] != ['bitmap']:
        sys.exit(__doc__)
    sys.exit(0 if bitmap(sys.argv[2:]) else 1)
