"""Hair styles, tinted: drawn in greys so the slot colours give the hue. The upper part (crown,
bangs, tail roots) goes into the _01 slots, the lower part (lengths, locks, tail ends) into the
_02 slots."""
import math

from core import (C, E, P, HAIR, HAIR_HI, HAIR_LINE, HAIR_SD, f1, smooth_d, HEAD_CY, FACE_CY, OLD_FACE_CY, fy)
from body import Box, wpart

TOP = FACE_CY + 2.2  # crown of the hair


DY = FACE_CY - OLD_FACE_CY
FC_OLD, T_OLD = OLD_FACE_CY, TOP - DY


def lift(b):
    """Places a picture drawn against the old face height where the head is now."""
    b.cy += DY
    return b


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


def crown(item, w=2.02, bottom=None, puffy=False):
    """BackHair_01: the volume behind the head."""
    bottom = fy(7.5) if bottom is None else bottom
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


def _mirror(half):
    """Right half of an edge (from the right side inwards to the middle) -> the whole edge, right
    to left."""
    return half + [(-x, y) for x, y in reversed(half) if abs(x) > 1e-6]


def _side(c, w, drop):
    """The right side of a fringe: the hair that frames the face in front of the ear, ending in a
    soft point at c - drop, then up along the cheek."""
    return [(w + 0.03, c + 0.3), (w + 0.01, c - 0.15), (w - 0.06, c - drop + 0.18), (w - 0.16, c - drop),
            (w - 0.3, c - drop + 0.2), (w - 0.36, c - 0.1), (w - 0.42, c + 0.25)]


def fringe_edge(kind, c, w, p):
    """The lower edge of a fringe, from the right side over the forehead to the left side, for the
    fringe shapes the styles use: a blunt straight cut, a side sweep, curtain bangs parted in the
    middle, wispy see-through strands and soft curls. p: the style's parameters."""
    L = p.get("len", 0.5)  # how far the fringe comes down: its edge at c + L
    drop = p.get("drop", 0.75)
    if kind == "straight":
        half = _side(c, w, drop) + [(1.5, c + L + 0.06), (1.36, c + L - 0.02)]
        xs = [1.15, 0.8, 0.45, 0.12]
        for i, x in enumerate(xs):
            y = c + L - 0.07 * (1 - (x / 1.4) ** 2)
            half.append((x, y))
            if i in p.get("notches", (1,)):  # a shallow cut between two locks
                half += [(x - 0.08, y + 0.12), (x - 0.16, y - 0.01)]
        return _mirror(half)
    if kind == "side":
        # parted at xp, the long part sweeping across to the far side (sx: the sweep's direction)
        sx, xp = p.get("dir", 1), p.get("part", -0.6)
        edge = _side(c, w, drop + 0.15) + [
            (1.42, c - 0.05), (1.32, c + 0.05), (1.0, c + 0.28), (0.6, c + L - 0.05), (0.25, c + L + 0.13),
            (0.1, c + L + 0.05), (-0.15, c + L + 0.3), (xp + 0.18, c + 0.88), (xp, c + 1.02), (xp - 0.2, c + 0.84),
            (-1.15, c + 0.62), (-1.38, c + 0.42)] + [(-x, y) for x, y in reversed(_side(c, w, drop * 0.8))]
        return [(x * sx, y) for x, y in edge] if sx > 0 else [(-x, y) for x, y in reversed(edge)]
    if kind == "curtain":
        half = _side(c, w, drop) + [(1.5, c - 0.2), (1.32, c + 0.08), (1.02, c + 0.42), (0.62, c + L + 0.3),
                                     (0.28, c + L + 0.62), (0.08, c + L + 0.78), (0.0, c + L + 0.72)]
        return _mirror(half)
    if kind == "wispy":
        # see-through bangs: long thin strands side by side, parted by narrow slits that show the
        # forehead, each strand's point bending a little outwards
        tips = p.get("tips", [(1.1, 0.42), (0.62, 0.3), (0.16, 0.38)])
        slit = c + L + 0.5
        half = _side(c, w, drop) + [(1.46, c + 0.3), (1.38, slit - 0.05)]
        for i, (x, y) in enumerate(tips):
            hw = 0.2
            bend = 0.05
            half += [(x + hw, slit - 0.1), (x + hw - 0.02, c + y + 0.28), (x + bend + 0.03, c + y + 0.05),
                     (x + bend, c + y), (x - hw + 0.06, c + y + 0.24), (x - hw + 0.02, slit - 0.1), (x - hw, slit)]
        return _mirror([pt for pt in half if pt[0] > 0.01])
    # "curls": soft rounded clumps that turn under at the ends
    n = p.get("clumps", 4)
    half = _side(c, w, drop) + [(1.5, c + 0.3)]
    for i in range(n):
        x0 = 1.42 - 1.42 * i / n
        x1 = 1.42 - 1.42 * (i + 1) / n
        half += [(x0 - 0.04, c + L + 0.12), ((x0 + x1) / 2 + 0.03, c + L - 0.07 * (1 - i / n)),
                 (x1 + 0.04, c + L + 0.1), (x1 + 0.01, c + L + 0.22)]
    return _mirror(half[:-1])


