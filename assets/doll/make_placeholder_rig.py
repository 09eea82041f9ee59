#!/usr/bin/env python3
"""Writes the placeholder doll: assets/doll/doll.json and its plain-shape pictures under
assets/art/Doll/ (baked to PNG by tools/bake_svg). Covers every item of the default catalog
(assets/data/data_default.json). Run it again after the catalog changes:

    python3 assets/doll/make_placeholder_rig.py

Units: skeleton units = world units (1 unit = 100 logical px), origin between the feet, y up.
Pictures are drawn at 100 px per unit. Tinted parts (skin, blush, shading, hair) are white and
light grey so that slot colours give them their hue; clothes are drawn in colour.
"""
import hashlib
import json
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art", "Doll")
OUT = os.path.join(ROOT, "assets", "doll", "doll.json")
CATALOG = os.path.join(ROOT, "assets", "data", "data_default.json")
PPU = 100

# ----------------------------------------------------------------------------------------------
# colours


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def shade(h, f):  # f < 1 darker, f > 1 towards white
    c = hex2rgb(h)
    if f <= 1:
        return rgb2hex([v * f for v in c])
    t = f - 1
    return rgb2hex([v + (255 - v) * t for v in c])


def pick(name, options):
    n = int(hashlib.md5(name.encode()).hexdigest(), 16)
    return options[n % len(options)]


PALETTE = ["#f28cb1", "#8cc8f2", "#b89cf0", "#f2c46b", "#7fd6b0", "#f29a7a", "#6f8fe0",
           "#e86f8a", "#9be07a", "#f0e070", "#c07ad8", "#5fc0c8", "#ffffff", "#404a6a"]

WHITE, LINE, SHADE = "#ffffff", "#c9c2c6", "#e4dfe2"  # tinted parts

# ----------------------------------------------------------------------------------------------
# pictures

pictures = {}  # resource path -> svg text


def svg(path, w, h, body):
    """w, h in units; body in px, y down, box 0..w*PPU x 0..h*PPU."""
    W, H = int(round(w * PPU)), int(round(h * PPU))
    pictures[path] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
                      f'viewBox="0 0 {W} {H}">\n{body}\n</svg>\n')
    return W, H


def stroke_of(fill):
    return LINE if fill == WHITE else shade(fill, 0.7)


def ell(cx, cy, rx, ry, fill, sw=4, extra=""):
    return (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}" '
            f'stroke="{stroke_of(fill)}" stroke-width="{sw}" {extra}/>')


def rect(x, y, w, h, r, fill, sw=4, extra=""):
    return (f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{r:.1f}" '
            f'fill="{fill}" stroke="{stroke_of(fill)}" stroke-width="{sw}" {extra}/>')


def poly(points, fill, sw=4, extra=""):
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke_of(fill)}" stroke-width="{sw}" '
            f'stroke-linejoin="round" {extra}/>')


def path(d, fill, sw=4, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke_of(fill)}" stroke-width="{sw}" '
            f'stroke-linejoin="round" stroke-linecap="round" {extra}/>')


def shine(cx, cy, rx, ry):
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#ffffff" opacity="0.5"/>'


def shadow_rect(x, y, w, h, fill):
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{shade(fill, 0.8)}" opacity="0.5"/>'


# ----------------------------------------------------------------------------------------------
# skeleton

bones = [
    ("root", None, 0, 0, 0),
    ("hip", "root", 0, 4.3, 0),
    ("torso", "hip", 0, 0.1, 0),
    ("neck", "torso", 0, 2.55, 0),
    ("head", "neck", 0, 0.45, 0),
    ("leg_L", "hip", -0.42, 0, 0),
    ("leg_R", "hip", 0.42, 0, 0),
    ("foot_L", "leg_L", 0, -4.05, 0),
    ("foot_R", "leg_R", 0, -4.05, 0),
    ("arm_L", "torso", -0.95, 2.25, -8),
    ("forearm_L", "arm_L", 0, -1.6, 4),
    ("hand_L", "forearm_L", 0, -1.55, 0),
    ("arm_R", "torso", 0.95, 2.25, 8),
    ("forearm_R", "arm_R", 0, -1.6, -4),
    ("hand_R", "forearm_R", 0, -1.55, 0),
]

