"""Clothes and accessories, drawn in colour, from a few parametric drawings: tops (shirts,
dresses' bodices, jackets) with their sleeves on the arm frames, skirts (also the dresses'
skirts), pants, socks, shoes, head accessories, glasses, bags and back pieces."""
import math

from core import (C, E, P, R, f1, darker, lighter, lin_grad, line_of, light_of, mix, poly_d, shadow_of,
                  smooth_d, star_pts, heart_d, HEAD_CY, FACE_CY, fy)
from body import Box, fpart, frames, leg_half, leg_outline, sm, wpart

CATEGORIES = ("07_Dress", "08_Shirt", "09_Jacket", "10_Skirt", "11_Pants", "12_Socks", "13_Shoes",
              "14_HeadAccs", "15_Glasses", "16_Bag", "17_Back")
POSE2_DRESSES = {"Ballgown01", "ForestFae01", "WinterGala01", "MoonPrincess01"}


def shape(box, pts, fill, ax, ay, k=0.92, t=0.5, sw=3.5, line=None, open_pts=None, hi=None, shadow=None):
    """A coloured shape: shadow tone, lit copy scaled towards the top left, one highlight, outline."""
    d = smooth_d(box.qs(pts), True, t)
    qa = box.q(ax, ay)
    tr = f"matrix({k} 0 0 {k} {f1(qa[0] * (1 - k))} {f1(qa[1] * (1 - k))})"
    s = P(d, shadow or shadow_of(fill)) + f'<g transform="{tr}">' + P(d, fill) + "</g>"
    if hi:
        s += hi
    line = line or line_of(fill)
    if open_pts:
        s += P(smooth_d(box.qs(open_pts), False, t), "none", line, sw)
    else:
        s += P(d, "none", line, sw)
    return s


def hi_stroke(box, pts, fill, sw=6):
    return P(smooth_d(box.qs(pts), False), "none", light_of(fill), sw, 'opacity="0.9"')


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1 + 1e-9) + x1:
            c = not c
    return c


def far_inside(poly, x, y, m):
    return all(inside(poly, x + dx, y + dy) for dx, dy in ((0, 0), (m, 0), (-m, 0), (0, m), (0, -m)))


def motifs(box, poly, kind, col, step=0.42, size=0.09, y0=None, y1=None, jitter=True):
    """Little prints (dots, stars, flowers, hearts, snow) spread inside poly (world points)."""
    ys = [p[1] for p in poly]
    xs = [p[0] for p in poly]
    lo, hi = (y1 if y1 is not None else min(ys)), (y0 if y0 is not None else max(ys))
    s = ""
    row = 0
    y = hi - step * 0.6
    while y > lo:
        x = min(xs) + (step / 2 if row % 2 else 0)
        while x < max(xs):
            if far_inside(poly, x, y, size * 1.4):
                q = box.q(x, y)
                r = size * 100
                if kind == "dots":
                    s += C(q[0], q[1], r, col)
                elif kind == "stars":
                    s += P(poly_d(star_pts(q[0], q[1], r * 1.2, r * 0.5)), col)
                elif kind == "hearts":
                    s += P(heart_d(q[0], q[1], r * 0.8), col)
                elif kind == "snow":
                    for a in (0, 60, 120):
                        dx, dy = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
                        s += P(f"M{f1(q[0] - dx)} {f1(q[1] - dy)} L{f1(q[0] + dx)} {f1(q[1] + dy)}", "none", col, 2.5)
                elif kind == "flowers":
                    for a in range(0, 360, 72):
                        px, py = q[0] + r * 0.55 * math.cos(math.radians(a)), q[1] + r * 0.55 * math.sin(math.radians(a))
                        s += C(px, py, r * 0.45, col)
                    s += C(q[0], q[1], r * 0.3, "#ffe27a")
                elif kind == "check":
                    pass
            x += step
        y -= step * 0.8
        row += 1
    return s


# ----------------------------------------------------------------------------------------------
# tops


def top_pts(hem_y, hem_w, neck="round", waist=0.62, shoulder=0.86):
    """Outline of a top from the left neck point, clockwise (world units)."""
    if neck == "v":
        nl = [(-0.3, 7.02), (0, 6.55), (0.3, 7.02)]
    elif neck == "wide":
        nl = [(-0.44, 6.95), (0, 6.72), (0.44, 6.95)]
    elif neck == "high":
        nl = [(-0.27, 7.1), (0, 7.02), (0.27, 7.1)]
    elif neck == "straps":
        nl = [(-0.5, 6.8), (-0.2, 6.45), (0.2, 6.45), (0.5, 6.8)]
    else:
        nl = [(-0.29, 7.02), (0, 6.84), (0.29, 7.02)]
    right = [(0.58, 6.93), (shoulder, 6.72), (0.8, 6.3), (0.72, 5.95), (waist, 5.4), (hem_w, hem_y + 0.05),
             (hem_w * 0.5, hem_y - 0.02), (0, hem_y - 0.03)]
    if neck == "straps":
        right = [(0.62, 6.72), (0.7, 6.3), (0.66, 5.95), (waist, 5.4), (hem_w, hem_y + 0.05), (hem_w * 0.5, hem_y - 0.02),
                 (0, hem_y - 0.03)]
    left = [(-x, y) for x, y in reversed(right[:-1])]
    return nl + right + left


SLEEVES = {
    # kind: (upper arm pts in the arm frame, forearm pts or None)
    "short": ([(-0.26, 0.3), (0.26, 0.3), (0.28, -0.1), (0.26, -0.5), (0, -0.55), (-0.26, -0.5), (-0.28, -0.1)], None),
    "puff": ([(-0.3, 0.3), (0.3, 0.3), (0.35, -0.1), (0.28, -0.42), (0, -0.5), (-0.28, -0.42), (-0.35, -0.1)], None),
    "long": ([(-0.26, 0.3), (0.26, 0.3), (0.26, -0.6), (0.24, -1.36), (-0.24, -1.36), (-0.26, -0.6)],
             [(-0.24, 0.1), (0.24, 0.1), (0.22, -0.5), (0.21, -1.04), (0, -1.07), (-0.21, -1.04), (-0.22, -0.5)]),
    "wide": ([(-0.27, 0.3), (0.27, 0.3), (0.3, -0.6), (0.3, -1.36), (-0.3, -1.36), (-0.28, -0.6)],
             [(-0.3, 0.1), (0.3, 0.1), (0.36, -0.5), (0.42, -1.04), (0, -1.1), (-0.42, -1.04), (-0.34, -0.5)]),
    "jacket": ([(-0.29, 0.32), (0.29, 0.32), (0.29, -0.6), (0.27, -1.38), (-0.27, -1.38), (-0.29, -0.6)],
               [(-0.27, 0.12), (0.27, 0.12), (0.25, -0.5), (0.24, -1.02), (0, -1.05), (-0.24, -1.02), (-0.25, -0.5)]),
}


def sleeves(skin, res, layer, kind, col, pose="01", cuff=None, trim=None):
    if kind not in SLEEVES:
        return
    up, low = SLEEVES[kind]
    for side in ("L", "R"):
        arm, fore, hand, flen = frames(pose, side)
        b = Box(-0.45, -1.45, 0.45, 0.4)
        body = shape(b, up, col, -0.1, 0.15, 0.9)
        if kind in ("short", "puff") and (cuff or trim):
            yb = up[4][1]
            body += P(sm(b, [(up[3][0], up[3][1] + 0.02), (0, yb + 0.03), (-up[3][0], up[3][1] + 0.02)], False),
                      "none", cuff or trim, 7)
        if kind == "puff":
            body += P(sm(b, [(-0.15, 0.1), (-0.1, -0.3)], False), "none", shadow_of(col), 2.5)
            body += P(sm(b, [(0.12, 0.1), (0.1, -0.3)], False), "none", shadow_of(col), 2.5)
        body += hi_stroke(b, [(-0.16, 0.18), (-0.18, -0.2)], col, 5)
        fpart(skin, f"SLEEVE_{layer}_{side}", f"{res}/SLEEVE_{layer}_{side}", arm, b, body)
        if low:
            lo = low
            if flen != 1.25:  # the bent forearm of the second pose: stretch along its length
                f = flen / 1.25
                lo = [(x, y * f) for x, y in low]
            b = Box(-0.5, -1.4, 0.5, 0.2)
            body = shape(b, lo, col, -0.1, 0.0, 0.92, open_pts=lo[1:] + lo[:1])
            if cuff:
                yb = lo[3][1]
                body += shape(b, [(lo[3][0] + 0.01, yb + 0.16), (-lo[3][0] - 0.01, yb + 0.16),
                                  (-lo[3][0] - 0.01, yb - 0.02), (lo[3][0] + 0.01, yb - 0.02)], cuff, 0, yb + 0.1, 0.9, 0.2)
            fpart(skin, f"CUFF_{layer}_{side}", f"{res}/CUFF_{layer}_{side}", fore, b, body)


