#!/usr/bin/env python3
"""Writes the SVG sources of the dress-up screen's popups: the buy popup (panel, money plate,
coin, coin and video buttons), the hint popup (panel, backdrop frame, thumbnail slot, start
button) and the ten hint backdrops "HintBG/1" .. "HintBG/10", one small scene a theme.
Run by hand from the repository root; the outputs are committed and baked by the build."""
import importlib.util
import math
import os
import random

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "battle_art", os.path.join(_here, "..", "art_battle", "make_battle_art.py"))
B = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(B)

ART = B.ART
OUT = B.OUT
svg, lin, rad, rrect, circle, poly, path = B.svg, B.lin, B.rad, B.rrect, B.circle, B.poly, B.path
star_pts, heart_d, sparkle, write = B.star_pts, B.heart_d, B.sparkle, B.write

W, H = 840, 540  # hint backdrop


# --------------------------------------------------------------------------------------------
# Popup pieces

def panel(w, h, top, bottom, band):
    d = lin("g", 0, 0, 0, h, [(0, top), (1, bottom)])
    b = [rrect(8, 12, w - 16, h - 16, 64, "#000000", extra='opacity="0.12"'),
         rrect(6, 6, w - 12, h - 16, 64, "url(#g)", OUT, 7),
         rrect(22, 22, w - 44, h - 48, 50, "none", band, 5, 'opacity="0.7"'),
         path(f"M60,40 Q{w / 2},28 {w - 60},40", "none", "#ffffff", 8, 0.7)]
    for cx, cy in ((52, 52), (w - 52, h - 62)):
        b.append(path(heart_d(cx, cy, 12), band, op=0.8))
    return svg(w, h, "".join(b), d)


def pill_button(w, h, top, bottom, mark=""):
    d = lin("g", 0, 0, 0, h, [(0, top), (1, bottom)])
    r = h / 2 - 6
    b = [rrect(6, 12, w - 12, h - 14, r, "#000000", extra='opacity="0.14"'),
         rrect(6, 6, w - 12, h - 16, r, "url(#g)", OUT, 6),
         path(f"M{r},{20} Q{w / 2},10 {w - r},{20}", "none", "#ffffff", 8, 0.55), mark]
    return svg(w, h, "".join(b), d)


def coin(cx, cy, r):
    return "".join([circle(cx, cy, r, "#ffc93c", "#b97708", r * 0.12),
                    circle(cx, cy, r * 0.62, "none", "#fff1b8", r * 0.12),
                    poly(star_pts(cx, cy + r * 0.04, r * 0.42, r * 0.19), "#f0a81c", "#d08a12", r * 0.05),
                    circle(cx - r * 0.38, cy - r * 0.4, r * 0.2, "#ffffff", op=0.7)])


def video_mark(cx, cy, s):
    # A little film screen with a play triangle and two reels on top.
    return "".join([circle(cx - s * 0.42, cy - s * 0.62, s * 0.26, "#ffffff", OUT, 4),
                    circle(cx + s * 0.14, cy - s * 0.66, s * 0.3, "#ffffff", OUT, 4),
                    rrect(cx - s * 0.78, cy - s * 0.36, s * 1.3, s * 0.96, s * 0.2, "#ffffff", OUT, 5),
                    poly([(cx + s * 0.52, cy - s * 0.06), (cx + s * 0.9, cy - s * 0.3),
                          (cx + s * 0.9, cy + s * 0.5), (cx + s * 0.52, cy + s * 0.26)],
                         "#ffffff", OUT, 5),
                    poly([(cx - s * 0.3, cy - s * 0.1), (cx - s * 0.3, cy + s * 0.38),
                          (cx + s * 0.14, cy + s * 0.14)], "#2f9e6e")])


def close_button():
    d = lin("g", 0, 0, 0, 120, [(0, "#ffb3cd"), (1, "#f2719d")])
    b = [circle(60, 64, 52, "#000000", op=0.14), circle(60, 58, 52, "url(#g)", OUT, 6),
         path("M40,38 L80,78 M80,38 L40,78", "none", "#ffffff", 12),
         path("M30,40 Q44,20 64,18", "none", "#ffffff", 6, 0.6)]
    return svg(120, 120, "".join(b), d)