# draw order, back to front: (slot, bone, setup attachment)
SLOTS = [
    ("BACK", "torso", "BACK"),
    ("BackHair_02", "head", "BackHair_02"), ("BackHair_02B", "head", "BackHair_02B"),
    ("BackHair_01", "head", "BackHair_01"),
    ("Pigtail_02_L", "head", "Pigtail_02_L"), ("Pigtail_02_R", "head", "Pigtail_02_R"),
    ("Pigtail_01_L", "head", "Pigtail_01_L"), ("Pigtail_01_R", "head", "Pigtail_01_R"),
    ("LEG_L", "leg_L", "LEG_L"), ("LEG_R", "leg_R", "LEG_R"),
    ("KNEE_L", "leg_L", "KNEE_L"), ("KNEE_R", "leg_R", "KNEE_R"),
    ("SOCKS_L", "leg_L", "SOCKS_L"), ("SOCKS_R", "leg_R", "SOCKS_R"),
    ("SHOES_L", "foot_L", "SHOES_L"), ("SHOES_R", "foot_R", "SHOES_R"),
    ("PANTS", "hip", "PANTS"), ("SKIRT", "hip", "SKIRT"),
    ("TORSO", "torso", "TORSO"), ("SHIRT", "torso", "SHIRT"), ("DRESS", "torso", "DRESS"),
    ("JACKET", "torso", "JACKET"), ("BAG", "torso", "BAG"),
    # arms and hands of the poses
    ("SHOULDER_L1", "arm_L", "SHOULDER_L1"), ("SHOULDER_L2", "arm_L", "SHOULDER_L2"),
    ("FOREARM_L1", "forearm_L", "FOREARM_L1"), ("FOREARM_L2", "forearm_L", "FOREARM_L2"),
    ("HAND_Pose01_01_L1", "hand_L", "HAND_Pose01_01_L1"),
    ("HAND_Pose01_02_L1", "hand_L", "HAND_Pose01_02_L1"),
    ("HAND_Pose02_L2", "hand_L", "HAND_Pose02_L2"),
    ("HAND_Anim03_L", "hand_L", ""),
    ("SHOULDER_R", "arm_R", "SHOULDER_R"), ("FOREARM_R", "forearm_R", "FOREARM_R"),
    ("HAND_Pose01_01_R", "hand_R", "HAND_Pose01_01_R"),
    ("HAND_Pose01_02_R", "hand_R", "HAND_Pose01_02_R"),
    ("HAND_Pose02_R", "hand_R", "HAND_Pose02_R"), ("HAND_Pose03_R", "hand_R", ""),
    ("HAND_Anim01_R", "hand_R", ""), ("HAND_Anim02_R", "hand_R", ""), ("HAND_Anim03_R", "hand_R", ""),
    ("NeckSD", "neck", "NeckSD"), ("HEAD", "head", "HEAD"),
    ("Blush", "head", "Blush"), ("MOUTH", "head", "MOUTH"), ("EYES", "head", "EYES"),
    ("EYEBROWS", "head", "EYEBROWS"),
    ("Pigtail_Front_02_R", "head", "Pigtail_Front_02_R"),
    ("Pigtail_Front_02_L", "head", "Pigtail_Front_02_L"),
    ("Pigtail_Front_01_R", "head", "Pigtail_Front_01_R"),
    ("Pigtail_Front_01_L", "head", "Pigtail_Front_01_L"),
    ("BackHairFront", "head", "BackHairFront"), ("FrontHair_02B", "head", "FrontHair_02B"),
    ("FrontHair_02", "head", "FrontHair_02"), ("FrontHair_01", "head", "FrontHair_01"),
    ("GLASSES", "head", "GLASSES"), ("HEAD_ACC", "head", "HEAD_ACC"),
]

skins = {}  # skin name -> {slot: {attachment: fields}}


def attach(skin, slot, res, w, h, x, y, rot=0, name=None):
    """Places picture `res` (w x h units) with its centre at (x, y) in the slot's bone space."""
    skins.setdefault(skin, {}).setdefault(slot, {})[name or slot] = {
        "path": res, "x": round(x, 3), "y": round(y, 3), "rotation": rot,
        "width": round(w, 3), "height": round(h, 3)}


HEAD_CY = 1.35  # head centre above the head bone (world y about 8.75)

# ----------------------------------------------------------------------------------------------
# body (default skin): tinted white


def body():
    s = "default"
    W, H = svg("Doll/Body/HEAD", 3.7, 3.4,
               ell(185, 175, 176, 160, WHITE) + ell(12, 200, 14, 26, WHITE) +
               ell(358, 200, 14, 26, WHITE) +
               f'<path d="M60 260 Q185 330 310 260" fill="none" stroke="{SHADE}" stroke-width="10" opacity="0.7"/>' +
               shine(110, 80, 50, 24))
    attach(s, "HEAD", "Doll/Body/HEAD", 3.7, 3.4, 0, HEAD_CY)
    svg("Doll/Body/Blush", 2.4, 0.4, ell(30, 20, 26, 13, WHITE, 0, 'opacity="0.85"') +
        ell(210, 20, 26, 13, WHITE, 0, 'opacity="0.85"'))
    attach(s, "Blush", "Doll/Body/Blush", 2.4, 0.4, 0, HEAD_CY - 0.55)
    svg("Doll/Body/NeckSD", 0.8, 0.9, rect(6, 2, 68, 86, 20, SHADE))
    attach(s, "NeckSD", "Doll/Body/NeckSD", 0.8, 0.9, 0, 0.15)
    svg("Doll/Body/TORSO", 1.9, 2.7,
        poly([(30, 6), (160, 6), (184, 150), (170, 264), (20, 264), (6, 150)], WHITE) +
        shine(60, 50, 22, 34))
    attach(s, "TORSO", "Doll/Body/TORSO", 1.9, 2.7, 0, 1.25)
    for side, sx in (("L", -1), ("R", 1)):
        svg(f"Doll/Body/LEG_{side}", 0.66, 4.3, rect(5, 3, 56, 424, 26, WHITE) + shine(22, 60, 8, 40))
        attach(s, f"LEG_{side}", f"Doll/Body/LEG_{side}", 0.66, 4.3, 0, -2.0)
        svg(f"Doll/Body/KNEE_{side}", 0.5, 0.3, ell(25, 15, 20, 10, SHADE, 0))
        attach(s, f"KNEE_{side}", f"Doll/Body/KNEE_{side}", 0.5, 0.3, 0.02 * sx, -2.1)
    # pose hands that only animations show
    hand_pics = {"HAND_Anim01_R": "open", "HAND_Anim02_R": "fist", "HAND_Anim03_L": "peace",
                 "HAND_Anim03_R": "peace", "HAND_Pose03_R": "hip"}
    for slot, kind in hand_pics.items():
        res = f"Doll/Body/{slot}"
        if kind == "open":
            b = ell(35, 40, 26, 28, WHITE) + "".join(
                rect(8 + 14 * i, 2, 12, 28, 6, WHITE, 3) for i in range(4))
        elif kind == "fist":
            b = ell(35, 35, 28, 26, WHITE) + rect(14, 20, 42, 14, 7, SHADE, 0)
        elif kind == "peace":
            b = ell(35, 45, 24, 22, WHITE) + rect(18, 2, 12, 34, 6, WHITE, 3) + \
                rect(38, 2, 12, 34, 6, WHITE, 3)
        else:
            b = ell(35, 35, 30, 22, WHITE)
        svg(res, 0.7, 0.7, b)
        attach(s, slot, res, 0.7, 0.7, 0, -0.2)


