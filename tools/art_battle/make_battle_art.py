#!/usr/bin/env python3
"""Writes the SVG sources of the battle's pictures: the theme draw (cards, badges, emblem,
button), the versus intro (halves, flash, letters) and the battle display (name panels,
counters, countdown, comment bubbles, reaction icons).
Run by hand from the repository root; the outputs are committed and baked by the build."""
import math
import os
import random

ART = "assets/art"
OUT = "#7a3b63"  # outline plum


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>\n')


def lin(id_, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')


def rad(id_, cx, cy, r, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}" gradientUnits="userSpaceOnUse">{s}</radialGradient>'


def rrect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{st} {extra}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, op=None):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{op}"' if op is not None else ""
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{st}{o}/>'


def poly(pts, fill, stroke=None, sw=0, op=None):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    o = f' opacity="{op}"' if op is not None else ""
    return f'<polygon points="{p}" fill="{fill}"{st}{o}/>'


def path(d, fill, stroke=None, sw=0, op=None, cap="round"):
    st = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" stroke-linejoin="round"'
          if stroke else "")
    o = f' opacity="{op}"' if op is not None else ""
    return f'<path d="{d}" fill="{fill}"{st}{o}/>'


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    return (f"M{cx},{cy + s * 0.9} C{cx - s * 1.4},{cy} {cx - s * 0.9},{cy - s} {cx},{cy - s * 0.35} "
            f"C{cx + s * 0.9},{cy - s} {cx + s * 1.4},{cy} {cx},{cy + s * 0.9} Z")


def sparkle(cx, cy, s, fill="#ffffff", op=0.8):
    d = (f"M{cx},{cy - s} Q{cx + s * 0.18},{cy - s * 0.18} {cx + s},{cy} Q{cx + s * 0.18},{cy + s * 0.18} "
         f"{cx},{cy + s} Q{cx - s * 0.18},{cy + s * 0.18} {cx - s},{cy} Q{cx - s * 0.18},{cy - s * 0.18} {cx},{cy - s} Z")
    return path(d, fill, op=op)


# --------------------------------------------------------------------------------------------
# Theme motifs (drawn in a 168 x 176 window at the card's top)

