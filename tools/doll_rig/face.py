"""Eyebrows, eyes (each with its blink picture) and mouths, drawn in colour."""
from core import (C, E, P, f1, heart_d, lighter, darker, lin_grad, poly_d, smooth_d, star_pts,
                  ellipse_below, HEAD_CY, FACE_CY, fy)
from body import Box, wpart

EYE_Y = FACE_CY - 0.4
EYE_DX = 0.82
LASH = "#3b2432"

# eye box: both eyes in one picture
EB = Box(-1.4, EYE_Y - 0.7, 1.4, EYE_Y + 0.72)


def _eye(cx, sx, iris, kind):
    """One open eye centred at (cx, EYE_Y) in world units; sx = -1 for the left eye (outer
    corner towards -x)."""
    b = EB
    q = b.q
    x, y = cx, EYE_Y
    s = ""
    rx, ry = 0.41, 0.55
    if kind == "doe":
        rx, ry = 0.44, 0.59
    if kind == "cat":
        ry = 0.5
    top = y + ry * 0.78  # the lid line
    if kind == "sleepy":
        top = y + ry * 0.1
    if kind == "calm":
        top = y + ry * 0.42
    # white of the eye
    white = [b.q(px, py) for px, py in
             [(x - rx, y + 0.05), (x - rx * 0.8, top - 0.02), (x, top + 0.02), (x + rx * 0.8, top - 0.02),
              (x + rx, y + 0.05), (x + rx * 0.8, y - ry * 0.7), (x, y - ry * 0.95), (x - rx * 0.8, y - ry * 0.7)]]
    s += P(smooth_d(white), "#ffffff")
    # iris with a gradient from the lid (dark) to the bottom (light)
    irx, iry = rx * 0.86, ry * 0.9
    icx, icy = x + 0.01 * sx * 0, y - 0.04
    gx, gy0 = q(icx, icy + iry)
    _, gy1 = q(icx, icy - iry)
    gid, gdef = lin_grad(gx, gy0, gx, gy1, [(0, darker(iris, 0.45)), (0.55, iris), (1, lighter(iris, 0.55))])
    s += gdef
    cut = q(0, top - 0.02)[1]
    ic = q(icx, icy)
    ipts = ellipse_below(ic[0], ic[1], irx * 100, iry * 100, cut)
    s += P(poly_d(ipts), f"url(#{gid})", darker(iris, 0.4), 2.5)
    # pupil
    if kind == "cat":
        pts = ellipse_below(ic[0], ic[1] + 2, 6, iry * 70, cut)
        s += P(poly_d(pts), darker(iris, 0.25))
    elif kind == "heart":
        s += P(heart_d(ic[0], ic[1] + 2, 13), "#ff5c93", "#c0306a", 2)
    elif kind == "gem":
        c0 = (ic[0], ic[1] + 2)
        s += P(poly_d([(c0[0], c0[1] - 17), (c0[0] + 12, c0[1]), (c0[0], c0[1] + 17), (c0[0] - 12, c0[1])]),
               darker(iris, 0.3), lighter(iris, 0.5), 2)
    elif kind == "star":
        s += P(poly_d(star_pts(ic[0], ic[1] + 3, 17, 7.5)), "#fff6b0", "#d8a020", 2)
    else:
        pts = ellipse_below(ic[0], ic[1] + 2, irx * 48, iry * 52, cut)
        s += P(poly_d(pts), darker(iris, 0.28))
    # glow at the bottom of the iris
    gq = q(icx, icy - iry * 0.55)
    s += E(gq[0], gq[1], irx * 55, iry * 22, lighter(iris, 0.7), extra='opacity="0.7"')
    # highlights: light from the top left, the same side on both eyes
    if kind not in ("sleepy", "calm"):
        h1 = q(icx - irx * 0.38, icy + iry * 0.35)
        s += E(h1[0], h1[1], 13, 16, "#ffffff")
    else:
        h1 = q(icx - irx * 0.38, top - 0.08)
        s += E(h1[0], h1[1], 7, 5, "#ffffff")
    h2 = q(icx + irx * 0.42, icy - iry * 0.45)
    s += C(h2[0], h2[1], 5.5, "#ffffff")
    if kind in ("sparkle", "doe"):
        h3 = q(icx + irx * 0.3, icy + iry * 0.45)
        s += C(h3[0], h3[1], 3.2, "#ffffff")
        sp = q(x + sx * (rx + 0.1), y + ry * 0.6)
        s += P(poly_d(star_pts(sp[0], sp[1], 9, 3, 4, -90)), "#ffffff", "#f0c0d8", 1.5)
    # upper lash line, thicker at the outer corner, with a little flick
    lash = [(x - sx * rx * 1.0, top - 0.12), (x - sx * rx * 0.5, top + 0.03), (x + sx * rx * 0.3, top + 0.04),
            (x + sx * rx * 1.02, top - 0.06), (x + sx * (rx + 0.12), top + 0.03)]
    if kind == "droopy":  # the outer corner falls: a gentle, soft look
        lash = [(x - sx * rx * 1.0, top - 0.02), (x - sx * rx * 0.4, top + 0.06), (x + sx * rx * 0.4, top + 0.0),
                (x + sx * rx * 1.0, top - 0.2), (x + sx * (rx + 0.08), top - 0.3)]
    s += P(smooth_d(b.qs(lash), False), "none", LASH, 7.5)
    s += P(smooth_d(b.qs([(x + sx * rx * 0.8, top - 0.02), (x + sx * (rx + 0.06), top - 0.14)]), False),
           "none", LASH, 5)
    if kind in ("doe", "sparkle"):
        for k in (0, 1):
            a = (x + sx * (rx * 0.85 + 0.05 * k), top + 0.02 - 0.05 * k)
            z = (a[0] + sx * 0.1, a[1] + 0.08)
            s += P(smooth_d(b.qs([a, z]), False), "none", LASH, 3.5)
    if kind == "cat":
        s += P(smooth_d(b.qs([(x + sx * rx * 0.9, top - 0.05), (x + sx * (rx + 0.16), top + 0.12)]), False),
               "none", LASH, 5.5)
    # the lid crease: a thin soft line above the lashes
    if kind not in ("sleepy", "calm"):
        cr = [(x - sx * rx * 0.55, top + 0.1), (x + sx * rx * 0.2, top + 0.14), (x + sx * rx * 0.85, top + 0.07)]
        s += P(smooth_d(b.qs(cr), False), "none", LASH, 2.5, 'opacity="0.45"')
    # lower lash: a short soft stroke at the outer corner
    lo = [(x + sx * rx * 0.25, y - ry * 0.98), (x + sx * rx * 0.8, y - ry * 0.78)]
    s += P(smooth_d(b.qs(lo), False), "none", darker("#c07080", 0.8), 3)
    return s