# ----------------------------------------------------------------------------------------------
# poses: arms and hands


def arm_pics(skin, side, suffix, hand_slot, hand_shade_slot):
    base = f"Doll/01_Pose/{skin.split('/')[1]}"
    sh, fa = f"SHOULDER_{side}{suffix}", f"FOREARM_{side}{suffix}"
    svg(f"{base}/{sh}", 0.5, 1.8, rect(4, 3, 42, 174, 20, WHITE) + shine(16, 30, 6, 20))
    attach(skin, sh, f"{base}/{sh}", 0.5, 1.8, 0, -0.75)
    svg(f"{base}/{fa}", 0.44, 1.7, rect(4, 3, 36, 164, 18, WHITE))
    attach(skin, fa, f"{base}/{fa}", 0.44, 1.7, 0, -0.75)
    svg(f"{base}/{hand_slot}", 0.6, 0.62, ell(30, 31, 26, 27, WHITE) + ell(20, 22, 8, 6, "#ffffff", 0))
    attach(skin, hand_slot, f"{base}/{hand_slot}", 0.6, 0.62, 0, -0.15)
    if hand_shade_slot:
        svg(f"{base}/{hand_shade_slot}", 0.4, 0.2, ell(20, 10, 16, 7, SHADE, 0))
        attach(skin, hand_shade_slot, f"{base}/{hand_shade_slot}", 0.4, 0.2, 0.05, -0.3)


def poses():
    for p in ("00", "01"):
        sk = f"01_Pose/{p}"
        arm_pics(sk, "L", "1", "HAND_Pose01_01_L1", "HAND_Pose01_02_L1")
        arm_pics(sk, "R", "", "HAND_Pose01_01_R", "HAND_Pose01_02_R")
    # The second body pose: the left arm bent, hand on the hip (one picture for the whole arm).
    sk = "01_Pose/02"
    base = "Doll/01_Pose/02"
    line = "M105 14 L22 140 L104 226"
    svg(f"{base}/SHOULDER_L2", 1.4, 2.4,
        f'<path d="{line}" fill="none" stroke="{LINE}" stroke-width="48" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="{line}" fill="none" stroke="{WHITE}" stroke-width="40" stroke-linecap="round" stroke-linejoin="round"/>')
    attach(sk, "SHOULDER_L2", f"{base}/SHOULDER_L2", 1.4, 2.4, -0.35, -1.1)
    svg(f"{base}/HAND_Pose02_L2", 0.6, 0.62, ell(30, 31, 26, 27, WHITE))
    attach(sk, "HAND_Pose02_L2", f"{base}/HAND_Pose02_L2", 0.6, 0.62, 0.1, 0.95)
    arm_pics(sk, "R", "", "HAND_Pose02_R", None)


# ----------------------------------------------------------------------------------------------
# hair (tinted): upper part in _01 slots, lower part in _02 slots

HAIR_W = WHITE


def hair_part(item, slot, w, h, x, y, body_svg, rot=0):
    res = f"Doll/02_Hair/{item}/{slot}"
    svg(res, w, h, body_svg)
    attach(f"02_Hair/{item}", slot, res, w, h, x, y, rot)


def bangs(item, kind):
    w, h = 3.9, 1.9
    W, H = w * PPU, h * PPU
    if kind == "straight":
        d = f"M10 {H-30} Q{W/2} -60 {W-10} {H-30} L{W-30} {H-10} L{W*0.62} {H*0.55} L{W*0.5} {H-20} L{W*0.38} {H*0.55} L30 {H-10} Z"
    elif kind == "side":
        d = f"M10 {H-20} Q{W*0.4} -70 {W-10} {H-40} Q{W*0.6} {H*0.3} {W*0.25} {H-10} Z"
    elif kind == "short":
        d = f"M14 {H-50} Q{W/2} -40 {W-14} {H-50} Q{W*0.75} {H*0.55} {W*0.5} {H*0.6} Q{W*0.25} {H*0.55} 14 {H-50} Z"
    else:  # curly
        d = f"M10 {H-40} Q{W/2} -70 {W-10} {H-40} Q{W*0.85} {H} {W*0.7} {H*0.6} Q{W*0.55} {H} {W*0.4} {H*0.6} Q{W*0.25} {H} {W*0.15} {H*0.6} Z"
    hair_part(item, "FrontHair_01", w, h, 0, HEAD_CY + 1.05,
              path(d, HAIR_W) + shine(W * 0.3, H * 0.3, 40, 14))


def hair():
    # BobCut01: round bob
    for item, style in HAIR_STYLES.items():
        style(item)