def motif(i, cx, cy):
    b = []
    if i == 1:  # crown
        b.append(poly([(cx - 52, cy + 30), (cx - 58, cy - 28), (cx - 26, cy - 2), (cx, cy - 42),
                       (cx + 26, cy - 2), (cx + 58, cy - 28), (cx + 52, cy + 30)], "#ffd76a", OUT, 4))
        b.append(rrect(cx - 54, cy + 24, 108, 18, 6, "#f5b94a", OUT, 4))
        for dx in (-30, 0, 30):
            b.append(circle(cx + dx, cy + 33, 5, "#f48fb1"))
        b.append(path(f"M{cx - 40},{cy - 8} L{cx - 44},{cy + 18}", "none", "#fff6d2", 5, 0.8))
    elif i == 2:  # microphone and star
        b.append(poly(star_pts(cx + 36, cy - 30, 26, 11), "#ffe48a", OUT, 3))
        b.append(rrect(cx - 16, cy + 4, 18, 52, 8, "#b9a6e8", OUT, 4, f'transform="rotate(-20 {cx} {cy})"'))
        b.append(circle(cx - 12, cy - 12, 26, "#f7a8c8", OUT, 4))
        b.append(circle(cx - 20, cy - 20, 8, "#ffffff", op=0.7))
    elif i == 3:  # mushroom and wings
        b.append(path(f"M{cx - 58},{cy - 2} Q{cx - 30},{cy - 60} {cx},{cy - 24} Q{cx - 40},{cy + 10} {cx - 58},{cy - 2} Z", "#c9f0e4", OUT, 3, 0.95))
        b.append(path(f"M{cx + 58},{cy - 2} Q{cx + 30},{cy - 60} {cx},{cy - 24} Q{cx + 40},{cy + 10} {cx + 58},{cy - 2} Z", "#c9f0e4", OUT, 3, 0.95))
        b.append(rrect(cx - 12, cy + 4, 24, 40, 8, "#fff3e6", OUT, 4))
        b.append(path(f"M{cx - 44},{cy + 10} Q{cx},{cy - 52} {cx + 44},{cy + 10} Z", "#f08aa6", OUT, 4))
        for dx, dy in ((-18, -6), (10, -18), (24, 2)):
            b.append(circle(cx + dx, cy + dy, 6, "#ffffff"))
    elif i == 4:  # sailboat on waves
        b.append(poly([(cx + 2, cy - 50), (cx + 2, cy + 12), (cx + 44, cy + 12)], "#ffffff", OUT, 4))
        b.append(poly([(cx - 6, cy - 36), (cx - 6, cy + 12), (cx - 38, cy + 12)], "#f7a8c8", OUT, 4))
        b.append(path(f"M{cx - 50},{cy + 18} L{cx + 50},{cy + 18} L{cx + 34},{cy + 38} L{cx - 34},{cy + 38} Z", "#8fb8e8", OUT, 4))
        b.append(path(f"M{cx - 70},{cy + 52} q17,-12 35,0 t35,0 t35,0 t35,0", "none", "#6fa6d8", 6))
    elif i == 5:  # snowflake
        for k in range(6):
            a = math.radians(k * 60)
            x2, y2 = cx + 48 * math.cos(a), cy + 48 * math.sin(a)
            b.append(path(f"M{cx},{cy} L{x2:.1f},{y2:.1f}", "none", OUT, 12))
            b.append(path(f"M{cx},{cy} L{x2:.1f},{y2:.1f}", "none", "#dff1ff", 6))
            mx, my = cx + 30 * math.cos(a), cy + 30 * math.sin(a)
            for s in (-1, 1):
                a2 = a + s * math.radians(40)
                b.append(path(f"M{mx:.1f},{my:.1f} L{mx + 14 * math.cos(a2):.1f},{my + 14 * math.sin(a2):.1f}", "none", "#dff1ff", 5))
        b.append(circle(cx, cy, 10, "#ffffff", OUT, 3))
    elif i == 6:  # blossom
        for k in range(5):
            a = math.radians(-90 + k * 72)
            b.append(circle(cx + 26 * math.cos(a), cy + 26 * math.sin(a), 22, "#ffc6d9", OUT, 3))
        b.append(circle(cx, cy, 14, "#ffe08a", OUT, 3))
        b.append(circle(cx - 16, cy - 30, 6, "#ffffff", op=0.8))
    elif i == 7:  # umbrella and drops
        b.append(path(f"M{cx - 54},{cy} Q{cx},{cy - 66} {cx + 54},{cy} Q{cx + 36},{cy - 10} {cx + 18},{cy} Q{cx},{cy - 10} {cx - 18},{cy} Q{cx - 36},{cy - 10} {cx - 54},{cy} Z", "#a9c7f0", OUT, 4))
        b.append(path(f"M{cx},{cy - 2} L{cx},{cy + 40} Q{cx},{cy + 52} {cx - 12},{cy + 48}", "none", OUT, 5))
        for dx, dy in ((-50, 30), (44, 24), (30, 54), (-30, 56)):
            b.append(path(f"M{cx + dx},{cy + dy - 10} Q{cx + dx + 6},{cy + dy} {cx + dx},{cy + dy + 4} Q{cx + dx - 6},{cy + dy} {cx + dx},{cy + dy - 10} Z", "#7fb0e6"))
    elif i == 8:  # satchel and pencil
        b.append(rrect(cx - 46, cy - 20, 92, 66, 14, "#e6a07a", OUT, 4))
        b.append(path(f"M{cx - 46},{cy - 4} Q{cx},{cy + 24} {cx + 46},{cy - 4}", "#d58a66", OUT, 4))
        b.append(path(f"M{cx - 26},{cy - 20} Q{cx - 26},{cy - 48} {cx},{cy - 48} Q{cx + 26},{cy - 48} {cx + 26},{cy - 20}", "none", OUT, 6))
        b.append(rrect(cx - 8, cy + 4, 16, 14, 4, "#ffe08a", OUT, 3))
    elif i == 9:  # sneaker and cap
        b.append(path(f"M{cx - 56},{cy + 30} L{cx - 50},{cy - 10} Q{cx - 30},{cy - 12} {cx - 16},{cy + 4} Q{cx + 20},{cy + 6} {cx + 52},{cy + 18} Q{cx + 58},{cy + 30} {cx + 50},{cy + 34} L{cx - 52},{cy + 34} Z", "#ffffff", OUT, 4))
        b.append(rrect(cx - 56, cy + 28, 110, 10, 5, "#f7a8c8", OUT, 3))
        b.append(path(f"M{cx - 36},{cy - 2} L{cx - 26},{cy + 14} M{cx - 24},{cy - 4} L{cx - 14},{cy + 12}", "none", "#b9a6e8", 4))
        b.append(poly(star_pts(cx + 30, cy - 34, 18, 8), "#ffe48a", OUT, 3))
    elif i == 11:  # a cup of cocoa
        b.append(path(f"M{cx - 40},{cy - 16} L{cx + 32},{cy - 16} L{cx + 26},{cy + 36} Q{cx - 4},{cy + 46} {cx - 34},{cy + 36} Z", "#fff3e6", OUT, 4))
        b.append(path(f"M{cx + 30},{cy - 4} Q{cx + 58},{cy - 2} {cx + 50},{cy + 18} Q{cx + 44},{cy + 28} {cx + 26},{cy + 24}", "none", OUT, 6))
        b.append(path(f"M{cx - 36},{cy - 8} L{cx + 28},{cy - 8}", "none", "#c98a66", 8))
        b.append(path(heart_d(cx - 4, cy + 14, 10), "#f48fb1"))
        for dx in (-18, 6):
            b.append(path(f"M{cx + dx},{cy - 30} q-8,-10 0,-20 q8,-10 0,-20", "none", "#c9b3c6", 4, 0.8))
        b.append(rrect(cx - 56, cy + 40, 112, 10, 5, "#f7d6e2", OUT, 3))
    elif i == 10:  # moon and stars
        b.append(path(f"M{cx + 6},{cy - 48} A48,48 0 1 0 {cx + 40},{cy + 30} A38,38 0 1 1 {cx + 6},{cy - 48} Z", "#ffe9a8", OUT, 4))
        b.append(poly(star_pts(cx + 40, cy - 30, 14, 6), "#ffffff", OUT, 2))
        b.append(poly(star_pts(cx + 52, cy + 6, 9, 4), "#ffffff"))
        b.append(sparkle(cx - 48, cy - 40, 10))
    return "".join(b)


CARD_SKY = {1: ("#f6e3f0", "#e9d6f2"), 2: ("#efe0fb", "#fbdbe8"), 3: ("#dff3e8", "#eef8df"),
            4: ("#dcefff", "#f3f8ff"), 5: ("#e3eefb", "#f7f2ff"), 6: ("#fde6ef", "#fff3f6"),
            7: ("#e0e9f3", "#edf1f6"), 8: ("#fff1df", "#fdf6ea"), 9: ("#f4e4ff", "#ffe9df"),
            10: ("#cfd4f3", "#e8dcf6")}