def _closed(cx, sx, happy=False):
    b = EB
    x, y = cx, EYE_Y
    if happy:  # ^ shaped
        pts = [(x - 0.28, y - 0.02), (x, y + 0.2), (x + 0.28, y - 0.02)]
    else:
        pts = [(x - 0.3, y + 0.02), (x - 0.1, y - 0.1), (x + 0.1, y - 0.1), (x + 0.3, y + 0.02)]
    s = P(smooth_d(b.qs(pts), False), "none", LASH, 7)
    if not happy:
        s += P(smooth_d(b.qs([(x + sx * 0.26, y - 0.0), (x + sx * 0.36, y + 0.06)]), False), "none", LASH, 5)
        for k in (0.0, 0.14):
            a = (x + sx * (0.05 + k), y - 0.1)
            s += P(smooth_d(b.qs([a, (a[0] + sx * 0.03, a[1] - 0.09)]), False), "none", LASH, 3)
    return s


EYES = {
    # name: (iris colour, kind)
    "RoundEyes01": ("#7a4e34", "round"),
    "SparkleEyes01": ("#4d8fe6", "sparkle"),
    "SleepyEyes01": ("#9a6ac8", "sleepy"),
    "CatEyes01": ("#3fae6e", "cat"),
    "StarEyes01": ("#e9a623", "star"),
    "WinkEyes01": ("#d0607e", "wink"),
    "HeartEyes01": ("#e2487a", "heart"),
    "DoeEyes01": ("#8b5a3c", "doe"),
    "GemEyes01": ("#8a5ad8", "gem"),
    "DroopyEyes01": ("#3f86c8", "droopy"),
    "AmberCat01": ("#d08a20", "cat"),
    "MintDoe01": ("#3cb8a0", "doe"),
    "RoseSparkle01": ("#e0567e", "sparkle"),
    "CalmEyes01": ("#6a7a8a", "calm"),
}