def _back(item, w, h, y, slot="BackHair_01", shape="round"):
    W, H = w * PPU, h * PPU
    if shape == "round":
        b = ell(W / 2, H / 2, W / 2 - 4, H / 2 - 4, HAIR_W)
    elif shape == "long":
        b = path(f"M{W*0.1} {H*0.2} Q{W/2} -20 {W*0.9} {H*0.2} L{W-6} {H-40} Q{W/2} {H+10} 6 {H-40} Z", HAIR_W)
    elif shape == "wavy":
        b = path(f"M{W*0.1} {H*0.15} Q{W/2} -20 {W*0.9} {H*0.15} Q{W+20} {H*0.4} {W-10} {H*0.6} Q{W+20} {H*0.8} {W*0.8} {H-6} "
                 f"L{W*0.2} {H-6} Q-20 {H*0.8} 10 {H*0.6} Q-20 {H*0.4} {W*0.1} {H*0.15} Z", HAIR_W)
    else:  # puffy
        b = "".join(ell(W * (0.2 + 0.15 * i), H * (0.3 + 0.4 * (i % 2)), W * 0.2, H * 0.3, HAIR_W) for i in range(5))
    b += f'<rect x="{W*0.15:.0f}" y="{H*0.75:.0f}" width="{W*0.7:.0f}" height="{H*0.12:.0f}" fill="{SHADE}" opacity="0.6"/>'
    hair_part(item, slot, w, h, 0, y, b)


def _locks(item, length, slot="FrontHair_02", spread=1.75):
    w, h = 2 * spread + 0.7, length
    W, H = w * PPU, h * PPU
    b = path(f"M10 10 Q60 {H*0.5} 20 {H-10} Q50 {H-30} 70 10 Z", HAIR_W) + \
        path(f"M{W-10} 10 Q{W-60} {H*0.5} {W-20} {H-10} Q{W-50} {H-30} {W-70} 10 Z", HAIR_W)
    hair_part(item, slot, w, h, 0, HEAD_CY + 0.6 - length / 2, b)


def _tails(item, slot_l, slot_r, w, h, x, y, shape="tail"):
    W, H = w * PPU, h * PPU
    for slot, sx in ((slot_l, -1), (slot_r, 1)):
        if shape == "bun":
            b = ell(W / 2, H / 2, W / 2 - 5, H / 2 - 5, HAIR_W) + shine(W * 0.35, H * 0.3, W * 0.12, H * 0.08)
        else:
            b = path(f"M{W*0.3} 6 Q{W} {H*0.3} {W*0.7} {H*0.7} Q{W*0.55} {H-6} {W*0.5} {H-6} Q0 {H*0.6} {W*0.3} 6 Z", HAIR_W)
        hair_part(item, slot, w, h, sx * x, y, b)


def _braid(item):
    w, h = 0.8, 3.0
    W, H = w * PPU, h * PPU
    b = "".join(ell(W / 2, 30 + i * 48, 34, 30, HAIR_W) for i in range(6))
    hair_part(item, "BackHairFront", w, h, 1.45, HEAD_CY - 1.6, b, rot=8)


HAIR_STYLES = {
    "BobCut01": lambda i: (_back(i, 4.1, 3.9, HEAD_CY + 0.1), _back(i, 4.0, 1.6, HEAD_CY - 1.2, "BackHair_02", "round"),
                           bangs(i, "straight"), _locks(i, 2.0)),
    "LongStraight01": lambda i: (_back(i, 4.1, 3.9, HEAD_CY + 0.1), _back(i, 4.0, 6.0, HEAD_CY - 2.6, "BackHair_02", "long"),
                                 bangs(i, "straight"), _locks(i, 3.0)),
    "TwinTails01": lambda i: (_back(i, 4.0, 3.8, HEAD_CY + 0.1), bangs(i, "straight"),
                              _tails(i, "Pigtail_01_L", "Pigtail_01_R", 0.8, 0.8, 1.85, HEAD_CY + 1.2, "bun"),
                              _tails(i, "Pigtail_02_L", "Pigtail_02_R", 1.3, 4.0, 2.3, HEAD_CY - 1.4)),
    "PonyTail01": lambda i: (_back(i, 4.0, 3.8, HEAD_CY + 0.1), bangs(i, "side"),
                             hair_part(i, "BackHair_02B", 1.4, 3.6, 1.5, HEAD_CY - 0.8,
                                       path("M40 6 Q140 100 100 250 Q80 350 70 354 Q10 250 40 6 Z", HAIR_W), rot=-12)),
    "SideBraid01": lambda i: (_back(i, 4.0, 3.8, HEAD_CY + 0.1), bangs(i, "side"), _braid(i)),
    "TwinBuns01": lambda i: (_back(i, 4.0, 3.8, HEAD_CY + 0.1), bangs(i, "short"),
                             _tails(i, "Pigtail_Front_01_L", "Pigtail_Front_01_R", 1.3, 1.3, 1.45, HEAD_CY + 1.55, "bun"),
                             _tails(i, "Pigtail_Front_02_L", "Pigtail_Front_02_R", 0.5, 1.4, 1.85, HEAD_CY - 0.6)),
    "WavyLong01": lambda i: (_back(i, 4.2, 4.0, HEAD_CY + 0.1), _back(i, 4.6, 5.6, HEAD_CY - 2.4, "BackHair_02", "wavy"),
                             bangs(i, "curly"), _locks(i, 2.6)),
    "ShortPixie01": lambda i: (_back(i, 3.9, 3.6, HEAD_CY + 0.25), bangs(i, "short")),
    "Princess01": lambda i: (_back(i, 4.1, 3.9, HEAD_CY + 0.1), _back(i, 4.2, 6.4, HEAD_CY - 2.8, "BackHair_02", "long"),
                             bangs(i, "straight"), _locks(i, 3.4, "FrontHair_02B", 1.85), _locks(i, 1.4)),
    "FluffyCurls01": lambda i: (_back(i, 4.6, 4.2, HEAD_CY + 0.2, "BackHair_01", "puffy"),
                                _back(i, 4.8, 2.6, HEAD_CY - 1.5, "BackHair_02", "puffy"), bangs(i, "curly")),
}

