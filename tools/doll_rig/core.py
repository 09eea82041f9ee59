"""Shared pieces of the doll generator: colours, SVG snippets, the skeleton's bones and slots,
attachments placed in bone space (or by their place in the setup pose) and a composer that lays
attachments out in the setup pose, for previews and thumbnails.

Units: skeleton units (1 unit = 100 logical px), origin between the feet, y up. Pictures are
drawn at PPU px per unit with y down, each in its own small view box.
"""
import math
import re

PPU = 100

# ----------------------------------------------------------------------------------------------
# colours


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def darker(h, f):
    """f in 0..1: 1 keeps the colour; the hue leans a little to violet, as anime shadows do."""
    r, g, b = hex2rgb(h)
    return rgb2hex((r * f * 0.97, g * f * 0.95, b * f * 1.02 + 4))


def lighter(h, t):
    """t in 0..1 towards white."""
    return rgb2hex([v + (255 - v) * t for v in hex2rgb(h)])


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex([x + (y - x) * t for x, y in zip(ca, cb)])


def multiply(h, tint):
    return rgb2hex([a * b / 255 for a, b in zip(hex2rgb(h), tint)])


def line_of(fill):
    return darker(fill, 0.62)


def shadow_of(fill):
    return darker(fill, 0.84)


def light_of(fill):
    return lighter(fill, 0.5)


# Tinted parts: white and greys, multiplied by the slot colour.
SKIN, SKIN_SD, SKIN_LINE = "#ffffff", "#f2dcdc", "#c98f8f"
HAIR, HAIR_SD, HAIR_LINE, HAIR_HI = "#e2e0e6", "#bdb8c6", "#837c8e", "#ffffff"

# ----------------------------------------------------------------------------------------------
# SVG snippets (px, y down)

_uid = [0]


def uid(prefix="g"):
    _uid[0] += 1
    return f"{prefix}{_uid[0]}"


def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".") if abs(v) < 1e6 else str(v)