def collar(box, kind, col, line=None):
    s = ""
    if kind == "sailor":
        for sx in (-1, 1):
            pts = [(sx * 0.29, 7.02), (sx * 0.7, 6.85), (sx * 0.72, 6.45), (sx * 0.1, 6.25)]
            s += shape(box, pts, col, sx * 0.4, 6.8, 0.9, t=0.2)
            s += P(sm(box, [(sx * 0.62, 6.75), (sx * 0.64, 6.5), (sx * 0.2, 6.37)], False, ), "none", "#ffffff", 4)
    elif kind == "peter":
        for sx in (-1, 1):
            pts = [(sx * 0.03, 6.84), (sx * 0.29, 7.0), (sx * 0.42, 6.82), (sx * 0.28, 6.66), (sx * 0.08, 6.7)]
            s += shape(box, pts, col, sx * 0.2, 6.9, 0.9)
    elif kind == "frill":
        for i in range(7):
            x = -0.3 + i * 0.1
            q = box.q(x, 6.86 - 0.06 * math.cos((x / 0.3) * 1.3))
            s += E(q[0], q[1], 9, 7, col, line_of(col), 2)
    elif kind == "hood":
        pts = [(-0.55, 6.95), (-0.3, 7.12), (0, 6.95), (0.3, 7.12), (0.55, 6.95), (0.3, 6.82), (0, 6.86), (-0.3, 6.82)]
        s += shape(box, pts, col, -0.3, 7.0, 0.9)
        for sx in (-1, 1):
            s += P(sm(box, [(sx * 0.12, 6.86), (sx * 0.14, 6.3)], False), "none", "#ffffff", 3.5)
            q = box.q(sx * 0.14, 6.28)
            s += C(q[0], q[1], 3.5, "#ffffff", "#cccccc", 1.5)
    return s


def bow(box, cx, cy, w, col, tails=True):
    s = ""
    for sx in (-1, 1):
        pts = [(cx, cy), (cx + sx * w, cy + w * 0.55), (cx + sx * w * 1.05, cy - w * 0.45)]
        s += shape(box, pts, col, cx + sx * w * 0.5, cy + w * 0.2, 0.88, t=0.35)
        if tails:
            pts = [(cx + sx * 0.02, cy - 0.03), (cx + sx * w * 0.55, cy - w * 1.3), (cx + sx * w * 0.25, cy - w * 1.2)]
            s += shape(box, pts, col, cx, cy - w * 0.3, 0.9, t=0.2)
    q = box.q(cx, cy)
    s += E(q[0], q[1], w * 22, w * 26, darker(col, 0.92), line_of(col), 3)
    return s


def buttons(box, x, ys, col, r=4.5):
    s = ""
    for y in ys:
        q = box.q(x, y)
        s += C(q[0], q[1], r, col, line_of(col), 2)
    return s


SHIRTS = {
    # name: colour, hem y, hem half-width, neck, sleeve, extras
    "Tee01": dict(col="#f6a5c0", hem=4.85, hw=0.74, neck="round", sleeve="short", print="heart"),
    "Blouse01": dict(col="#fdf7ee", hem=4.9, hw=0.74, neck="round", sleeve="puff", collar="peter",
                     collar_col="#ffffff", bowtie="#e86a8a", buttons="#f0d0a0"),
    "SailorTop01": dict(col="#ffffff", hem=4.85, hw=0.76, neck="v", sleeve="short", collar="sailor",
                        collar_col="#3b5a9a", bowtie="#e24a5a", cuff="#3b5a9a"),
    "StripeTee01": dict(col="#ffffff", hem=4.85, hw=0.74, neck="round", sleeve="short", stripes="#6fa6e8"),
    "Hoodie01": dict(col="#a98be0", hem=4.7, hw=0.8, neck="high", sleeve="long", collar="hood", collar_col="#9a7ad4",
                     pocket=True, cuff="#8c6cc8"),
    "CropTop01": dict(col="#7fd8c0", hem=5.5, hw=0.66, neck="wide", sleeve="short", trim="#ffffff"),
    "Sweater01": dict(col="#f2c46b", hem=4.75, hw=0.78, neck="high", sleeve="long", knit=True, cuff="#e0a84a"),
    "FrillBlouse01": dict(col="#fbe3ef", hem=4.9, hw=0.76, neck="round", sleeve="puff", collar="frill",
                          collar_col="#ffffff", buttons="#ffffff", trim="#ffffff"),
    "BeachTank01": dict(col="#7fd0f0", hem=4.9, hw=0.72, neck="straps", sleeve=None, stripes="#ffffff"),
    "SchoolPolo01": dict(col="#ffffff", hem=4.85, hw=0.74, neck="round", sleeve="short", collar="peter",
                         collar_col="#f0f0f8", bowtie="#3b5a9a", cuff="#3b5a9a"),
    "Turtleneck01": dict(col="#c8a0e0", hem=4.75, hw=0.78, neck="high", sleeve="long", knit=True, cuff="#b088d0"),
    "StarTee01": dict(col="#3c3e8a", hem=4.85, hw=0.74, neck="round", sleeve="short", print="star", trim="#fff27a"),
    "PartyTop01": dict(col="#ff9ac8", hem=4.95, hw=0.78, neck="wide", sleeve="puff", collar="frill",
                       collar_col="#ffffff", trim="#ffffff", print="heart"),
    "ForestTunic01": dict(col="#9bd08a", hem=4.6, hw=0.86, neck="v", sleeve="wide", trim="#f3d36a"),
}


def draw_top(skin, res, slot, p, pose="01", layer="SHIRT"):
    col = p["col"]
    b = Box(-1.0, p["hem"] - 0.15, 1.0, 7.2)
    pts = top_pts(p["hem"], p["hw"], p.get("neck", "round"), p.get("waist", 0.62))
    body = shape(b, pts, col, -0.35, 6.8, 0.93, hi=hi_stroke(b, [(-0.55, 6.7), (-0.62, 6.2)], col, 6))
    poly = pts
    if p.get("stripes"):
        for y in [p["hem"] + 0.15 + 0.26 * k for k in range(12)]:
            if y > 6.85:
                break
            xs = [x for x in (i / 50 for i in range(-50, 51)) if inside(poly, x * 0.95, y) and inside(poly, x * 0.95, y + 0.1)]
            if xs:
                a, z = b.q(min(xs) * 0.95, y), b.q(max(xs) * 0.95, y + 0.1)
                body += R(a[0], z[1], z[0] - a[0], a[1] - z[1], 2, p["stripes"])
        body += P(smooth_d(b.qs(pts)), "none", line_of(col), 3.5)
    if p.get("knit"):
        for x in (-0.45, -0.15, 0.15, 0.45):
            body += P(sm(b, [(x, 6.6), (x * 1.05, 5.4), (x * 1.1, p["hem"] + 0.12)], False), "none", shadow_of(col), 3)
        body += P(sm(b, [(-p["hw"] + 0.03, p["hem"] + 0.1), (0, p["hem"] + 0.06), (p["hw"] - 0.03, p["hem"] + 0.1)], False),
                  "none", darker(col, 0.8), 9)
    if p.get("print") == "heart":
        q = b.q(0.05, 5.9)
        body += P(heart_d(q[0], q[1], 17), "#ffffff", "#e0809a", 2.5)
    if p.get("print") == "star":
        q = b.q(0.0, 5.95)
        body += P(poly_d(star_pts(q[0], q[1], 24, 10)), "#fff27a", "#c89a20", 2.5)
    if p.get("pocket"):
        body += shape(b, [(-0.4, 5.5), (0.4, 5.5), (0.48, 5.0), (-0.48, 5.0)], darker(col, 0.95), -0.2, 5.4, 0.9, 0.2)
    if p.get("trim"):
        body += P(sm(b, [(-p["hw"] + 0.02, p["hem"] + 0.03), (0, p["hem"] - 0.01), (p["hw"] - 0.02, p["hem"] + 0.03)], False),
                  "none", p["trim"], 6)
    if p.get("buttons"):
        body += buttons(b, 0, [6.5, 6.1, 5.7, 5.3], p["buttons"])
    if p.get("collar"):
        body += collar(b, p["collar"], p.get("collar_col", col))
    if p.get("bowtie"):
        body += bow(b, 0, 6.78, 0.18, p["bowtie"], tails=(p.get("collar") == "sailor"))
    wpart(skin, slot, f"{res}/{slot}", b, body)
    if p.get("sleeve"):
        sleeves(skin, res, layer, p["sleeve"], col, pose, p.get("cuff"), p.get("trim"))


# ----------------------------------------------------------------------------------------------
# skirts (also the lower part of dresses)


def skirt_pts(top, tw, hem, hw, style="plain", belly=0.75, n=8):
    right = [(tw, top), (tw + (hw - tw) * belly, top - (top - hem) * 0.45), (hw, hem + 0.08)]
    hemp = []
    for i in range(n + 1):
        x = hw - 2 * hw * i / n
        y = hem - 0.04 * math.cos(math.pi * (x / hw)) * 0  # straight
        if style == "scallop":
            y = hem + (0.0 if i % 2 == 0 else -0.1)
        elif style == "points":
            y = hem + (0.12 if i % 2 == 0 else -0.18)
        elif style == "wave":
            y = hem + (0.05 if i % 2 == 0 else -0.05)
        hemp.append((x * (0.98 if i in (0, n) else 1), y + 0.08 * (1 - (x / hw) ** 2) * (-1)))
    left = [(-x, y) for x, y in reversed(right)]
    return right + hemp[1:-1] + left