# ----------------------------------------------------------------------------------------------
# face


def face(cat, item, idx):
    skin = f"{cat}/{item}"
    res = f"Doll/{cat}/{item}"
    if cat == "04_Eyebrows":
        col = pick(item, ["#6a4a3a", "#3a2a2a", "#8a5a4a"])
        tilt = [0, -8, 0, 12, -4][idx % 5]
        thick = [8, 7, 9, 7, 14][idx % 5]
        curve = [-14, -22, 0, -10, -8][idx % 5]
        b = "".join(f'<path d="M{x0} 28 Q{x0 + 40} {28 + curve} {x0 + 80} 28" fill="none" stroke="{col}" '
                    f'stroke-width="{thick}" stroke-linecap="round" transform="rotate({tilt * s} {x0 + 40} 28)"/>'
                    for x0, s in ((20, -1), (160, 1)))
        svg(f"{res}/EYEBROWS", 2.6, 0.5, b)
        attach(skin, "EYEBROWS", f"{res}/EYEBROWS", 2.6, 0.5, 0, HEAD_CY + 0.55)
    elif cat == "05_Eyes":
        iris = ["#7a5030", "#4a90e0", "#a070c0", "#40b070", "#f0b020", "#d06080", "#e04870", "#805040"][idx % 8]
        kind = ["round", "sparkle", "sleepy", "cat", "star", "wink", "heart", "doe"][idx % 8]
        b = ""
        for n, cx in enumerate((60, 200)):
            if kind == "sleepy" or (kind == "wink" and n == 1):
                b += f'<path d="M{cx-36} 60 Q{cx} 84 {cx+36} 60" fill="none" stroke="#3a2a2a" stroke-width="8" stroke-linecap="round"/>'
                continue
            if kind == "heart":
                b += path(f"M{cx} 96 L{cx-34} 56 Q{cx-40} 20 {cx} 40 Q{cx+40} 20 {cx+34} 56 Z", iris)
                continue
            if kind == "star":
                pts = []
                import math
                for k in range(10):
                    r = 40 if k % 2 == 0 else 17
                    a = -math.pi / 2 + k * math.pi / 5
                    pts.append((cx + r * math.cos(a), 60 + r * math.sin(a)))
                b += poly(pts, iris)
                continue
            ry = 46 if kind == "doe" else 40
            rx = 30 if kind != "cat" else 34
            b += ell(cx, 60, rx, ry, "#ffffff", 4, 'stroke="#3a2a2a"')
            b += ell(cx, 64, rx * 0.72, ry * 0.8, iris, 0)
            b += ell(cx, 66, rx * 0.32, ry * (0.55 if kind == "cat" else 0.36), "#2a1a2a", 0)
            b += ell(cx - 9, 48, 9, 10, "#ffffff", 0)
            if kind == "sparkle":
                b += ell(cx + 10, 80, 5, 5, "#ffffff", 0)
            b += f'<path d="M{cx-rx-4} 34 Q{cx} 6 {cx+rx+4} 34" fill="none" stroke="#3a2a2a" stroke-width="9" stroke-linecap="round"/>'
        svg(f"{res}/EYES", 2.6, 1.2, b)
        attach(skin, "EYES", f"{res}/EYES", 2.6, 1.2, 0, HEAD_CY - 0.05)
    elif cat == "06_Mouth":
        kind = ["smile", "open", "pout", "cat", "grin", "o"][idx % 6]
        if kind == "smile":
            b = '<path d="M15 15 Q45 45 75 15" fill="none" stroke="#a04050" stroke-width="7" stroke-linecap="round"/>'
        elif kind == "open":
            b = path("M15 12 Q45 60 75 12 Z", "#d05868") + ell(45, 32, 14, 8, "#f08898", 0)
        elif kind == "pout":
            b = ell(45, 25, 14, 11, "#e06878")
        elif kind == "cat":
            b = '<path d="M12 15 Q28 36 45 18 Q62 36 78 15" fill="none" stroke="#a04050" stroke-width="6" stroke-linecap="round"/>'
        elif kind == "grin":
            b = path("M10 12 L80 12 Q45 58 10 12 Z", "#ffffff", 5, 'stroke="#a04050"')
        else:
            b = ell(45, 25, 11, 15, "#c04858")
        svg(f"{res}/MOUTH", 0.9, 0.5, b)
        attach(skin, "MOUTH", f"{res}/MOUTH", 0.9, 0.5, 0, HEAD_CY - 0.85)


# ----------------------------------------------------------------------------------------------
# clothes (in colour)