# Theme id -> motif, following the scenes of the theme backgrounds: 1 garden party, 2 beach,
# 3 city nights, 4 snow day, 5 royal ball, 6 school day, 7 forest fairy, 8 cafe, 9 idol concert,
# 10 starry night.
MOTIF = {1: 6, 2: 4, 3: 9, 4: 5, 5: 1, 6: 8, 7: 3, 8: 11, 9: 2, 10: 10}
CARD_SKY[11] = ("#fbeee2", "#f6e6ef")


def theme_card(theme):
    w, h = 188, 252
    i = MOTIF[theme]
    top, bot = CARD_SKY[i]
    d = lin("bg", 0, 0, 0, 200, [(0, top), (1, bot)])
    b = [rrect(3, 3, w - 6, h - 6, 24, "url(#bg)", OUT, 5)]
    b.append(rrect(14, 14, w - 28, 24, 12, "#ffffff", extra='opacity="0.35"'))
    for k in range(6):
        rnd = random.Random(i * 31 + k)
        b.append(sparkle(rnd.uniform(24, w - 24), rnd.uniform(24, 150), rnd.uniform(4, 8), op=0.7))
    b.append(motif(i, w / 2, 100))
    b.append(rrect(12, 186, w - 24, 52, 18, "#ffffff", OUT, 3, 'opacity="0.92"'))
    return svg(w, h, "".join(b), d)


# --------------------------------------------------------------------------------------------
# Small UI pieces

def letter_v(fill, shade):
    pts = [(28, 30), (112, 30), (150, 200), (188, 30), (272, 30), (196, 310), (104, 310)]
    b = [poly([(x + 8, y + 10) for x, y in pts], shade, op=0.55),
         poly(pts, fill, OUT, 14),
         poly([(48, 44), (100, 44), (120, 130)], "#ffffff", op=0.45)]
    return svg(300, 340, "".join(b))


def letter_s(fill, shade):
    d = "M236,78 Q210,36 150,36 Q70,36 70,104 Q70,156 150,172 Q232,188 232,240 Q232,304 150,304 Q86,304 60,256"
    b = [path(d, "none", shade, 78, 0.55).replace('d="M236', 'transform="translate(8 10)" d="M236'),
         path(d, "none", OUT, 80), path(d, "none", fill, 58),
         path("M200,70 Q176,54 150,54 Q104,54 94,86", "none", "#ffffff", 14, 0.5)]
    return svg(300, 340, "".join(b))


def vs_emblem(size):
    c = size / 2
    d = rad("g", c, c * 0.8, c, [(0, "#fff6c8"), (1, "#ffc2d6")])
    b = [poly(star_pts(c, c, c * 0.98, c * 0.72, 12), "url(#g)", OUT, 5)]
    b.append(circle(c, c, c * 0.62, "#f4789f", OUT, 5))
    b.append(circle(c - c * 0.2, c - c * 0.25, c * 0.18, "#ffffff", op=0.35))
    k = size / 230
    v = [(62, 82), (88, 82), (100, 128), (112, 82), (136, 82), (112, 150), (88, 150)]
    b.append(poly([(x * k - 14 * k, y * k) for x, y in v], "#ffffff", OUT, 5 * k))
    s = f"M{172 * k},{96 * k} Q{164 * k},{82 * k} {146 * k},{82 * k} Q{124 * k},{82 * k} {124 * k},{100 * k} Q{124 * k},{114 * k} {146 * k},{118 * k} Q{170 * k},{122 * k} {170 * k},{136 * k} Q{170 * k},{152 * k} {146 * k},{152 * k} Q{128 * k},{152 * k} {120 * k},{140 * k}"
    b.append(path(s, "none", OUT, 22 * k).replace('d="', f'transform="translate({10 * k:.1f} 0)" d="'))
    b.append(path(s, "none", "#ffffff", 12 * k).replace('d="', f'transform="translate({10 * k:.1f} 0)" d="'))
    return svg(size, size, "".join(b), d)


def pill(w, h, top, bottom, r=None, outline=OUT):
    r = r if r is not None else h / 2
    d = lin("g", 0, 0, 0, h, [(0, top), (1, bottom)])
    b = [rrect(4, 6, w - 8, h - 8, r, "#000000", extra='opacity="0.12"'),
         rrect(3, 3, w - 6, h - 10, r, "url(#g)", outline, 5),
         rrect(r * 0.6, 12, w - r * 1.2, (h - 10) * 0.28, (h - 10) * 0.14, "#ffffff", extra='opacity="0.35"')]
    return svg(w, h, "".join(b), d)


def badge_frame():
    s = 280
    c = s / 2
    d = lin("g", 0, 0, s, s, [(0, "#fff2b8"), (0.5, "#f6c26b"), (1, "#f19ab8")])
    ring = (f"M{c},{6} A{c - 6},{c - 6} 0 1 1 {c - 0.1},{6} Z M{c},{26} A{c - 26},{c - 26} 0 1 0 {c + 0.1},{26} Z")
    b = [path(ring, "url(#g)", OUT, 4).replace("<path ", '<path fill-rule="evenodd" ')]
    for k in range(8):
        a = math.radians(k * 45 - 90)
        b.append(circle(c + (c - 16) * math.cos(a), c + (c - 16) * math.sin(a), 5, "#ffffff", op=0.8))
    b.append(path(f"M{c - 90},{c - 70} A{c - 16},{c - 16} 0 0 1 {c - 20},{18}", "none", "#ffffff", 6, 0.6))
    return svg(s, s, "".join(b), d)


