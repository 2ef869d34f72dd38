#!/usr/bin/env python3
"""Draws every image of the shipped skins: "default" and "graphite".

Both skins are drawn by the same code with their own palette, so they have the same
images at the same sizes; the second skin's INI files are the default's with its own
"Name", so both keep the same layout values. Each skin also gets a preview.gif (a
miniature of the main window in that skin) for the skin chooser.

Standard library only: shapes are drawn from signed distance functions with one
pixel of anti-aliasing and written as 24-bit BMP, RGBA PNG or GIF files. The generated
files are committed; run this again after changing it or the default's INI files:

    python3 scripts/make-default-skin.py [skin library folder]
"""

import math
import os
import re
import struct
import sys
import zlib

# ---------------------------------------------------------------- palettes


class Palette:
    """The colours of one skin, by role. `but` gives a copy with some roles changed."""

    def __init__(self, **roles):
        self.__dict__.update(roles)

    def but(self, **changes):
        roles = dict(self.__dict__)
        roles.update(changes)
        return Palette(**roles)


DEFAULT = Palette(
    name="Default",
    window=(246, 245, 244),        # the toolkit's window face around the panels
    ink=(44, 52, 62),              # dark glyphs
    accent=(46, 111, 181),         # selection and pressed blue
    panel_border=(160, 170, 182),
    panel_face=(238, 241, 245),
    screen_face=(43, 48, 54),      # the preview player's dark face
    screen_border=(26, 30, 35),
    screen_highlight=(70, 76, 84),
    green=(58, 160, 85),
    red=(208, 64, 58),
    orange=(230, 140, 40),
    blue=(52, 120, 200),
    stop=(176, 48, 48),
    slate=(96, 112, 130),
    # the media list's button strip and its buttons
    strip_top=(253, 253, 254), strip_bottom=(222, 228, 235),
    strip_edge=(190, 190, 190), strip_base=(176, 184, 194),
    hover_edge=(120, 160, 210), hover_top=(250, 252, 255), hover_bottom=(214, 230, 248),
    down_edge=(86, 122, 168), down_top=(178, 198, 224), down_bottom=(210, 224, 240),
    down_shade=(40, 60, 90),
    bin_top=(150, 164, 180), bin_bottom=(92, 106, 124), bin_lines=(230, 236, 242),
    bin_lid=(80, 94, 112),
    blade_top=(200, 208, 218), blade_bottom=(120, 132, 148),
    handle_top=(232, 92, 70), handle_bottom=(170, 40, 34),
    # the preview player's buttons: top, bottom, glyph, edge per state
    player_looks={
        "normal": ((84, 92, 102), (54, 60, 68), (232, 236, 240), (20, 24, 28)),
        "hover": ((104, 128, 160), (64, 86, 116), (255, 255, 255), (30, 50, 80)),
        "down": ((40, 92, 156), (62, 126, 200), (255, 255, 255), (16, 40, 72)),
        "disable": ((64, 70, 78), (52, 57, 64), (112, 120, 130), (34, 38, 44)),
    },
    # the log button: top, bottom, border, glyph per state (None: from the roles above)
    log_looks={
        "normal": ((252, 252, 253), (226, 230, 236), None, None),
        "hover": ((250, 252, 255), (208, 226, 248), (112, 154, 206), None),
        "down": ((176, 198, 226), (206, 222, 240), (86, 122, 168), (30, 70, 130)),
        "disable": ((244, 244, 244), (236, 236, 236), (200, 204, 208), (176, 182, 188)),
    },
    tab_face=(218, 224, 231),
    # the preferences dialog's page tabs and icons
    pref_top=(252, 252, 253), pref_bottom=(226, 231, 237), pref_base=(176, 184, 194),
    pref_sel_edge=(150, 176, 210), pref_sel_top=(230, 239, 250), pref_sel_bottom=(200, 218, 240),
    gear_top=(150, 162, 178), gear_bottom=(84, 98, 116), camera=(78, 92, 110),
    slider_track=(120, 132, 148),
    # the lists' small images
    check_border=(110, 124, 140), check_border_dis=(170, 176, 184),
    check_face_dis=(236, 238, 240), check_tick_dis=(150, 156, 164),
    trim_top=(255, 176, 64), trim_bottom=(222, 120, 20),
    node_border=(128, 140, 154), node_bottom=(226, 231, 237),
    # the option editor's comment pane
    drag_top=(236, 239, 243), drag_bottom=(212, 218, 226), drag_edge=(168, 178, 190),
    drag_dots=(120, 132, 148), note_face=(250, 251, 253), note_edge=(200, 206, 214),
    # status line and title bar
    status_face=(252, 252, 253), status_border=(178, 186, 196), status_shadow=(120, 130, 140),
    title_top=(250, 250, 251), title_bottom=(226, 230, 236),
)

