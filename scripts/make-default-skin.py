#!/usr/bin/env python3
"""Draws every image of the default skin (resources/skin/default).

Standard library only: shapes are drawn from signed distance functions with one
pixel of anti-aliasing and written as 24-bit BMP or RGBA PNG files. The generated
images are committed; run this again after changing it:

    python3 scripts/make-default-skin.py [output folder]
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- palette

WINDOW = (246, 245, 244)       # the toolkit's window face around the panels
INK = (44, 52, 62)             # dark glyphs
ACCENT = (46, 111, 181)        # selection and pressed blue
ACCENT_LIGHT = (214, 230, 248)
PANEL_BORDER = (160, 170, 182)
PANEL_FACE = (238, 241, 245)
SCREEN_FACE = (43, 48, 54)     # the preview player's dark face
SCREEN_BORDER = (26, 30, 35)
GREEN = (58, 160, 85)
RED = (208, 64, 58)
ORANGE = (230, 140, 40)
BLUE = (52, 120, 200)
SLATE = (96, 112, 130)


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
    glyph_disc(c, cx, cy, s, GREEN, union(segment(cx - k, cy, cx + k, cy, s * 0.13),
                                          segment(cx, cy - k, cx, cy + k, s * 0.13)))


def icon_remove(c, cx, cy, s):
    k = s * 0.26
    glyph_disc(c, cx, cy, s, RED, segment(cx - k, cy, cx + k, cy, s * 0.13))


def icon_clear(c, cx, cy, s):
    """A waste bin."""
    w, h = s * 0.62, s * 0.66
    top = cy - h / 2 + s * 0.1
    body = polygon([(cx - w / 2, top), (cx + w / 2, top), (cx + w * 0.4, cy + h / 2),
                    (cx - w * 0.4, cy + h / 2)])
    c.fill(offset(moved(body, 0, 1), 0.5), (0, 0, 0), 0.15)
    c.fill(body, vgrad(top, cy + h / 2, (150, 164, 180), (92, 106, 124)))
    for fx in (-0.2, 0, 0.2):
        c.fill(segment(cx + w * fx, top + s * 0.1, cx + w * fx * 0.85, cy + h / 2 - s * 0.08,
                       s * 0.05), (230, 236, 242), 0.9)
    lid = round_rect(cx - w * 0.62, top - s * 0.13, w * 1.24, s * 0.1, s * 0.04)
    c.fill(lid, (80, 94, 112))
    c.fill(round_rect(cx - s * 0.1, top - s * 0.21, s * 0.2, s * 0.1, s * 0.03), (80, 94, 112))


def icon_encode(c, cx, cy, s):
    """Convert: a blue disc with an arrow pointing right."""
    k = s * 0.24
    arrow = union(segment(cx - k, cy, cx + k * 0.35, cy, s * 0.13),
                  polygon([(cx + k * 0.05, cy - k * 0.85), (cx + k * 1.15, cy),
                           (cx + k * 0.05, cy + k * 0.85)]))
    glyph_disc(c, cx, cy, s, BLUE, arrow)


def icon_pause(c, cx, cy, s):
    k = s * 0.12
    bars = union(round_rect(cx - k * 2.0, cy - s * 0.22, k * 1.3, s * 0.44, 1),
                 round_rect(cx + k * 0.7, cy - s * 0.22, k * 1.3, s * 0.44, 1))
    glyph_disc(c, cx, cy, s, ORANGE, bars)


def icon_stop(c, cx, cy, s):
    k = s * 0.19
    glyph_disc(c, cx, cy, s, (176, 48, 48), round_rect(cx - k, cy - k, 2 * k, 2 * k, 1.5))


def icon_trim(c, cx, cy, s):
    """Scissors."""
    r = s * 0.14
    ly, lx, rx = cy + s * 0.24, cx - s * 0.2, cx + s * 0.2
    blade_colour = vgrad(cy - s / 2, cy + s / 2, (200, 208, 218), (120, 132, 148))
    for (ax, ay, bx, by) in ((lx + r * 0.6, ly - r * 0.7, cx + s * 0.26, cy - s * 0.42),
                             (rx - r * 0.6, ly - r * 0.7, cx - s * 0.26, cy - s * 0.42)):
        c.fill(offset(moved(segment(ax, ay, bx, by, s * 0.11), 0, 1), 0.4), (0, 0, 0), 0.15)
        c.fill(segment(ax, ay, bx, by, s * 0.11), blade_colour)
    c.fill(circle(cx, cy - s * 0.02, s * 0.04), INK)
    for x in (lx, rx):
        c.fill(ring(x, ly, r, s * 0.085), vgrad(ly - r, ly + r, (232, 92, 70), (170, 40, 34)))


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
    return lerp((253, 253, 254), (222, 228, 235), clamp01(y / 76.0))


def bg_medialist():
    c = Canvas(40, 78)
    for y in range(78):
        c.rect(0, y, 40, 1, toolbar_colour(y))
    c.rect(0, 0, 40, 1, (190, 190, 190))
    c.rect(0, 77, 40, 1, (176, 184, 194))
    c.rect(0, 0, 1, 78, (190, 190, 190))
    c.rect(39, 0, 1, 78, (190, 190, 190))
    c.rect(1, 1, 38, 1, (255, 255, 255))
    return c


def frame(size, radius, face, border, outside=WINDOW, highlight=None, inner_shadow=None):
    """A square panel frame for nine-slice tiling: rounded border, flat face."""
    c = Canvas(size, size, outside)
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
    tile = round_rect(2.5, 2.5, w - 5, h - 5, 6)
    cx, cy, s = w / 2, 27, 34
    states = {}

    normal = base.copy()
    draw_icon(normal, cx, cy, s)
    states["normal"] = normal

    hover = base.copy()
    hover.fill(offset(tile, 0.5), (120, 160, 210), 0.9)
    hover.fill(tile, vgrad(3, h - 3, (250, 252, 255), (214, 230, 248)))
    hover.fill(subtract(tile, moved(tile, 0, 1.5)), (255, 255, 255), 0.9)
    draw_icon(hover, cx, cy - 1, s + 2)
    states["hover"] = hover

    down = base.copy()
    down.fill(offset(tile, 0.5), (86, 122, 168), 0.95)
    down.fill(tile, vgrad(3, h - 3, (178, 198, 224), (210, 224, 240)))
    down.fill(subtract(tile, moved(tile, 0, -2)), (40, 60, 90), 0.25)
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
    base = Canvas(s, s, SCREEN_FACE)
    cx = cy = s / 2
    disc = circle(cx, cy, 19)
    out = {}
    looks = {
        "normal": ((84, 92, 102), (54, 60, 68), (232, 236, 240), (20, 24, 28)),
        "hover": ((104, 128, 160), (64, 86, 116), (255, 255, 255), (30, 50, 80)),
        "down": ((40, 92, 156), (62, 126, 200), (255, 255, 255), (16, 40, 72)),
        "disable": ((64, 70, 78), (52, 57, 64), (112, 120, 130), (34, 38, 44)),
    }
    for state, (top, bottom, ink, edge) in looks.items():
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
    looks = {
        "normal": ((252, 252, 253), (226, 230, 236), PANEL_BORDER, SLATE),
        "hover": ((250, 252, 255), (208, 226, 248), (112, 154, 206), ACCENT),
        "down": ((176, 198, 226), (206, 222, 240), (86, 122, 168), (30, 70, 130)),
        "disable": ((244, 244, 244), (236, 236, 236), (200, 204, 208), (176, 182, 188)),
    }
    for state, (top, bottom, border, ink) in looks.items():
        c = Canvas(w, h, WINDOW)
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
        out[name] = tab(name, 112, 30, False, PANEL_FACE, (218, 224, 231), PANEL_BORDER, PANEL_FACE)
        out[name + "_sel"] = tab(name, 112, 30, True, PANEL_FACE, (218, 224, 231), PANEL_BORDER,
                                 PANEL_FACE)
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
    c.fill(gear, vgrad(cy - s / 2, cy + s / 2, (150, 162, 178), (84, 98, 116)))


def pref_icon_snap(c, cx, cy, s):
    back = (255, 255, 255)
    c.fill(offset(moved(round_rect(cx - s * 0.34, cy - s * 0.2, s * 0.68, s * 0.46, 3), 0, 1), 0.4),
           (0, 0, 0), 0.18)
    icon_camera(c, cx, cy, s, (78, 92, 110), back)


def pref_icon_advance(c, cx, cy, s):
    """Sliders."""
    for i, pos in enumerate((0.3, 0.7, 0.45)):
        x = cx - s * 0.3 + i * s * 0.3
        c.fill(segment(x, cy - s * 0.36, x, cy + s * 0.36, s * 0.08), (120, 132, 148))
        y = cy - s * 0.36 + pos * s * 0.72
        c.fill(round_rect(x - s * 0.11, y - s * 0.07, s * 0.22, s * 0.14, 2), ACCENT)


def preferences_tabs():
    out = {}
    icons = {"s_general": pref_icon_general, "s_snap": pref_icon_snap, "s_advance": pref_icon_advance}
    top, bottom = (252, 252, 253), (226, 231, 237)
    for name, icon in icons.items():
        for selected in (False, True):
            c = Canvas(80, 60)
            c.vgradient(0, 0, 80, 60, top, bottom)
            c.rect(0, 59, 80, 1, (176, 184, 194))
            if selected:
                tile = round_rect(3.5, 3.5, 73, 53, 6)
                c.fill(offset(tile, 0.5), (150, 176, 210))
                c.fill(tile, vgrad(3, 57, (230, 239, 250), (200, 218, 240)))
            icon(c, 40, 21, 30)
            out[name + ("_sel" if selected else "")] = c
    bg = Canvas(480, 60)
    bg.vgradient(0, 0, 480, 60, top, bottom)
    bg.rect(0, 59, 480, 1, (176, 184, 194))
    out["preferences-bg"] = bg
    return out


def list_icons():
    out = {}
    for checked in (False, True):
        for disabled in (False, True):
            c = Canvas(10, 10, (0, 0, 0), 0.0)
            box = round_rect(0.5, 0.5, 9, 9, 2)
            border = (170, 176, 184) if disabled else (110, 124, 140)
            c.fill(offset(box, 0.5), border)
            c.fill(box, (236, 238, 240) if disabled else (255, 255, 255))
            if checked:
                tick = union(segment(2.5, 5.2, 4.2, 7.0, 1.5), segment(4.2, 7.0, 7.6, 2.8, 1.5))
                c.fill(tick, (150, 156, 164) if disabled else ACCENT)
            name = ("checked" if checked else "unchecked") + ("_dis" if disabled else "")
            out[name] = c
    trim = Canvas(10, 10, (0, 0, 0), 0.0)
    trim.fill(circle(5, 5, 4.5), vgrad(0, 10, (255, 176, 64), (222, 120, 20)))
    trim.fill(union(segment(2.5, 3, 7.5, 7, 1.1), segment(2.5, 7, 7.5, 3, 1.1)), (255, 255, 255))
    out["trimed"] = trim
    for name, vertical in (("plus", True), ("minus", False)):
        c = Canvas(9, 9, (0, 0, 0), 0.0)
        c.fill(offset(round_rect(0.5, 0.5, 8, 8, 1.5), 0.5), (128, 140, 154))
        c.fill(round_rect(0.5, 0.5, 8, 8, 1.5), vgrad(0, 9, (255, 255, 255), (226, 231, 237)))
        c.fill(segment(2.3, 4.5, 6.7, 4.5, 1.2), INK)
        if vertical:
            c.fill(segment(4.5, 2.3, 4.5, 6.7, 1.2), INK)
        out[name] = c
    return out


def trim_marks():
    out = {}
    for name, colour, flip in (("startnode", GREEN, False), ("endnode", RED, True)):
        c = Canvas(10, 24, (0, 0, 0), 0.0)
        pts = [(1, 1), (9, 1), (9, 8), (5, 13), (1, 8)]
        mark = union(polygon(pts), segment(5, 10, 5, 23, 1.6))
        c.fill(offset(mark, 0.6), lerp(colour, (0, 0, 0), 0.4))
        c.fill(mark, vgrad(0, 24, lerp(colour, (255, 255, 255), 0.3), colour))
        out[name] = c
    return out


def comment_pane():
    drag = Canvas(60, 8)
    drag.vgradient(0, 0, 60, 8, (236, 239, 243), (212, 218, 226))
    drag.rect(0, 7, 60, 1, (168, 178, 190))
    drag.rect(0, 0, 60, 1, (255, 255, 255))
    for x in (24, 28, 32, 36):
        drag.fill(circle(x + 0.5, 4, 1.0), (120, 132, 148))
    note = Canvas(400, 32, (250, 251, 253))
    note.rect(0, 0, 1, 32, (200, 206, 214))
    note.rect(399, 0, 1, 32, (200, 206, 214))
    return {"dragbar": drag, "notebg": note}


def backgrounds():
    out = {"bg_medialist": bg_medialist()}
    out["bg_sidebar"] = frame(24, 5, PANEL_FACE, PANEL_BORDER, highlight=(255, 255, 255))
    out["bg_output"] = frame(24, 4, PANEL_FACE, PANEL_BORDER, highlight=(255, 255, 255))
    out["bg_preview"] = frame(32, 7, SCREEN_FACE, SCREEN_BORDER, highlight=(70, 76, 84))
    out["bg_status"] = frame(24, 4, (252, 252, 253), (178, 186, 196), inner_shadow=(120, 130, 140))
    title = Canvas(40, 8)
    title.vgradient(0, 0, 40, 8, (250, 250, 251), (226, 230, 236))
    out["bg_titlebar"] = title
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "skin", "default")
    os.makedirs(out_dir, exist_ok=True)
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
    for name, canvas in sorted(bmps.items()):
        canvas.save_bmp(os.path.join(out_dir, name + ".bmp"))
    pngs = {}
    pngs.update(list_icons())
    pngs.update(trim_marks())
    for name, canvas in sorted(pngs.items()):
        canvas.save_png(os.path.join(out_dir, name + ".png"))
    print("%d BMP and %d PNG images in %s" % (len(bmps), len(pngs), out_dir))


if __name__ == "__main__":
    main()