def eyes(item):
    iris, kind = EYES.get(item, ("#7a4e34", "round"))
    skin = f"05_Eyes/{item}"
    body = ""
    for sx in (-1, 1):
        cx = sx * EYE_DX
        if kind == "wink" and sx == 1:
            body += _closed(cx, sx, happy=True)
        else:
            body += _eye(cx, sx, iris, kind)
    wpart(skin, "EYES", f"DollArt/05_Eyes/{item}/EYES", EB, body)
    blink = "".join(_closed(sx * EYE_DX, sx, happy=(kind == "wink" and sx == 1)) for sx in (-1, 1))
    wpart(skin, "EYES", f"DollArt/05_Eyes/{item}/EYES_Blink", EB, blink, name="EYES_Blink")


BROWS = {
    # name: (colour, thickness px, lift at the inner end, arch, length)
    "SoftBrow01": ("#7b5444", 6, 0.0, 0.06, 0.42),
    "ArchedBrow01": ("#5e3b30", 6, -0.03, 0.12, 0.46),
    "StraightBrow01": ("#6d4a3c", 7, 0.0, 0.0, 0.44),
    "WorriedBrow01": ("#7b5444", 6, 0.1, 0.03, 0.4),
    "BoldBrow01": ("#4a2e26", 11, -0.02, 0.04, 0.4),
    "ThinBrow01": ("#8a6050", 4, 0.0, 0.05, 0.48),
    "HighArch01": ("#5e3b30", 6, 0.02, 0.2, 0.44),
    "ShortBrow01": ("#6d4a3c", 8, 0.0, 0.02, 0.26),
    "AngryBrow01": ("#4a2e26", 8, -0.16, 0.0, 0.42),
    "SadBrow01": ("#7b5444", 6, 0.18, -0.02, 0.38),
    "FluffyBrow01": ("#6a4434", 10, 0.04, 0.1, 0.36),
}


def eyebrows(item):
    col, th, lift, arch, L = BROWS.get(item, BROWS["SoftBrow01"])
    b = Box(-1.25, FACE_CY + 0.0, 1.25, FACE_CY + 0.5)
    y = FACE_CY + 0.25
    body = ""
    for sx in (-1, 1):
        inner = (sx * 0.42, y + lift)
        mid = (sx * (0.42 + L / 2), y + 0.05 + arch)
        outer = (sx * (0.42 + L), y - 0.03)
        body += P(smooth_d(b.qs([inner, mid, outer]), False), "none", col, th)
        if th > 8:  # a bold brow: tapered end
            body += P(smooth_d(b.qs([mid, outer]), False), "none", col, th * 0.6)
    wpart(f"04_Eyebrows/{item}", "EYEBROWS", f"DollArt/04_Eyebrows/{item}/EYEBROWS", b, body)


LIP = "#a2404e"
MOUTH_IN = "#c4485a"
TONGUE = "#f58a98"