SKIRTS = {
    "Pleated01": dict(col="#4b5f9e", hem=3.55, hw=1.05, style="plain", pleats=7, band=True),
    "TuTu01": dict(col="#f7a8cc", hem=3.95, hw=1.45, style="scallop", layers=3, n=12, belly=0.9),
    "MiniDenim01": dict(col="#6b93cf", hem=4.15, hw=0.86, style="plain", stitch=True, band=True),
    "FlowerSkirt01": dict(col="#9fdcb4", hem=3.35, hw=1.15, style="wave", print=("flowers", "#ffffff"), band=True, n=12),
    "LongSkirt01": dict(col="#b9a2e6", hem=1.2, hw=1.25, style="wave", belly=0.6, folds=True, band=True, n=10),
    "CheckSkirt01": dict(col="#d9505a", hem=3.6, hw=1.05, style="plain", check="#f3d36a", band=True, pleats=5),
    "FrillSkirt01": dict(col="#ffffff", hem=3.75, hw=1.2, style="scallop", layers=2, n=12, belly=0.85),
    "StarSkirt01": dict(col="#3c3e8a", hem=3.55, hw=1.1, style="plain", print=("stars", "#fff27a"), band=True, n=10),
    "Sarong01": dict(col="#ff9a7a", hem=2.2, hw=1.05, style="wave", print=("flowers", "#fff3c0"), belly=0.6, band=True, n=10),
    "MidiPleat01": dict(col="#9fb8e8", hem=2.6, hw=1.2, style="plain", pleats=9, band=True),
    "BubbleSkirt01": dict(col="#ffd0e0", hem=4.0, hw=1.2, style="scallop", belly=0.95, band=True, n=10),
}


def draw_skirt(skin, res, slot, p, top=5.2, tw=0.64, ax_y=None):
    col = p["col"]
    hem, hw = p["hem"], p["hw"]
    b = Box(-hw - 0.15, hem - 0.3, hw + 0.15, top + 0.12)
    body = ""
    layers = p.get("layers", 1)
    for L in range(layers):
        # back layers first, a little longer and wider
        k = layers - 1 - L
        h2, w2 = hem - 0.08 * k, hw + 0.06 * k
        pts = skirt_pts(top, tw, h2 + 0.28 * k * 0 + (0.22 * k if layers > 1 else 0) * -0, w2, p.get("style", "plain"),
                        p.get("belly", 0.75), p.get("n", 8))
        c = col if k == 0 else lighter(col, 0.25 * k)
        body += shape(b, pts, c, -hw * 0.4, top - 0.2, 0.94,
                      hi=hi_stroke(b, [(-tw * 0.7, top - 0.15), (-hw * 0.6, (top + hem) / 2)], c, 6))
    pts = skirt_pts(top, tw, hem, hw, p.get("style", "plain"), p.get("belly", 0.75), p.get("n", 8))
    for k in range(p.get("pleats", 0)):
        x = -1 + 2 * (k + 1) / (p["pleats"] + 1)
        body += P(sm(b, [(x * tw, top - 0.1), (x * hw * 0.95, hem + 0.12)], False), "none", shadow_of(col), 3)
    if p.get("check"):
        cc = p["check"]
        for k in range(p.get("pleats", 5) + 2):
            x = -1 + 2 * (k + 0.5) / (p.get("pleats", 5) + 2)
            body += P(sm(b, [(x * tw, top - 0.1), (x * hw * 0.95, hem + 0.14)], False), "none", cc, 4, 'opacity="0.8"')
        for y in [top - 0.35 - 0.3 * i for i in range(10)]:
            if y < hem + 0.2:
                break
            t = (top - y) / (top - hem)
            w = tw + (hw - tw) * min(1, t / 0.45 * p.get("belly", 0.75)) if t < 0.45 else tw + (hw - tw) * (0.75 + 0.25 * (t - 0.45) / 0.55)
            body += P(sm(b, [(-w * 0.93, y), (w * 0.93, y)], False), "none", darker(col, 0.75), 5, 'opacity="0.7"')
    if p.get("folds"):
        for x in (-0.7, -0.25, 0.25, 0.7):
            body += P(sm(b, [(x * tw, top - 0.3), (x * hw * 0.9, (top + hem) / 2), (x * hw, hem + 0.2)], False),
                      "none", shadow_of(col), 3.5)
    if p.get("stitch"):
        body += P(sm(b, [(-hw * 0.95, hem + 0.12), (hw * 0.95, hem + 0.12)], False), "none", "#f3c56a", 2.5,
                  'stroke-dasharray="6 5"')
        body += P(sm(b, [(0.0, top - 0.12), (0.02, hem + 0.1)], False), "none", "#f3c56a", 2.5, 'stroke-dasharray="6 5"')
    if p.get("print"):
        kind, pc = p["print"]
        body += motifs(b, pts, kind, pc, step=0.34, size=0.07, y0=top - 0.3)
    if p.get("band"):
        body += shape(b, [(-tw - 0.01, top + 0.02), (tw + 0.01, top + 0.02), (tw + 0.03, top - 0.13), (-tw - 0.03, top - 0.13)],
                      darker(col, 0.85), -0.3, top, 0.9, t=0.15)
        if p.get("stitch"):
            body += buttons(b, 0, [top - 0.055], "#f3c56a", 4)
    wpart(skin, slot, f"{res}/{slot}", b, body)


# ----------------------------------------------------------------------------------------------
# dresses

DRESSES = {
    "Sundress01": dict(col="#ffd86b", neck="straps", sleeve=None, hem=3.25, hw=1.2, style="wave", print=("dots", "#ffffff"),
                       sash="#ff9a7a", n=10),
    "Ballgown01": dict(col="#f59ac0", neck="wide", sleeve="puff", hem=0.35, hw=2.3, belly=0.95, style="scallop",
                       layers=2, sash="#ffffff", trim="#ffffff", bow="#ffffff", n=14),
    "StarIdol01": dict(col="#5fd0d8", neck="round", sleeve="puff", hem=3.7, hw=1.5, style="scallop", layers=3,
                       print=("stars", "#fff27a"), bow="#ff6fa8", collar="frill", collar_col="#ffffff", trim="#ffffff", n=12),
    "ForestFae01": dict(col="#8fd47a", neck="v", sleeve=None, hem=1.3, hw=1.85, belly=0.7, style="points", layers=2,
                        sash="#f3d36a", n=10, leaves=True),
    "SailorDress01": dict(col="#ffffff", neck="v", sleeve="short", hem=3.5, hw=1.2, style="plain", collar="sailor",
                          collar_col="#3b5a9a", bow="#e24a5a", pleats=7, skirt_col="#3b5a9a", cuff="#3b5a9a"),
    "WinterGala01": dict(col="#9cc9f2", neck="round", sleeve="long", hem=0.35, hw=2.1, belly=0.6, style="wave",
                         print=("snow", "#ffffff"), trim="#ffffff", fur=True, cuff="#ffffff", n=12),
    "CherryBlossom01": dict(col="#f9c0d4", neck="v", sleeve="wide", hem=2.7, hw=1.3, style="wave", print=("flowers", "#ffffff"),
                            sash="#c2406a", n=10),
    "MoonPrincess01": dict(col="#b39af0", neck="wide", sleeve="puff", hem=0.3, hw=2.2, belly=0.78, style="scallop", layers=2,
                           print=("stars", "#fff3a0"), trim="#f3d36a", sash="#3c3e8a", moon=True, n=14),
    "BeachSun01": dict(col="#7fd8e8", neck="straps", sleeve=None, hem=3.0, hw=1.25, style="wave",
                       print=("flowers", "#ffffff"), sash="#ff9a7a", n=10),
    "CandyParty01": dict(col="#ffb0d0", neck="round", sleeve="puff", hem=3.6, hw=1.45, style="scallop", layers=2,
                         print=("dots", "#ffffff"), bow="#7fd0f0", trim="#ffffff", n=12),
    "SchoolBell01": dict(col="#f3e6c8", neck="v", sleeve="short", hem=3.4, hw=1.15, style="plain", collar="sailor",
                         collar_col="#c83a4a", bow="#3b5a9a", pleats=7, skirt_col="#c83a4a", cuff="#c83a4a"),
    "AutumnLeaf01": dict(col="#e8904a", neck="round", sleeve="long", hem=2.4, hw=1.4, style="points", leaves=True,
                         sash="#8a5030", cuff="#c86a30", n=10),
    "NightSky01": dict(col="#34386e", neck="wide", sleeve="puff", hem=1.0, hw=1.65, belly=0.6, style="wave",
                       print=("stars", "#fff3a0"), trim="#f3d36a", sash="#f3d36a", n=12),
    "SnowQueen01": dict(col="#e4f2ff", neck="round", sleeve="long", hem=0.9, hw=1.65, belly=0.55, style="points",
                        print=("snow", "#9cc9f2"), fur=True, cuff="#ffffff", trim="#9cc9f2", n=12),
    "RainyDay01": dict(col="#a8d0f0", neck="round", sleeve="short", hem=3.5, hw=1.2, style="plain",
                       print=("dots", "#ffffff"), collar="peter", collar_col="#ffffff", sash="#ffd84a", n=8),
    "IdolSpark01": dict(col="#ff6fa8", neck="wide", sleeve="puff", hem=3.9, hw=1.5, style="points", layers=3,
                        print=("hearts", "#ffffff"), bow="#fff27a", trim="#fff27a", n=12),
}