def question():
    d = "M40,62 Q40,20 80,20 Q122,20 122,58 Q122,84 94,98 Q80,106 80,124"
    b = [path(d, "none", OUT, 40), path(d, "none", "#d8ccff", 26),
         circle(80, 160, 18, "#d8ccff", OUT, 7), path("M52,52 Q58,34 78,32", "none", "#ffffff", 8, 0.6)]
    return svg(160, 190, "".join(b))


def card_mark():
    w, h = 218, 282
    d = lin("g", 0, 0, w, h, [(0, "#fff6b0"), (1, "#ffb3cf")])
    b = [rrect(8, 8, w - 16, h - 16, 30, "none", "#ffe16b", 16, 'opacity="0.45"'),
         rrect(14, 14, w - 28, h - 28, 26, "none", "url(#g)", 8),
         rrect(20, 20, w - 40, h - 40, 22, "#fff3a0", extra='opacity="0.18"')]
    for x, y in ((26, 26), (w - 26, 26), (26, h - 26), (w - 26, h - 26)):
        b.append(sparkle(x, y, 16, "#ffffff", 0.95))
    return svg(w, h, "".join(b), d)


def flash(size):
    c = size / 2
    d = rad("g", c, c, c, [(0, "#ffffff", 0.95), (0.35, "#fff1c9", 0.6), (1, "#ffd6e6", 0)])
    b = [circle(c, c, c, "url(#g)")]
    for k in range(16):
        a = math.radians(k * 22.5)
        x1, y1 = c + c * 0.25 * math.cos(a), c + c * 0.25 * math.sin(a)
        x2, y2 = c + c * 0.95 * math.cos(a - 0.05), c + c * 0.95 * math.sin(a - 0.05)
        x3, y3 = c + c * 0.95 * math.cos(a + 0.05), c + c * 0.95 * math.sin(a + 0.05)
        b.append(poly([(x1, y1), (x2, y2), (x3, y3)], "#ffffff", op=0.25))
    return svg(size, size, "".join(b), d)


def vs_backdrop(size):
    c = size / 2
    d = rad("g", c, c, c, [(0, "#fff7c2"), (1, "#ffb0cb")])
    b = [poly(star_pts(c, c, c * 0.98, c * 0.6, 16), "url(#g)", OUT, 6, 0.95),
         poly(star_pts(c, c, c * 0.7, c * 0.45, 16, -78), "#ffffff", op=0.35)]
    return svg(size, size, "".join(b), d)


def half(left):
    w, h = 1300, 2600
    top, bot = ("#ffc3d8", "#f59bbd") if left else ("#d7c8ff", "#ad97ee")
    d = lin("g", 0, 0, w, h, [(0, top), (1, bot)])
    # The inner edge is slanted so that the halves meet on a diagonal.
    pts = [(0, 0), (w, 0), (w - 220, h), (0, h)] if left else [(220, 0), (w, 0), (w, h), (0, h)]
    b = [poly(pts, "url(#g)")]
    edge = [(w - 6, 0), (w - 226, h)] if left else [(226, 0), (6, h)]
    b.append(path(f"M{edge[0][0]},{edge[0][1]} L{edge[1][0]},{edge[1][1]}", "none", "#ffffff", 22, 0.7))
    rnd = random.Random(7 if left else 8)
    for k in range(14):
        y = k * 200 + 40
        b.append(path(f"M{0 if left else 300},{y} L{w - 300 if left else w},{y - 180}", "none", "#ffffff", 26, 0.12))
    for k in range(24):
        b.append(sparkle(rnd.uniform(80, w - 300) + (0 if left else 220), rnd.uniform(60, h - 60), rnd.uniform(8, 20), "#ffffff", 0.55))
    return svg(w, h, "".join(b), d)


def comment_bubble():
    w, h = 440, 170
    b = [rrect(4, 8, w - 8, h - 14, 34, "#000000", extra='opacity="0.10"'),
         rrect(3, 3, w - 6, h - 14, 34, "#ffffff", "#e7b8cf", 4, 'opacity="0.93"'),
         poly([(40, h - 14), (70, h - 14), (36, h - 2)], "#ffffff", op=0.93)]
    return svg(w, h, "".join(b))


def react(i):
    s = 64
    c = s / 2
    b = []
    if i == 1:
        b.append(path(heart_d(c, c, 20), "#ff7fa8", OUT, 3))
        b.append(circle(c - 10, c - 8, 4, "#ffffff", op=0.7))
    elif i == 2:
        b.append(poly(star_pts(c, c + 2, 26, 11), "#ffd75e", OUT, 3))
    elif i == 3:
        for k in range(5):
            a = math.radians(-90 + k * 72)
            b.append(circle(c + 12 * math.cos(a), c + 12 * math.sin(a), 11, "#ffc6d9", OUT, 2.5))
        b.append(circle(c, c, 7, "#ffe08a", OUT, 2))
    elif i == 4:
        b.append(poly([(10, 46), (8, 18), (22, 30), (32, 12), (42, 30), (56, 18), (54, 46)], "#ffd76a", OUT, 3))
    elif i == 5:
        b.append(circle(c, c, 26, "#ffe08a", OUT, 3))
        b.append(path("M20,36 Q32,50 44,36", "none", OUT, 4))
        b.append(path("M20,26 Q24,20 28,26 M36,26 Q40,20 44,26", "none", OUT, 3.5))
        b.append(circle(18, 36, 4, "#ff9fbf", op=0.8))
        b.append(circle(46, 36, 4, "#ff9fbf", op=0.8))
    elif i == 6:
        b.append(sparkle(c, c, 26, "#b9a6ff", 1))
        b.append(sparkle(c, c, 14, "#ffffff", 0.9))
    return svg(s, s, "".join(b))


