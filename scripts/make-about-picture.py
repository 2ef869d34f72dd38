#!/usr/bin/env python3
"""Draws the about box's picture, resources/bg_about.png (440 x 285).

The top 130 pixels are the project's banner: a clip mark (a film frame with a play
sign under a rising sun) and the name "Morrowclip" in stroked letters; below it a
plain light area on which the about box shows its dark texts. Uses the canvas and
shapes of make-default-skin.py (standard library only). The picture is committed;
run this again after changing it:

    python3 scripts/make-about-picture.py [output file]
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("skin", os.path.join(HERE, "make-default-skin.py"))
skin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(skin)

WIDTH, HEIGHT, BANNER = 440, 285, 130
BANNER_TOP = (28, 62, 108)
BANNER_BOTTOM = (46, 111, 181)
LOWER_FACE = (248, 249, 251)
RULE = (206, 214, 224)
SUN_TOP = (255, 196, 92)
SUN_BOTTOM = (236, 112, 52)
WHITE = (255, 255, 255)
GLOW = (120, 172, 236)


def arc(cx, cy, r, a0, a1, width):
    """A stroked circular arc from angle a0 to a1 (degrees, clockwise on screen)."""
    a0, a1 = math.radians(a0), math.radians(a1)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(px, py):
        angle = math.atan2(py - cy, px - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(px - cx, py - cy) - r) - width / 2
        return min(math.hypot(px - ex, py - ey) for ex, ey in ends) - width / 2
    return d


def polyline(points, width):
    return skin.union(*[skin.segment(ax, ay, bx, by, width)
                        for (ax, ay), (bx, by) in zip(points, points[1:])])


# ---------------------------------------------------------------- the name
# Each letter is drawn from x at the baseline `base` and returns its advance.
CAP, XH, STROKE, GAP = 38.0, 27.0, 5.2, 6.0


def letter_m(x, base):
    w = 34
    top = base - CAP
    return polyline([(x, base), (x, top), (x + w / 2, base - CAP * 0.38), (x + w, top),
                     (x + w, base)], STROKE), w


def letter_o(x, base):
    r = XH / 2 - STROKE / 2
    return skin.ring(x + XH / 2, base - XH / 2, r, STROKE), XH


def letter_r(x, base):
    r = XH * 0.42
    stem = skin.segment(x + STROKE / 2, base - XH, x + STROKE / 2, base, STROKE)
    shoulder = arc(x + STROKE / 2 + r, base - XH + r + STROKE / 2, r, 180, 300, STROKE)
    return skin.union(stem, shoulder), r * 1.6 + STROKE / 2


def letter_w(x, base):
    w = 38
    top = base - XH
    return polyline([(x, top), (x + w * 0.25, base), (x + w * 0.5, top + XH * 0.3),
                     (x + w * 0.75, base), (x + w, top)], STROKE), w


def letter_c(x, base):
    r = XH / 2 - STROKE / 2
    return arc(x + XH / 2, base - XH / 2, r, 45, 315, STROKE), XH - 3


def letter_l(x, base):
    return skin.segment(x + STROKE / 2, base - CAP - 2, x + STROKE / 2, base, STROKE), STROKE


def letter_i(x, base):
    stem = skin.segment(x + STROKE / 2, base - XH, x + STROKE / 2, base, STROKE)
    return skin.union(stem, skin.circle(x + STROKE / 2, base - XH - 8, STROKE * 0.62)), STROKE


def letter_p(x, base):
    r = XH / 2 - STROKE / 2
    stem = skin.segment(x + STROKE / 2, base - XH, x + STROKE / 2, base + 11, STROKE)
    bowl = skin.ring(x + STROKE / 2 + r, base - XH / 2, r, STROKE)
    return skin.union(stem, bowl), STROKE / 2 + 2 * r + STROKE / 2


NAME = [letter_m, letter_o, letter_r, letter_r, letter_o, letter_w, letter_c, letter_l,
        letter_i, letter_p]


def draw_name(c, x, base):
    for draw in NAME:
        shape, advance = draw(x, base)
        box = (x - 4, base - CAP - 12, x + advance + 4, base + 16)
        c.fill(skin.offset(skin.moved(shape, 0, 2), 0.6), (0, 0, 0), 0.22, box=box)  # shadow
        c.fill(shape, WHITE, box=box)
        x += advance + GAP
    return x


# ---------------------------------------------------------------- the clip mark


def draw_mark(c, x, y, s):
    """A film frame (s x s) with perforated edges, a rising sun and a play sign."""
    frame = skin.round_rect(x, y, s, s, s * 0.16)
    box = (x - 4, y - 4, x + s + 4, y + s + 6)
    c.fill(skin.offset(skin.moved(frame, 0, 3), 1), (0, 0, 0), 0.25, box=box)
    c.fill(frame, skin.vgrad(y, y + s, (40, 46, 56), (20, 24, 30)), box=box)
    # The picture inside the frame: sky and sun.
    inner = skin.round_rect(x + s * 0.1, y + s * 0.18, s * 0.8, s * 0.64, s * 0.06)
    c.fill(inner, skin.vgrad(y + s * 0.18, y + s * 0.82, (86, 150, 220), (250, 214, 160)), box=box)
    sun = skin.subtract(skin.circle(x + s * 0.5, y + s * 0.74, s * 0.26),
                        skin.polygon([(x, y + s * 0.74), (x + s, y + s * 0.74),
                                      (x + s, y + s), (x, y + s)]))
    c.fill(skin.subtract(sun, skin.subtract(skin.polygon([(x, y), (x + s, y), (x + s, y + s),
                                                          (x, y + s)]), inner)),
           skin.vgrad(y + s * 0.48, y + s * 0.74, SUN_TOP, SUN_BOTTOM), box=box)
    c.fill(skin.segment(x + s * 0.14, y + s * 0.74, x + s * 0.86, y + s * 0.74, 1.6), WHITE, 0.8,
           box=box)
    # Perforations along the top and bottom edges.
    hole = s * 0.085
    for i in range(6):
        hx = x + s * 0.13 + i * s * 0.15
        for hy in (y + s * 0.05, y + s * 0.87):
            c.fill(skin.round_rect(hx, hy, hole, hole * 0.9, 1.2), (214, 220, 228), box=box)
    # The play sign over the picture.
    k = s * 0.16
    cx, cy = x + s * 0.52, y + s * 0.47
    play = skin.polygon([(cx - k * 0.8, cy - k), (cx + k * 1.0, cy), (cx - k * 0.8, cy + k)])
    c.fill(skin.offset(skin.moved(play, 0, 1.5), 0.5), (0, 0, 0), 0.25, box=box)
    c.fill(play, WHITE, box=box)


def picture():
    c = skin.Canvas(WIDTH, HEIGHT, LOWER_FACE)
    c.vgradient(0, 0, WIDTH, BANNER, BANNER_TOP, BANNER_BOTTOM)
    # A soft light behind the mark.
    glow_x, glow_y = 62, 66
    for i in range(30, 0, -1):
        c.fill(skin.circle(glow_x, glow_y, 20 + i * 4), GLOW, 0.02, box=(0, 0, glow_x + 150, BANNER))
    c.rect(0, BANNER - 3, WIDTH, 3, (30, 72, 128))
    c.rect(0, BANNER, WIDTH, 1, RULE)
    draw_mark(c, 22, 26, 78)
    draw_name(c, 118, 82)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "resources", "bg_about.png")
    picture().save_png(out)
    print("wrote", out)


if __name__ == "__main__":
    main()