def draw_dress(skin, res, p, name):
    pose = "02" if name in POSE2_DRESSES else "01"
    col = p["col"]
    scol = p.get("skirt_col", col)
    hem, hw = p["hem"], p["hw"]
    b = Box(-hw - 0.2, hem - 0.35, hw + 0.2, 7.2)
    body = ""
    # skirt first (behind the bodice), then the bodice over it
    layers = p.get("layers", 1)
    for L in range(layers):
        k = layers - 1 - L
        h2, w2 = hem - 0.1 * k, hw + 0.1 * k
        if layers > 1 and k > 0:
            h2 = hem + 0.0 - 0.15 * k
        pts = skirt_pts(5.4, 0.6, h2, w2, p.get("style", "plain"), p.get("belly", 0.75), p.get("n", 8))
        c = scol if k == 0 else lighter(scol, 0.3 * k)
        body += shape(b, pts, c, -hw * 0.4, 5.2, 0.95,
                      hi=hi_stroke(b, [(-0.5, 5.2), (-hw * 0.55, (5.2 + hem) / 2)], c, 7))
    pts = skirt_pts(5.4, 0.6, hem, hw, p.get("style", "plain"), p.get("belly", 0.75), p.get("n", 8))
    for k in range(p.get("pleats", 0)):
        x = -1 + 2 * (k + 1) / (p["pleats"] + 1)
        body += P(sm(b, [(x * 0.6, 5.3), (x * hw * 0.95, hem + 0.12)], False), "none", shadow_of(scol), 3)
    if p.get("print"):
        kind, pc = p["print"]
        body += motifs(b, pts, kind, pc, step=0.4 if hw < 1.6 else 0.5, size=0.075, y0=5.15)
    if p.get("trim"):
        hp = skirt_pts(5.4, 0.6, hem, hw, p.get("style", "plain"), p.get("belly", 0.75), p.get("n", 8))[3:-3]
        body += P(smooth_d(b.qs([(x * 0.97, y + 0.1) for x, y in hp]), False), "none", p["trim"], 7)
    if p.get("leaves"):
        for i in range(9):
            x = -hw * 0.85 + i * hw * 0.21
            y = hem + 0.5 + 0.25 * math.sin(i * 1.7)
            q = b.q(x, y)
            body += E(q[0], q[1], 14, 7, darker(col, 0.8), extra=f'transform="rotate({30 * (1 if i % 2 else -1)} {f1(q[0])} {f1(q[1])})"')
    if p.get("moon"):
        q = b.q(hw * 0.35, 2.2)
        body += C(q[0], q[1], 26, "#fff3a0", "#d8b440", 3) + C(q[0] + 12, q[1] - 8, 22, shadow_of(col))
    # bodice
    bp = top_pts(5.3, 0.6, p.get("neck", "round"), 0.6)
    body += shape(b, bp, col, -0.35, 6.7, 0.93, hi=hi_stroke(b, [(-0.45, 6.5), (-0.5, 6.0)], col, 6))
    if p.get("collar"):
        body += collar(b, p["collar"], p.get("collar_col", col))
    if p.get("fur"):
        body += P(sm(b, [(-0.3, 7.0), (0, 6.82), (0.3, 7.0)], False), "none", "#ffffff", 12)
    if p.get("sash"):
        body += shape(b, [(-0.63, 5.52), (0.63, 5.52), (0.65, 5.3), (-0.65, 5.3)], p["sash"], -0.3, 5.5, 0.9, t=0.15)
    if p.get("bow"):
        body += bow(b, 0, 6.6 if p.get("collar") else 5.42, 0.2, p["bow"])
    elif p.get("sash"):
        body += bow(b, 0.3, 5.42, 0.14, p["sash"])
    wpart(skin, "DRESS", f"{res}/DRESS", b, body)
    if p.get("sleeve"):
        sleeves(skin, res, "DRESS", p["sleeve"], col, pose, p.get("cuff"), p.get("trim"))


# ----------------------------------------------------------------------------------------------
# jackets

JACKETS = {
    "DenimJacket01": dict(col="#5c86c6", hem=4.95, hw=0.82, lapel=True, stitch="#f3c56a", pockets=True, cuff="#4a72b0"),
    "Cardigan01": dict(col="#f7b3c6", hem=4.55, hw=0.84, lapel=False, buttons="#ffffff", knit=True, cuff="#ee9ab2"),
    "Blazer01": dict(col="#3d4a7a", hem=4.6, hw=0.84, lapel=True, emblem="#f3d36a", buttons="#f3d36a"),
    "RainCoat01": dict(col="#ffd84a", hem=3.4, hw=1.05, lapel=False, toggles="#ffffff", cuff="#f0c020"),
    "Bolero01": dict(col="#ffffff", hem=6.0, hw=0.7, lapel=False, short=True, trim="#f59ac0"),
    "Varsity01": dict(col="#c83a4a", hem=4.7, hw=0.84, lapel=False, buttons="#ffffff", emblem="#ffffff", cuff="#ffffff"),
    "PuffyCoat01": dict(col="#9ad0c0", hem=4.3, hw=0.92, lapel=False, toggles="#ffffff", knit=True, cuff="#7ab8a8"),
    "StageJacket01": dict(col="#b08af0", hem=5.0, hw=0.82, lapel=True, emblem="#fff27a", buttons="#fff27a", cuff="#fff27a"),
    "LeafCardigan01": dict(col="#a8c870", hem=4.5, hw=0.84, lapel=False, buttons="#8a5030", knit=True, cuff="#8aa858"),
}


def draw_jacket(skin, res, p):
    col = p["col"]
    hem, hw = p["hem"], p["hw"]
    b = Box(-hw - 0.2, hem - 0.2, hw + 0.2, 7.25)
    body = ""
    for sx in (-1, 1):
        front = 0.2 if not p.get("short") else 0.32
        pts = [(sx * 0.3, 7.06), (sx * 0.6, 6.98), (sx * 0.9, 6.76), (sx * 0.84, 6.3), (sx * 0.78, 5.95),
               (sx * (0.66 if hem > 5 else 0.68), 5.4), (sx * hw, hem + 0.03), (sx * front, hem - 0.02),
               (sx * front, 6.2), (sx * 0.12, 6.7)]
        if p.get("short"):
            pts = [(sx * 0.3, 7.06), (sx * 0.6, 6.98), (sx * 0.9, 6.76), (sx * 0.84, 6.3), (sx * 0.76, 6.0),
                   (sx * 0.5, 5.85), (sx * 0.3, 6.2), (sx * 0.15, 6.75)]
        if sx > 0:
            pts = list(reversed(pts))
        body += shape(b, pts, col, sx * 0.5 - 0.15, 6.7, 0.93, t=0.35,
                      hi=hi_stroke(b, [(sx * 0.6 - 0.05, 6.75), (sx * 0.62 - 0.05, 6.3)], col, 5))
        if p.get("lapel"):
            lp = [(sx * 0.3, 7.06), (sx * 0.12, 6.7), (sx * 0.2, 6.2), (sx * 0.38, 6.55), (sx * 0.44, 6.9)]
            body += shape(b, lp, darker(col, 0.9), sx * 0.3, 6.9, 0.9, t=0.1)
        if p.get("pockets"):
            body += shape(b, [(sx * 0.35, 6.25), (sx * 0.65, 6.25), (sx * 0.64, 6.0), (sx * 0.36, 6.0)], darker(col, 0.92),
                          sx * 0.45, 6.2, 0.9, t=0.1)
        if p.get("stitch"):
            body += P(sm(b, [(sx * (front + 0.05), hem + 0.08), (sx * (front + 0.05), 6.15)], False), "none", p["stitch"], 2.5,
                      'stroke-dasharray="6 5"')
        if p.get("knit"):
            body += P(sm(b, [(sx * hw * 0.96, hem + 0.1), (sx * (front + 0.02), hem + 0.08)], False), "none", darker(col, 0.85), 8)
        if p.get("trim"):
            body += P(sm(b, pts[-3:] if sx > 0 else pts[5:8], False), "none", p["trim"], 5)
        if p.get("toggles"):
            for y in (6.1, 5.4, 4.7):
                q = b.q(sx * (front + 0.06), y)
                body += R(q[0] - 8, q[1] - 3, 16, 6, 3, p["toggles"], "#c8a020", 1.5)
    if p.get("buttons"):
        body += buttons(b, -0.26, [6.05, 5.6, 5.15] if hem < 5 else [6.1], p["buttons"], 5)
    if p.get("emblem"):
        q = b.q(-0.5, 6.1)
        body += P(poly_d(star_pts(q[0], q[1], 10, 4.5)), p["emblem"], "#c8a020", 1.5)
    wpart(skin, "JACKET", f"{res}/JACKET", b, body)
    sleeves(skin, res, "JACKET", "puff" if p.get("short") else "jacket", col, "01", p.get("cuff"), p.get("trim"))


# ----------------------------------------------------------------------------------------------
# pants

PANTS = {
    "Shorts01": dict(col="#7fa6dc", hem=3.75, lw=0.4, cuff=True),
    "Jeans01": dict(col="#4f74b4", hem=0.55, lw=0.36, seams=True),
    "Leggings01": dict(col="#4a3c5e", hem=0.5, tight=True),
    "CargoPants01": dict(col="#b9a77a", hem=0.45, lw=0.42, pockets=True, cuff=True),
    "Culottes01": dict(col="#f2b34a", hem=2.45, lw=0.5),
    "Capris01": dict(col="#f7b3c6", hem=1.8, lw=0.38, cuff=True),
    "SkinnyJeans01": dict(col="#3c5a9a", hem=0.5, tight=True),
    "PajamaPants01": dict(col="#c8b8f0", hem=0.5, lw=0.46, cuff=True),
    "SailorShorts01": dict(col="#3b5a9a", hem=3.9, lw=0.42, cuff=True),
}