def backdrop_frame():
    w, h = 300, 300
    b = [rrect(8, 8, w - 16, h - 16, 40, "none", OUT, 10),
         rrect(14, 14, w - 28, h - 28, 34, "none", "#ffffff", 6),
         rrect(20, 20, w - 40, h - 40, 28, "none", "#f7bcd3", 4)]
    return svg(w, h, "".join(b))


def slot_frame():
    s = 180
    d = lin("g", 0, 0, 0, s, [(0, "#ffffff"), (1, "#fde8f0")])
    b = [rrect(6, 10, s - 12, s - 14, 34, "#000000", extra='opacity="0.1"'),
         rrect(6, 6, s - 12, s - 14, 34, "url(#g)", OUT, 5),
         rrect(16, 16, s - 32, s - 34, 26, "none", "#f7bcd3", 3),
         path(heart_d(s - 30, 30, 9), "#f48fb1")]
    return svg(s, s, "".join(b), d)


def money_plate():
    w, h = 420, 110
    # Rose, so that both the white amount and its greyed tint read on it.
    d = lin("g", 0, 0, 0, h, [(0, "#f5a6c3"), (1, "#e07aa2")])
    b = [rrect(4, 4, w - 8, h - 8, 50, "url(#g)", OUT, 5),
         path(f"M50,18 Q{w / 2},10 {w - 50},18", "none", "#ffffff", 5, 0.35)]
    return svg(w, h, "".join(b), d)


# --------------------------------------------------------------------------------------------
# Hint backdrops, 840 x 540: small scenes, soft so the thumbnails below stay the stars. Light
# from the top left.

def frame_sky(top, bottom, horizon=360):
    return lin("sky", 0, 0, 0, horizon, [(0, top), (1, bottom)])


def ground(y, top, bottom, wave=18):
    d = lin("gr", 0, y, 0, H, [(0, top), (1, bottom)])
    b = path(f"M0,{y} Q210,{y - wave} 420,{y} T840,{y} L840,{H} L0,{H} Z", "url(#gr)", OUT, 3)
    return d, b


def bush(cx, cy, r, fill, dot=None):
    b = [circle(cx - r * 0.7, cy, r * 0.75, fill, OUT, 3), circle(cx + r * 0.7, cy, r * 0.75, fill, OUT, 3),
         circle(cx, cy - r * 0.45, r, fill, OUT, 3),
         path(f"M{cx - r * 1.4},{cy + r * 0.5} L{cx + r * 1.4},{cy + r * 0.5}", "none", fill, 10)]
    if dot:
        rnd = random.Random(int(cx * 7 + cy))
        for _ in range(5):
            b.append(circle(cx + rnd.uniform(-r, r), cy + rnd.uniform(-r * 0.9, r * 0.2), r * 0.14, dot, OUT, 2))
    b.append(circle(cx - r * 0.35, cy - r * 0.8, r * 0.2, "#ffffff", op=0.4))
    return "".join(b)


def tree(cx, base, h, crown, trunk="#c99a7a"):
    return "".join([rrect(cx - h * 0.06, base - h * 0.45, h * 0.12, h * 0.45, 6, trunk, OUT, 3),
                    circle(cx, base - h * 0.62, h * 0.3, crown, OUT, 3),
                    circle(cx - h * 0.18, base - h * 0.5, h * 0.2, crown, OUT, 3),
                    circle(cx + h * 0.18, base - h * 0.5, h * 0.2, crown, OUT, 3),
                    circle(cx - h * 0.1, base - h * 0.74, h * 0.08, "#ffffff", op=0.35)])


def pine(cx, base, h, fill, snow=None):
    b = []
    for k in range(3):
        y0 = base - h * 0.2 - k * h * 0.25
        wdt = h * (0.42 - k * 0.1)
        b.append(poly([(cx - wdt, y0), (cx, y0 - h * 0.42), (cx + wdt, y0)], fill, OUT, 3))
        if snow:
            b.append(path(f"M{cx - wdt * 0.5},{y0 - h * 0.2} L{cx},{y0 - h * 0.42} L{cx + wdt * 0.5},{y0 - h * 0.2} Q{cx},{y0 - h * 0.14} {cx - wdt * 0.5},{y0 - h * 0.2} Z", snow))
    b.insert(0, rrect(cx - h * 0.05, base - h * 0.22, h * 0.1, h * 0.22, 4, "#b58466", OUT, 3))
    return "".join(b)