def draw_backdrop():
    w, h = 1080, 1920
    d = lin("g", 0, 0, 0, h, [(0, "#fbe3ef"), (0.55, "#f1e2fb"), (1, "#e6dcfa")])
    b = [rrect(0, 0, w, h, 0, "url(#g)")]
    for k in range(12):
        y = k * 190 - 100
        b.append(path(f"M-100,{y} L{w + 100},{y + 260}", "none", "#ffffff", 40, 0.18))
    rnd = random.Random(3)
    for k in range(40):
        b.append(sparkle(rnd.uniform(30, w - 30), rnd.uniform(30, h - 30), rnd.uniform(6, 16), "#ffffff", 0.6))
    for k in range(18):
        b.append(circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(4, 10), "#f6b6d0", op=0.35))
    return svg(w, h, "".join(b), d)


# --------------------------------------------------------------------------------------------
# Backgrounds, 1080 x 1920: soft and less saturated than the doll; the middle stays calm where
# the doll stands, the floor begins around y = 1300.

def sky(top, bottom, horizon=1300):
    return lin("sky", 0, 0, 0, horizon, [(0, top), (1, bottom)])


def floor_grad(top, bottom, y0=1300):
    return lin("floor", 0, y0, 0, 1920, [(0, top), (1, bottom)])


def bg_royal_ball():
    d = sky("#efe2f0", "#f7eef3") + floor_grad("#eadbe6", "#d9c6da")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)"), rrect(0, 1300, 1080, 620, 0, "url(#floor)")]
    for x in (60, 360, 660, 960):  # arches between pillars
        b.append(path(f"M{x},1300 L{x},560 Q{x + 150},340 {x + 300},560 L{x + 300},1300 Z", "#f8f0f6", "#cdb3cc", 6))
        b.append(path(f"M{x + 40},1300 L{x + 40},600 Q{x + 150},420 {x + 260},600 L{x + 260},1300 Z", "#e3d6ee", op=0.8))
    for x in (30, 330, 630, 930):
        b.append(rrect(x, 420, 60, 880, 10, "#fbf6fa", "#cdb3cc", 5))
        b.append(rrect(x - 10, 400, 80, 34, 8, "#efe2ee", "#cdb3cc", 5))
    for cx in (270, 810):  # chandeliers
        b.append(path(f"M{cx},0 L{cx},160", "none", "#c9a9c2", 5))
        b.append(path(f"M{cx - 110},200 Q{cx},300 {cx + 110},200", "none", "#e6c98a", 10))
        for k in range(7):
            x = cx - 105 + k * 35
            b.append(circle(x, 205 + 40 * math.sin(math.pi * k / 6), 12, "#fff4cf", "#e6c98a", 3))
        b.append(circle(cx, 230, 70, "#fff7da", op=0.35))
    for k in range(9):  # floor tiles
        b.append(path(f"M{-400 + k * 240},1920 L{540 + (k - 4) * 60},1300", "none", "#cbb6cc", 3, 0.6))
    b.append(path("M0,1500 L1080,1500 M0,1700 L1080,1700", "none", "#cbb6cc", 3, 0.5))
    b.append(path("M0,1300 L1080,1300", "none", "#cdb3cc", 6))
    return d, "".join(b)


def bg_idol_stage():
    d = sky("#e6ddf4", "#f1e4f2") + floor_grad("#d9cbe4", "#c4b2d6")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    for k, col in enumerate(("#fff3c4", "#ffd9ea", "#dfe9ff")):  # beams
        x = 200 + k * 340
        b.append(poly([(x - 40, 0), (x + 40, 0), (x + 260, 1320), (x - 260, 1320)], col, op=0.35))
    b.append(path("M0,0 L0,1360 Q120,900 160,0 Z", "#e7b9cf", "#c98fae", 5))
    b.append(path("M1080,0 L1080,1360 Q960,900 920,0 Z", "#e7b9cf", "#c98fae", 5))
    b.append(path("M0,0 L1080,0 L1080,120 Q540,220 0,120 Z", "#efc6d8", "#c98fae", 5))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(path("M0,1300 L1080,1300", "none", "#b89ccc", 8))
    for k in range(5):
        b.append(path(f"M0,{1380 + k * 110} L1080,{1380 + k * 110}", "none", "#ffffff", 3, 0.25))
    rnd = random.Random(11)
    for k in range(30):
        b.append(sparkle(rnd.uniform(180, 900), rnd.uniform(240, 1200), rnd.uniform(6, 14), "#ffffff", 0.6))
    for x in (120, 300, 780, 960):
        b.append(circle(x, 1860, 60, "#c4b2d6", "#a991be", 4))
    return d, "".join(b)


def bg_forest_fairy():
    d = sky("#e2efe6", "#eef5e4") + floor_grad("#d3e6cf", "#bcd8b8")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    for x, w, col in ((-40, 260, "#c9dfcd"), (820, 300, "#c4dbc9"), (300, 180, "#d6e8d6"), (620, 160, "#d3e6d4")):
        b.append(rrect(x + w * 0.4, 300, w * 0.2, 1050, 20, "#d7c6b6", "#b7a394", 4))
        b.append(circle(x + w / 2, 320, w * 0.62, col, "#a9c7ae", 5))
        b.append(circle(x + w * 0.3, 460, w * 0.45, col, "#a9c7ae", 5))
        b.append(circle(x + w * 0.7, 470, w * 0.45, col, "#a9c7ae", 5))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(path("M0,1320 Q270,1270 540,1310 T1080,1300 L1080,1340 L0,1340 Z", "#c6dfc1"))
    for x, y, s in ((140, 1420, 1.0), (920, 1460, 1.2), (260, 1700, 0.8), (820, 1760, 0.9)):
        b.append(rrect(x - 14 * s, y, 28 * s, 50 * s, 10, "#fbf3ea", "#c4ab9c", 3))
        b.append(path(f"M{x - 50 * s},{y + 6} Q{x},{y - 60 * s} {x + 50 * s},{y + 6} Z", "#f2b5c4", "#c98fa3", 3))
        b.append(circle(x - 14 * s, y - 14 * s, 6 * s, "#ffffff"))
    rnd = random.Random(5)
    for k in range(36):
        b.append(circle(rnd.uniform(40, 1040), rnd.uniform(200, 1500), rnd.uniform(4, 9), "#fff8cc", op=0.7))
    return d, "".join(b)


def bg_seaside():
    d = sky("#d8e9f6", "#eef5f8", 1000) + floor_grad("#f5ead7", "#eadbc0")
    d += lin("sea", 0, 1000, 0, 1300, [(0, "#bcd8ea"), (1, "#d3e6ef")])
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)"), circle(820, 300, 110, "#fff7e0", op=0.9),
         circle(820, 300, 190, "#fff7e0", op=0.25)]
    for x, y in ((160, 260), (520, 420)):
        b.append(path(f"M{x},{y} q40,-60 100,-30 q50,-40 100,10 q50,0 40,40 L{x - 20},{y + 20} Q{x - 40},{y} {x},{y} Z", "#ffffff", op=0.8))
    b.append(rrect(0, 1000, 1080, 320, 0, "url(#sea)"))
    for k in range(5):
        y = 1050 + k * 55
        b.append(path(f"M0,{y} q45,-14 90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0 t90,0", "none", "#ffffff", 4, 0.35))
    b.append(path("M0,1310 Q540,1260 1080,1310 L1080,1920 L0,1920 Z", "url(#floor)"))
    b.append(path("M0,1310 Q540,1260 1080,1310", "none", "#ffffff", 10, 0.6))
    b.append(rrect(110, 760, 60, 260, 10, "#fbfbfb", "#c6b9b0", 4))
    for k in range(3):
        b.append(rrect(110, 800 + k * 70, 60, 24, 0, "#f3b8c6"))
    b.append(poly([(100, 760), (180, 760), (140, 710)], "#f3b8c6", "#c6b9b0", 4))
    b.append(path("M880,1480 L880,1720", "none", "#c6a98e", 8))
    b.append(path("M760,1500 Q880,1390 1000,1500 Z", "#f7c7d5", "#d8a2b4", 4))
    for x, y in ((220, 1560), (300, 1800), (700, 1700)):
        b.append(poly(star_pts(x, y, 20, 9), "#f6c9b0", "#d8a88d", 3))
    return d, "".join(b)