def draw_pants(skin, res, p):
    col = p["col"]
    hem = p["hem"]
    top = 5.2
    b = Box(-1.05, hem - 0.15, 1.05, top + 0.1)
    if p.get("tight"):
        pts = [(-0.64, top), (0.64, top)]
        right = leg_outline(1, 4.6, hem, pad=0.02)
        # outer side of the right leg going down, its inner side going up
        o, i = leg_half(hem)
        pts += [(0.74, 4.7)] + [(x, y) for x, y in right[2:] if y < 4.6]
        pts += [(0.04, 4.12)]
        left = [(-x, y) for x, y in reversed(pts[2:-1])]
        pts += left[:-0] + [(-0.74, 4.7)]
        pts = [(-0.64, top), (0.64, top), (0.74, 4.7)] + [(x, y) for x, y in right[2:]] + [(0.04, 4.12), (-0.04, 4.12)] + \
              [(-x, y) for x, y in reversed(right[2:])] + [(-0.74, 4.7)]
    else:
        lw = p["lw"]
        # each leg its own tube below the crotch, so the legs read apart down to the hem
        inner = 0.36 - lw * (0.55 if hem < 3 else 0.8)
        crotch = 4.02 if hem < 3 else 3.98
        right = [(0.76, 4.6), (0.36 + lw * 1.0, max(hem, 2.6) + (0.2 if hem < 3 else 0)), (0.36 + lw, hem),
                 (inner, hem)]
        if hem < 3:
            # the inner seam runs just inside the leg's inner edge: the thighs touch, the legs part
            # from the knee down as the doll's own legs do
            right = right[:-1]
            ys = [y for y in (0.55, 1.2, 1.85, 2.4, 2.8, 3.6) if y > hem + 0.15]
            right.append((max(0.36 - leg_half(hem + 0.05)[1] - 0.02, 0.03), hem))
            right += [(max(0.36 - leg_half(y)[1] - 0.015, 0.015), y) for y in ys]
            right.append((0.03, crotch))
        else:
            right += [(0.06, crotch - 0.1), (0.03, crotch)]
        pts = [(-0.64, top), (0.64, top)] + right + [(-x, y) for x, y in reversed(right)]
    body = shape(b, pts, col, -0.4, 5.0, 0.95, t=0.3, hi=hi_stroke(b, [(-0.55, 4.9), (-0.6, 4.2)], col, 6))
    body += shape(b, [(-0.65, top + 0.02), (0.65, top + 0.02), (0.67, top - 0.13), (-0.67, top - 0.13)], darker(col, 0.88), -0.3,
                  top, 0.9, t=0.15)
    body += P(sm(b, [(0.0, top - 0.13), (0.0, 4.45)], False), "none", shadow_of(col), 3)
    if p.get("seams"):
        body += P(sm(b, [(-0.5, 4.95), (-0.3, 4.75)], False), "none", "#f3c56a", 2.5, 'stroke-dasharray="5 4"')
        body += P(sm(b, [(0.5, 4.95), (0.3, 4.75)], False), "none", "#f3c56a", 2.5, 'stroke-dasharray="5 4"')
        for sx in (-1, 1):
            body += P(sm(b, [(sx * 0.72, 4.4), (sx * (0.36 + 0.34), hem + 0.1)], False), "none", "#f3c56a", 2.5,
                      'stroke-dasharray="5 4"')
    if p.get("pockets"):
        for sx in (-1, 1):
            body += shape(b, [(sx * 0.5, 3.5), (sx * 0.76, 3.5), (sx * 0.77, 3.0), (sx * 0.51, 3.0)], darker(col, 0.92),
                          sx * 0.6, 3.45, 0.9, t=0.1)
    if p.get("cuff"):
        lw = p.get("lw", 0.3)
        for sx in (-1, 1):
            c = sx * 0.36
            body += shape(b, [(c - lw * 0.85 * sx * -1 * -1 - 0 if False else c - lw * 0.95, hem + 0.14),
                              (c + lw * 0.95, hem + 0.14), (c + lw * 1.0, hem), (c - lw * 0.98, hem)],
                          darker(col, 0.9), c - 0.1, hem + 0.12, 0.9, t=0.1)
    body += buttons(b, 0.02, [top - 0.065], "#f3c56a", 4)
    wpart(skin, "PANTS", f"{res}/PANTS", b, body)


# ----------------------------------------------------------------------------------------------
# socks and shoes

SOCKS = {
    "AnkleSocks01": dict(col="#ffffff", top=0.8, trim="#f7a8c4"),
    "KneeSocks01": dict(col="#3f4a78", top=2.65, trim="#ffffff"),
    "StripeSocks01": dict(col="#ffffff", top=2.95, stripes="#f78fb3"),
    "Tights01": dict(col="#6a5a8a", top=5.4),
    "FrillSocks01": dict(col="#ffffff", top=1.05, frill="#ffffff"),
    "ThighHighs01": dict(col="#ffffff", top=3.45, trim="#f7a8c4"),
    "LaceSocks01": dict(col="#fbe3ef", top=0.75, frill="#ffffff"),
    "StarTights01": dict(col="#3c3e8a", top=5.4),
    "BlueStripes01": dict(col="#ffffff", top=2.6, stripes="#6fa6e8"),
}


def draw_socks(skin, res, p):
    col = p["col"]
    for side, sx in (("L", -1), ("R", 1)):
        x = 0.36 * sx
        b = Box(min(x - 0.45, -0.05), -0.02, max(x + 0.45, 0.05), p["top"] + 0.12)
        pts = leg_outline(sx, p["top"], pad=0.015)
        if p["top"] > 4.65:
            pts = leg_outline(sx, 5.4, pad=0.015)
        body = shape(b, pts, col, x - 0.1, p["top"] - 0.1, 0.92, t=0.45,
                     open_pts=pts[1:] if p["top"] > 4.65 else None,
                     hi=hi_stroke(b, [(x - 0.14, min(p["top"] - 0.2, 4.0)), (x - 0.16, max(0.9, p["top"] - 1.4))], col, 5)
                     if p["top"] > 1.5 else None)
        if p.get("stripes"):
            y = p["top"] - 0.2
            while y > 0.45:
                o, i = leg_half(y)
                o2, i2 = leg_half(y - 0.14)
                band = [(x - sx * i, y), (x + sx * o, y), (x + sx * o2, y - 0.14), (x - sx * i2, y - 0.14)]
                body += P(smooth_d(b.qs(band), True, 0.05), p["stripes"])
                y -= 0.32
            body += P(smooth_d(b.qs(pts), True, 0.45), "none", line_of(col), 3.5)
        if p.get("trim"):
            o, i = leg_half(p["top"] - 0.08)
            body += P(sm(b, [(x - sx * i, p["top"] - 0.08), (x + sx * o, p["top"] - 0.08)], False), "none", p["trim"], 8)
        if p.get("frill"):
            o, i = leg_half(p["top"])
            for k in range(5):
                fx = x - sx * i + sx * (o + i) * k / 4
                q = b.q(fx, p["top"] - 0.02)
                body += C(q[0], q[1], 7, "#ffffff", "#e0c8d8", 2)
        wpart(skin, f"SOCKS_{side}", f"{res}/SOCKS_{side}", b, body)


SHOES = {
    "Sneakers01": dict(col="#ffffff", accent="#f78fb3", kind="sneaker"),
    "MaryJane01": dict(col="#c8364a", kind="maryjane"),
    "Boots01": dict(col="#9a6440", kind="boot", top=1.55),
    "Sandals01": dict(col="#e8884a", kind="sandal"),
    "BalletFlats01": dict(col="#f7b3c6", kind="flat"),
    "RainBoots01": dict(col="#ffd84a", kind="boot", top=1.85, accent="#ffffff"),
    "HighTops01": dict(col="#ff6f8a", accent="#ffffff", kind="sneaker"),
    "Loafers01": dict(col="#8a5030", kind="maryjane"),
    "SnowBoots01": dict(col="#ffffff", kind="boot", top=1.4, accent="#c8e0f8"),
    "StageFlats01": dict(col="#fff27a", kind="flat"),
    "FlipFlops01": dict(col="#7fd0f0", kind="sandal"),
}


