"""Reads screenshots for the end-to-end checks.

load_crop(path, x, y, w, h) -> (width, height, bytes): the rectangle's pixels
as 8-bit R, G, B triples, rows top first (ImageMagick's convert cuts it out).
"""
import subprocess


def load_crop(path, x, y, w, h):
    ppm = subprocess.run(['convert', path, '-crop', f'{w}x{h}+{x}+{y}', '+repage', '-depth', '8', 'ppm:-'],
                         check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, one whitespace byte, then the
    # pixel bytes, which may begin with whitespace values themselves.
    _magic, width, height, rest = ppm.split(maxsplit=3)
    maximum = rest.split(maxsplit=1)[0]
    return int(width), int(height), rest[len(maximum) + 1:]
