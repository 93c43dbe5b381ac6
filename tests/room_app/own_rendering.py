"""Compares what the screen shows of a control with the control's own
rendering of itself (the side panel probe's "print": WM_PRINTCLIENT into a
picture of the program's own).

  own_rendering.py SHOT PRINT X Y [INSET [EX EY EW EH]]
      SHOT is a screenshot, PRINT the control's rendering of its client area
      (any picture ImageMagick reads) whose top-left corner is at X, Y on the
      screen. Not compared: pixels off the screen, those within INSET pixels
      of the rendering's edge (a frame the rendering draws and the screen
      does not) and those inside the screen rectangle EX, EY, EW, EH (a window
      over the control).
Prints "differ N of M": N of the M compared pixels differ.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from screenshot import load_crop  # noqa: E402


def main(argv):
    shot, printed = argv[1], argv[2]
    x, y = int(argv[3]), int(argv[4])
    inset = int(argv[5]) if len(argv) > 5 else 0
    ex, ey, ew, eh = (int(v) for v in argv[6:10]) if len(argv) > 9 else (0, 0, 0, 0)
    pw, ph, own = load_crop(printed, 0, 0, 1 << 16, 1 << 16)
    # The screen's part of the rectangle: the crop ends at the screen's edges.
    left, top = max(x, 0), max(y, 0)
    sw, sh, screen = load_crop(shot, left, top, pw - (left - x), ph - (top - y))
    compared = differ = 0
    for row in range(sh):
        py = row + top - y
        if py < inset or py >= ph - inset:
            continue
        for col in range(sw):
            px = col + left - x
            if px < inset or px >= pw - inset:
                continue
            if ex <= col + left < ex + ew and ey <= row + top < ey + eh:
                continue
            compared += 1
            s = (row * sw + col) * 3
            o = (py * pw + px) * 3
            if screen[s:s + 3] != own[o:o + 3]:
                differ += 1
    print(f'differ {differ} of {compared}')


if __name__ == '__main__':
    main(sys.argv)