def bangs(item, kind="straight", w=2.05, **p):
    c = FACE_CY
    b = Box(-w - 0.12, c - 1.3, w + 0.12, TOP + 0.2)
    edge = fringe_edge(kind, c, w, p)
    dome = _dome(w, 16, TOP + 0.04)[1:-1]
    pts = dome + edge
    d = smooth_d(b.qs(pts), True, 0.5)
    s = _hair_fill(b, d, -0.9, TOP - 0.5, 0.95)
    # strand lines from the crown towards the edge, following the fringe's fall
    lines = []
    for x, y in edge:
        if abs(x) < 1.35 and y > c + 0.2 and len(lines) < 7 and all(abs(x - l[-1][0]) > 0.3 for l in lines):
            lines.append([(x * 0.45, TOP - 0.4), (x * 0.8, (TOP + y) / 2), (x * 0.97, y + 0.22)])
    s += _strands(b, lines, 2.6)
    s += _shine(b, -0.2, TOP - 0.62, 1.0, n=5, spread=80, thick=7)
    s += _outline(d)
    wpart(f"02_Hair/{item}", "FrontHair_01", f"DollArt/02_Hair/{item}/FrontHair_01", b, s)


def side_locks(item, length, slot="FrontHair_02", x=1.78, wave=0.0, width=0.34, curl=False, top=None):
    """Two locks in front of the ears from under the fringe's sides down to `length` (world y of
    the tips), each tapering into two strand points that turn a little (curl) instead of ending
    in a blob."""
    top = FACE_CY - 0.35 if top is None else top
    b = Box(-x - width - 0.5, length - 0.3, x + width + 0.5, top + 0.2)
    s = ""
    for sx in (-1, 1):
        n = 6
        span = top - length
        out, inn = [], []
        for i in range(n + 1):
            t = i / n
            y = top - span * t
            wv = wave * 0.12 * math.sin(t * 5.5)
            taper = width * (1 - 0.55 * t ** 1.4)
            xc = sx * (x + wv + (0.12 * t * t if curl else 0.02 * t))
            out.append((xc + sx * taper * 0.5, y))
            inn.append((xc - sx * taper * 0.5, y))
        tip_x = out[-1][0] - sx * width * 0.12
        turn = 0.12 if curl else 0.03
        tips = [(out[-1][0] + sx * turn * 0.4, length + 0.06), (tip_x - sx * turn, length - 0.02),
                (tip_x - sx * 0.06, length + 0.14), (inn[-1][0] - sx * turn * 0.5, length + 0.03)]
        pts = out[:-1] + tips + list(reversed(inn[:-1]))
        d = smooth_d(b.qs(pts), True, 0.45)
        s += _hair_fill(b, d, sx * (x - 0.1), top - 0.2, 0.94)
        mid = [(sx * (x + 0.02), top - 0.15), (sx * (x + wave * 0.08), (top + length) / 2),
               (tip_x - sx * 0.03, length + 0.3)]
        s += _strands(b, [mid], 2.6)
        s += _outline(d, 3.5)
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


def buns(item, bx=1.25, dy=-0.2, lock=True):
    for side, sx in (("L", -1), ("R", 1)):
        x, y = sx * bx, TOP + dy
        b = Box(x - 0.62, y - 0.62, x + 0.62, y + 0.62)
        c = b.q(x, y)
        s = E(c[0], c[1], 54, 52, HAIR_SD) + E(c[0] - 4, c[1] - 4, 48, 46, HAIR) + E(c[0], c[1], 54, 52, "none", HAIR_LINE, 4)
        s += P(smooth_d(b.qs([(x - 0.3, y + 0.1), (x - 0.1, y + 0.35), (x + 0.15, y + 0.38)]), False), "none", HAIR_HI, 7)
        s += P(smooth_d(b.qs([(x + 0.1, y - 0.4), (x + 0.35, y - 0.1)]), False), "none", HAIR_SD, 3)
        wpart(f"02_Hair/{item}", f"Pigtail_01_{side}", f"DollArt/02_Hair/{item}/Pigtail_01_{side}", b, s)
        if not lock:
            continue
        # a small lock falling from the bun
        b = Box(x - 0.35, y - 1.9, x + 0.35, y - 0.2)
        pts = [(x - 0.15, y - 0.3), (x + 0.15, y - 0.3), (x + sx * 0.22, y - 1.0), (x + sx * 0.05, y - 1.75),
               (x - sx * 0.05, y - 1.1)]
        d = smooth_d(b.qs(pts), True, 0.5)
        s = _hair_fill(b, d, x, y - 0.4) + _outline(d, 3.5)
        wpart(f"02_Hair/{item}", f"Pigtail_02_{side}", f"DollArt/02_Hair/{item}/Pigtail_02_{side}", b, s)