def bunting(y, colours):
    b = [path(f"M-10,{y} Q420,{y + 70} 850,{y}", "none", OUT, 3)]
    for k in range(12):
        x = 20 + k * 70
        t = x / 840
        yy = y + 70 * 4 * t * (1 - t) * 0.5 + 2
        b.append(poly([(x - 22, yy), (x + 22, yy + 2), (x, yy + 44)], colours[k % len(colours)], OUT, 2))
    return "".join(b)


def hint_garden():
    d = frame_sky("#d9ecfb", "#f7eefa")
    gd, gb = ground(360, "#cfeec1", "#a8d89c")
    b = [rrect(0, 0, W, H, 0, "url(#sky)"), circle(110, 80, 56, "#fff6d8", op=0.9),
         gb, bush(120, 360, 62, "#9fd39a", "#f7a8c8"), bush(720, 350, 70, "#9fd39a", "#ffd76a"),
         bunting(40, ["#f7a8c8", "#ffe08a", "#b9e3f7", "#c9b6f2"])]
    # a garden table with a teapot and a cake
    b += [rrect(330, 380, 180, 22, 10, "#ffffff", OUT, 3),
          path("M350,402 L340,470 M490,402 L500,470 M420,402 L420,470", "none", OUT, 6),
          path("M380,380 Q378,336 410,334 Q442,336 440,380 Z", "#b9e3f7", OUT, 3),
          path("M440,352 Q462,350 458,330", "none", OUT, 4), circle(410, 330, 7, "#f7a8c8", OUT, 2),
          rrect(452, 350, 46, 30, 6, "#fff1f6", OUT, 3), rrect(452, 346, 46, 10, 5, "#f48fb1", OUT, 2),
          circle(475, 338, 6, "#e4404f", OUT, 2)]
    for k in range(9):
        rnd = random.Random(k)
        x, y = rnd.uniform(40, 800), rnd.uniform(430, 520)
        b.append("".join(circle(x + 9 * math.cos(math.radians(a)), y + 9 * math.sin(math.radians(a)), 7,
                                ["#ffc6d9", "#fff0a8", "#d9c6ff"][k % 3], OUT, 1.5)
                         for a in range(0, 360, 72)))
        b.append(circle(x, y, 5, "#ffe08a"))
    return gd + d, "".join(b)


def hint_beach():
    d = frame_sky("#bfe6fb", "#fdf2e6", 300)
    sea = lin("sea", 0, 250, 0, 380, [(0, "#8ccbe8"), (1, "#b8e4ef")])
    sand = lin("sand", 0, 370, 0, H, [(0, "#fbe7c3"), (1, "#f3d29f")])
    b = [rrect(0, 0, W, H, 0, "url(#sky)"), circle(130, 96, 58, "#fff2b8", "#f5c45a", 4),
         path("M0,250 L840,250 L840,390 L0,390 Z", "url(#sea)"),
         path("M0,380 Q120,360 240,384 T480,378 T720,384 T840,372 L840,540 L0,540 Z", "url(#sand)", OUT, 3)]
    for y in (280, 320, 352):
        b.append(path(f"M{40 + y % 50},{y} q20,-10 40,0 t40,0 M{420 + y % 70},{y} q20,-10 40,0 t40,0", "none", "#ffffff", 4, 0.8))
    # umbrella, towel, ball, shell
    b += [path("M560,470 L600,300", "none", OUT, 7),
          path("M480,320 Q600,200 720,300 Q690,290 660,304 Q630,290 600,306 Q570,290 540,308 Q510,296 480,320 Z", "#ffb3cd", OUT, 4),
          path("M540,308 Q560,250 600,236 Q600,270 600,306 Q570,290 540,308 Z", "#ffffff", op=0.85),
          path("M660,304 Q650,250 600,236 Q620,270 600,306 Q630,290 660,304 Z", "#ffffff", op=0.85),
          poly([(400, 470), (520, 462), (540, 512), (410, 520)], "#b9a6e8", OUT, 3),
          path("M420,480 L528,474 M424,500 L534,494", "none", "#ffffff", 5, 0.8),
          circle(250, 470, 36, "#ffffff", OUT, 3), path("M214,470 Q250,440 286,470", "none", "#f48fb1", 10),
          path("M250,434 Q232,470 250,506", "none", "#8fb8e8", 8),
          path("M700,500 L730,470 L760,500 Z", "#ffd0b8", OUT, 3), path("M718,490 L730,474 L742,490", "none", OUT, 2)]
    for x, y in ((300, 80), (360, 120)):
        b.append(path(f"M{x},{y} q10,-10 20,0 q10,-10 20,0", "none", OUT, 3))
    return d + sea + sand, "".join(b)