def draw_shoes(skin, res, p):
    col = p["col"]
    kind = p["kind"]
    for side, sx in (("L", -1), ("R", 1)):
        x = 0.36 * sx
        top = p.get("top", 0.6)
        b = Box(x - 0.4, -0.08, x + 0.4, top + 0.12)
        body = ""
        if kind == "boot":
            o, i = leg_half(top)
            shaft = [(x - sx * (i + 0.05), top), (x + sx * (o + 0.05), top), (x + sx * 0.24, 0.5), (x - sx * 0.22, 0.5)]
            body += shape(b, shaft, col, x - 0.1, top - 0.1, 0.92, t=0.2,
                          hi=hi_stroke(b, [(x - 0.12, top - 0.15), (x - 0.12, 0.7)], col, 5))
            q1, q2 = b.q(x - sx * (i + 0.05), top - 0.07), b.q(x + sx * (o + 0.05), top - 0.07)
            body += P(f"M{f1(q1[0])} {f1(q1[1])} L{f1(q2[0])} {f1(q2[1])}", "none", p.get("accent", darker(col, 0.8)), 9)
        if kind == "sandal":
            sole = [(x - 0.25, 0.13), (x + 0.25, 0.13), (x + 0.27, -0.03), (x - 0.27, -0.03)]
            body += shape(b, sole, darker(col, 0.72), x, 0.1, 0.9, t=0.2)
            body += P(sm(b, [(x - 0.23, 0.1), (x + 0.23, 0.1)], False), "none", lighter(col, 0.45), 3)
            # the toe band, wide and rounded over the front of the foot
            band = [(x - 0.23, 0.13), (x - 0.2, 0.3), (x, 0.34), (x + 0.2, 0.3), (x + 0.23, 0.13)]
            body += shape(b, band, col, x - 0.05, 0.28, 0.9, t=0.4)
            # the T-strap up the instep, and the ankle strap with its buckle
            body += P(sm(b, [(x, 0.32), (x + sx * 0.01, 0.56)], False), "none", line_of(col), 10)
            body += P(sm(b, [(x, 0.32), (x + sx * 0.01, 0.56)], False), "none", col, 6)
            o, i = leg_half(0.58)
            a, z = (x - sx * (i + 0.03), 0.6), (x + sx * (o + 0.03), 0.56)
            body += P(sm(b, [a, z], False), "none", line_of(col), 11)
            body += P(sm(b, [a, z], False), "none", col, 7)
            q = b.q(x + sx * (o - 0.02), 0.565)
            body += R(q[0] - 4, q[1] - 4, 8, 8, 2, "#fff3c0", "#b08a20", 1.5)
            q = b.q(x - sx * 0.04, 0.24)
            for k in range(5):
                aa = math.radians(k * 72 - 90)
                body += C(q[0] + 5.5 * math.cos(aa), q[1] + 5.5 * math.sin(aa), 4.5, "#ffffff", "#e0a0b0", 1.2)
            body += C(q[0], q[1], 3, "#ffd040")
        else:
            foot = [(x - 0.2, 0.5), (x + 0.2, 0.5), (x + 0.27, 0.2), (x + 0.22, 0.0), (x - 0.22, 0.0), (x - 0.27, 0.2)]
            body += shape(b, foot, col, x - 0.08, 0.4, 0.9,
                          hi=E(*b.q(x - 0.1, 0.32), 8, 5, light_of(col)) if col != "#ffffff" else E(*b.q(x - 0.1, 0.32), 8, 5, "#fff6fa"))
            body += shape(b, [(x - 0.25, 0.1), (x + 0.25, 0.1), (x + 0.23, -0.03), (x - 0.23, -0.03)],
                          p.get("accent", darker(col, 0.7)) if kind == "sneaker" else darker(col, 0.7), x, 0.05, 0.9, t=0.15)
            if kind == "sneaker":
                for y in (0.42, 0.33):
                    body += P(sm(b, [(x - 0.1, y), (x + 0.1, y - 0.02)], False), "none", p["accent"], 4)
                q = b.q(x + sx * 0.16, 0.22)
                body += C(q[0], q[1], 5, p["accent"])
            if kind == "maryjane":
                body += P(sm(b, [(x - 0.2, 0.42), (x + 0.2, 0.46)], False), "none", darker(col, 0.75), 7)
                q = b.q(x + sx * 0.16, 0.45)
                body += C(q[0], q[1], 5, "#f3d36a", "#b08a20", 1.5)
            if kind == "flat":
                body += bow(b, x, 0.42, 0.09, "#ffffff", tails=False)
        wpart(skin, f"SHOES_{side}", f"{res}/SHOES_{side}", b, body)


# ----------------------------------------------------------------------------------------------
# head accessories, glasses

TOPY = FACE_CY + 2.2


def draw_head_acc(skin, res, name):
    if name == "Ribbon01":
        b = Box(0.3, TOPY - 1.2, 2.1, TOPY + 0.25)
        body = bow(b, 1.15, TOPY - 0.5, 0.5, "#ff6f9a")
    elif name == "Tiara01":
        b = Box(-0.9, TOPY - 0.55, 0.9, TOPY + 0.35)
        pts = [(-0.75, TOPY - 0.42), (-0.55, TOPY - 0.05), (-0.3, TOPY - 0.22), (0, TOPY + 0.22), (0.3, TOPY - 0.22),
               (0.55, TOPY - 0.05), (0.75, TOPY - 0.42), (0, TOPY - 0.3)]
        body = shape(b, pts, "#f6d25c", -0.3, TOPY - 0.1, 0.9, t=0.05, line="#b8902a")
        for x, y, c in ((0, TOPY - 0.1, "#ff7ab0"), (-0.5, TOPY - 0.25, "#8fd0f8"), (0.5, TOPY - 0.25, "#8fd0f8")):
            q = b.q(x, y)
            body += C(q[0], q[1], 8 if x == 0 else 6, c, "#b8902a", 2) + C(q[0] - 2, q[1] - 2, 2.5, "#ffffff")
    elif name == "FlowerCrown01":
        b = Box(-2.3, TOPY - 1.5, 2.3, TOPY + 0.1)
        body = ""
        cols = ["#ff8fb8", "#ffffff", "#ffd86b", "#b9a2f0", "#ff8fb8", "#ffffff", "#ffd86b"]
        for i in range(9):
            a = math.radians(165 - 150 * i / 8)
            x, y = 1.9 * math.cos(a), TOPY - 1.35 + 0.95 * math.sin(a)
            q = b.q(x, y)
            if i % 2 == 1:
                body += E(q[0], q[1] + 10, 14, 7, "#7cc47a", "#4e9a50", 2, f'transform="rotate({int(math.degrees(a)) - 90} {f1(q[0])} {f1(q[1] + 10)})"')
            c = cols[i % len(cols)]
            for k in range(5):
                aa = math.radians(k * 72 - 90)
                body += C(q[0] + 15 * math.cos(aa), q[1] + 15 * math.sin(aa), 12, c, line_of(c), 2)
            body += C(q[0], q[1], 8, "#ffd040", "#d09020", 1.5)
    elif name == "CatEars01":
        b = Box(-2.0, TOPY - 0.7, 2.0, TOPY + 0.6)
        body = ""
        for sx in (-1, 1):
            pts = [(sx * 0.7, TOPY - 0.45), (sx * 1.25, TOPY + 0.5), (sx * 1.65, TOPY - 0.6)]
            body += shape(b, pts, "#5a4a5e", sx * 1.1, TOPY, 0.9, t=0.25)
            inner = [(sx * 0.92, TOPY - 0.4), (sx * 1.25, TOPY + 0.25), (sx * 1.45, TOPY - 0.45)]
            body += P(smooth_d(b.qs(inner), True, 0.25), "#f7a8c4")
    elif name == "Beret01":
        TB = TOPY - 0.3
        b = Box(-1.9, TB - 0.7, 1.6, TB + 0.45)
        pts = [(-1.75, TB - 0.45), (-1.2, TB + 0.2), (0, TB + 0.35), (1.3, TB + 0.0), (1.45, TB - 0.45),
               (0, TB - 0.55)]
        body = shape(b, pts, "#d9455a", -0.7, TB + 0.1, 0.92, hi=hi_stroke(b, [(-1.1, TB + 0.05), (-0.3, TB + 0.22)], "#d9455a", 7))
        q = b.q(-0.1, TB + 0.38)
        body += E(q[0], q[1], 6, 8, "#b8304a")
    elif name == "Headband01":
        b = Box(-2.1, TOPY - 1.2, 2.1, TOPY + 0.15)
        pts = [(-1.95, TOPY - 1.05), (-1.2, TOPY - 0.25), (0, TOPY + 0.02), (1.2, TOPY - 0.25), (1.95, TOPY - 1.05)]
        body = P(smooth_d(b.qs(pts), False), "none", "#b8304a", 18) + P(smooth_d(b.qs(pts), False), "none", "#ff6f8a", 12)
        body += bow(b, 0.9, TOPY - 0.32, 0.32, "#ff6f8a")
    elif name == "Crown01":
        b = Box(-0.9, TOPY - 0.45, 0.9, TOPY + 0.75)
        pts = [(-0.7, TOPY - 0.3), (-0.78, TOPY + 0.55), (-0.38, TOPY + 0.2), (0, TOPY + 0.68), (0.38, TOPY + 0.2),
               (0.78, TOPY + 0.55), (0.7, TOPY - 0.3)]
        body = shape(b, pts, "#f6d25c", -0.3, TOPY + 0.1, 0.9, t=0.05, line="#b8902a")
        for x, c in ((-0.4, "#8fd0f8"), (0, "#ff5c93"), (0.4, "#8fd0f8")):
            q = b.q(x, TOPY - 0.1)
            body += C(q[0], q[1], 7, c, "#b8902a", 2)
    elif name == "BunnyEars01":
        b = Box(-1.5, TOPY - 0.6, 1.5, TOPY + 1.5)
        body = ""
        for sx in (-1, 1):
            pts = [(sx * 0.35, TOPY - 0.4), (sx * 0.55, TOPY + 1.35), (sx * 0.95, TOPY + 1.3), (sx * 0.9, TOPY - 0.4)]
            body += shape(b, pts, "#ffffff", sx * 0.6, TOPY + 0.8, 0.9, t=0.45, line="#c8b8c8")
            inner = [(sx * 0.5, TOPY - 0.2), (sx * 0.62, TOPY + 1.1), (sx * 0.82, TOPY + 1.05), (sx * 0.78, TOPY - 0.2)]
            body += P(smooth_d(b.qs(inner), True, 0.45), "#f7a8c4")
    elif name == "SunHat01":
        TB = TOPY - 0.35
        b = Box(-2.6, TB - 0.55, 2.6, TB + 1.0)
        brim = [(-2.5, TB - 0.3), (0, TB + 0.05), (2.5, TB - 0.3), (0, TB - 0.5)]
        body = shape(b, brim, "#f3d99a", -0.8, TB - 0.1, 0.93, t=0.45, line="#b8944a")
        top = [(-1.2, TB - 0.05), (-1.0, TB + 0.75), (1.0, TB + 0.75), (1.2, TB - 0.05)]
        body += shape(b, top, "#f3d99a", -0.4, TB + 0.5, 0.92, t=0.3, line="#b8944a")
        body += P(sm(b, [(-1.18, TB + 0.12), (1.18, TB + 0.12)], False), "none", "#ff8a9a", 12)
    elif name == "FlowerClip01":
        b = Box(0.8, FACE_CY + 0.9, 1.9, FACE_CY + 2.0)
        q = b.q(1.35, FACE_CY + 1.45)
        body = ""
        for k in range(5):
            aa = math.radians(k * 72 - 90)
            body += C(q[0] + 22 * math.cos(aa), q[1] + 22 * math.sin(aa), 18, "#ff8fb8", "#c0507a", 2.5)
        body += C(q[0], q[1], 12, "#ffd040", "#d09020", 2)
    else:  # StarClip01
        b = Box(-1.9, FACE_CY + 0.8, -0.9, FACE_CY + 1.8)
        q = b.q(-1.4, FACE_CY + 1.3)
        body = P(poly_d(star_pts(q[0], q[1], 42, 18)), "#ffd84a", "#c89a20", 3.5)
        body += P(poly_d(star_pts(q[0] - 3, q[1] - 3, 26, 11)), lighter("#ffd84a", 0.5))
        body += C(q[0] - 14, q[1] - 14, 4, "#ffffff")
    wpart(skin, "HEAD_ACC", f"{res}/HEAD_ACC", b, body)