def ponytail(item):
    b = lift(Box(-0.2, 5.2, 2.7, T_OLD + 0.4))
    pts = [(0.4, T_OLD - 0.05), (1.2, T_OLD + 0.2), (2.2, T_OLD - 0.6), (2.55, FC_OLD), (2.3, 7.2), (1.8, 5.5),
           (1.95, 6.6), (1.5, 7.8), (1.0, 9.4)]
    d = smooth_d(b.qs(pts), True, 0.5)
    s = _hair_fill(b, d, 0.9, T_OLD - 0.2, 0.94)
    s += _strands(b, [[(1.1, T_OLD - 0.2), (2.0, FC_OLD), (1.9, 6.3)], [(0.9, 9.8), (1.7, 8.6), (2.1, 7.2)]])
    s += _outline(d)
    t = b.q(0.75, T_OLD - 0.15)
    s += E(t[0], t[1], 13, 18, "#9a94a6", "#6c6678", 3)
    wpart(f"02_Hair/{item}", "BackHair_02", f"DollArt/02_Hair/{item}/BackHair_02", b, s)


def braid(item, side=1, slot="BackHairFront"):
    """A braid over one shoulder (side 1 right, -1 left), in front of the body."""
    if side < 0:
        return _mirrored(item, slot, lambda it: braid(it, 1, slot))
    b = lift(Box(0.6, 5.0, 2.1, 8.6))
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
    wpart(f"02_Hair/{item}", slot, f"DollArt/02_Hair/{item}/{slot}", b, s)


def _mirrored(item, slot, draw):
    """Draws a piece for the right side, then mirrors its picture to the left."""
    import core
    draw(item)
    skin = core.skins[f"02_Hair/{item}"][slot][slot]
    res = skin["path"]
    W, H, body = core.pictures[res]
    core.pictures[res] = (W, H, f'<g transform="matrix(-1 0 0 1 {W} 0)">{body}</g>')
    skin["x"] = -skin["x"]
    skin["rotation"] = -skin["rotation"]


def ringlets(item, slot="FrontHair_02B"):
    """Drill curls in front of the shoulders."""
    b = lift(Box(-2.5, 5.0, 2.5, 8.4))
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
    b = lift(Box(-2.75, 6.05, 2.75, FC_OLD + 0.75))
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
    b = lift(Box(-2.3, 7.4, 2.3, 9.4))
    s = ""
    for sx in (-1, 1):
        pts = [(sx * 1.7, 9.3), (sx * 2.05, 8.8), (sx * 2.15, 8.0), (sx * 1.9, 7.55), (sx * 1.95, 8.1), (sx * 1.72, 8.6)]
        d = smooth_d(b.qs(pts), True, 0.4)
        s += _hair_fill(b, d, sx * 1.8, 9.1) + _outline(d, 3.5)
    wpart(f"02_Hair/{item}", "FrontHair_02", f"DollArt/02_Hair/{item}/FrontHair_02", b, s)


# ----------------------------------------------------------------------------------------------