def mouths(item):
    b = Box(-0.36, FACE_CY - 1.3, 0.36, FACE_CY - 0.85)
    q = b.q
    y = FACE_CY - 1.05
    s = ""
    if item == "Smile01":
        s = P(smooth_d(b.qs([(-0.16, y + 0.04), (0, y - 0.06), (0.16, y + 0.04)]), False), "none", LIP, 5)
    elif item == "OpenSmile01":
        d = smooth_d(b.qs([(-0.18, y + 0.06), (0.18, y + 0.06), (0.1, y - 0.08), (0, y - 0.12), (-0.1, y - 0.08)]))
        s = P(d, MOUTH_IN, LIP, 3.5)
        t = q(0.02, y - 0.07)
        s += E(t[0], t[1], 7, 4, TONGUE)
    elif item == "Pout01":  # pursed lips: a small puffed heart of a mouth
        c = q(0, y - 0.01)
        s = P(heart_d(c[0], c[1], 9), "#ee7088", LIP, 3) + P(smooth_d(b.qs([(-0.05, y - 0.0), (0.05, y - 0.0)]), False),
                                                         "none", LIP, 2.5)
        s += E(c[0] - 3, c[1] - 3, 2.5, 1.5, "#ffffff")
    elif item == "TongueOut01":
        s = P(smooth_d(b.qs([(-0.17, y + 0.04), (0, y - 0.05), (0.17, y + 0.04)]), False), "none", LIP, 5)
        t = [(0.0, y - 0.03), (0.11, y - 0.03), (0.11, y - 0.13), (0.055, y - 0.17), (0.0, y - 0.13)]
        s += P(smooth_d(b.qs(t)), TONGUE, LIP, 3)
    elif item == "Smirk01":
        s = P(smooth_d(b.qs([(-0.14, y + 0.0), (0.02, y - 0.04), (0.16, y + 0.06)]), False), "none", LIP, 5)
        s += P(smooth_d(b.qs([(0.16, y + 0.06), (0.19, y + 0.03)]), False), "none", LIP, 3)
    elif item == "BigLaugh01":
        d = smooth_d(b.qs([(-0.24, y + 0.08), (0.24, y + 0.08), (0.16, y - 0.12), (0, y - 0.17), (-0.16, y - 0.12)]))
        s = P(d, MOUTH_IN, LIP, 4)
        t = q(0, y - 0.1)
        s += E(t[0], t[1], 11, 5, TONGUE) + P(d, "none", LIP, 4)
    elif item == "Kiss01":  # a small puckered ring, and a little heart blown from it
        c = q(-0.03, y - 0.02)
        s = E(c[0], c[1], 8, 7, "#ee7088", LIP, 3.5) + E(c[0], c[1], 3, 2.5, LIP)
        h = q(0.17, y + 0.1)
        s += P(heart_d(h[0], h[1], 5.5), "#ff6f9a", "#c0306a", 1.5)
    elif item == "Wavy01":
        s = P(smooth_d(b.qs([(-0.2, y), (-0.1, y + 0.05), (0, y - 0.02), (0.1, y + 0.05), (0.2, y)]), False), "none", LIP, 4.5)
    elif item == "Fang01":
        s = P(smooth_d(b.qs([(-0.17, y + 0.05), (0, y - 0.06), (0.17, y + 0.05)]), False), "none", LIP, 5)
        s += P(smooth_d(b.qs([(0.06, y - 0.04), (0.09, y - 0.11), (0.115, y - 0.025)])), "#ffffff", LIP, 2)
    elif item == "CatMouth01":
        s = P(smooth_d(b.qs([(-0.18, y + 0.05), (-0.09, y - 0.04), (0, y + 0.03)]), False), "none", LIP, 4.5)
        s += P(smooth_d(b.qs([(0, y + 0.03), (0.09, y - 0.04), (0.18, y + 0.05)]), False), "none", LIP, 4.5)
    elif item == "Grin01":
        d = smooth_d(b.qs([(-0.22, y + 0.07), (0.22, y + 0.07), (0.12, y - 0.1), (0, y - 0.14), (-0.12, y - 0.1)]))
        s = P(d, MOUTH_IN, LIP, 3.5)
        teeth = smooth_d(b.qs([(-0.2, y + 0.065), (0.2, y + 0.065), (0.15, y + 0.0), (-0.15, y + 0.0)]))
        s += P(teeth, "#ffffff")
        t = q(0, y - 0.09)
        s += E(t[0], t[1], 8, 3.5, TONGUE)
        s += P(d, "none", LIP, 3.5)
    else:  # Surprised01: a round "o"
        c = q(0, y - 0.03)
        s = E(c[0], c[1], 10, 12.5, MOUTH_IN, LIP, 3.5) + E(c[0], c[1] + 5, 6, 4, TONGUE)
    wpart(f"06_Mouth/{item}", "MOUTH", f"DollArt/06_Mouth/{item}/MOUTH", b, s)