def P(d, fill="none", stroke=None, sw=3.5, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f1(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + f" {extra}/>"


def E(cx, cy, rx, ry, fill="none", stroke=None, sw=3.5, extra=""):
    s = f'<ellipse cx="{f1(cx)}" cy="{f1(cy)}" rx="{f1(rx)}" ry="{f1(ry)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f1(sw)}"'
    return s + f" {extra}/>"


def C(cx, cy, r, fill="none", stroke=None, sw=3.5, extra=""):
    return E(cx, cy, r, r, fill, stroke, sw, extra)


def R(x, y, w, h, rx, fill="none", stroke=None, sw=3.5, extra=""):
    s = f'<rect x="{f1(x)}" y="{f1(y)}" width="{f1(w)}" height="{f1(h)}" rx="{f1(rx)}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f1(sw)}"'
    return s + f" {extra}/>"


def poly_d(pts, close=True):
    return "M" + " L".join(f"{f1(x)} {f1(y)}" for x, y in pts) + (" Z" if close else "")


def smooth_d(pts, close=True, t=0.5):
    """A closed (or open) Catmull-Rom curve through pts as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly_d(pts, close)
    out = [f"M{f1(pts[0][0])} {f1(pts[0][1])}"]
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if close or i > 0 else pts[i]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if close or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
        out.append(f"C{f1(c1[0])} {f1(c1[1])} {f1(c2[0])} {f1(c2[1])} {f1(p2[0])} {f1(p2[1])}")
    return " ".join(out) + (" Z" if close else "")


def lin_grad(x1, y1, x2, y2, stops):
    gid = uid("lg")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return gid, (f'<defs><linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{f1(x1)}" '
                 f'y1="{f1(y1)}" x2="{f1(x2)}" y2="{f1(y2)}">{s}</linearGradient></defs>')


def shaded(d, fill, ax, ay, k=0.9, line=None, sw=3.5, shadow=None, hi=None, extra=""):
    """A flat shape with one shadow tone: the shape in its shadow colour, the lit copy scaled by
    k about (ax, ay) (a point inside, towards the top left, where the light comes from), the
    outline on top. Convex shapes keep the lit copy inside their outline."""
    line = line or line_of(fill)
    shadow = shadow or shadow_of(fill)
    t = f"matrix({k} 0 0 {k} {f1(ax * (1 - k))} {f1(ay * (1 - k))})"
    s = P(d, shadow, extra=extra)
    s += f'<g transform="{t}">' + P(d, fill, extra=extra) + "</g>"
    if hi:
        s += hi
    s += P(d, "none", line, sw, extra=extra)
    return s


def ellipse_pts(cx, cy, rx, ry, a0=0, a1=360, n=40):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def ellipse_below(cx, cy, rx, ry, ycut, n=60):
    """The part of an ellipse below y = ycut (y down) as polygon points."""
    pts = []
    for i in range(n + 1):
        a = math.radians(-90 + 360 * i / n)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        if y >= ycut:
            pts.append((x, y))
    dy = (ycut - cy) / ry
    if -1 < dy < 1:
        dx = rx * math.sqrt(1 - dy * dy)
        pts = [(cx + dx, ycut)] + pts + [(cx - dx, ycut)]
    return pts


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    return [(cx + (r_out if k % 2 == 0 else r_in) * math.cos(math.radians(rot + k * 180 / n)),
             cy + (r_out if k % 2 == 0 else r_in) * math.sin(math.radians(rot + k * 180 / n)))
            for k in range(2 * n)]


def heart_d(cx, cy, s):
    return (f"M{f1(cx)} {f1(cy + 0.9 * s)} C{f1(cx - 1.3 * s)} {f1(cy + 0.1 * s)} {f1(cx - 1.0 * s)} "
            f"{f1(cy - 0.95 * s)} {f1(cx)} {f1(cy - 0.45 * s)} C{f1(cx + 1.0 * s)} {f1(cy - 0.95 * s)} "
            f"{f1(cx + 1.3 * s)} {f1(cy + 0.1 * s)} {f1(cx)} {f1(cy + 0.9 * s)} Z")


# ----------------------------------------------------------------------------------------------
# 2D affine matrices [a, b, c, d, e, f]: (x, y) -> (a x + c y + e, b x + d y + f)


def mat(a=1, b=0, c=0, d=1, e=0, f=0):
    return [a, b, c, d, e, f]


def mul(m, n):
    a, b, c, d, e, f = m
    A, B, Cc, D, Ee, F = n
    return [a * A + c * B, b * A + d * B, a * Cc + c * D, b * Cc + d * D,
            a * Ee + c * F + e, b * Ee + d * F + f]


def trs(x, y, rot=0, sx=1, sy=1):
    r = math.radians(rot)
    co, si = math.cos(r), math.sin(r)
    return [co * sx, si * sx, -si * sy, co * sy, x, y]


def inv(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return [ia, ib, ic, id_, -(ia * e + ic * f), -(ib * e + id_ * f)]


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


# ----------------------------------------------------------------------------------------------
# skeleton

HEAD_CY = 1.5  # centre of the face above the head bone
NECK_LEN = 2.55  # torso bone to neck bone: a short neck shows between the collar and the chin
HEAD_Y = 4.3 + 0.1 + NECK_LEN + 0.45  # world y of the head bone in the setup pose
FACE_CY = HEAD_Y + HEAD_CY  # world y of the face centre: 8.9
OLD_FACE_CY = 8.65  # drawings placed against the face before the neck grew


def fy(v):
    """A world height that was measured against the old face centre, moved with the head."""
    return v - OLD_FACE_CY + FACE_CY

BONES = [
    # name, parent, x, y, rotation
    ("root", None, 0, 0, 0),
    ("hip", "root", 0, 4.3, 0),
    ("torso", "hip", 0, 0.1, 0),
    ("neck", "torso", 0, NECK_LEN, 0),
    ("head", "neck", 0, 0.45, 0),
    ("hair_back", "head", 0, 2.7, 0),
    ("hair_front", "head", 0, 2.8, 0),
    ("tail_L", "head", -1.55, 2.1, 0),
    ("tail_R", "head", 1.55, 2.1, 0),
    ("leg_L", "hip", -0.36, 0, 0),
    ("leg_R", "hip", 0.36, 0, 0),
    ("foot_L", "leg_L", 0, -4.05, 0),
    ("foot_R", "leg_R", 0, -4.05, 0),
    ("arm_L", "torso", -0.72, 2.2, -9),
    ("forearm_L", "arm_L", 0, -1.25, 15),
    ("hand_L", "forearm_L", 0, -1.1, 0),
    ("arm_R", "torso", 0.72, 2.2, 9),
    ("forearm_R", "arm_R", 0, -1.25, -15),
    ("hand_R", "forearm_R", 0, -1.1, 0),
]

HAND_SLOTS_L = ["HAND_Pose01_01_L1", "HAND_Pose01_02_L1", "HAND_Pose02_L2", "HAND_Anim03_L"]
HAND_SLOTS_R = ["HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R", "HAND_Pose03_R",
                "HAND_Anim01_R", "HAND_Anim02_R", "HAND_Anim03_R"]


def _arm_slots(side, b_arm, b_fore, b_hand, skin_slots, hand_slots):
    out = [(s, b_arm if s.startswith("SHOULDER") else b_fore, s) for s in skin_slots]
    out += [(s, b_hand, s if not s.startswith("HAND_Anim") and s != "HAND_Pose03_R" else "")
            for s in hand_slots]
    for layer in ("SHIRT", "DRESS", "JACKET"):
        out += [(f"SLEEVE_{layer}_{side}", b_arm, f"SLEEVE_{layer}_{side}"),
                (f"CUFF_{layer}_{side}", b_fore, f"CUFF_{layer}_{side}")]
    return out


# Draw order, back to front: (slot, bone, setup attachment).
SLOTS = (
    [("BACK", "torso", "BACK"), ("BAG_BACK", "torso", "BAG_BACK"),
     ("BackHair_02", "hair_back", "BackHair_02"), ("BackHair_02B", "hair_back", "BackHair_02B"),
     ("Pigtail_02_L", "tail_L", "Pigtail_02_L"), ("Pigtail_02_R", "tail_R", "Pigtail_02_R"),
     ("BackHair_01", "head", "BackHair_01"),
     ("Pigtail_01_L", "tail_L", "Pigtail_01_L"), ("Pigtail_01_R", "tail_R", "Pigtail_01_R"),
     ("LEG_L", "leg_L", "LEG_L"), ("LEG_R", "leg_R", "LEG_R"),
     ("KNEE_L", "leg_L", "KNEE_L"), ("KNEE_R", "leg_R", "KNEE_R"),
     ("SOCKS_L", "leg_L", "SOCKS_L"), ("SOCKS_R", "leg_R", "SOCKS_R"),
     ("SHOES_L", "foot_L", "SHOES_L"), ("SHOES_R", "foot_R", "SHOES_R"),
     ("PANTS", "hip", "PANTS"), ("SKIRT", "hip", "SKIRT"),
     ("TORSO", "torso", "TORSO"), ("SHIRT", "torso", "SHIRT"), ("DRESS", "torso", "DRESS"),
     ("JACKET", "torso", "JACKET"), ("BAG", "torso", "BAG")]
    + _arm_slots("L", "arm_L", "forearm_L", "hand_L",
                 ["SHOULDER_L1", "SHOULDER_L2", "FOREARM_L1", "FOREARM_L2"], HAND_SLOTS_L)
    + _arm_slots("R", "arm_R", "forearm_R", "hand_R", ["SHOULDER_R", "FOREARM_R"], HAND_SLOTS_R)
    + [("BAG_FRONT", "torso", "BAG_FRONT"),
       ("NeckSD", "neck", "NeckSD"), ("HEAD", "head", "HEAD"),
       ("Blush", "head", "Blush"), ("MOUTH", "head", "MOUTH"), ("EYES", "head", "EYES"),
       ("EYEBROWS", "head", "EYEBROWS"),
       ("Pigtail_Front_02_R", "head", "Pigtail_Front_02_R"),
       ("Pigtail_Front_02_L", "head", "Pigtail_Front_02_L"),
       ("Pigtail_Front_01_R", "head", "Pigtail_Front_01_R"),
       ("Pigtail_Front_01_L", "head", "Pigtail_Front_01_L"),
       ("BackHairFront", "head", "BackHairFront"), ("FrontHair_02B", "head", "FrontHair_02B"),
       ("FrontHair_02", "head", "FrontHair_02"), ("FrontHair_01", "hair_front", "FrontHair_01"),
       ("GLASSES", "head", "GLASSES"), ("HEAD_ACC", "head", "HEAD_ACC")]
)
SLOT_BONE = {s: b for s, b, _ in SLOTS}

_world = {}


def bone_world(name):
    if name in _world:
        return _world[name]
    for n, p, x, y, r in BONES:
        if n == name:
            m = trs(x, y, r)
            w = mul(bone_world(p), m) if p else m
            _world[name] = w
            return w
    raise KeyError(name)


# ----------------------------------------------------------------------------------------------
# pictures and skins

pictures = {}  # resource path -> (w px, h px, body)
skins = {}  # skin name -> {slot: {attachment name: fields}}


def picture(res, w, h, body):
    """w, h in px."""
    pictures[res] = (int(math.ceil(w)), int(math.ceil(h)), body)
    return res


def svg_text(res):
    W, H, body = pictures[res]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n{body}\n</svg>\n')


def attach(skin, slot, res, x, y, rot=0, name=None):
    """Places picture `res` with its centre at (x, y) (units, the slot's bone space)."""
    W, H, _ = pictures[res]
    skins.setdefault(skin, {}).setdefault(slot, {})[name or slot] = {
        "path": res, "x": round(x, 4), "y": round(y, 4), "rotation": round(rot, 3),
        "width": round(W / PPU, 4), "height": round(H / PPU, 4)}


def attach_world(skin, slot, res, wx, wy, wrot=0, name=None):
    """Places picture `res` with its centre at world (wx, wy), turned by wrot degrees, in the
    setup pose; stored relative to the slot's bone."""
    bm = bone_world(SLOT_BONE[slot])
    local = mul(inv(bm), trs(wx, wy, wrot))
    rot = math.degrees(math.atan2(local[1], local[0]))
    attach(skin, slot, res, local[4], local[5], rot, name)


def part(skin, slot, res, cx, cy, w, h, body, name=None, rot=0):
    """Draws a picture of w x h px and places its centre at world (cx, cy) units."""
    picture(res, w, h, body)
    attach_world(skin, slot, res, cx, cy, rot, name)


# ----------------------------------------------------------------------------------------------
# composer: attachments laid out in the setup pose as one SVG (previews, thumbnails)

_hex = re.compile(r"#[0-9a-fA-F]{6}\b")


def tinted(body, tint):
    if tint is None:
        return body
    return _hex.sub(lambda m: multiply(m.group(0), tint), body)


def placed(skin_names, tints=None, only_slots=None, skip=()):
    """[(slot index, matrix units->world for picture px, res, tint)] in draw order."""
    tints = tints or {}
    chosen = {}
    for sk in skin_names:
        for slot, atts in skins.get(sk, {}).items():
            for aname, a in atts.items():
                chosen[(slot, aname)] = a
    out = []
    for i, (slot, bone, setup) in enumerate(SLOTS):
        if only_slots is not None and slot not in only_slots:
            continue
        if slot in skip:
            continue
        a = chosen.get((slot, setup))
        if not a:
            continue
        W, H, _ = pictures[a["path"]]
        m = mul(bone_world(bone), trs(a["x"], a["y"], a["rotation"]))
        m = mul(m, [1 / PPU, 0, 0, -1 / PPU, -W / PPU / 2, H / PPU / 2])
        out.append((i, m, a["path"], tints.get(slot)))
    return out


def compose(items, size=None, scale=None, pad=0.06, box=None, background=None):
    """items from placed(); fits them into size px (square) or draws at scale px per unit.
    Returns (svg text, box)."""
    if box is None:
        xs, ys = [], []
        for _, m, res, _ in items:
            W, H, _ = pictures[res]
            for px, py in ((0, 0), (W, 0), (0, H), (W, H)):
                x, y = apply(m, px, py)
                xs.append(x)
                ys.append(y)
        box = (min(xs), min(ys), max(xs), max(ys))
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    if size:
        k = size * (1 - 2 * pad) / max(bw, bh)
        W = H = size
        ox = (size - bw * k) / 2
        oy = (size - bh * k) / 2
    else:
        k = scale
        W, H = int(bw * k) + 2, int(bh * k) + 2
        ox = oy = 1
    view = [k, 0, 0, -k, ox - x0 * k, oy + y1 * k]
    parts = []
    if background:
        parts.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{background}"/>')
    for _, m, res, tint in items:
        full = mul(view, m)
        body = tinted(pictures[res][2], tint)
        # ids must stay unique across pictures
        tag = uid("c")
        body = re.sub(r'id="([^"]+)"', lambda mm: f'id="{tag}{mm.group(1)}"', body)
        body = re.sub(r'url\(#([^)]+)\)', lambda mm: f'url(#{tag}{mm.group(1)})', body)
        parts.append(f'<g transform="matrix({" ".join(f"{v:.5f}" for v in full)})">{body}</g>')
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            + "\n".join(parts) + "\n</svg>\n")
    return text, box