def draw_glasses(skin, res, name):
    ey = FACE_CY - 0.4
    b = Box(-1.55, ey - 0.75, 1.55, ey + 0.75)
    body = ""
    if name == "RoundGlasses01":
        fr = "#8a5a3c"
        for sx in (-1, 1):
            q = b.q(sx * 0.82, ey)
            body += C(q[0], q[1], 56, "#ffffff", extra='opacity="0.18"') + C(q[0], q[1], 56, "none", fr, 5)
            body += P(f"M{f1(q[0] - 30)} {f1(q[1] - 30)} L{f1(q[0] - 12)} {f1(q[1] - 44)}", "none", "#ffffff", 5, 'opacity="0.8"')
        body += P(sm(b, [(-0.28, ey + 0.12), (0, ey + 0.2), (0.28, ey + 0.12)], False), "none", fr, 5)
    elif name == "Sunglasses01":
        for sx in (-1, 1):
            pts = [(sx * 0.26, ey + 0.4), (sx * 1.4, ey + 0.42), (sx * 1.3, ey - 0.25), (sx * 0.85, ey - 0.45),
                   (sx * 0.38, ey - 0.2)]
            d = smooth_d(b.qs(pts), True, 0.35)
            body += P(d, "#2c2838", extra='opacity="0.92"') + P(d, "none", "#111018", 5)
            q = b.q(sx * 0.82 - 0.25, ey + 0.18)
            body += P(f"M{f1(q[0])} {f1(q[1])} L{f1(q[0] + 22)} {f1(q[1] - 12)}", "none", "#ffffff", 6, 'opacity="0.7"')
        body += P(sm(b, [(-0.28, ey + 0.3), (0.28, ey + 0.3)], False), "none", "#111018", 6)
    elif name == "HeartShades01":
        for sx in (-1, 1):
            q = b.q(sx * 0.82, ey + 0.05)
            d = heart_d(q[0], q[1], 52)
            body += P(d, "#ff5c93", extra='opacity="0.7"') + P(d, "none", "#d02a6a", 5)
            body += E(q[0] - 22, q[1] - 18, 9, 6, "#ffffff", extra='opacity="0.85"')
        body += P(sm(b, [(-0.3, ey + 0.22), (0, ey + 0.3), (0.3, ey + 0.22)], False), "none", "#d02a6a", 5)
    elif name == "CatEyeGlasses01":
        fr = "#c0306a"
        for sx in (-1, 1):
            pts = [(sx * 0.3, ey + 0.25), (sx * 0.85, ey + 0.35), (sx * 1.42, ey + 0.55), (sx * 1.25, ey - 0.3),
                   (sx * 0.8, ey - 0.42), (sx * 0.4, ey - 0.25)]
            d = smooth_d(b.qs(pts), True, 0.35)
            body += P(d, "#ffffff", extra='opacity="0.2"') + P(d, "none", fr, 6)
        body += P(sm(b, [(-0.3, ey + 0.18), (0, ey + 0.26), (0.3, ey + 0.18)], False), "none", fr, 5)
    elif name == "SquareGlasses01":
        fr = "#3c3e5a"
        for sx in (-1, 1):
            q1, q2 = b.q(sx * 0.82 - 0.52, ey + 0.4), b.q(sx * 0.82 + 0.52, ey - 0.4)
            body += R(q1[0], q1[1], q2[0] - q1[0], q2[1] - q1[1], 14, "#ffffff", fr, 6, 'fill-opacity="0.18"')
        body += P(sm(b, [(-0.3, ey + 0.12), (0.3, ey + 0.12)], False), "none", fr, 6)
    elif name == "ShellShades01":
        for sx in (-1, 1):
            q = b.q(sx * 0.82, ey)
            d = E(q[0], q[1] + 4, 58, 46, "#7fd0f0", "#2a80a8", 5, 'fill-opacity="0.75"')
            body += d + E(q[0] - 24, q[1] - 14, 12, 7, "#ffffff", extra='opacity="0.8"')
        body += P(sm(b, [(-0.3, ey + 0.15), (0.3, ey + 0.15)], False), "none", "#2a80a8", 6)
    else:  # StarGlasses01
        for sx in (-1, 1):
            q = b.q(sx * 0.82, ey)
            d = poly_d(star_pts(q[0], q[1], 68, 36))
            body += P(d, "#fff3a0", extra='opacity="0.45"') + P(d, "none", "#f0a020", 5.5)
        body += P(sm(b, [(-0.3, ey + 0.15), (0, ey + 0.24), (0.3, ey + 0.15)], False), "none", "#f0a020", 5)
    wpart(skin, "GLASSES", f"{res}/GLASSES", b, body)


# ----------------------------------------------------------------------------------------------
# bags and back pieces


def strap(b, a, z, col, sw=7):
    return P(sm(b, [a, ((a[0] + z[0]) / 2, (a[1] + z[1]) / 2 - 0.05), z], False), "none", darker(col, 0.8), sw + 3) + \
        P(sm(b, [a, ((a[0] + z[0]) / 2, (a[1] + z[1]) / 2 - 0.05), z], False), "none", col, sw)


def draw_bag(skin, res, name):
    if name == "Backpack01":
        # the pack behind the back shows its rounded top corners over the shoulders; in front only
        # the straps and a chest strap with its buckle, so it reads as a backpack, not a vest
        col, strap_col = "#8f86d8", "#5f56a8"
        b = Box(-1.15, 4.95, 1.15, 7.3)
        pts = [(-0.98, 6.75), (-0.8, 7.12), (0, 7.2), (0.8, 7.12), (0.98, 6.75), (1.02, 5.3), (0.9, 5.1),
               (-0.9, 5.1), (-1.02, 5.3)]
        body = shape(b, pts, col, -0.4, 6.8, 0.92, t=0.35, hi=hi_stroke(b, [(-0.7, 6.95), (-0.2, 7.08)], col, 6))
        body += P(sm(b, [(-0.88, 6.8), (0, 6.92), (0.88, 6.8)], False), "none", "#f3d36a", 3, 'stroke-dasharray="6 5"')
        wpart(skin, "BAG_BACK", f"{res}/BAG_BACK", b, body)
        b = Box(-0.8, 5.1, 0.8, 7.05)
        body = ""
        for sx in (-1, 1):
            body += strap(b, (sx * 0.4, 6.95), (sx * 0.5, 5.3), strap_col, 8)
            q = b.q(sx * 0.48, 5.6)
            body += R(q[0] - 8, q[1] - 5, 16, 10, 3, "#f3d36a", "#b08a20", 1.5)
        body += P(sm(b, [(-0.42, 6.15), (0.42, 6.15)], False), "none", darker(strap_col, 0.8), 8)
        body += P(sm(b, [(-0.42, 6.15), (0.42, 6.15)], False), "none", strap_col, 5)
        q = b.q(0, 6.15)
        body += R(q[0] - 9, q[1] - 7, 18, 14, 4, "#f3d36a", "#b08a20", 2)
        wpart(skin, "BAG", f"{res}/BAG", b, body)
        return
    if name == "Handbag01":
        col, cx, cy, w, h = "#9a6ad8", -0.95, 4.55, 0.62, 0.5
    elif name == "ShellPurse01":
        col, cx, cy, w, h = "#7fd0e0", -0.95, 4.55, 0.58, 0.46
    elif name == "StarPouch01":
        col, cx, cy, w, h = "#3c3e8a", 0.95, 4.6, 0.6, 0.55
    elif name == "CandyBag01":
        col, cx, cy, w, h = "#ff9ac8", -0.98, 4.55, 0.66, 0.52
    elif name == "Satchel01":
        col, cx, cy, w, h = "#b07a4a", 0.95, 4.6, 0.8, 0.62
    else:
        col, cx, cy, w, h = "#ffffff", 0.98, 4.6, 0.72, 0.62
    sx = 1 if cx > 0 else -1
    b = Box(min(cx - w / 2 - 0.1, -0.6), cy - h / 2 - 0.12, max(cx + w / 2 + 0.1, 0.6), 7.05)
    body = strap(b, (-sx * 0.42, 6.95), (cx - sx * w * 0.25, cy + h * 0.45), darker(col, 0.9) if col != "#ffffff" else "#f7a8c4", 6)
    if name == "BunnyBag01":
        for ex in (-0.16, 0.16):
            pts = [(cx + ex - 0.08, cy + h * 0.4), (cx + ex - 0.07, cy + h * 0.4 + 0.4), (cx + ex + 0.07, cy + h * 0.4 + 0.4),
                   (cx + ex + 0.08, cy + h * 0.4)]
            body += shape(b, pts, col, cx + ex, cy + h * 0.6, 0.9, line="#c8b8c8")
            body += P(smooth_d(b.qs([(cx + ex - 0.035, cy + h * 0.45), (cx + ex, cy + h * 0.4 + 0.33),
                                     (cx + ex + 0.035, cy + h * 0.45)]), True), "#f7a8c4")
    pts = [(cx - w / 2, cy + h / 2), (cx + w / 2, cy + h / 2), (cx + w / 2 + 0.03, cy - h / 2), (cx - w / 2 - 0.03, cy - h / 2)]
    body += shape(b, pts, col, cx - w * 0.2, cy + h * 0.3, 0.9, t=0.3 if name != "Satchel01" else 0.15,
                  line="#c8b8c8" if col == "#ffffff" else None)
    if name == "Satchel01":
        flap = [(cx - w / 2, cy + h / 2), (cx + w / 2, cy + h / 2), (cx + w / 2, cy + 0.02), (cx - w / 2, cy + 0.02)]
        body += shape(b, flap, darker(col, 0.9), cx - 0.1, cy + 0.25, 0.9, t=0.1)
        q = b.q(cx, cy + 0.02)
        body += R(q[0] - 7, q[1] - 5, 14, 12, 3, "#f3d36a", "#b08a20", 1.5)
    elif name == "BunnyBag01":
        for ex in (-0.13, 0.13):
            q = b.q(cx + ex, cy + 0.05)
            body += C(q[0], q[1], 4.5, "#3b2432")
        q = b.q(cx, cy - 0.06)
        body += E(q[0], q[1], 5, 3.5, "#f78fb3")
    elif name == "StarPouch01":
        q = b.q(cx, cy)
        body += P(poly_d(star_pts(q[0], q[1], 17, 7)), "#fff27a", "#c89a20", 2)
    elif name == "ShellPurse01":
        for k in (-0.16, 0, 0.16):
            body += P(sm(b, [(cx, cy - h * 0.42), (cx + k, cy + h * 0.4)], False), "none", darker(col, 0.75), 2.5)
    elif name == "CandyBag01":
        body += motifs(b, pts, "dots", "#ffffff", step=0.16, size=0.03)
        body += bow(b, cx, cy + h * 0.45, 0.09, "#7fd0f0", tails=False)
    else:
        q = b.q(cx, cy + 0.05)
        body += bow(b, cx, cy + 0.1, 0.1, "#ffffff", tails=False)
    wpart(skin, "BAG", f"{res}/BAG", b, body)