def hint_city():
    d = frame_sky("#3b3470", "#b78bc4", 420)
    b = [rrect(0, 0, W, H, 0, "url(#sky)"), path("M720,60 A46,46 0 1 0 760,130 A36,36 0 1 1 720,60 Z", "#fff0b8", OUT, 3)]
    rnd = random.Random(3)
    for _ in range(18):
        b.append(circle(rnd.uniform(10, 830), rnd.uniform(10, 200), rnd.uniform(1.5, 3.5), "#ffffff", op=0.8))
    x = -10
    k = 0
    while x < 850:
        w = rnd.choice((80, 100, 120))
        h = rnd.uniform(170, 330)
        fill = ["#5b4f93", "#6a5aa6", "#4e4585"][k % 3]
        b.append(rrect(x, 440 - h, w, h + 10, 6, fill, "#2a2350", 3))
        for wy in range(int(440 - h + 22), 420, 34):
            for wx in range(int(x + 14), int(x + w - 20), 26):
                if rnd.random() < 0.55:
                    b.append(rrect(wx, wy, 14, 18, 3, "#ffe6a0"))
        x += w + 6
        k += 1
    b += [rrect(0, 440, W, 100, 0, "#3a3466"), path("M0,490 L840,490", "none", "#ffe6a0", 5, 0.6)]
    for lx in (140, 420, 700):
        b += [path(f"M{lx},{530} L{lx},{400}", "none", "#2a2350", 8), circle(lx, 396, 16, "#fff2b8", "#2a2350", 3),
              circle(lx, 396, 44, "#fff2b8", op=0.25)]
    return d, "".join(b)


def hint_snow():
    d = frame_sky("#cfe3f7", "#f2f6fd")
    gd, gb = ground(380, "#ffffff", "#e2ecf8", 30)
    b = [rrect(0, 0, W, H, 0, "url(#sky)"),
         path("M-40,380 Q160,230 360,380 Z", "#e6eefa", OUT, 3), path("M300,380 Q560,200 880,380 Z", "#eef3fb", OUT, 3),
         gb, pine(100, 420, 220, "#8fc3ae", "#ffffff"), pine(720, 410, 260, "#7fb6a2", "#ffffff"),
         pine(800, 440, 160, "#8fc3ae", "#ffffff")]
    # snowman with a scarf
    b += [circle(420, 430, 62, "#ffffff", OUT, 4), circle(420, 336, 44, "#ffffff", OUT, 4),
          circle(406, 328, 5, OUT), circle(434, 328, 5, OUT), poly([(420, 340), (452, 348), (420, 350)], "#f5a25a", OUT, 2),
          path("M380,372 Q420,392 460,372", "none", "#f48fb1", 16), path("M448,378 L462,420", "none", "#f48fb1", 14),
          rrect(390, 282, 60, 14, 6, "#6a5aa6", OUT, 3), rrect(400, 250, 40, 36, 6, "#6a5aa6", OUT, 3),
          circle(420, 420, 6, OUT), circle(420, 444, 6, OUT),
          path("M370,420 L320,380 M470,420 L520,380", "none", "#b58466", 6)]
    rnd = random.Random(4)
    for _ in range(26):
        x, y, s = rnd.uniform(10, 830), rnd.uniform(10, 520), rnd.uniform(4, 9)
        b.append(circle(x, y, s, "#ffffff", "#c9dbef", 1.5))
    return gd + d, "".join(b)