# Graphite: neutral greys with a teal accent and a near-black player. Every face that
# carries text (labels are drawn in the toolkit's dark text colour) stays light enough
# for it; the window face around the panels is the toolkit's and does not change.
GRAPHITE = DEFAULT.but(
    name="Graphite",
    ink=(36, 38, 42),
    accent=(0, 122, 128),
    panel_border=(112, 116, 123),
    panel_face=(214, 216, 220),
    screen_face=(26, 27, 30),
    screen_border=(6, 6, 8),
    screen_highlight=(54, 56, 61),
    green=(40, 150, 116),
    red=(204, 70, 70),
    orange=(222, 154, 38),
    blue=(18, 132, 140),
    stop=(164, 50, 50),
    slate=(84, 88, 96),
    strip_top=(226, 228, 231), strip_bottom=(160, 164, 171),
    strip_edge=(112, 116, 122), strip_base=(100, 104, 110),
    hover_edge=(70, 150, 156), hover_top=(240, 248, 248), hover_bottom=(176, 218, 221),
    down_edge=(36, 110, 116), down_top=(140, 192, 196), down_bottom=(182, 218, 221),
    down_shade=(16, 56, 60),
    bin_top=(150, 154, 162), bin_bottom=(82, 86, 94), bin_lines=(232, 234, 238),
    bin_lid=(66, 70, 78),
    blade_top=(208, 211, 216), blade_bottom=(112, 116, 124),
    handle_top=(236, 132, 60), handle_bottom=(176, 76, 24),
    player_looks={
        "normal": ((70, 72, 78), (42, 44, 48), (228, 230, 234), (8, 8, 10)),
        "hover": ((66, 118, 122), (36, 82, 86), (255, 255, 255), (10, 36, 40)),
        "down": ((10, 100, 106), (24, 140, 148), (255, 255, 255), (4, 34, 38)),
        "disable": ((48, 50, 54), (38, 40, 44), (100, 104, 110), (18, 18, 22)),
    },
    log_looks={
        "normal": ((240, 241, 243), (198, 201, 206), None, None),
        "hover": ((240, 248, 248), (176, 218, 221), (70, 150, 156), None),
        "down": ((160, 204, 207), (196, 226, 228), (46, 116, 122), (8, 78, 84)),
        "disable": ((240, 240, 240), (230, 230, 231), (196, 198, 202), (172, 175, 180)),
    },
    tab_face=(178, 182, 188),
    pref_top=(236, 237, 239), pref_bottom=(196, 199, 204), pref_base=(128, 132, 138),
    pref_sel_edge=(86, 156, 162), pref_sel_top=(224, 241, 242), pref_sel_bottom=(186, 222, 225),
    gear_top=(150, 154, 162), gear_bottom=(74, 78, 86), camera=(70, 74, 82),
    slider_track=(112, 116, 124),
    check_border=(92, 96, 104), check_border_dis=(168, 170, 175),
    check_face_dis=(234, 234, 236), check_tick_dis=(148, 150, 155),
    trim_top=(250, 184, 70), trim_bottom=(214, 128, 22),
    node_border=(112, 116, 124), node_bottom=(214, 216, 220),
    drag_top=(216, 218, 222), drag_bottom=(186, 189, 194), drag_edge=(140, 143, 148),
    drag_dots=(100, 104, 112), note_face=(249, 249, 250), note_edge=(192, 194, 198),
    status_face=(246, 246, 247), status_border=(128, 132, 138), status_shadow=(104, 108, 114),
    title_top=(228, 229, 232), title_bottom=(190, 193, 198),
)

# Skin folder name -> palette; "default" is the skin used when none was chosen.
SKINS = {"default": DEFAULT, "graphite": GRAPHITE}
P = DEFAULT  # the palette being drawn


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


# ---------------------------------------------------------------- canvas