def clothes(cat, item, idx):
    skin = f"{cat}/{item}"
    res = f"Doll/{cat}/{item}"
    col = PALETTE[(idx * 5 + len(cat) * 3 + int(cat[:2])) % len(PALETTE)]
    col = pick(item + cat, PALETTE) if idx % 2 else col
    dark = shade(col, 0.75)
    if cat == "07_Dress":
        flare = 3.0 + (idx % 4) * 0.35
        length = 3.8 + (idx % 3) * 0.55
        W, H = flare * PPU, length * PPU
        top = 2.0 * PPU
        b = poly([(W / 2 - 90, 8), (W / 2 + 90, 8), (W / 2 + 100, top * 0.55), (W - 8, H - 10),
                  (8, H - 10), (W / 2 - 100, top * 0.55)], col)
        b += shadow_rect(W / 2 - 96, top * 0.5, 192, 14, col)
        b += "".join(ell(30 + k * (W - 60) / 5, H - 16, 18, 10, shade(col, 1.4), 0) for k in range(6))
        b += shine(W / 2 - 50, 60, 18, 34)
        if idx % 2:
            b += ell(W / 2, top * 0.52, 30, 18, shade(col, 1.5))
        svg(f"{res}/DRESS", flare, length, b)
        attach(skin, "DRESS", f"{res}/DRESS", flare, length, 0, 2.55 - length / 2)
    elif cat == "08_Shirt":
        W, H = 2.1 * PPU, (1.7 + 0.35 * (idx % 3)) * PPU
        b = poly([(22, 6), (W - 22, 6), (W - 4, H - 8), (4, H - 8)], col)
        b += path(f"M{W/2-32} 6 Q{W/2} 46 {W/2+32} 6", shade(col, 1.5), 3)
        if item.startswith("Stripe") or idx % 4 == 3:
            b += "".join(f'<rect x="10" y="{30 + k * 34}" width="{W-20}" height="12" fill="{shade(col, 1.5)}"/>'
                         for k in range(int(H / 34) - 1))
        b += shine(50, 40, 14, 26)
        svg(f"{res}/SHIRT", W / PPU, H / PPU, b)
        attach(skin, "SHIRT", f"{res}/SHIRT", W / PPU, H / PPU, 0, 2.5 - H / PPU / 2)
    elif cat == "09_Jacket":
        W, H = 2.4 * PPU, (2.2 + 0.3 * (idx % 3)) * PPU
        b = poly([(16, 4), (W / 2 - 22, 4), (W / 2 - 36, H - 6), (4, H - 6)], col)
        b += poly([(W - 16, 4), (W / 2 + 22, 4), (W / 2 + 36, H - 6), (W - 4, H - 6)], col)
        b += ell(W / 2 - 50, H * 0.55, 7, 7, dark, 0) + ell(W / 2 + 50, H * 0.55, 7, 7, dark, 0)
        svg(f"{res}/JACKET", W / PPU, H / PPU, b)
        attach(skin, "JACKET", f"{res}/JACKET", W / PPU, H / PPU, 0, 2.55 - H / PPU / 2)
    elif cat == "10_Skirt":
        w = 2.3 + 0.3 * (idx % 4)
        h = [1.3, 1.0, 0.9, 1.5, 2.6, 1.2][idx % 6]
        W, H = w * PPU, h * PPU
        b = poly([(W / 2 - 95, 6), (W / 2 + 95, 6), (W - 6, H - 8), (6, H - 8)], col)
        b += "".join(f'<path d="M{W/2 + k * 40} 10 L{W/2 + k * 62} {H-10}" stroke="{dark}" stroke-width="3"/>'
                     for k in (-2, -1, 0, 1, 2))
        b += f'<rect x="{W/2-95}" y="6" width="190" height="16" fill="{dark}"/>'
        svg(f"{res}/SKIRT", w, h, b)
        attach(skin, "SKIRT", f"{res}/SKIRT", w, h, 0, 0.25 - h / 2)
    elif cat == "11_Pants":
        h = [1.1, 4.0, 3.9, 3.6, 2.4][idx % 5]
        W, H = 2.0 * PPU, h * PPU
        b = path(f"M8 6 L{W-8} 6 L{W-4} {H-6} L{W/2+8} {H-6} L{W/2} {min(H*0.4, 60)} L{W/2-8} {H-6} L4 {H-6} Z", col)
        b += f'<rect x="8" y="6" width="{W-16}" height="14" fill="{dark}"/>'
        svg(f"{res}/PANTS", 2.0, h, b)
        attach(skin, "PANTS", f"{res}/PANTS", 2.0, h, 0, 0.3 - h / 2)
    elif cat == "12_Socks":
        h = [0.6, 2.0, 1.8, 3.9, 0.7][idx % 5]
        for side in ("L", "R"):
            W, H = 0.74 * PPU, h * PPU
            b = rect(4, 4, W - 8, H - 8, 18, col)
            if "Stripe" in item:
                b += "".join(f'<rect x="6" y="{14 + k * 30}" width="{W-12}" height="12" fill="{shade(col, 1.5)}"/>'
                             for k in range(int(H / 30) - 1))
            if "Frill" in item:
                b += "".join(ell(10 + k * 18, 8, 9, 8, shade(col, 1.5), 2) for k in range(4))
            svg(f"{res}/SOCKS_{side}", 0.74, h, b)
            attach(skin, f"SOCKS_{side}", f"{res}/SOCKS_{side}", 0.74, h, 0, -4.05 + 0.1 + h / 2)
    elif cat == "13_Shoes":
        tall = [0.5, 0.45, 1.3, 0.35, 0.35, 1.1][idx % 6]
        for side, sx in (("L", -1), ("R", 1)):
            W, H = 0.95 * PPU, (tall + 0.1) * PPU
            b = ""
            if tall > 0.6:
                b += rect(10, 4, W - 30, H - 30, 14, col)
            b += path(f"M8 {H-40} Q{W/2} {H-70} {W-6} {H-34} Q{W} {H-6} {W-14} {H-6} L12 {H-6} Q2 {H-6} 8 {H-40} Z", col)
            b += shine(26, H - 42, 10, 5)
            svg(f"{res}/SHOES_{side}", 0.95, tall + 0.1, b)
            attach(skin, f"SHOES_{side}", f"{res}/SHOES_{side}", 0.95, tall + 0.1, sx * 0.12, 0.1 + (tall + 0.1) / 2 - 0.25)
    elif cat == "14_HeadAccs":
        kind = ["ribbon", "tiara", "crown", "ears", "beret", "clip"][idx % 6]
        if kind == "ribbon":
            w, h, x, y = 1.6, 0.9, 1.0, HEAD_CY + 1.6
            b = poly([(80, 45), (8, 8), (8, 82)], col) + poly([(80, 45), (152, 8), (152, 82)], col) + ell(80, 45, 18, 18, dark)
        elif kind == "tiara":
            w, h, x, y = 2.0, 0.8, 0, HEAD_CY + 1.75
            b = poly([(8, 72), (40, 30), (70, 60), (100, 6), (130, 60), (160, 30), (192, 72)], "#f2d060") + ell(100, 40, 10, 10, col)
        elif kind == "crown":
            w, h, x, y = 3.6, 0.8, 0, HEAD_CY + 1.45
            b = "".join(ell(30 + k * 50, 40, 24, 24, PALETTE[(k + idx) % 8]) + ell(30 + k * 50, 40, 8, 8, "#f8e870", 0) for k in range(7))
        elif kind == "ears":
            w, h, x, y = 3.4, 1.2, 0, HEAD_CY + 1.55
            b = poly([(20, 116), (50, 6), (120, 100)], col) + poly([(320, 116), (290, 6), (220, 100)], col) + \
                poly([(45, 100), (56, 40), (95, 95)], "#f8b8c8", 0) + poly([(295, 100), (284, 40), (245, 95)], "#f8b8c8", 0)
        elif kind == "beret":
            w, h, x, y = 3.0, 1.1, -0.3, HEAD_CY + 1.7
            b = ell(150, 60, 142, 46, col) + ell(150, 12, 10, 8, dark) + shine(90, 40, 30, 10)
        else:
            w, h, x, y = 0.7, 0.7, -1.2, HEAD_CY + 1.1
            import math
            pts = [(35 + (32 if k % 2 == 0 else 14) * math.cos(-math.pi / 2 + k * math.pi / 5),
                    36 + (32 if k % 2 == 0 else 14) * math.sin(-math.pi / 2 + k * math.pi / 5)) for k in range(10)]
            b = poly(pts, "#f2d060")
        svg(f"{res}/HEAD_ACC", w, h, b)
        attach(skin, "HEAD_ACC", f"{res}/HEAD_ACC", w, h, x, y)
    elif cat == "15_Glasses":
        frame = ["#5a4a5a", "#202020", "#e04878", "#f0b020"][idx % 4]
        lens = ["#ffffff", "#303040", "#f05a8a", "#f8e070"][idx % 4]
        op = ["0.25", "0.85", "0.7", "0.45"][idx % 4]
        b = "".join(f'<circle cx="{cx}" cy="50" r="40" fill="{lens}" opacity="{op}"/>'
                    f'<circle cx="{cx}" cy="50" r="40" fill="none" stroke="{frame}" stroke-width="8"/>' for cx in (60, 200))
        b += f'<path d="M100 46 Q130 32 160 46" fill="none" stroke="{frame}" stroke-width="8"/>'
        svg(f"{res}/GLASSES", 2.6, 1.0, b)
        attach(skin, "GLASSES", f"{res}/GLASSES", 2.6, 1.0, 0, HEAD_CY - 0.05)
    elif cat == "16_Bag":
        W, H = 1.3 * PPU, 1.2 * PPU
        b = rect(6, 30, W - 12, H - 36, 20, col) + f'<path d="M30 34 Q{W/2} -10 {W-30} 34" fill="none" stroke="{dark}" stroke-width="8"/>'
        b += rect(W / 2 - 20, 50, 40, 24, 6, shade(col, 1.4), 3)
        if "Bunny" in item:
            b += ell(40, 20, 10, 22, col) + ell(90, 20, 10, 22, col)
        svg(f"{res}/BAG", 1.3, 1.2, b)
        attach(skin, "BAG", f"{res}/BAG", 1.3, 1.2, 1.35, 0.3)
    elif cat == "17_Back":
        kind = ["bow", "fairy", "angel", "cape"][idx % 4]
        if kind == "bow":
            w, h, y = 2.6, 1.4, 0.6
            b = poly([(130, 70), (8, 8), (8, 132)], col) + poly([(130, 70), (252, 8), (252, 132)], col) + ell(130, 70, 24, 24, dark)
        elif kind == "fairy":
            w, h, y = 5.0, 3.4, 1.8
            b = ell(120, 120, 110, 90, "#b8ecf8", 4, 'opacity="0.8"') + ell(380, 120, 110, 90, "#b8ecf8", 4, 'opacity="0.8"') + \
                ell(150, 260, 80, 60, "#f8c8ec", 4, 'opacity="0.8"') + ell(350, 260, 80, 60, "#f8c8ec", 4, 'opacity="0.8"')
        elif kind == "angel":
            w, h, y = 5.2, 3.0, 1.9
            b = "".join(ell(60 + k * 34, 80 + k * 26, 60, 34, "#ffffff") for k in range(5)) + \
                "".join(ell(460 - k * 34, 80 + k * 26, 60, 34, "#ffffff") for k in range(5))
        else:
            w, h, y = 3.0, 5.0, 0.0
            b = poly([(90, 8), (210, 8), (292, 492), (8, 492)], col)
        svg(f"{res}/BACK", w, h, b)
        attach(skin, "BACK", f"{res}/BACK", w, h, 0, y)