def hint_ball():
    wall = lin("wall", 0, 0, 0, 400, [(0, "#f3dff0"), (1, "#fbeef4")])
    floor = lin("fl", 0, 400, 0, H, [(0, "#f7e6d6"), (1, "#ead1bd")])
    b = [rrect(0, 0, W, 400, 0, "url(#wall)"), rrect(0, 400, W, 140, 0, "url(#fl)"),
         path("M0,400 L840,400", "none", OUT, 3)]
    for cx in (90, 750):
        b += [rrect(cx - 34, 60, 68, 340, 8, "#ffffff", OUT, 3), rrect(cx - 46, 44, 92, 26, 6, "#ffe9a8", OUT, 3),
              rrect(cx - 46, 384, 92, 22, 6, "#ffe9a8", OUT, 3),
              path(f"M{cx - 14},80 L{cx - 14},370", "none", "#f1e4f0", 8)]
    # drapes and an arched window
    b += [path("M300,400 L300,170 A120,120 0 0 1 540,170 L540,400 Z", "#cfe2f7", OUT, 4),
          path("M420,50 L420,400 M300,250 L540,250", "none", "#ffffff", 6),
          path("M0,0 L840,0 L840,40 Q630,110 420,40 Q210,110 0,40 Z", "#e98fb4", OUT, 4),
          path("M0,40 Q30,200 0,330 Z M840,40 Q810,200 840,330 Z", "#e98fb4", OUT, 4)]
    # chandelier
    b += [path("M420,40 L420,96", "none", OUT, 4), path("M350,110 Q420,150 490,110", "none", "#f5c45a", 8),
          circle(420, 112, 14, "#ffe9a8", OUT, 3)]
    for dx in (-70, -35, 0, 35, 70):
        b += [path(f"M{420 + dx},{112 + abs(dx) * -0.2 + 12} l0,18", "none", "#f5c45a", 4),
              path(f"M{420 + dx},{108 - abs(dx) * 0.2} q-6,-14 0,-22 q6,8 0,22 Z", "#ffd46b")]
    # carpet and a crown on a cushion
    b += [poly([(380, 400), (460, 400), (560, 540), (280, 540)], "#e4607a", OUT, 3),
          path("M392,420 L300,540 M448,420 L540,540", "none", "#ffd76a", 5, 0.8),
          rrect(385, 330, 70, 30, 12, "#b9a6e8", OUT, 3)]
    b.append("<g transform=\"translate(420 306) scale(0.45)\">" + B.motif(1, 0, 0) + "</g>")
    for k in range(7):
        rnd = random.Random(50 + k)
        b.append(sparkle(rnd.uniform(160, 680), rnd.uniform(150, 380), rnd.uniform(6, 11), "#ffffff", 0.9))
    return wall + floor, "".join(b)


def hint_school():
    d = frame_sky("#cde8fb", "#f2f8fd")
    gd, gb = ground(420, "#cdebbf", "#a9d79d", 10)
    b = [rrect(0, 0, W, H, 0, "url(#sky)"), circle(100, 80, 50, "#fff6d8", op=0.9),
         path("M560,70 q20,-26 50,-10 q26,-20 50,4 q30,4 20,30 L560,94 q-20,-8 0,-24 Z", "#ffffff", op=0.9), gb]
    # the school: a wide block, a clock tower, windows and a door
    b += [rrect(190, 200, 460, 230, 10, "#fbe3d3", OUT, 4), poly([(170, 206), (420, 150), (670, 206)], "#e98fb4", OUT, 4),
          rrect(360, 90, 120, 120, 8, "#fbe3d3", OUT, 4), poly([(348, 96), (420, 40), (492, 96)], "#e98fb4", OUT, 4),
          circle(420, 150, 36, "#ffffff", OUT, 4), path("M420,150 L420,126 M420,150 L438,158", "none", OUT, 4),
          rrect(390, 340, 60, 90, 8, "#c99a7a", OUT, 3), circle(438, 388, 4, "#ffe08a")]
    for row in (236, 296):
        for x in (220, 290, 490, 560):
            b += [rrect(x, row, 50, 40, 6, "#cfe2f7", OUT, 3), path(f"M{x + 25},{row} L{x + 25},{row + 40}", "none", "#ffffff", 3)]
    b += [path("M420,430 L380,540 L460,540 Z", "#f1e2cf", OUT, 3), tree(100, 440, 240, "#ffc6d9"), tree(760, 440, 220, "#ffc6d9")]
    rnd = random.Random(6)
    for _ in range(12):
        x, y = rnd.uniform(20, 820), rnd.uniform(200, 520)
        b.append(path(f"M{x},{y} q6,-8 12,0 q-6,8 -12,0 Z", "#ffb3cd", op=0.9))
    # a satchel on the path
    b.append("<g transform=\"translate(610 470) scale(0.55)\">" + B.motif(8, 0, 0) + "</g>")
    return gd + d, "".join(b)