def draw_back(skin, res, name):
    if name in ("BowBack01", "BigBow01"):
        b = Box(-1.95, 3.2, 1.95, 6.4)
        body = bow(b, 0, 5.35, 1.0, "#ff8fb8" if name == "BowBack01" else "#8fd0f8")
    elif name in ("FairyWings01", "ButterflyWings01"):
        # wide, high wings whose tips reach out past any hair, two lobes a side with veins
        b = Box(-3.5, 4.1, 3.5, 9.3)
        body = ""
        for sx in (-1, 1):
            up = [(sx * 0.25, 6.7), (sx * 1.0, 8.2), (sx * 2.2, 9.05), (sx * 3.3, 9.1), (sx * 3.35, 8.3),
                  (sx * 2.8, 7.2), (sx * 1.6, 6.45), (sx * 0.4, 6.3)]
            lo = [(sx * 0.3, 6.15), (sx * 1.5, 5.9), (sx * 2.55, 5.35), (sx * 2.7, 4.6), (sx * 2.0, 4.3),
                  (sx * 1.0, 4.9), (sx * 0.3, 5.7)]
            cols = ((lo, "#f7a8df", "#b0509a"), (up, "#8fdcf2", "#3f8fb8"))
            if name == "ButterflyWings01":
                cols = ((lo, "#ffd27a", "#b87a20"), (up, "#ff9a6a", "#b8502a"))
            for pts, c, edge in cols:
                d = smooth_d(b.qs(pts), True, 0.5)
                x0, y0 = b.q(sx * 0.3, 6.4)
                x1, y1 = b.q(pts[3][0], pts[3][1])
                gid, gdef = lin_grad(x0, y0, x1, y1, [(0, lighter(c, 0.5)), (1, c)])
                body += gdef + P(d, f"url(#{gid})", extra='opacity="0.88"') + P(d, "none", edge, 4.5)
                for k in (2, 3, 4):  # veins from the root out to the rim
                    body += P(sm(b, [(sx * 0.35, (pts[0][1] + pts[-1][1]) / 2),
                                     ((pts[k][0] + sx * 0.35) / 2, (pts[k][1] + pts[0][1]) / 2 + 0.05), pts[k]], False),
                              "none", "#ffffff", 3, 'opacity="0.85"')
            for x, y, r in ((2.6, 8.5, 11), (1.7, 7.6, 7), (2.1, 4.95, 8)):
                q = b.q(sx * x, y)
                body += P(poly_d(star_pts(q[0], q[1], r, r * 0.4, 4)), "#ffffff", extra='opacity="0.95"')
    elif name == "AngelWings01":
        b = Box(-3.1, 4.4, 3.1, 8.4)
        body = ""
        for sx in (-1, 1):
            pts = [(sx * 0.3, 6.4), (sx * 1.3, 7.9), (sx * 2.5, 8.2), (sx * 2.95, 7.4), (sx * 2.7, 6.0),
                   (sx * 2.1, 4.6), (sx * 1.4, 5.2), (sx * 0.3, 5.6)]
            body += shape(b, pts, "#ffffff", sx * 1.2, 7.3, 0.92, line="#8f86b8", shadow="#dcd6f0")
            for k in range(4):
                y = 6.9 - 0.45 * k
                body += P(sm(b, [(sx * (0.6 + 0.1 * k), y), (sx * (1.9 - 0.05 * k), y - 0.35), (sx * (2.5 - 0.15 * k), y - 0.85)],
                             False), "none", "#b4aed4", 3)
    else:  # Cape01, StarCape01
        col = "#c83a5a" if name == "Cape01" else "#34386e"
        b = Box(-1.5, 1.9, 1.5, 7.2)
        pts = [(-0.5, 7.0), (0.5, 7.0), (1.1, 5.0), (1.4, 2.1), (0.5, 2.3), (0, 2.1), (-0.5, 2.3), (-1.4, 2.1), (-1.1, 5.0)]
        body = shape(b, pts, col, -0.5, 6.5, 0.94, t=0.4, hi=hi_stroke(b, [(-0.9, 5.4), (-1.15, 3.0)], col, 7))
        for x in (-0.75, -0.3, 0.3, 0.75):  # folds falling from the shoulders
            body += P(sm(b, [(x * 0.55, 6.6), (x * 0.9, 4.6), (x * 1.15, 2.45)], False), "none", shadow_of(col), 4)
        if name == "StarCape01":
            body += motifs(b, pts, "stars", "#fff3a0", step=0.5, size=0.08)
        # the collar with its clasp, where the cape ties at the neck
        collar_pts = [(-0.62, 7.05), (0.62, 7.05), (0.55, 6.72), (0, 6.62), (-0.55, 6.72)]
        body += shape(b, collar_pts, lighter(col, 0.25), -0.2, 7.0, 0.9, t=0.3)
        q = b.q(0, 6.8)
        body += C(q[0], q[1], 9, "#f3d36a", "#b08a20", 2.5)
        body += P(smooth_d(b.qs([(1.4, 2.15), (0.5, 2.35), (0, 2.15), (-0.5, 2.35), (-1.4, 2.15)]), False), "none", "#f3d36a", 7)
    wpart(skin, "BACK", f"{res}/BACK", b, body)


# ----------------------------------------------------------------------------------------------


def item(cat, name, idx):
    skin = f"{cat}/{name}"
    res = f"DollArt/{cat}/{name}"
    if cat == "08_Shirt":
        draw_top(skin, res, "SHIRT", SHIRTS.get(name, SHIRTS["Tee01"]))
    elif cat == "07_Dress":
        draw_dress(skin, res, DRESSES.get(name, DRESSES["Sundress01"]), name)
    elif cat == "09_Jacket":
        draw_jacket(skin, res, JACKETS.get(name, JACKETS["Cardigan01"]))
    elif cat == "10_Skirt":
        draw_skirt(skin, res, "SKIRT", SKIRTS.get(name, SKIRTS["Pleated01"]))
    elif cat == "11_Pants":
        draw_pants(skin, res, PANTS.get(name, PANTS["Shorts01"]))
    elif cat == "12_Socks":
        draw_socks(skin, res, SOCKS.get(name, SOCKS["AnkleSocks01"]))
    elif cat == "13_Shoes":
        draw_shoes(skin, res, SHOES.get(name, SHOES["Sneakers01"]))
    elif cat == "14_HeadAccs":
        draw_head_acc(skin, res, name)
    elif cat == "15_Glasses":
        draw_glasses(skin, res, name)
    elif cat == "16_Bag":
        draw_bag(skin, res, name)
    elif cat == "17_Back":
        draw_back(skin, res, name)