# ----------------------------------------------------------------------------------------------
# animations

HAND_SLOTS = ["HAND_Pose01_01_L1", "HAND_Pose01_02_L1", "HAND_Pose02_L2", "HAND_Anim03_L",
              "HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R", "HAND_Pose03_R",
              "HAND_Anim01_R", "HAND_Anim02_R", "HAND_Anim03_R"]
REST_HANDS = {"HAND_Pose01_01_L1", "HAND_Pose01_02_L1", "HAND_Pose02_L2", "HAND_Pose01_01_R",
              "HAND_Pose01_02_R", "HAND_Pose02_R"}


def hands(shown):
    # Attachment keys resolve through the worn pose skin: a pose without that hand shows nothing.
    return {s: {"attachment": [{"time": 0, "name": s if s in shown else None}]} for s in HAND_SLOTS}


def rot(keys):
    return [{"time": t, "value": v} for t, v in keys]


def animations():
    idle = {"duration": 2.4, "bones": {
        "torso": {"rotate": rot([(0, 0), (1.2, 1.5), (2.4, 0)])},
        "head": {"rotate": rot([(0, 0), (1.2, -3), (2.4, 0)])},
        "hip": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.2, "x": 0, "y": -0.05}, {"time": 2.4, "x": 0, "y": 0}]},
        "arm_L": {"rotate": rot([(0, 0), (1.2, -3), (2.4, 0)])},
        "arm_R": {"rotate": rot([(0, 0), (1.2, 3), (2.4, 0)])},
    }, "slots": hands(REST_HANDS)}
    anims = {"Idle": idle}

    def pose(n, bones_keys, shown, hold):
        keys = {}
        for bone, (angle) in bones_keys.items():
            keys[bone] = {"rotate": rot([(0, 0), (0.3, angle), (0.3 + hold, angle)])}
        return {"duration": 0.3 + hold, "bones": keys, "slots": hands(shown)}

    wave = {"arm_R": 150, "forearm_R": 25}
    cheer = {"arm_R": 120, "arm_L": -120, "forearm_R": 30, "forearm_L": -30}
    peace = {"arm_R": 60, "forearm_R": 110, "arm_L": -20, "head": 8}
    anims["Pose1"] = pose(1, wave, (REST_HANDS - {"HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R"}) | {"HAND_Anim01_R"}, 1.2)
    anims["Pose2"] = pose(2, cheer, {"HAND_Anim02_R", "HAND_Anim03_L"}, 1.2)
    anims["Pose3"] = pose(3, peace, (REST_HANDS - {"HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R"}) | {"HAND_Anim03_R"}, 1.2)
    # second forms: a gentle loop in the pose
    for n, b, shown in ((1, wave, anims["Pose1"]), (2, cheer, anims["Pose2"]), (3, peace, anims["Pose3"])):
        keys = {bone: {"rotate": rot([(0, a), (0.6, a * 0.85), (1.2, a)])} for bone, a in b.items()}
        anims[f"Pose{n}_Loop"] = {"duration": 1.2, "bones": keys, "slots": shown["slots"]}
    return anims