# Each style has its own fringe: a shape (straight, side, curtain, wispy, curls) and its cut.
STYLES = {
    "BobCut01": lambda i: (crown(i), long_back(i, fy(6.95), 2.15, kind="bob"), bangs(i, "straight", len=0.5),
                           side_locks(i, fy(7.35), width=0.3)),
    "LongStraight01": lambda i: (crown(i), long_back(i, 4.3, 2.1, 0.3), bangs(i, "curtain", len=0.42),
                                 side_locks(i, 5.6, x=1.8, width=0.36)),
    "TwinTails01": lambda i: (crown(i), bangs(i, "straight", len=0.66, notches=(0, 2), drop=0.6),
                              side_locks(i, fy(7.6), width=0.28),
                              tails(i, 1.75, fy(9.85), 4.6, width=0.78)),
    "PonyTail01": lambda i: (crown(i), ponytail(i), bangs(i, "side", dir=1, part=-0.6, len=0.5),
                             side_locks(i, fy(7.5), width=0.24)),
    "SideBraid01": lambda i: (crown(i), long_back(i, fy(6.8), 2.1, kind="bob"),
                              bangs(i, "side", dir=-1, part=-0.5, len=0.62, drop=0.6), braid(i),
                              side_locks(i, fy(7.6), width=0.24)),
    "TwinBuns01": lambda i: (crown(i), buns(i), bangs(i, "wispy", len=0.5, drop=0.95)),
    "WavyLong01": lambda i: (crown(i), long_back(i, 4.1, 2.15, 0.5, kind="wavy"), bangs(i, "curls", clumps=4, len=0.5),
                             side_locks(i, 5.9, wave=0.3, width=0.38, curl=True)),
    "ShortPixie01": lambda i: (crown(i, 1.98, fy(7.9)),
                               bangs(i, "wispy", len=0.42, drop=0.5,
                                     tips=[(1.18, 0.5), (0.78, 0.34), (0.34, 0.26)]),
                               pixie_tufts(i)),
    "Princess01": lambda i: (crown(i), long_back(i, 3.8, 2.15, 0.45, kind="wavy"),
                             bangs(i, "curtain", len=0.22, drop=0.9),
                             side_locks(i, 5.3, slot="FrontHair_02B", x=1.95, width=0.44, wave=0.5, curl=True),
                             side_locks(i, fy(7.1), width=0.26, curl=True)),
    "FluffyCurls01": lambda i: (crown(i, 2.2, fy(7.4), puffy=True), fluffy_back(i),
                                bangs(i, "curls", 2.12, clumps=3, len=0.42)),
}


STYLES.update({
    "HimeCut01": lambda i: (crown(i), long_back(i, 4.0, 2.1, 0.2), bangs(i, "straight", len=0.58, notches=()),
                            side_locks(i, fy(7.0), x=1.72, width=0.42)),
    "SideSweptBob01": lambda i: (crown(i), long_back(i, fy(7.15), 2.2, kind="bob"),
                                 bangs(i, "side", dir=1, part=-0.95, len=0.7, drop=0.9)),
    "CurtainWaves01": lambda i: (crown(i), long_back(i, 4.6, 2.15, 0.45, kind="wavy"), bangs(i, "curtain", len=0.62),
                                 side_locks(i, 6.2, wave=0.5, width=0.34, curl=True)),
    "WispyLong01": lambda i: (crown(i), long_back(i, 4.8, 2.1, 0.2),
                              bangs(i, "wispy", len=0.55, tips=[(1.08, 0.3), (0.5, 0.22), (0.02, 0.32)]),
                              side_locks(i, 5.9, width=0.3)),
    "HighPony01": lambda i: (crown(i), ponytail(i), bangs(i, "curtain", len=0.35, drop=0.55),
                             side_locks(i, fy(7.2), width=0.2, curl=True)),
    "CurlyTails01": lambda i: (crown(i), bangs(i, "curls", clumps=5, len=0.55),
                               tails(i, 1.7, fy(9.6), 3.8, width=0.72, curly=True)),
    "LowBuns01": lambda i: (crown(i), buns(i, 1.9, -1.3, lock=False), bangs(i, "side", dir=-1, part=-0.7, len=0.45),
                            side_locks(i, fy(7.4), width=0.22)),
    "IdolTails01": lambda i: (crown(i), bangs(i, "straight", len=0.46, notches=(0, 1, 2, 3), drop=0.5),
                              tails(i, 1.6, fy(10.25), 5.4, width=0.7), side_locks(i, fy(7.7), width=0.22)),
    "TwinBraids01": lambda i: (crown(i), long_back(i, fy(7.2), 2.05, kind="bob"), bangs(i, "curtain", len=0.5, drop=0.7),
                               braid(i, 1, "BackHairFront"), braid(i, -1, "BackHair_02B")),
    "BowlCut01": lambda i: (crown(i, 2.0, fy(8.0)), bangs(i, "straight", len=0.78, notches=(2,), drop=0.35),
                            pixie_tufts(i)),
    "SoftLayers01": lambda i: (crown(i), long_back(i, 5.2, 2.15, 0.3, kind="wavy"),
                               bangs(i, "side", dir=-1, part=-0.85, len=0.38, drop=1.0),
                               side_locks(i, 6.4, width=0.32, wave=0.3)),
    "RingletQueen01": lambda i: (crown(i), long_back(i, 3.9, 2.1, 0.3), bangs(i, "curtain", len=0.28, drop=1.05),
                                 ringlets(i)),
})


def hair(item):
    STYLES.get(item, STYLES["BobCut01"])(item)