def bg_winter_gala():
    d = sky("#d9e2f2", "#eef1f8", 1300) + floor_grad("#f3f6fb", "#e2e8f3")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)"), circle(860, 240, 90, "#fdf8ea", op=0.9)]
    b.append(rrect(280, 560, 520, 760, 20, "#eee6f1", "#b7aacb", 6))  # the hall
    b.append(poly([(250, 580), (540, 360), (830, 580)], "#e4d8ec", "#b7aacb", 6))
    for k in range(3):
        x = 330 + k * 160
        b.append(path(f"M{x},1000 L{x},800 Q{x + 50},730 {x + 100},800 L{x + 100},1000 Z", "#fff0c8", "#c9b37f", 4))
    b.append(path("M470,1320 L470,1120 Q540,1060 610,1120 L610,1320 Z", "#f7e2b2", "#c9b37f", 4))
    for x, s in ((90, 1.2), (210, 0.9), (900, 1.3), (1010, 0.9)):
        y = 1320
        b.append(poly([(x, y - 420 * s), (x - 120 * s, y - 80 * s), (x + 120 * s, y - 80 * s)], "#c7dcd6", "#9fbab3", 4))
        b.append(poly([(x, y - 300 * s), (x - 140 * s, y), (x + 140 * s, y)], "#bdd5cf", "#9fbab3", 4))
        b.append(path(f"M{x - 60 * s},{y - 200 * s} Q{x},{y - 230 * s} {x + 60 * s},{y - 200 * s}", "none", "#ffffff", 10, 0.8))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(path("M0,1310 Q300,1270 540,1300 T1080,1290", "none", "#ffffff", 20))
    rnd = random.Random(9)
    for k in range(70):
        b.append(circle(rnd.uniform(0, 1080), rnd.uniform(0, 1900), rnd.uniform(3, 8), "#ffffff", op=0.85))
    return d, "".join(b)