# ----------------------------------------------------------------------------------------------


def main():
    catalog = json.load(open(CATALOG))
    body()
    poses()
    covered = []
    for cat in catalog:
        name = cat["categoryName"]
        for idx, it in enumerate(cat["listItem"]):
            item = it["itemName"]
            if name == "02_Hair":
                style = HAIR_STYLES.get(item)
                if style:
                    style(item)
                else:  # a style we have no shape for: a plain round cut
                    _back(item, 4.1, 3.9, HEAD_CY + 0.1)
                    bangs(item, "short")
            elif name in ("04_Eyebrows", "05_Eyes", "06_Mouth"):
                face(name, item, idx)
            elif name in ("07_Dress", "08_Shirt", "09_Jacket", "10_Skirt", "11_Pants", "12_Socks",
                          "13_Shoes", "14_HeadAccs", "15_Glasses", "16_Bag", "17_Back"):
                clothes(name, item, idx)
            else:
                continue  # poses, colours: not item skins
            covered.append(f"{name}/{item}")

    doll = {
        "name": "doll", "pixelsPerUnit": PPU,
        "bones": [dict({"name": n}, **({"parent": p} if p else {}), x=x, y=y, rotation=r)
                  for n, p, x, y, r in bones],
        "slots": [dict({"name": s, "bone": b}, **({"attachment": a} if a else {})) for s, b, a in SLOTS],
        "skins": [{"name": k, "attachments": v} for k, v in skins.items()],
        "animations": animations(),
    }
    slot_names = {s for s, _, _ in SLOTS}
    for k, v in skins.items():
        for s in v:
            assert s in slot_names, (k, s)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(doll, f, indent=1)
        f.write("\n")
    if os.path.isdir(ART):
        shutil.rmtree(ART)
    for res, text in pictures.items():
        p = os.path.join(ROOT, "assets", "art", res + ".svg")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(text)
    with open(os.path.join(ART, "required.txt"), "w") as f:
        f.write("# pictures the placeholder doll needs (written by assets/doll/make_placeholder_rig.py)\n")
        for res in sorted(pictures):
            f.write(res + "\n")
    print(f"{len(skins)} skins ({len(covered)} catalog items), {len(pictures)} pictures, {len(SLOTS)} slots")


if __name__ == "__main__":
    main()