class Canvas:
    """RGBA float image; painting composites over what is there."""

    def __init__(self, w, h, colour=(0, 0, 0), alpha=1.0):
        self.w, self.h = w, h
        self.px = [[list(colour) + [alpha] for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, colour, a):
        if a <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        p = self.px[y][x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def fill(self, sdf, paint, alpha=1.0, box=None):
        """Paints where sdf(x, y) < 0; `paint` is a colour or a function (x, y) -> colour."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        func = paint if callable(paint) else None
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cover = clamp01(0.5 - sdf(cx, cy))
                if cover > 0:
                    self.blend(x, y, func(cx, cy) if func else paint, cover * alpha)

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.h, y + h)):
            for xx in range(max(0, x), min(self.w, x + w)):
                self.px[yy][xx] = list(colour) + [1.0]

    def vgradient(self, x, y, w, h, top, bottom):
        for yy in range(max(0, y), min(self.h, y + h)):
            c = lerp(top, bottom, (yy - y) / max(1, h - 1))
            for xx in range(max(0, x), min(self.w, x + w)):
                self.px[yy][xx] = list(c) + [1.0]

    def copy(self):
        other = Canvas(self.w, self.h)
        other.px = [[list(p) for p in row] for row in self.px]
        return other

    def draw(self, other, dx=0, dy=0, alpha=1.0):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                self.blend(x + dx, y + dy, p[:3], p[3] * alpha)

    def map(self, func):
        for row in self.px:
            for p in row:
                p[:3] = func(p[:3])

    # -- files

    def rgb_rows(self):
        for row in self.px:
            yield [tuple(int(round(max(0, min(255, c)))) for c in p[:3]) for p in row]

    def save_bmp(self, path):
        rows = list(self.rgb_rows())
        stride = (self.w * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b"\0" * (stride - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + data)

    def save_png(self, path):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for p in row:
                raw += bytes(int(round(max(0, min(255, c)))) for c in p[:3])
                raw.append(int(round(max(0.0, min(1.0, p[3])) * 255)))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(
                ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# ---------------------------------------------------------------- shapes (signed distances)


def round_rect(x, y, w, h, r):
    cx, cy, hw, hh = x + w / 2, y + h / 2, w / 2, h / 2

    def d(px, py):
        qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda px, py: math.hypot(px - cx, py - cy) - r


def ring(cx, cy, r, width):
    return lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - width / 2


def segment(ax, ay, bx, by, width):
    def d(px, py):
        vx, vy, wx, wy = bx - ax, by - ay, px - ax, py - ay
        t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(wx - vx * t, wy - vy * t) - width / 2
    return d


def polygon(points):
    """Convex polygon, points in clockwise order on screen (y down)."""
    edges = []
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))

    def d(px, py):
        return max((px - ax) * nx + (py - ay) * ny for ax, ay, nx, ny in edges)
    return d


def union(*shapes):
    return lambda px, py: min(s(px, py) for s in shapes)


def subtract(a, b):
    return lambda px, py: max(a(px, py), -b(px, py))


def offset(shape, amount):
    return lambda px, py: shape(px, py) - amount


def moved(shape, dx, dy):
    return lambda px, py: shape(px - dx, py - dy)


def vgrad(y0, y1, top, bottom):
    return lambda px, py: lerp(top, bottom, clamp01((py - y0) / max(1, y1 - y0)))


# ---------------------------------------------------------------- glyphs
# Each glyph paints into a canvas around the centre (cx, cy) with size s.


def glyph_disc(c, cx, cy, s, colour, inner):
    """A glossy coloured disc with a white symbol shape `inner`."""
    r = s / 2
    c.fill(offset(circle(cx, cy + 1, r), 0.5), (0, 0, 0), 0.18)  # shadow
    c.fill(circle(cx, cy, r), vgrad(cy - r, cy + r, lerp(colour, (255, 255, 255), 0.25),
                                    lerp(colour, (0, 0, 0), 0.18)))
    c.fill(ring(cx, cy, r - 0.5, 1.0), lerp(colour, (0, 0, 0), 0.3), 0.6)
    c.fill(subtract(circle(cx, cy - r * 0.35, r * 0.75), offset(circle(cx, cy + r * 0.9, r * 1.2), 0)),
           (255, 255, 255), 0.18)
    c.fill(inner, (255, 255, 255))


def icon_add(c, cx, cy, s):
    k = s * 0.26
    glyph_disc(c, cx, cy, s, P.green, union(segment(cx - k, cy, cx + k, cy, s * 0.13),
                                          segment(cx, cy - k, cx, cy + k, s * 0.13)))


def icon_remove(c, cx, cy, s):
    k = s * 0.26
    glyph_disc(c, cx, cy, s, P.red, segment(cx - k, cy, cx + k, cy, s * 0.13))


def icon_clear(c, cx, cy, s):
    """A waste bin."""
    w, h = s * 0.62, s * 0.66
    top = cy - h / 2 + s * 0.1
    body = polygon([(cx - w / 2, top), (cx + w / 2, top), (cx + w * 0.4, cy + h / 2),
                    (cx - w * 0.4, cy + h / 2)])
    c.fill(offset(moved(body, 0, 1), 0.5), (0, 0, 0), 0.15)
    c.fill(body, vgrad(top, cy + h / 2, P.bin_top, P.bin_bottom))
    for fx in (-0.2, 0, 0.2):
        c.fill(segment(cx + w * fx, top + s * 0.1, cx + w * fx * 0.85, cy + h / 2 - s * 0.08,
                       s * 0.05), P.bin_lines, 0.9)
    lid = round_rect(cx - w * 0.62, top - s * 0.13, w * 1.24, s * 0.1, s * 0.04)
    c.fill(lid, P.bin_lid)
    c.fill(round_rect(cx - s * 0.1, top - s * 0.21, s * 0.2, s * 0.1, s * 0.03), P.bin_lid)


def icon_encode(c, cx, cy, s):
    """Convert: a blue disc with an arrow pointing right."""
    k = s * 0.24
    arrow = union(segment(cx - k, cy, cx + k * 0.35, cy, s * 0.13),
                  polygon([(cx + k * 0.05, cy - k * 0.85), (cx + k * 1.15, cy),
                           (cx + k * 0.05, cy + k * 0.85)]))
    glyph_disc(c, cx, cy, s, P.blue, arrow)


def icon_pause(c, cx, cy, s):
    k = s * 0.12
    bars = union(round_rect(cx - k * 2.0, cy - s * 0.22, k * 1.3, s * 0.44, 1),
                 round_rect(cx + k * 0.7, cy - s * 0.22, k * 1.3, s * 0.44, 1))
    glyph_disc(c, cx, cy, s, P.orange, bars)


def icon_stop(c, cx, cy, s):
    k = s * 0.19
    glyph_disc(c, cx, cy, s, P.stop, round_rect(cx - k, cy - k, 2 * k, 2 * k, 1.5))


def icon_trim(c, cx, cy, s):
    """Scissors."""
    r = s * 0.14
    ly, lx, rx = cy + s * 0.24, cx - s * 0.2, cx + s * 0.2
    blade_colour = vgrad(cy - s / 2, cy + s / 2, P.blade_top, P.blade_bottom)
    for (ax, ay, bx, by) in ((lx + r * 0.6, ly - r * 0.7, cx + s * 0.26, cy - s * 0.42),
                             (rx - r * 0.6, ly - r * 0.7, cx - s * 0.26, cy - s * 0.42)):
        c.fill(offset(moved(segment(ax, ay, bx, by, s * 0.11), 0, 1), 0.4), (0, 0, 0), 0.15)
        c.fill(segment(ax, ay, bx, by, s * 0.11), blade_colour)
    c.fill(circle(cx, cy - s * 0.02, s * 0.04), P.ink)
    for x in (lx, rx):
        c.fill(ring(x, ly, r, s * 0.085), vgrad(ly - r, ly + r, P.handle_top, P.handle_bottom))


def icon_play(c, cx, cy, s, colour):
    k = s * 0.26
    c.fill(polygon([(cx - k * 0.75, cy - k), (cx + k * 1.05, cy), (cx - k * 0.75, cy + k)]), colour)


def icon_bars(c, cx, cy, s, colour):
    k = s * 0.1
    c.fill(round_rect(cx - k * 2.1, cy - s * 0.24, k * 1.5, s * 0.48, 1), colour)
    c.fill(round_rect(cx + k * 0.6, cy - s * 0.24, k * 1.5, s * 0.48, 1), colour)


def icon_square(c, cx, cy, s, colour):
    k = s * 0.2
    c.fill(round_rect(cx - k, cy - k, 2 * k, 2 * k, 1.5), colour)


def icon_camera(c, cx, cy, s, colour, back):
    w, h = s * 0.68, s * 0.46
    body = union(round_rect(cx - w / 2, cy - h / 2 + s * 0.04, w, h, s * 0.07),
                 round_rect(cx - w * 0.18, cy - h / 2 - s * 0.06, w * 0.36, s * 0.14, s * 0.03))
    c.fill(body, colour)
    c.fill(circle(cx, cy + s * 0.05, s * 0.15), back)
    c.fill(circle(cx, cy + s * 0.05, s * 0.09), colour)
    c.fill(circle(cx + w * 0.33, cy - h * 0.2, s * 0.035), back)


def icon_folder(c, cx, cy, s, colour, back):
    w, h = s * 0.7, s * 0.5
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.04
    c.fill(union(round_rect(x0, y0, w, h, s * 0.05),
                 round_rect(x0, y0 - s * 0.08, w * 0.42, s * 0.14, s * 0.04)), colour)
    c.fill(segment(x0 + s * 0.04, y0 + s * 0.09, x0 + w - s * 0.04, y0 + s * 0.09, s * 0.03),
           back, 0.8)


def icon_skip(c, cx, cy, s, colour, forward):
    k = s * 0.22
    d = 1 if forward else -1
    tip = cx + d * k * 0.95
    c.fill(polygon([(cx - d * k, cy - k), (tip, cy), (cx - d * k, cy + k)][::d]), colour)
    c.fill(round_rect(tip - (0 if forward else s * 0.09), cy - k, s * 0.09, 2 * k, 1), colour)


# ---------------------------------------------------------------- skin pieces


def toolbar_colour(y):
    """The media list's button strip, y from 0 to 77."""
    return lerp(P.strip_top, P.strip_bottom, clamp01(y / 76.0))


def bg_medialist():
    c = Canvas(40, 78)
    for y in range(78):
        c.rect(0, y, 40, 1, toolbar_colour(y))
    c.rect(0, 0, 40, 1, P.strip_edge)
    c.rect(0, 77, 40, 1, P.strip_base)
    c.rect(0, 0, 1, 78, P.strip_edge)
    c.rect(39, 0, 1, 78, P.strip_edge)
    c.rect(1, 1, 38, 1, (255, 255, 255))
    return c


def frame(size, radius, face, border, outside=None, highlight=None, inner_shadow=None):
    """A square panel frame for nine-slice tiling: rounded border, flat face."""
    c = Canvas(size, size, outside or P.window)
    c.fill(round_rect(0, 0, size, size, radius), border)
    c.fill(round_rect(1, 1, size - 2, size - 2, max(0, radius - 1)), face)
    if highlight:
        c.fill(subtract(round_rect(1, 1, size - 2, size - 2, max(0, radius - 1)),
                        round_rect(1, 2, size - 2, size - 2, max(0, radius - 1))), highlight, 0.9)
    if inner_shadow:
        c.fill(subtract(round_rect(1, 1, size - 2, size - 2, max(0, radius - 1)),
                        round_rect(1, 2, size - 2, size - 3, max(0, radius - 1))), inner_shadow, 0.5)
    return c


def toolbar_button(name, draw_icon):
    """65 x 75 media-list button: icon in the upper part, the label is drawn below."""
    w, h = 65, 75
    base = Canvas(w, h)
    for y in range(h):
        base.rect(0, y, w, 1, toolbar_colour(y + 1))  # drawn at y = 1 over the strip
    base.rect(0, 0, w, 1, (255, 255, 255))  # the strip's highlight line runs on
    tile = round_rect(2.5, 2.5, w - 5, h - 5, 6)
    cx, cy, s = w / 2, 27, 34
    states = {}

    normal = base.copy()
    draw_icon(normal, cx, cy, s)
    states["normal"] = normal

    hover = base.copy()
    hover.fill(offset(tile, 0.5), P.hover_edge, 0.9)
    hover.fill(tile, vgrad(3, h - 3, P.hover_top, P.hover_bottom))
    hover.fill(subtract(tile, moved(tile, 0, 1.5)), (255, 255, 255), 0.9)
    draw_icon(hover, cx, cy - 1, s + 2)
    states["hover"] = hover

    down = base.copy()
    down.fill(offset(tile, 0.5), P.down_edge, 0.95)
    down.fill(tile, vgrad(3, h - 3, P.down_top, P.down_bottom))
    down.fill(subtract(tile, moved(tile, 0, -2)), P.down_shade, 0.25)
    draw_icon(down, cx + 1, cy + 1, s)
    states["down"] = down

    disabled = base.copy()
    icon = Canvas(w, h, (0, 0, 0), 0.0)
    draw_icon(icon, cx, cy, s)
    icon.map(lambda p: [sum(p) / 3 * 0.55 + 255 * 0.45] * 3)  # grey and pale
    disabled.draw(icon, alpha=0.45)
    states["disable"] = disabled
    return {name + "_" + k: v for k, v in states.items()}


def player_button(name, draw_icon):
    """48 x 48 round button on the preview player's dark face."""
    s = 48
    base = Canvas(s, s, P.screen_face)
    cx = cy = s / 2
    disc = circle(cx, cy, 19)
    out = {}
    for state, (top, bottom, ink, edge) in P.player_looks.items():
        c = base.copy()
        c.fill(offset(moved(disc, 0, 1.5), 0.5), (0, 0, 0), 0.35)
        c.fill(offset(disc, 0.8), edge)
        c.fill(disc, vgrad(cy - 19, cy + 19, top, bottom))
        if state != "down":
            c.fill(subtract(circle(cx, cy - 8, 15), circle(cx, cy + 12, 20)), (255, 255, 255), 0.10)
        shift = 1 if state == "down" else 0
        draw_icon(c, cx + shift, cy + shift, 30, ink, bottom)
        out[name + "_" + state] = c
    return out


def log_button():
    """37 x 20 button beside the status line: a small page of text lines."""
    w, h = 37, 20
    out = {}
    fallback = {"normal": (P.panel_border, P.slate), "hover": (None, P.accent)}
    for state, (top, bottom, border, ink) in P.log_looks.items():
        border = border or fallback[state][0]
        ink = ink or fallback[state][1]
        c = Canvas(w, h, P.window)
        shape = round_rect(0.5, 0.5, w - 1, h - 1, 4)
        c.fill(offset(shape, 0.5), border)
        c.fill(shape, vgrad(1, h - 1, top, bottom))
        px, py = 12.5, 4
        page = round_rect(px, py, 12, 12, 1.5)
        c.fill(offset(page, 0.7), ink)
        c.fill(page, (255, 255, 255) if state != "disable" else (246, 246, 246))
        for i, length in enumerate((7, 5, 7, 4)):
            yy = py + 3 + i * 2.2
            c.fill(segment(px + 2.5, yy, px + 2.5 + length, yy, 1.0), ink, 0.9)
        out["log_" + state] = c
    return out


def tab(name, w, h, selected, face_sel, face, border, outside, icon=None):
    c = Canvas(w, h, outside)
    shape = round_rect(0.5, 0.5, w - 1, h + 8, 5)
    if selected:
        c.fill(offset(shape, 0.5), border)
        c.fill(shape, vgrad(0, h, (255, 255, 255), face_sel))
    else:
        inner = round_rect(2.5, 3.5, w - 5, h + 8, 4)
        c.fill(offset(inner, 0.5), lerp(border, outside, 0.3))
        c.fill(inner, vgrad(3, h, lerp(face, (255, 255, 255), 0.5), face))
        c.rect(0, h - 1, w, 1, border)
    if icon:
        icon(c, w / 2, 19, 26)
    return c


def sidebar_tabs():
    out = {}
    for name in ("general", "advance"):
        out[name] = tab(name, 112, 30, False, P.panel_face, P.tab_face, P.panel_border,
                        P.panel_face)
        out[name + "_sel"] = tab(name, 112, 30, True, P.panel_face, P.tab_face, P.panel_border,
                                 P.panel_face)
    return out


def pref_icon_general(c, cx, cy, s):
    """A gear."""
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(segment(cx + math.cos(a) * s * 0.2, cy + math.sin(a) * s * 0.2,
                             cx + math.cos(a) * s * 0.4, cy + math.sin(a) * s * 0.4, s * 0.16))
    gear = subtract(union(circle(cx, cy, s * 0.3), *teeth), circle(cx, cy, s * 0.12))
    c.fill(offset(moved(gear, 0, 1), 0.4), (0, 0, 0), 0.18)
    c.fill(gear, vgrad(cy - s / 2, cy + s / 2, P.gear_top, P.gear_bottom))


def pref_icon_snap(c, cx, cy, s):
    back = (255, 255, 255)
    c.fill(offset(moved(round_rect(cx - s * 0.34, cy - s * 0.2, s * 0.68, s * 0.46, 3), 0, 1), 0.4),
           (0, 0, 0), 0.18)
    icon_camera(c, cx, cy, s, P.camera, back)


def pref_icon_advance(c, cx, cy, s):
    """Sliders."""
    for i, pos in enumerate((0.3, 0.7, 0.45)):
        x = cx - s * 0.3 + i * s * 0.3
        c.fill(segment(x, cy - s * 0.36, x, cy + s * 0.36, s * 0.08), P.slider_track)
        y = cy - s * 0.36 + pos * s * 0.72
        c.fill(round_rect(x - s * 0.11, y - s * 0.07, s * 0.22, s * 0.14, 2), P.accent)


def preferences_tabs():
    out = {}
    icons = {"s_general": pref_icon_general, "s_snap": pref_icon_snap, "s_advance": pref_icon_advance}
    top, bottom = P.pref_top, P.pref_bottom
    for name, icon in icons.items():
        for selected in (False, True):
            c = Canvas(80, 60)
            c.vgradient(0, 0, 80, 60, top, bottom)
            c.rect(0, 59, 80, 1, P.pref_base)
            if selected:
                tile = round_rect(3.5, 3.5, 73, 53, 6)
                c.fill(offset(tile, 0.5), P.pref_sel_edge)
                c.fill(tile, vgrad(3, 57, P.pref_sel_top, P.pref_sel_bottom))
            icon(c, 40, 21, 30)
            out[name + ("_sel" if selected else "")] = c
    bg = Canvas(480, 60)
    bg.vgradient(0, 0, 480, 60, top, bottom)
    bg.rect(0, 59, 480, 1, P.pref_base)
    out["preferences-bg"] = bg
    return out


def list_icons():
    out = {}
    for checked in (False, True):
        for disabled in (False, True):
            c = Canvas(10, 10, (0, 0, 0), 0.0)
            box = round_rect(0.5, 0.5, 9, 9, 2)
            border = P.check_border_dis if disabled else P.check_border
            c.fill(offset(box, 0.5), border)
            c.fill(box, P.check_face_dis if disabled else (255, 255, 255))
            if checked:
                tick = union(segment(2.5, 5.2, 4.2, 7.0, 1.5), segment(4.2, 7.0, 7.6, 2.8, 1.5))
                c.fill(tick, P.check_tick_dis if disabled else P.accent)
            name = ("checked" if checked else "unchecked") + ("_dis" if disabled else "")
            out[name] = c
    trim = Canvas(10, 10, (0, 0, 0), 0.0)
    trim.fill(circle(5, 5, 4.5), vgrad(0, 10, P.trim_top, P.trim_bottom))
    trim.fill(union(segment(2.5, 3, 7.5, 7, 1.1), segment(2.5, 7, 7.5, 3, 1.1)), (255, 255, 255))
    out["trimed"] = trim
    for name, vertical in (("plus", True), ("minus", False)):
        c = Canvas(9, 9, (0, 0, 0), 0.0)
        c.fill(offset(round_rect(0.5, 0.5, 8, 8, 1.5), 0.5), P.node_border)
        c.fill(round_rect(0.5, 0.5, 8, 8, 1.5), vgrad(0, 9, (255, 255, 255), P.node_bottom))
        c.fill(segment(2.3, 4.5, 6.7, 4.5, 1.2), P.ink)
        if vertical:
            c.fill(segment(4.5, 2.3, 4.5, 6.7, 1.2), P.ink)
        out[name] = c
    return out


def trim_marks():
    out = {}
    for name, colour, flip in (("startnode", P.green, False), ("endnode", P.red, True)):
        c = Canvas(10, 24, (0, 0, 0), 0.0)
        pts = [(1, 1), (9, 1), (9, 8), (5, 13), (1, 8)]
        mark = union(polygon(pts), segment(5, 10, 5, 23, 1.6))
        c.fill(offset(mark, 0.6), lerp(colour, (0, 0, 0), 0.4))
        c.fill(mark, vgrad(0, 24, lerp(colour, (255, 255, 255), 0.3), colour))
        out[name] = c
    return out


def comment_pane():
    drag = Canvas(60, 8)
    drag.vgradient(0, 0, 60, 8, P.drag_top, P.drag_bottom)
    drag.rect(0, 7, 60, 1, P.drag_edge)
    drag.rect(0, 0, 60, 1, (255, 255, 255))
    for x in (24, 28, 32, 36):
        drag.fill(circle(x + 0.5, 4, 1.0), P.drag_dots)
    note = Canvas(400, 32, P.note_face)
    note.rect(0, 0, 1, 32, P.note_edge)
    note.rect(399, 0, 1, 32, P.note_edge)
    return {"dragbar": drag, "notebg": note}


def backgrounds():
    out = {"bg_medialist": bg_medialist()}
    out["bg_sidebar"] = frame(24, 5, P.panel_face, P.panel_border, highlight=(255, 255, 255))
    out["bg_output"] = frame(24, 4, P.panel_face, P.panel_border, highlight=(255, 255, 255))
    out["bg_preview"] = frame(32, 7, P.screen_face, P.screen_border, highlight=P.screen_highlight)
    out["bg_status"] = frame(24, 4, P.status_face, P.status_border, inner_shadow=P.status_shadow)
    title = Canvas(40, 8)
    title.vgradient(0, 0, 40, 8, P.title_top, P.title_bottom)
    out["bg_titlebar"] = title
    return out


# ---------------------------------------------------------------- preview and GIF


def stretched(src, w, h, cap_x, cap_y):
    """`src` stretched to w x h: caps of cap_x / cap_y pixels kept, the middle repeated."""
    out = Canvas(w, h)

    def pick(i, size, src_size, cap):
        if i < cap:
            return i
        if i >= size - cap:
            return src_size - (size - i)
        return cap
    for y in range(h):
        row = src.px[pick(y, h, src.h, cap_y)]
        out.px[y] = [list(row[pick(x, w, src.w, cap_x)]) for x in range(w)]
    return out


def shrunk(src, w, h):
    """`src` scaled down to w x h by averaging the source pixels under each pixel."""
    out = Canvas(w, h)
    fx, fy = src.w / w, src.h / h
    for y in range(h):
        y0, y1 = int(y * fy), max(int(y * fy) + 1, int((y + 1) * fy))
        for x in range(w):
            x0, x1 = int(x * fx), max(int(x * fx) + 1, int((x + 1) * fx))
            acc = [0.0, 0.0, 0.0]
            for yy in range(y0, y1):
                for p in src.px[yy][x0:x1]:
                    acc[0] += p[0]
                    acc[1] += p[1]
                    acc[2] += p[2]
            n = (y1 - y0) * (x1 - x0)
            out.px[y][x] = [acc[0] / n, acc[1] / n, acc[2] / n, 1.0]
    return out


def preview(images):
    """A 200 x 150 miniature of the idle main window (880 x 660, the "Main" layout of
    the default INI) drawn from this skin's own images; text shows as short bars."""
    c = Canvas(880, 660, P.window)
    # Media list: button strip, buttons, the list with its header and stripes.
    c.draw(stretched(images["bg_medialist"], 556, 78, 3, 77), 8, 8)
    for name, x in (("add", 12), ("remove", 79), ("clear", 146), ("encode", 359),
                    ("stop", 426), ("trim", 493)):
        c.draw(images[name + "_normal"], x, 9)
        c.rect(x + 20, 70, 25, 5, P.ink)
    c.rect(8, 86, 556, 502, (255, 255, 255))
    c.vgradient(9, 86, 554, 20, (252, 252, 252), (236, 237, 239))
    for x, w in ((16, 40), (228, 56), (310, 30), (392, 40), (474, 40)):
        c.rect(x, 93, w, 5, P.slate)
    for y in range(106, 588, 40):
        c.rect(9, y, 554, min(20, 588 - y), (237, 243, 254))
    c.rect(8, 86, 1, 502, P.strip_edge)
    c.rect(563, 86, 1, 502, P.strip_edge)
    c.rect(8, 587, 556, 1, P.strip_edge)
    # Destination panel, status line and log button.
    c.draw(stretched(images["bg_output"], 556, 44, 6, 6), 8, 588)
    c.rect(16, 607, 70, 6, P.ink)
    c.fill(round_rect(96, 595, 252, 30, 3), P.panel_border)
    c.fill(round_rect(97, 596, 250, 28, 2), (255, 255, 255))
    c.rect(106, 607, 150, 6, P.slate)
    for x, w in ((354, 118), (478, 80)):
        c.fill(round_rect(x, 594, w, 32, 4), P.panel_border)
        c.fill(round_rect(x + 1, 595, w - 2, 30, 3), vgrad(595, 625, (252, 252, 252), P.tab_face))
        c.rect(x + w // 2 - 22, 607, 44, 6, P.ink)
    c.draw(stretched(images["bg_status"], 504, 22, 6, 6), 8, 636)
    c.draw(images["log_normal"], 527, 636)
    # Side bar: tabs, labels and choosers.
    c.draw(stretched(images["bg_sidebar"], 300, 372, 8, 8), 572, 8)
    c.draw(images["general_sel"], 572, 8)
    c.draw(images["advance"], 760, 8)
    c.rect(600, 20, 56, 7, P.ink)
    c.rect(790, 20, 64, 7, P.ink)
    for y, h in ((78, 32), (148, 32), (203, 32), (273, 26)):
        c.rect(590, y - 18, 80, 6, P.ink)
        c.fill(round_rect(590, y, 260, h, 4), P.panel_border)
        c.fill(round_rect(591, y + 1, 258, h - 2, 3), (255, 255, 255))
        if h == 32:
            c.rect(816, y + 1, 1, h - 2, P.panel_border)
            c.fill(polygon([(827, y + 13), (839, y + 13), (833, y + 19)]), P.ink)
    # Preview player: its face, the picture area and the buttons under it.
    c.draw(stretched(images["bg_preview"], 300, 270, 8, 8), 572, 384)
    c.rect(582, 394, 280, 192, (0, 0, 0))
    for i, name in enumerate(("playprevious", "play", "playstop", "playnext", "snap")):
        c.draw(images[name + "_normal"], 592 + i * 54, 596)
    return shrunk(c, 200, 150)


def median_cut(colours, count):
    """Up to `count` palette colours for a {colour: pixel count} table."""
    boxes = [list(colours.items())]
    while len(boxes) < count:
        def spread(box):
            return max(max(c[0][i] for c in box) - min(c[0][i] for c in box) for i in range(3))
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=spread)
        boxes.remove(box)
        axis = max(range(3), key=lambda i: max(c[0][i] for c in box) - min(c[0][i] for c in box))
        box.sort(key=lambda c: c[0][axis])
        total, half, cut = sum(n for _, n in box), 0, 0
        for cut, (_, n) in enumerate(box):
            half += n
            if half * 2 >= total:
                break
        cut = min(max(cut, 0), len(box) - 2) + 1
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[i] * n for c, n in box) / total)) for i in range(3)))
    return palette