def bg_blossom_picnic():
    d = sky("#e4eef8", "#fbf0f3") + floor_grad("#d9ecc9", "#c6e0b4")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    b.append(path("M0,1150 Q300,1000 600,1120 T1080,1080 L1080,1320 L0,1320 Z", "#d6e9d0"))
    for x, y, r in ((130, 520, 260), (960, 460, 280)):
        b.append(path(f"M{x - 20},1330 Q{x - 10},{y + 300} {x + 10},{y + 100} L{x + 40},{y + 100} Q{x + 40},{y + 300} {x + 50},1330 Z", "#cdb1a0", "#a98e80", 4))
        for dx, dy, rr in ((0, 0, 1), (-0.55, 0.25, 0.7), (0.55, 0.3, 0.7), (0, 0.55, 0.6)):
            b.append(circle(x + dx * r, y + dy * r, r * rr * 0.75, "#f9d3df", "#e3a9bd", 4))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(poly([(600, 1560), (1000, 1560), (1060, 1800), (540, 1800)], "#fbe3e8", "#e3a9bd", 4))
    for k in range(4):
        b.append(path(f"M{620 + k * 110},1560 L{570 + k * 130},1800", "none", "#f4b9c9", 10, 0.7))
    b.append(rrect(680, 1480, 120, 90, 20, "#f1d3a8", "#c9a67a", 4))
    b.append(path("M690,1480 Q740,1420 790,1480", "none", "#c9a67a", 8))
    rnd = random.Random(6)
    for k in range(60):
        x, y = rnd.uniform(0, 1080), rnd.uniform(100, 1880)
        b.append(path(f"M{x:.0f},{y:.0f} q8,-10 16,0 q-8,10 -16,0 Z", "#f7c2d2", op=0.8))
    return d, "".join(b)


def bg_rainy_stroll():
    d = sky("#d6dde6", "#e7ebf0") + floor_grad("#cdd3dc", "#bcc3cf")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    for x, w, hgt, col in ((-20, 300, 900, "#dbd4e0"), (280, 200, 700, "#e0dbe3"), (760, 340, 960, "#d5d9e3")):
        b.append(rrect(x, 1320 - hgt, w, hgt, 10, col, "#aab0bf", 5))
        for yy in range(1320 - hgt + 60, 1260, 130):
            for xx in range(int(x) + 40, int(x + w) - 40, 90):
                b.append(rrect(xx, yy, 50, 70, 8, "#f4ecd6", "#aab0bf", 3))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(rrect(0, 1300, 1080, 40, 0, "#dfe3ea"))
    for x, y, w in ((180, 1560, 260), (720, 1720, 300), (420, 1850, 200)):
        b.append(f'<ellipse cx="{x}" cy="{y}" rx="{w / 2}" ry="{w / 8}" fill="#e8eef6" opacity="0.8"/>')
    b.append(rrect(930, 1000, 16, 320, 6, "#9ea6b6"))
    b.append(circle(938, 990, 30, "#fff3c8", "#9ea6b6", 4))
    rnd = random.Random(2)
    for k in range(110):
        x, y = rnd.uniform(0, 1100), rnd.uniform(0, 1900)
        b.append(path(f"M{x:.0f},{y:.0f} l-14,40", "none", "#ffffff", 4, 0.55))
    return d, "".join(b)


def bg_school_day():
    d = sky("#dcebf6", "#f4f6f0") + floor_grad("#efe3cf", "#e2d2b8")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    b.append(rrect(60, 520, 960, 780, 12, "#f7efe4", "#c6b5a2", 6))
    b.append(rrect(400, 360, 280, 200, 12, "#f3e6d8", "#c6b5a2", 6))
    b.append(circle(540, 450, 60, "#ffffff", "#c6b5a2", 5))
    b.append(path("M540,450 L540,410 M540,450 L570,460", "none", "#a8927c", 6))
    for row in range(3):
        for col in range(6):
            x = 110 + col * 150
            y = 600 + row * 190
            if 3 <= col <= 3 and row == 2:
                continue
            b.append(rrect(x, y, 100, 120, 8, "#d7e8f3", "#c6b5a2", 4))
            b.append(path(f"M{x + 50},{y} L{x + 50},{y + 120}", "none", "#c6b5a2", 3))
    b.append(rrect(460, 1040, 160, 260, 10, "#e8d2bd", "#c6b5a2", 5))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    for x in (40, 1000):
        b.append(circle(x, 1080, 170, "#cfe3c3", "#a8c39b", 5))
        b.append(rrect(x - 15, 1150, 30, 160, 8, "#cdb1a0"))
    for k in range(6):
        b.append(path(f"M0,{1380 + k * 95} L1080,{1380 + k * 95}", "none", "#d6c4a8", 3, 0.6))
    return d, "".join(b)