def hint_forest():
    d = frame_sky("#cfeee4", "#eef8ee", 400)
    gd, gb = ground(430, "#bfe3b8", "#98cf9a", 14)
    b = [rrect(0, 0, W, H, 0, "url(#sky)")]
    for k, x in enumerate((-20, 140, 300, 560, 700, 860)):
        b.append(rrect(x - 28, 0, 56, 460, 10, ["#b99a86", "#c7a892"][k % 2], OUT, 3))
    b += [path("M0,0 L840,0 L840,110 Q760,160 680,110 Q600,170 500,110 Q420,170 330,110 Q240,170 160,110 Q80,160 0,110 Z", "#8fd0a8", OUT, 4),
          gb]
    # a fairy door in the big trunk, a ring of mushrooms
    b += [rrect(360, 150, 140, 300, 20, "#b99a86", OUT, 4),
          path("M396,450 L396,360 A34,34 0 0 1 464,360 L464,450 Z", "#f7a8c8", OUT, 4), circle(452, 404, 5, "#ffe08a", OUT, 2),
          circle(430, 330, 12, "#fff6c8", OUT, 2)]
    for x, s in ((250, 1.0), (560, 1.2), (660, 0.8), (170, 0.7)):
        b.append(f'<g transform="translate({x} {470 - 20 * s}) scale({0.8 * s})">' +
                 "".join([rrect(-12, 4, 24, 40, 8, "#fff3e6", OUT, 4),
                          path("M-44,10 Q0,-52 44,10 Z", "#f08aa6", OUT, 4),
                          circle(-18, -6, 6, "#ffffff"), circle(10, -18, 6, "#ffffff"), circle(24, 2, 6, "#ffffff")]) + "</g>")
    rnd = random.Random(7)
    for _ in range(16):
        x, y = rnd.uniform(20, 820), rnd.uniform(140, 420)
        b += [circle(x, y, 12, "#fff6a8", op=0.35), circle(x, y, 4, "#fffbe0")]
    # a little fairy light with wings, over the mushrooms
    b += [circle(640, 240, 46, "#fff6a8", op=0.3),
          '<ellipse cx="618" cy="226" rx="24" ry="14" fill="#dff6ff" stroke="#7a3b63" stroke-width="3" '
          'opacity="0.9" transform="rotate(-30 618 226)"/>',
          '<ellipse cx="662" cy="226" rx="24" ry="14" fill="#dff6ff" stroke="#7a3b63" stroke-width="3" '
          'opacity="0.9" transform="rotate(30 662 226)"/>',
          circle(640, 242, 14, "#fffbe0", OUT, 3), sparkle(676, 200, 9, "#ffffff", 0.9)]
    return gd + d, "".join(b)


