"""Hair styles, tinted: drawn in greys so the slot colours give the hue. The upper part (crown,
bangs, tail roots) goes into the _01 slots, the lower part (lengths, locks, tail ends) into the
_02 slots."""
import math

from core import (C, E, P, HAIR, HAIR_HI, HAIR_LINE, HAIR_SD, f1, smooth_d, HEAD_CY)
from body import Box, wpart

FACE_CY = 7.15 + HEAD_CY
TOP = FACE_CY + 2.2  # crown of the hair


def _hair_fill(box, d, ax, ay, k=0.93):
    qa = box.q(ax, ay)
    t = f"matrix({k} 0 0 {k} {f1(qa[0] * (1 - k))} {f1(qa[1] * (1 - k))})"
    return P(d, HAIR_SD) + f'<g transform="{t}">' + P(d, HAIR) + "</g>"


def _outline(d, sw=4):
    return P(d, "none", HAIR_LINE, sw)


def _strands(box, lines, sw=3):
    return "".join(P(smooth_d(box.qs(l), False), "none", HAIR_SD, sw) for l in lines)


def _shine(box, cx, cy, rx, n=5, spread=70, thick=7):
    """An anime shine: a row of short white strokes along an arc (light from the top left)."""
    s = ""
    for i in range(n):
        a = math.radians(180 + 30 + spread * i / max(1, n - 1))
        x, y = cx + rx * math.cos(a) * -1, cy + rx * 0.5 * math.sin(a) * -1
        x2, y2 = x + 0.02, y - 0.16 + 0.03 * abs(i - n / 2)
        s += P(smooth_d(box.qs([(x, y), (x2, y2)]), False), "none", HAIR_HI, thick * (1 - 0.1 * abs(i - n // 2)))
    return s


def _edge_path(box, dome, tips):
    """dome: smooth points from the left end over the top to the right end; tips: (x, y) along
    the lower edge from right to left, joined by slightly curved strokes."""
    d = smooth_d(box.qs(dome), False)
    prev = dome[-1]
    for i, (x, y) in enumerate(tips):
        mx, my = (prev[0] + x) / 2, (prev[1] + y) / 2
        bend = 0.06 if i % 2 == 0 else -0.06
        c = box.q(mx + bend, my + 0.04)
        p = box.q(x, y)
        d += f" Q{f1(c[0])} {f1(c[1])} {f1(p[0])} {f1(p[1])}"
        prev = (x, y)
    return d + " Z"


# ----------------------------------------------------------------------------------------------
# pieces


def _dome(w, n=8, top=None):
    """A round crown from the left side over the top to the right side."""
    top = top or TOP
    base = FACE_CY + 0.25
    out = []
    for i in range(n + 1):
        a = math.radians(180 - 180 * i / n)
        out.append((w * math.cos(a), base + (top - base) * math.sin(a) ** 0.8))
    return out


def crown(item, w=2.02, bottom=7.5, puffy=False):
    """BackHair_01: the volume behind the head."""
    b = Box(-w - 0.1, bottom - 0.1, w + 0.1, TOP + 0.15)
    if puffy:
        pts = []
        n = 11
        for i in range(n):
            a = math.radians(200 - 220 * i / (n - 1))
            pts.append((w * 1.02 * math.cos(a), FACE_CY + 0.3 + 1.95 * math.sin(a)))
        pts = [(-w * 0.9, bottom)] + pts + [(w * 0.9, bottom)]
        d = smooth_d(b.qs(pts), True, 0.3)
    else:
        dome = _dome(w, 8)
        pts = [(w + 0.04, FACE_CY - 0.2), (w * 0.96, bottom + 0.2), (w * 0.7, bottom), (-w * 0.7, bottom),
               (-w * 0.96, bottom + 0.2), (-w - 0.04, FACE_CY - 0.2)] + dome
        d = smooth_d(b.qs(pts))
    s = _hair_fill(b, d, -0.8, TOP - 0.6, 0.94) + _outline(d)
    wpart(f"02_Hair/{item}", "BackHair_01", f"DollArt/02_Hair/{item}/BackHair_01", b, s)


BANGS = {
    # lower edge from right to left: (x, y) tips and notches
    "straight": [(1.98, 7.85), (1.62, 9.01), (1.36, 8.35), (1.06, 9.51), (0.74, 9.16), (0.42, 9.68),
                 (0.1, 9.22), (-0.22, 9.68), (-0.56, 9.18), (-0.9, 9.56), (-1.3, 8.4), (-1.6, 9.01),
                 (-1.98, 7.85)],
    "side": [(1.98, 7.9), (1.66, 9.06), (1.44, 8.3), (1.14, 9.61), (0.8, 9.26), (0.36, 9.81), (-0.1, 9.41),
             (-0.5, 9.91), (-0.9, 9.61), (-1.25, 9.96), (-1.55, 8.96), (-1.78, 9.36), (-1.98, 8.2)],
    "short": [(1.95, 8.5), (1.6, 9.36), (1.3, 9.06), (0.9, 9.81), (0.55, 9.41), (0.2, 9.91), (-0.2, 9.46),
              (-0.6, 9.91), (-0.95, 9.51), (-1.3, 9.86), (-1.6, 9.16), (-1.95, 8.5)],
    "curly": [(1.98, 7.9), (1.7, 8.6), (1.45, 8.45), (1.2, 9.36), (0.85, 9.11), (0.5, 9.61), (0.15, 9.21),
              (-0.2, 9.61), (-0.55, 9.16), (-0.9, 9.56), (-1.25, 8.5), (-1.6, 8.7), (-1.98, 7.9)],
    "parted": [(1.98, 7.8), (1.6, 8.96), (1.3, 8.25), (0.9, 9.36), (0.45, 9.11), (0.12, 10.11),
               (-0.12, 10.11), (-0.45, 9.11), (-0.9, 9.36), (-1.3, 8.25), (-1.6, 8.96), (-1.98, 7.8)],
}


def bangs(item, kind="straight", w=2.05):
    b = Box(-w - 0.12, 7.6, w + 0.12, TOP + 0.2)
    tips = BANGS[kind]
    left = tips[-1]
    dome = [left] + _dome(w, 8, TOP + 0.04)[1:-1] + [tips[0]]
    d = _edge_path(b, dome, tips[1:])
    s = _hair_fill(b, d, -0.9, TOP - 0.5, 0.95)
    # strand lines from the crown towards the notches
    lines = []
    for i in range(1, len(tips) - 1, 2):
        x, y = tips[i]
        lines.append([(x * 0.55, TOP - 0.35), (x * 0.85, y + 0.45)])
    s += _strands(b, lines)
    s += _shine(b, -0.2, TOP - 0.62, 1.0, n=5, spread=80, thick=7)
    s += _outline(d)
    if kind == "side":  # a little swoop line
        s += P(smooth_d(b.qs([(-1.2, TOP - 0.4), (0.0, 10.05), (1.0, 9.5)]), False), "none", HAIR_SD, 3)
    wpart(f"02_Hair/{item}", "FrontHair_01", f"DollArt/02_Hair/{item}/FrontHair_01", b, s)


def side_locks(item, length, slot="FrontHair_02", x=1.78, wave=0.0, width=0.34, curl=False):
    """Two locks in front of the ears, falling to `length` (world y of the tips)."""
    top = FACE_CY + 0.6
    b = Box(-x - width - 0.35, length - 0.25, x + width + 0.35, top + 0.2)
    s = ""
    for sx in (-1, 1):
        xo = sx * (x + width * 0.5)
        xi = sx * (x - width * 0.7)
        n = 5
        outer = [(xo + sx * (0.08 * math.sin(i * 1.7) * wave * 3), top - (top - length) * i / n) for i in range(n)]
        inner = [(xi - sx * 0.02 * i + sx * (0.07 * math.sin(i * 1.7 + 1) * wave * 3), top - (top - length) * i / n)
                 for i in range(n)]
        tip = (sx * (x + 0.04) + sx * (0.18 if curl else 0), length)
        pts = outer + [tip] + list(reversed(inner))
        d = smooth_d(b.qs(pts), True, 0.4)
        s += _hair_fill(b, d, sx * (x - 0.1), top - 0.2, 0.94)
        s += _strands(b, [[(sx * x, top - 0.3), (sx * (x + 0.02), (top + length) / 2), (tip[0] * 0.99, length + 0.35)]])
        s += _outline(d, 3.5)
        if curl:
            c = b.q(tip[0] - sx * 0.08, length + 0.18)
            s += E(c[0], c[1], 16, 14, HAIR, HAIR_LINE, 3.5)
    wpart(f"02_Hair/{item}", slot, f"DollArt/02_Hair/{item}/{slot}", b, s)


def long_back(item, bottom, w=2.1, spread=0.35, kind="straight", slot="BackHair_02"):
    top = FACE_CY + 1.2
    b = Box(-w - spread - 0.2, bottom - 0.3, w + spread + 0.2, top + 0.3)
    if kind == "bob":
        pts = [(-w * 0.7, top), (w * 0.7, top), (w, FACE_CY + 0.2), (w + 0.08, FACE_CY - 0.8),
               (w - 0.02, bottom + 0.3), (w - 0.3, bottom), (w - 0.55, bottom + 0.16), (0, bottom + 0.22),
               (-w + 0.55, bottom + 0.16), (-w + 0.3, bottom), (-w + 0.02, bottom + 0.3),
               (-w - 0.08, FACE_CY - 0.8), (-w, FACE_CY + 0.2)]
        d = smooth_d(b.qs(pts), True, 0.45)
    elif kind == "wavy":
        right = [(w + spread * t + 0.15 * math.sin(t * 9), top - (top - bottom) * t) for t in
                 [i / 8 for i in range(1, 9)]]
        pts = [(-w * 0.75, top), (w * 0.75, top), (w, FACE_CY + 0.4)] + right
        tips = [(w + spread - 0.45, bottom + 0.3), (w * 0.4, bottom - 0.05), (0, bottom + 0.35),
                (-w * 0.4, bottom - 0.05), (-w - spread + 0.45, bottom + 0.3)]
        left = [(-x, y) for x, y in reversed(right)] + [(-w, FACE_CY + 0.4)]
        d = smooth_d(b.qs(pts + tips + left), True, 0.45)
    else:  # straight with pointed ends
        pts = [(-w * 0.75, top), (w * 0.75, top), (w, FACE_CY + 0.3), (w + spread * 0.5, FACE_CY - 1.0),
               (w + spread, bottom + 0.5)]
        n = 7
        x0, x1 = w + spread, -w - spread
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = bottom if i % 2 == 0 else bottom + 0.35
            pts.append((x * (0.96 if i in (0, n) else 1), y))
        pts += [(-w - spread, bottom + 0.5), (-w - spread * 0.5, FACE_CY - 1.0), (-w, FACE_CY + 0.3)]
        d = smooth_d(b.qs(pts), True, 0.25)
    s = _hair_fill(b, d, -w * 0.5, top - 0.3, 0.95)
    lines = [[(x, top - 0.6), (x * (1.1 + spread * 0.2), (top + bottom) / 2), (x * (1.15 + spread * 0.3), bottom + 0.5)]
             for x in (-1.4, -0.6, 0.5, 1.3)]
    s += _strands(b, lines, 3)
    s += _outline(d)
    wpart(f"02_Hair/{item}", slot, f"DollArt/02_Hair/{item}/{slot}", b, s)


def tails(item, root_x, root_y, length, slot_up="Pigtail_01", slot_low="Pigtail_02", width=0.7, curly=False):
    """Two tails tied at (±root_x, root_y): the tie and tail root (upper) and the length (lower)."""
    for side, sx in (("L", -1), ("R", 1)):
        rx = sx * root_x
        # lower: the tail, swinging out and down
        b = Box(rx - 1.1 if sx < 0 else rx - 0.5, root_y - length - 0.3, rx + 0.5 if sx < 0 else rx + 1.1, root_y + 0.3)
        pts = [(rx - sx * 0.25, root_y + 0.05), (rx + sx * 0.45, root_y - 0.05), (rx + sx * (width + 0.3), root_y - length * 0.3),
               (rx + sx * (width + 0.12), root_y - length * 0.62), (rx + sx * (width * 0.5), root_y - length * 0.85),
               (rx + sx * 0.2, root_y - length), (rx + sx * 0.1, root_y - length * 0.8),
               (rx - sx * 0.05, root_y - length * 0.5), (rx - sx * 0.3, root_y - length * 0.2)]
        if curly:
            pts[4] = (rx + sx * 0.05, root_y - length + 0.15)
        d = smooth_d(b.qs(pts), True, 0.5)
        s = _hair_fill(b, d, rx, root_y - 0.2, 0.93)
        s += _strands(b, [[(rx + sx * 0.2, root_y - 0.3), (rx + sx * (width * 0.6), root_y - length * 0.5),
                           (rx + sx * 0.35, root_y - length * 0.85)]])
        s += _outline(d)
        if curly:
            c = b.q(rx + sx * 0.2, root_y - length + 0.12)
            s += E(c[0], c[1], 14, 12, HAIR, HAIR_LINE, 3.5)
        wpart(f"02_Hair/{item}", f"{slot_low}_{side}", f"DollArt/02_Hair/{item}/{slot_low}_{side}", b, s)
        # upper: the root puff and a hair tie
        b = Box(rx - 0.45, root_y - 0.45, rx + 0.45, root_y + 0.45)
        c = b.q(rx, root_y)
        s = E(c[0], c[1], 32, 30, HAIR_SD) + E(c[0] - 3, c[1] - 3, 28, 26, HAIR) + E(c[0], c[1], 32, 30, "none", HAIR_LINE, 4)
        s += P(smooth_d(b.qs([(rx - 0.15, root_y + 0.12), (rx + 0.05, root_y + 0.2)]), False), "none", HAIR_HI, 6)
        t = b.q(rx + sx * 0.18, root_y - 0.12)
        s += E(t[0], t[1], 11, 15, "#9a94a6", "#6c6678", 3, f'transform="rotate({-30 * sx} {f1(t[0])} {f1(t[1])})"')
        wpart(f"02_Hair/{item}", f"{slot_up}_{side}", f"DollArt/02_Hair/{item}/{slot_up}_{side}", b, s)


def buns(item):
    for side, sx in (("L", -1), ("R", 1)):
        x, y = sx * 1.25, TOP - 0.2
        b = Box(x - 0.62, y - 0.62, x + 0.62, y + 0.62)
        c = b.q(x, y)
        s = E(c[0], c[1], 54, 52, HAIR_SD) + E(c[0] - 4, c[1] - 4, 48, 46, HAIR) + E(c[0], c[1], 54, 52, "none", HAIR_LINE, 4)
        s += P(smooth_d(b.qs([(x - 0.3, y + 0.1), (x - 0.1, y + 0.35), (x + 0.15, y + 0.38)]), False), "none", HAIR_HI, 7)
        s += P(smooth_d(b.qs([(x + 0.1, y - 0.4), (x + 0.35, y - 0.1)]), False), "none", HAIR_SD, 3)
        wpart(f"02_Hair/{item}", f"Pigtail_01_{side}", f"DollArt/02_Hair/{item}/Pigtail_01_{side}", b, s)
        # a small lock falling from the bun
        b = Box(x - 0.35, y - 1.9, x + 0.35, y - 0.2)
        pts = [(x - 0.15, y - 0.3), (x + 0.15, y - 0.3), (x + sx * 0.22, y - 1.0), (x + sx * 0.05, y - 1.75),
               (x - sx * 0.05, y - 1.1)]
        d = smooth_d(b.qs(pts), True, 0.5)
        s = _hair_fill(b, d, x, y - 0.4) + _outline(d, 3.5)
        wpart(f"02_Hair/{item}", f"Pigtail_02_{side}", f"DollArt/02_Hair/{item}/Pigtail_02_{side}", b, s)


def ponytail(item):
    b = Box(-0.2, 5.2, 2.7, TOP + 0.4)
    pts = [(0.4, TOP - 0.05), (1.2, TOP + 0.2), (2.2, TOP - 0.6), (2.55, FACE_CY), (2.3, 7.2), (1.8, 5.5),
           (1.95, 6.6), (1.5, 7.8), (1.0, 9.4)]
    d = smooth_d(b.qs(pts), True, 0.5)
    s = _hair_fill(b, d, 0.9, TOP - 0.2, 0.94)
    s += _strands(b, [[(1.1, TOP - 0.2), (2.0, FACE_CY), (1.9, 6.3)], [(0.9, 9.8), (1.7, 8.6), (2.1, 7.2)]])
    s += _outline(d)
    t = b.q(0.75, TOP - 0.15)
    s += E(t[0], t[1], 13, 18, "#9a94a6", "#6c6678", 3)
    wpart(f"02_Hair/{item}", "BackHair_02", f"DollArt/02_Hair/{item}/BackHair_02", b, s)


def braid(item):
    """A braid over the right shoulder, in front of the body."""
    b = Box(0.6, 5.0, 2.1, 8.6)
    s = ""
    segs = 10
    for i in range(segs):
        t = i / segs
        x = 1.62 - 0.25 * t
        y = 8.2 - 2.7 * t
        c = b.q(x, y)
        rx, ry = 25 - 7 * t, 19 - 2 * t
        s += E(c[0], c[1], rx, ry, HAIR_SD) + E(c[0] - 2, c[1] - 2, rx * 0.85, ry * 0.85, HAIR)
        s += E(c[0], c[1], rx, ry, "none", HAIR_LINE, 3.5)
        s += P(f"M{f1(c[0] - rx * 0.5)} {f1(c[1] - ry * 0.4)} Q{f1(c[0])} {f1(c[1] + 2)} {f1(c[0] + rx * 0.6)} {f1(c[1] - ry * 0.2)}",
               "none", HAIR_SD, 2.5)
    tie = b.q(1.34, 5.45)
    s += E(tie[0], tie[1], 13, 8, "#9a94a6", "#6c6678", 3)
    tip = [(1.22, 5.4), (1.46, 5.4), (1.5, 5.15), (1.34, 5.02), (1.18, 5.15)]
    d = smooth_d(b.qs(tip))
    s += P(d, HAIR, HAIR_LINE, 3.5)
    wpart(f"02_Hair/{item}", "BackHairFront", f"DollArt/02_Hair/{item}/BackHairFront", b, s)


def ringlets(item, slot="FrontHair_02B"):
    """Drill curls in front of the shoulders."""
    b = Box(-2.5, 5.0, 2.5, 8.4)
    s = ""
    for sx in (-1, 1):
        for i in range(5):
            t = i / 5
            x = sx * (1.95 + 0.05 * math.sin(i * 2))
            y = 7.9 - 2.5 * t
            c = b.q(x, y)
            rx, ry = 30 - 10 * t, 26 - 5 * t
            s += E(c[0], c[1], rx, ry, HAIR_SD) + E(c[0] - 3, c[1] - 3, rx * 0.85, ry * 0.82, HAIR)
            s += E(c[0], c[1], rx, ry, "none", HAIR_LINE, 3.5)
            s += P(f"M{f1(c[0] - rx * 0.6)} {f1(c[1] - ry * 0.5)} Q{f1(c[0] + rx * 0.2)} {f1(c[1] - ry * 0.1)} {f1(c[0] + rx * 0.7)} {f1(c[1] + ry * 0.3)}",
                   "none", HAIR_LINE, 2.5)
    wpart(f"02_Hair/{item}", slot, f"DollArt/02_Hair/{item}/{slot}", b, s)


def fluffy_back(item):
    b = Box(-2.75, 6.05, 2.75, FACE_CY + 0.75)
    s = ""
    circles = [(-1.95, 8.7, 0.62), (1.95, 8.7, 0.62), (-2.05, 7.9, 0.6), (2.05, 7.9, 0.6), (-1.85, 7.1, 0.56),
               (1.85, 7.1, 0.56), (-1.25, 6.75, 0.55), (1.25, 6.75, 0.55), (0, 6.8, 0.6), (-0.65, 6.7, 0.5),
               (0.65, 6.7, 0.5)]
    for x, y, r in circles:
        c = b.q(x, y)
        s += C(c[0], c[1], r * 100, HAIR_SD, HAIR_LINE, 4)
    for x, y, r in circles:
        c = b.q(x - 0.05, y + 0.05)
        s += C(c[0], c[1], r * 84, HAIR)
    for x, y, r in circles[:4]:
        c = b.q(x - r * 0.3, y + r * 0.3)
        s += P(f"M{f1(c[0] - 12)} {f1(c[1] + 6)} Q{f1(c[0])} {f1(c[1] - 10)} {f1(c[0] + 14)} {f1(c[1] - 4)}", "none", HAIR_HI, 6)
    wpart(f"02_Hair/{item}", "BackHair_02", f"DollArt/02_Hair/{item}/BackHair_02", b, s)


def pixie_tufts(item):
    b = Box(-2.3, 7.4, 2.3, 9.4)
    s = ""
    for sx in (-1, 1):
        pts = [(sx * 1.7, 9.3), (sx * 2.05, 8.8), (sx * 2.15, 8.0), (sx * 1.9, 7.55), (sx * 1.95, 8.1), (sx * 1.72, 8.6)]
        d = smooth_d(b.qs(pts), True, 0.4)
        s += _hair_fill(b, d, sx * 1.8, 9.1) + _outline(d, 3.5)
    wpart(f"02_Hair/{item}", "FrontHair_02", f"DollArt/02_Hair/{item}/FrontHair_02", b, s)


# ----------------------------------------------------------------------------------------------

STYLES = {
    "BobCut01": lambda i: (crown(i), long_back(i, 6.95, 2.15, kind="bob"), bangs(i, "straight"),
                           side_locks(i, 7.35, curl=False)),
    "LongStraight01": lambda i: (crown(i), long_back(i, 4.3, 2.1, 0.3), bangs(i, "parted"),
                                 side_locks(i, 5.6, x=1.8, width=0.36)),
    "TwinTails01": lambda i: (crown(i), bangs(i, "straight"), side_locks(i, 7.6),
                              tails(i, 1.75, 9.85, 4.6, width=0.78)),
    "PonyTail01": lambda i: (crown(i), ponytail(i), bangs(i, "side"), side_locks(i, 7.7, width=0.28)),
    "SideBraid01": lambda i: (crown(i), long_back(i, 6.8, 2.1, kind="bob"), bangs(i, "side"), braid(i),
                              side_locks(i, 7.8, width=0.26)),
    "TwinBuns01": lambda i: (crown(i), buns(i), bangs(i, "short"), side_locks(i, 7.4, width=0.3)),
    "WavyLong01": lambda i: (crown(i), long_back(i, 4.1, 2.15, 0.5, kind="wavy"), bangs(i, "curly"),
                             side_locks(i, 5.9, wave=0.3, width=0.38, curl=True)),
    "ShortPixie01": lambda i: (crown(i, 1.98, 7.9), bangs(i, "short"), pixie_tufts(i)),
    "Princess01": lambda i: (crown(i), long_back(i, 3.8, 2.15, 0.45, kind="wavy"), bangs(i, "parted"),
                             side_locks(i, 5.3, slot="FrontHair_02B", x=1.95, width=0.44, wave=0.5, curl=True),
                             side_locks(i, 7.3, width=0.3)),
    "FluffyCurls01": lambda i: (crown(i, 2.2, 7.4, puffy=True), fluffy_back(i), bangs(i, "curly", 2.12)),
}


def hair(item):
    STYLES.get(item, STYLES["BobCut01"])(item)