def bg_street_style():
    d = sky("#f3e2ea", "#f8ebe0") + floor_grad("#ddd6df", "#cbc3cf")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    for x, w, hgt in ((40, 200, 700), (840, 220, 820), (300, 140, 520), (650, 150, 600)):
        b.append(rrect(x, 1300 - hgt - 300, w, hgt, 6, "#e7dcea", "#b9aec4", 4, 'opacity="0.7"'))
    shops = (("#f6d4dc", 0), ("#dcd6f6", 360), ("#d6ecef", 720))
    for col, x in shops:
        b.append(rrect(x + 10, 860, 340, 440, 10, "#faf3f2", "#b9aec4", 5))
        b.append(rrect(x + 40, 1020, 280, 220, 8, "#e9f0f6", "#b9aec4", 4))
        for k in range(5):
            b.append(path(f"M{x + 10 + k * 68},{960} L{x + 10 + k * 68 + 68},{960} L{x + 10 + k * 68 + 68},{900} L{x + 10 + k * 68},{900} Z", col if k % 2 == 0 else "#ffffff", "#b9aec4", 3))
        b.append(rrect(x + 80, 870, 200, 26, 8, "#ffffff", "#b9aec4", 3))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(rrect(0, 1300, 1080, 50, 0, "#e9e3ea"))
    for k in range(7):
        b.append(rrect(60 + k * 150, 1700, 90, 24, 6, "#f3eef3", extra='opacity="0.8"'))
    for x in (170, 910):
        b.append(rrect(x, 900, 14, 420, 6, "#a9a1b4"))
        b.append(circle(x + 7, 890, 26, "#fff3d2", "#a9a1b4", 4))
    b.append(path("M0,300 Q540,420 1080,300", "none", "#b9aec4", 3))
    for k in range(11):
        b.append(circle(40 + k * 100, 300 + 120 * math.sin(math.pi * k / 10) * 0.95, 12, ("#ffe6a8", "#ffd0dc", "#d9e4ff")[k % 3], "#b9aec4", 2))
    return d, "".join(b)


def bg_starry_night():
    d = sky("#b9bde0", "#ddd2ea") + floor_grad("#c8c6e0", "#b3b0d2")
    b = [rrect(0, 0, 1080, 1920, 0, "url(#sky)")]
    b.append(path("M860,160 A120,120 0 1 0 960,360 A95,95 0 1 1 860,160 Z", "#fbf3d4", "#d8c890", 4))
    b.append(circle(860, 270, 220, "#fff8e0", op=0.18))
    rnd = random.Random(4)
    for k in range(60):
        x, y = rnd.uniform(20, 1060), rnd.uniform(20, 1200)
        if k % 5 == 0:
            b.append(poly(star_pts(x, y, 16, 7), "#fffbe8", op=0.9))
        else:
            b.append(circle(x, y, rnd.uniform(2, 5), "#ffffff", op=0.85))
    b.append(path("M0,1240 Q280,1080 560,1220 T1080,1160 L1080,1340 L0,1340 Z", "#c9c3e2", "#a9a3cc", 4))
    b.append(rrect(0, 1300, 1080, 620, 0, "url(#floor)"))
    b.append(path("M0,1300 Q540,1260 1080,1300", "none", "#dcd8ee", 10))
    for x, y in ((160, 1500), (930, 1560), (260, 1800), (820, 1820)):
        b.append(circle(x, y, 9, "#fff3b0", op=0.9))
        b.append(circle(x, y, 26, "#fff3b0", op=0.25))
    b.append(path("M120,700 l160,-90", "none", "#ffffff", 5, 0.6))
    return d, "".join(b)


BACKGROUNDS = [bg_royal_ball, bg_idol_stage, bg_forest_fairy, bg_seaside, bg_winter_gala,
               bg_blossom_picnic, bg_rainy_stroll, bg_school_day, bg_street_style, bg_starry_night]


def main():
    b = f"{ART}/Battle"
    for i in range(1, 11):
        write(f"{b}/Themes/{i}.svg", theme_card(i))
    write(f"{b}/CardMark.svg", card_mark())
    write(f"{b}/DrawBackdrop.svg", draw_backdrop())
    write(f"{b}/Ribbon.svg", pill(760, 130, "#ffa9c6", "#f37fa6", 40))
    write(f"{b}/StartButton.svg", pill(480, 170, "#ffb3cd", "#f2719d"))
    write(f"{b}/NamePlate.svg", pill(290, 76, "#9c5a8a", "#7a3b6a", 30, "#5e2b52"))
    write(f"{b}/BadgeBack.svg", svg(260, 260, circle(130, 130, 126, "url(#g)"),
                                    rad("g", 100, 90, 170, [(0, "#fff7fb"), (1, "#f6d3e4")])))
    write(f"{b}/BadgeFrame.svg", badge_frame())
    write(f"{b}/Question.svg", question())
    write(f"{b}/VsEmblem.svg", vs_emblem(230))
    write(f"{b}/VsBackdrop.svg", vs_backdrop(620))
    write(f"{b}/Flash.svg", flash(700))
    write(f"{b}/LetterV.svg", letter_v("#ff8fb4", "#c0507c"))
    write(f"{b}/LetterS.svg", letter_s("#b7a2ff", "#6f58c0"))
    write(f"{b}/HalfLeft.svg", half(True))
    write(f"{b}/HalfRight.svg", half(False))
    write(f"{b}/NamePanelPlayer.svg", pill(420, 110, "#ffabc8", "#f27ea6", 36))
    write(f"{b}/NamePanelOpponent.svg", pill(420, 110, "#c7b6ff", "#9f86ea", 36))
    write(f"{b}/PointBadge.svg", pill(230, 110, "#ffffff", "#fbe7f0", 36))
    write(f"{b}/CountdownBadge.svg", pill(280, 120, "#fffaf0", "#ffe7b8", 40))
    write(f"{b}/CommentBubble.svg", comment_bubble())
    for i in range(1, 7):
        write(f"{b}/React/{i}.svg", react(i))
    # The theme backgrounds themselves are drawn by tools/art_collections; the scenes here stay
    # as studies, written only when asked.
    if os.environ.get("PV_BATTLE_BACKGROUND_STUDIES"):
        for i, fn in enumerate(BACKGROUNDS, start=1):
            d, body = fn()
            write(f"/tmp/battle_background_studies/{i}.svg", svg(1080, 1920, body, d))


if __name__ == "__main__":
    main()