def hint_cafe():
    wall = lin("wall", 0, 0, 0, 420, [(0, "#fbeadb"), (1, "#fff5ec")])
    b = [rrect(0, 0, W, 420, 0, "url(#wall)"), rrect(0, 420, W, 120, 0, "#e8cdb6"),
         path("M0,420 L840,420", "none", OUT, 3)]
    for x in range(0, 840, 60):
        b.append(path(f"M{x},420 L{x - 40},540", "none", "#dcbca3", 3))
    # shop front: a window, a striped awning, a door with a heart
    b += [rrect(90, 150, 420, 250, 10, "#cfe2f7", OUT, 4), path("M300,150 L300,400 M90,270 L510,270", "none", "#ffffff", 6),
          rrect(580, 150, 170, 270, 10, "#c99a7a", OUT, 4), rrect(600, 180, 130, 110, 8, "#cfe2f7", OUT, 3),
          path(heart_d(665, 340, 14), "#f48fb1", OUT, 2), circle(730, 360, 5, "#ffe08a")]
    for k in range(11):
        x = 60 + k * 66
        b.append(path(f"M{x},60 L{x + 66},60 L{x + 66},120 Q{x + 33},150 {x},120 Z",
                      "#f7a8c8" if k % 2 == 0 else "#ffffff", OUT, 3))
    b.append(rrect(50, 44, 746, 22, 8, "#e98fb4", OUT, 3))
    # a little table for two: two cups, a cake and a flower
    b += [rrect(230, 410, 260, 22, 10, "#ffffff", OUT, 3), path("M360,432 L360,520 M320,520 L400,520", "none", OUT, 7)]
    for cx in (290, 430):
        b += [path(f"M{cx - 22},{374} L{cx + 22},{374} L{cx + 18},{408} L{cx - 18},{408} Z", "#ffffff", OUT, 3),
              path(f"M{cx + 20},{382} q16,2 10,16 q-4,6 -12,6", "none", OUT, 3),
              path(f"M{cx - 6},{364} q-6,-8 0,-16 q6,-8 0,-16", "none", "#c9b3c6", 3, 0.8)]
    b += [rrect(340, 378, 42, 32, 6, "#fff1f6", OUT, 3), rrect(340, 372, 42, 12, 5, "#f48fb1", OUT, 2),
          circle(361, 364, 6, "#e4404f", OUT, 2),
          rrect(120, 430, 70, 60, 10, "#f5b48a", OUT, 3), bush(155, 420, 34, "#9fd39a", "#ffb3cd"),
          rrect(650, 440, 70, 60, 10, "#f5b48a", OUT, 3), bush(685, 430, 34, "#9fd39a", "#fff0a8")]
    return wall, "".join(b)


def hint_idol():
    d = frame_sky("#2f2a5c", "#7a4f9a", 360)
    stage = lin("st", 0, 380, 0, 460, [(0, "#f7c6dc"), (1, "#d98ab0")])
    b = [rrect(0, 0, W, H, 0, "url(#sky)")]
    for x0, x1, col in ((120, 360, "#fff6c8"), (720, 480, "#d9c6ff"), (420, 420, "#ffd6e6")):
        b.append(poly([(x0 - 20, 0), (x0 + 20, 0), (x1 + 90, 400), (x1 - 90, 400)], col, op=0.3))
    b += [path("M0,0 L840,0 L840,50 Q630,120 420,50 Q210,120 0,50 Z", "#e4607a", OUT, 4),
          path("M0,50 Q40,220 0,380 Z M840,50 Q800,220 840,380 Z", "#e4607a", OUT, 4),
          path("M40,400 L800,400 L840,460 L0,460 Z", "url(#st)", OUT, 4)]
    b += [path("M420,400 L420,260", "none", "#4e4585", 6), path("M392,400 L448,400", "none", "#4e4585", 8),
          "<g transform=\"translate(420 250) scale(0.6) rotate(15)\">" + B.motif(2, 0, 0) + "</g>"]
    rnd = random.Random(9)
    for k in range(22):
        x = 20 + k * 38 + rnd.uniform(-6, 6)
        y = 500 + rnd.uniform(-10, 14)
        b.append(circle(x, y + 30, 24, "#3b3470", "#2a2350", 2))
        col = ["#ff8fb4", "#b7a2ff", "#8fe0d2", "#ffe48a"][k % 4]
        a = rnd.uniform(-25, 25)
        b.append(f'<g transform="rotate({a:.0f} {x:.0f} {y - 10:.0f})">' +
                 rrect(x - 5, y - 60, 10, 50, 5, col, "#ffffff", 2) + circle(x, y - 60, 10, col, op=0.4) + "</g>")
    for _ in range(8):
        b.append(B.poly(star_pts(rnd.uniform(160, 680), rnd.uniform(120, 330), 10, 4), "#ffffff", op=0.8))
    return d + stage, "".join(b)