def lzw(indices, min_size):
    """GIF's variable-length LZW code stream of `indices`."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, bits = bytearray(), 0, 0

    def put(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    size = min_size + 1
    table = {(i,): i for i in range(clear)}
    last = end  # highest code in use
    put(clear, size)
    prefix = (indices[0],)
    for k in indices[1:]:
        run = prefix + (k,)
        if run in table:
            prefix = run
            continue
        put(table[prefix], size)
        last += 1
        table[run] = last
        if last >= (1 << size) and size < 12:
            size += 1
        if last == 4095:
            put(clear, size)
            table = {(i,): i for i in range(clear)}
            last, size = end, min_size + 1
        prefix = (k,)
    put(table[prefix], size)
    put(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def save_gif(canvas, path):
    pixels = [p for row in canvas.rgb_rows() for p in row]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    palette = median_cut(counts, 256)
    nearest = {}
    for colour in counts:
        nearest[colour] = min(range(len(palette)), key=lambda i: sum(
            (palette[i][k] - colour[k]) ** 2 for k in range(3)))
    palette += [(0, 0, 0)] * (256 - len(palette))
    data = lzw([nearest[p] for p in pixels], 8)
    gif = b"GIF89a" + struct.pack("<HHBBB", canvas.w, canvas.h, 0xF7, 0, 0)
    gif += bytes(v for colour in palette for v in colour)
    gif += b"," + struct.pack("<HHHHB", 0, 0, canvas.w, canvas.h, 0) + bytes([8])
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        gif += bytes([len(block)]) + block
    gif += b"\0;"
    with open(path, "wb") as f:
        f.write(gif)


# ---------------------------------------------------------------- skins


def draw_images():
    bmps = {}
    bmps.update(backgrounds())
    for name, icon in (("add", icon_add), ("remove", icon_remove), ("clear", icon_clear),
                       ("encode", icon_encode), ("pause", icon_pause), ("trim", icon_trim),
                       ("stop", icon_stop)):
        bmps.update(toolbar_button(name, icon))
    player = {
        "play": lambda c, x, y, s, ink, back: icon_play(c, x, y, s, ink),
        "playpause": lambda c, x, y, s, ink, back: icon_bars(c, x, y, s, ink),
        "playstop": lambda c, x, y, s, ink, back: icon_square(c, x, y, s, ink),
        "snap": icon_camera,
        "folder": icon_folder,
        "playprevious": lambda c, x, y, s, ink, back: icon_skip(c, x, y, s, ink, False),
        "playnext": lambda c, x, y, s, ink, back: icon_skip(c, x, y, s, ink, True),
    }
    for name, icon in player.items():
        bmps.update(player_button(name, icon))
    bmps.update(log_button())
    bmps.update(sidebar_tabs())
    bmps.update(preferences_tabs())
    bmps.update(comment_pane())
    pngs = {}
    pngs.update(list_icons())
    pngs.update(trim_marks())
    return bmps, pngs


def write_ini_files(default_dir, out_dir):
    """The default's INI files with this skin's "Name": the same sections, keys and
    layout values, so a skin change never needs a new layout."""
    for file_name in sorted(os.listdir(default_dir)):
        if not (file_name.startswith("skin_imac") and file_name.endswith(".ini")):
            continue
        with open(os.path.join(default_dir, file_name), encoding="utf-8") as f:
            text = f.read()
        text, found = re.subn(r"(?m)^Name=.*$", "Name=" + P.name, text, count=1)
        if not found:
            sys.exit("no Name in " + os.path.join(default_dir, file_name))
        with open(os.path.join(out_dir, file_name), "w", encoding="utf-8") as f:
            f.write(text)


def main():
    global P
    library = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "skin")
    for folder, palette in SKINS.items():
        P = palette
        out_dir = os.path.join(library, folder)
        os.makedirs(out_dir, exist_ok=True)
        bmps, pngs = draw_images()
        for name, canvas in sorted(bmps.items()):
            canvas.save_bmp(os.path.join(out_dir, name + ".bmp"))
        for name, canvas in sorted(pngs.items()):
            canvas.save_png(os.path.join(out_dir, name + ".png"))
        save_gif(preview(bmps), os.path.join(out_dir, "preview.gif"))
        if palette is not DEFAULT:
            write_ini_files(os.path.join(library, "default"), out_dir)
        print("%s: %d BMP and %d PNG images and preview.gif in %s" % (
            palette.name, len(bmps), len(pngs), out_dir))


if __name__ == "__main__":
    main()