def hint_starry():
    d = frame_sky("#262a66", "#6f5aa8", 480)
    b = [rrect(0, 0, W, H, 0, "url(#sky)")]
    rnd = random.Random(10)
    for _ in range(60):
        b.append(circle(rnd.uniform(0, 840), rnd.uniform(0, 400), rnd.uniform(1, 3), "#ffffff", op=rnd.uniform(0.5, 1)))
    for _ in range(7):
        b.append(poly(star_pts(rnd.uniform(40, 800), rnd.uniform(20, 300), rnd.uniform(9, 15), 4), "#fff3b0", OUT, 1.5))
    b += [path("M610,60 A70,70 0 1 0 670,170 A56,56 0 1 1 610,60 Z", "#ffe9a8", OUT, 3),
          circle(610, 140, 120, "#ffe9a8", op=0.08),
          path("M120,110 L300,190", "none", "#ffffff", 4, 0.6), poly(star_pts(300, 190, 14, 6), "#ffffff", OUT, 2),
          path("M-20,470 Q200,360 420,440 Q620,370 860,430 L860,540 L-20,540 Z", "#3b3470", "#2a2350", 3),
          path("M-20,510 Q300,440 560,500 Q720,470 860,500 L860,540 L-20,540 Z", "#4e4585", "#2a2350", 3)]
    # a telescope on the hill, a little house with a lit window
    b += [path("M250,420 L230,470 M250,420 L270,470 M250,420 L250,470", "none", "#2a2350", 5),
          f'<g transform="rotate(-30 250 410)">' + rrect(214, 398, 90, 24, 10, "#b9a6e8", OUT, 3) + rrect(298, 394, 16, 32, 5, "#ffe48a", OUT, 3) + "</g>",
          rrect(640, 400, 80, 60, 6, "#6a5aa6", "#2a2350", 3), poly([(630, 404), (680, 366), (730, 404)], "#b9a6e8", "#2a2350", 3),
          rrect(662, 420, 24, 22, 4, "#ffe6a0")]
    return d, "".join(b)


HINTS = [hint_garden, hint_beach, hint_city, hint_snow, hint_ball, hint_school, hint_forest, hint_cafe,
         hint_idol, hint_starry]


def hint_backdrop(fn):
    defs, body = fn()
    # Rounded corners come from the frame the popup lays over the backdrop.
    return svg(W, H, body, defs)


def main():
    p = f"{ART}/DressUp/Popups"
    write(f"{p}/BuyPanel.svg", panel(300, 300, "#fffaf6", "#ffe7ef", "#f7bcd3"))
    write(f"{p}/HintPanel.svg", panel(300, 300, "#fbf6ff", "#efe4fb", "#d4c2f2"))
    write(f"{p}/CloseButton.svg", close_button())
    write(f"{p}/BackdropFrame.svg", backdrop_frame())
    write(f"{p}/SlotFrame.svg", slot_frame())
    write(f"{p}/MoneyPlate.svg", money_plate())
    write(f"{p}/Coin.svg", svg(96, 96, coin(48, 48, 42)))
    write(f"{p}/CoinButton.svg", pill_button(560, 170, "#ffd873", "#f0a81c", coin(95, 82, 50)))
    write(f"{p}/AdButton.svg", pill_button(560, 170, "#7fd3a6", "#2f9e6e", video_mark(92, 92, 50)))
    write(f"{p}/StartButton.svg", pill_button(500, 150, "#ffb3cd", "#f2719d",
                                              B.sparkle(60, 50, 14) + B.sparkle(446, 100, 10)))
    for i, fn in enumerate(HINTS, start=1):
        write(f"{ART}/HintBG/{i}.svg", hint_backdrop(fn))


if __name__ == "__main__":
    main()
