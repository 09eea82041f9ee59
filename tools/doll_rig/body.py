"""The body (default skin, tinted white), the pose skins (arms and hands) and the limb frames that
sleeves follow."""
import math

from core import (C, E, P, PPU, R, SKIN, SKIN_LINE, SKIN_SD, apply, attach, bone_world, f1, mul,
                  part, picture, smooth_d, trs, uid, HEAD_CY, FACE_CY, fy)


class Box:
    """Maps coordinates of a frame (units, y up) into picture px (y down) for a box x0..x1,
    y0..y1 of that frame."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.w, self.h = (x1 - x0) * PPU, (y1 - y0) * PPU
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2

    def q(self, x, y):
        return ((x - self.x0) * PPU, (self.y1 - y) * PPU)

    def qs(self, pts):
        return [self.q(x, y) for x, y in pts]

    def s(self, v):  # a length in units -> px
        return v * PPU


def wpart(skin, slot, res, box, body, name=None):
    """A picture drawn in world coordinates (setup pose) over `box`."""
    part(skin, slot, res, box.cx, box.cy, box.w, box.h, body, name)


def fpart(skin, slot, res, frame, box, body, name=None):
    """A picture drawn in a limb frame's coordinates over `box`, placed through that frame."""
    picture(res, box.w, box.h, body)
    from core import attach_world
    wx, wy = apply(frame, box.cx, box.cy)
    rot = math.degrees(math.atan2(frame[1], frame[0]))
    attach_world(skin, slot, res, wx, wy, rot, name)


def sm(box, pts, close=True, t=0.5):
    return smooth_d(box.qs(pts), close, t)


def skin_shape(box, pts, ax, ay, k=0.9, close=True, sw=4, open_pts=None):
    """A tinted skin shape: white, one soft shadow to the lower right, outline."""
    d = sm(box, pts)
    qa = box.q(ax, ay)
    t = f"matrix({k} 0 0 {k} {f1(qa[0] * (1 - k))} {f1(qa[1] * (1 - k))})"
    s = P(d, SKIN_SD) + f'<g transform="{t}">' + P(d, SKIN) + "</g>"
    if open_pts and isinstance(open_pts[0][0], (list, tuple)):  # several open strokes
        for op in open_pts:
            s += P(sm(box, op, close=False), "none", SKIN_LINE, sw)
    elif open_pts:
        s += P(sm(box, open_pts, close=False), "none", SKIN_LINE, sw)
    else:
        s += P(d, "none", SKIN_LINE, sw)
    return s


# ----------------------------------------------------------------------------------------------
# limb frames: matrices whose local origin is the joint and local -y runs along the limb


def frames(pose, side):
    """(upper arm, forearm, hand) frames in the setup pose for pose '01' or '02'."""
    arm = bone_world(f"arm_{side}")
    fore = bone_world(f"forearm_{side}")
    hand = bone_world(f"hand_{side}")
    if pose == "02" and side == "L":
        # the left hand on the hip: the upper arm swings out, the forearm comes back in
        arm2 = mul(arm, trs(0, 0, -40))
        elbow = apply(arm2, 0, -1.22)
        wrist = (-0.66, 4.95)
        dx, dy = wrist[0] - elbow[0], wrist[1] - elbow[1]
        ang = math.degrees(math.atan2(dx, -dy))  # angle of local -y
        fore2 = trs(elbow[0], elbow[1], ang)
        length = math.hypot(dx, dy)
        hand2 = mul(fore2, trs(0, -length, 15))
        return arm2, fore2, hand2, length
    return arm, fore, hand, 1.25


UPPER_LEN = 1.3


def upper_arm_pts(length=UPPER_LEN):
    """The upper arm: round at the shoulder, slimmer towards the elbow, a soft elbow knob."""
    return [(-0.2, 0.1), (0, 0.21), (0.2, 0.1), (0.175, -length * 0.45), (0.15, -length + 0.1),
            (0.14, -length), (0, -length - 0.07), (-0.14, -length), (-0.15, -length + 0.1),
            (-0.172, -length * 0.45)]


def forearm_pts(length, w0=0.15, w1=0.1):
    """The forearm: as wide as the elbow at the top, a little fuller below it, a slim wrist."""
    return [(-w0, 0.06), (0, 0.12), (w0, 0.06), (w0 + 0.018, -length * 0.3), (w1 + 0.03, -length * 0.72),
            (w1, -length), (-w1, -length), (-w1 - 0.03, -length * 0.72), (-w0 - 0.018, -length * 0.3)]


def arm_pictures(skin, pose, side, slot_sh, slot_fa, slot_hand, slot_hand_sd):
    fa_frame = frames(pose, side)
    arm, fore, hand, flen = fa_frame
    sx = -1 if side == "L" else 1  # outward direction
    base = f"DollArt/01_Pose/{pose}"
    b = Box(-0.24, -UPPER_LEN - 0.12, 0.24, 0.26)
    pts = upper_arm_pts()
    n = len(pts)
    fpart(skin, slot_sh, f"{base}/{slot_sh}", arm, b,
          skin_shape(b, pts, -0.05 * sx, 0.0, 0.86, open_pts=[pts[2:6], [pts[0], pts[9], pts[8], pts[7]]]))
    b = Box(-0.2, -flen - 0.06, 0.2, 0.16)
    pts = forearm_pts(flen)
    body = skin_shape(b, pts, -0.04 * sx, -0.2, 0.86, open_pts=[[pts[2]] + pts[3:] + [pts[0]]])
    # the elbow: a short crease on the inner side where the arm bends
    body += P(sm(b, [(-sx * 0.13, -0.02), (-sx * 0.07, 0.02)], False), "none", SKIN_LINE, 2.2, 'opacity="0.7"')
    fpart(skin, slot_fa, f"{base}/{slot_fa}", fore, b, body)
    hand_pictures(skin, base, slot_hand, slot_hand_sd, hand, side, fist=(pose == "02" and side == "L"))


HAND_BOX = (-0.3, -0.62, 0.3, 0.1)


def hand_svg(b, kind, sx):
    """Hand shapes in the hand frame (origin at the wrist, -y towards the fingertips), sx the
    outward side: the thumb is on the inner side, towards the body."""
    def u(pts):  # outward coordinates to the frame
        return [(x * sx, y) for x, y in pts]

    line = SKIN_LINE
    s = ""
    if kind == "relaxed":
        # palm and fingers together, slightly curled, the tips a row of soft bumps
        pts = u([(-0.13, 0.05), (0.13, 0.05), (0.165, -0.14), (0.165, -0.3), (0.14, -0.41), (0.095, -0.455),
                 (0.062, -0.44), (0.035, -0.5), (-0.004, -0.505), (-0.035, -0.535), (-0.077, -0.52),
                 (-0.108, -0.49), (-0.142, -0.44), (-0.158, -0.3), (-0.15, -0.15)])
        s += skin_shape(b, pts, -0.04 * sx, -0.1, 0.88, sw=3, open_pts=pts[1:] + pts[:1])
        for a, z in (((0.062, -0.44), (0.075, -0.34)), ((-0.004, -0.5), (0.004, -0.37)),
                     ((-0.077, -0.52), (-0.07, -0.4))):
            s += P(sm(b, u([a, z]), False), "none", line, 2.2)
        th = u([(-0.09, -0.03), (-0.19, -0.12), (-0.235, -0.23), (-0.212, -0.315), (-0.168, -0.285), (-0.13, -0.17)])
        s += P(sm(b, th), SKIN, line, 2.8)
    elif kind == "fist":
        pts = u([(-0.16, 0.04), (0.16, 0.04), (0.205, -0.12), (0.2, -0.27), (0.16, -0.35), (0.08, -0.375),
                 (0.0, -0.36), (-0.08, -0.375), (-0.16, -0.35), (-0.205, -0.27), (-0.205, -0.12)])
        s += skin_shape(b, pts, -0.04 * sx, -0.1, 0.88, sw=3)
        for x in (-0.08, 0.0, 0.08):
            s += P(sm(b, u([(x + 0.04, -0.365), (x + 0.035, -0.27)]), False), "none", line, 2.2)
        th = u([(-0.19, -0.1), (-0.04, -0.2), (0.07, -0.23), (0.09, -0.27), (-0.05, -0.27), (-0.2, -0.2)])
        s += P(sm(b, th), SKIN, line, 2.6)
    elif kind == "open":
        # a waving hand: fingers fanned, the thumb out to the side
        for x, L, a in ((0.12, 0.24, 14), (0.045, 0.31, 5), (-0.035, 0.32, -4), (-0.11, 0.27, -12)):
            import math as _m
            dx, dy = _m.sin(_m.radians(a)) * L, -_m.cos(_m.radians(a)) * L
            x0, y0 = x, -0.2
            f = u([(x0 - 0.042, y0), (x0 + 0.042, y0), (x0 + dx + 0.036, y0 + dy + 0.03), (x0 + dx, y0 + dy - 0.012),
                   (x0 + dx - 0.036, y0 + dy + 0.03)])
            s += P(sm(b, f), SKIN, line, 2.6)
        palm = u([(-0.14, 0.05), (0.14, 0.05), (0.17, -0.14), (0.15, -0.26), (-0.15, -0.26), (-0.17, -0.14)])
        s += skin_shape(b, palm, -0.04 * sx, -0.05, 0.88, sw=3, open_pts=palm[4:] + palm[:4])
        th = u([(-0.12, -0.02), (-0.27, -0.1), (-0.31, -0.17), (-0.27, -0.21), (-0.14, -0.17)])
        s += P(sm(b, th), SKIN, line, 2.6)
    elif kind == "peace":
        for x, a in ((-0.06, -9), (0.06, 9)):
            import math as _m
            L = 0.34
            dx, dy = _m.sin(_m.radians(a)) * L, -_m.cos(_m.radians(a)) * L
            y0 = -0.2
            f = u([(x - 0.045, y0), (x + 0.045, y0), (x + dx + 0.038, y0 + dy + 0.03), (x + dx, y0 + dy - 0.012),
                   (x + dx - 0.038, y0 + dy + 0.03)])
            s += P(sm(b, f), SKIN, line, 2.6)
        pts = u([(-0.16, 0.04), (0.16, 0.04), (0.19, -0.12), (0.17, -0.27), (0.1, -0.31), (-0.12, -0.3),
                 (-0.18, -0.22), (-0.19, -0.1)])
        s += skin_shape(b, pts, -0.04 * sx, -0.08, 0.88, sw=3, open_pts=pts[1:4] + [pts[6], pts[7], pts[0]])
        # the two folded fingers and the thumb over them
        s += P(sm(b, u([(0.12, -0.3), (0.15, -0.22), (0.17, -0.16)]), False), "none", line, 2.2)
        th = u([(-0.17, -0.1), (0.0, -0.19), (0.13, -0.2), (0.13, -0.25), (-0.02, -0.26), (-0.18, -0.2)])
        s += P(sm(b, th), SKIN, line, 2.6)
    return s


def hand_pictures(skin, base, slot, slot_sd, frame, side, fist=False):
    sx = -1 if side == "L" else 1
    b = Box(*HAND_BOX)
    body = hand_svg(b, "fist" if fist else "relaxed", sx)
    fpart(skin, slot, f"{base}/{slot}", frame, b, body)
    if slot_sd:
        b2 = Box(-0.2, -0.2, 0.2, 0.02)
        fpart(skin, slot_sd, f"{base}/{slot_sd}", mul(frame, trs(0.02 * sx, -0.3)), b2,
              E(20, 10, 11, 5, "#ffffff", extra='opacity="0.5"'))


def anim_hand(kind, side):
    """Hand shapes that the pose animations show."""
    b = Box(-0.36, -0.66, 0.36, 0.1)
    sx = -1 if side == "L" else 1
    return b, hand_svg(b, kind, sx)


# ----------------------------------------------------------------------------------------------


def head_face():
    """Face shape: wide cheeks, a soft small chin; the crown hides under the hair."""
    cy = FACE_CY
    pts = [(0, cy + 1.62), (1.2, cy + 1.3), (1.72, cy + 0.35), (1.66, cy - 0.55), (1.3, cy - 1.22),
           (0.6, cy - 1.55), (0, cy - 1.64), (-0.6, cy - 1.55), (-1.3, cy - 1.22), (-1.66, cy - 0.55),
           (-1.72, cy + 0.35), (-1.2, cy + 1.3)]
    return pts


LEG_PROFILE = [(3.6, 0.35, 0.33), (2.8, 0.29, 0.265), (2.4, 0.25, 0.225), (1.85, 0.285, 0.255),
               (1.2, 0.225, 0.2), (0.55, 0.16, 0.14), (0.25, 0.2, 0.17)]  # thigh, knee, calf, ankle, foot  # (y, outer half-width, inner half-width)


def leg_half(y):
    """Outer and inner half-widths of a leg at height y."""
    pr = [(4.6, 0.37, 0.33)] + LEG_PROFILE + [(0.05, 0.12, 0.12)]
    for (ya, oa, ia), (yb, ob, ib) in zip(pr, pr[1:]):
        if yb <= y <= ya:
            t = (ya - y) / (ya - yb)
            return oa + (ob - oa) * t, ia + (ib - ia) * t
    return pr[0][1:] if y > 4.6 else pr[-1][1:]


def leg_outline(sx, top=5.4, bottom=None, pad=0.0):
    """Leg sx (-1 left, 1 right) from the hip (top) to the sole, padded outwards by pad."""
    x = 0.36 * sx
    pts = []
    if top > 4.65:
        pts += [(0.0, top), (sx * (0.66 + pad), top), (sx * (0.73 + pad), 4.7)]
    else:
        o, i = leg_half(top)
        pts += [(x - sx * (i + pad), top), (x + sx * (o + pad), top)]
    for y, o, i in LEG_PROFILE:
        if y < top - 0.05 and (bottom is None or y > bottom):
            pts.append((x + sx * (o + pad), y))
    if bottom is None:
        pts += [(x + sx * 0.14, 0.03), (x - sx * 0.12, 0.04)]
    else:
        o, i = leg_half(bottom)
        pts += [(x + sx * (o + pad), bottom), (x - sx * (i + pad), bottom)]
    for y, o, i in reversed(LEG_PROFILE):
        if y < top - 0.05 and (bottom is None or y > bottom):
            pts.append((x - sx * (i + pad), y))
    if top > 4.65:
        pts.append((sx * 0.03, 4.15))
    return pts


def body():
    s = "default"
    cy = FACE_CY
    # head
    b = Box(-1.8, cy - 1.72, 1.8, cy + 1.7)
    pts = head_face()
    face = skin_shape(b, pts, -0.5, cy + 0.6, 0.93, sw=4)
    # the bangs' shadow on the forehead, seen between the locks
    sh = [(-1.6, cy + 0.85), (-0.8, cy + 0.72), (0, cy + 0.68), (0.8, cy + 0.72), (1.6, cy + 0.85), (1.2, cy + 1.35),
          (0, cy + 1.6), (-1.2, cy + 1.35)]
    face += P(sm(b, sh), SKIN_SD, extra='opacity="0.4"')
    # the nose: a tiny soft mark
    face += P(sm(b, [(0.02, cy - 0.62), (0.06, cy - 0.7)], close=False), "none", SKIN_LINE, 3.5)
    # ears peek out at the sides under the hair
    wpart(s, "HEAD", "DollArt/Body/HEAD", b, face)
    # blush: two soft ovals and three little strokes each
    b = Box(-1.45, cy - 0.95, 1.45, cy - 0.45)
    bl = ""
    for x in (-1.02, 1.02):
        q = b.q(x, cy - 0.7)
        bl += E(q[0], q[1], 30, 15, "#ffffff", extra='opacity="0.35"')
        bl += E(q[0], q[1], 20, 10, "#ffffff", extra='opacity="0.45"')
        for k in (-1, 0, 1):
            a = b.q(x + k * 0.11 - 0.03, cy - 0.63)
            z = b.q(x + k * 0.11 - 0.08, cy - 0.76)
            bl += P(f"M{f1(a[0])} {f1(a[1])} L{f1(z[0])} {f1(z[1])}", "none", "#ffffff", 3,
                    'opacity="0.8"')
    wpart(s, "Blush", "DollArt/Body/Blush", b, bl)
    # shading under the chin, on the neck
    chin = cy - 1.64
    b = Box(-0.3, chin - 0.3, 0.3, chin + 0.06)
    d = sm(b, [(-0.22, chin + 0.02), (0, chin - 0.08), (0.22, chin + 0.02), (0.21, chin - 0.17), (0, chin - 0.25),
               (-0.21, chin - 0.17)])
    wpart(s, "NeckSD", "DollArt/Body/NeckSD", b, P(d, "#ffffff", extra='opacity="0.65"'))
    # torso with the neck (its top hides under the chin)
    b = Box(-0.86, 4.05, 0.86, chin + 0.3)
    pts = [(-0.19, chin + 0.25), (0.19, chin + 0.25), (0.2, 6.98), (0.5, 6.86), (0.74, 6.74), (0.8, 6.45),
           (0.66, 6.05), (0.57, 5.5), (0.62, 5.22), (0.3, 5.17), (0, 5.16), (-0.3, 5.17), (-0.62, 5.22),
           (-0.57, 5.5), (-0.66, 6.05), (-0.8, 6.45), (-0.74, 6.74), (-0.5, 6.86), (-0.2, 6.98)]
    t = skin_shape(b, pts, -0.3, 6.3, 0.9, open_pts=pts[1:] + [pts[0]])
    # collarbones: two short soft strokes
    for sx in (-1, 1):
        t += P(sm(b, [(sx * 0.14, 6.84), (sx * 0.3, 6.8), (sx * 0.44, 6.82)], False), "none", SKIN_LINE, 2.2,
               'opacity="0.55"')
    q1, q2 = b.q(-0.12, 5.35), b.q(0.12, 5.35)
    t += E((q1[0] + q2[0]) / 2, q1[1], 3, 4, SKIN_LINE, extra='opacity="0.6"')  # navel
    wpart(s, "TORSO", "DollArt/Body/TORSO", b, t)
    # legs with small feet
    for side, sx in (("L", -1), ("R", 1)):
        x = 0.36 * sx
        b = Box(min(x - 0.42, 0), 0.0, max(x + 0.42, 0), 5.45)
        pts = leg_outline(sx)
        leg = skin_shape(b, pts, x - 0.12, 4.2, 0.92, open_pts=pts[1:])
        # the knee: a soft curve under the kneecap, and the ankle bone
        leg += P(sm(b, [(x - 0.09, 2.27), (x + 0.005, 2.22), (x + 0.1, 2.28)], False), "none", SKIN_LINE, 2.4,
                 'opacity="0.75"')
        leg += P(sm(b, [(x + sx * 0.1, 0.5), (x + sx * 0.13, 0.42)], False), "none", SKIN_LINE, 2, 'opacity="0.5"')
        wpart(s, f"LEG_{side}", f"DollArt/Body/LEG_{side}", b, leg)
        b = Box(x - 0.2, 2.25, x + 0.2, 2.55)
        q = b.q(x + 0.01, 2.42)
        wpart(s, f"KNEE_{side}", f"DollArt/Body/KNEE_{side}", b,
              E(q[0], q[1], 11, 6, "#ffffff", extra='opacity="0.6"'))
    # hands the pose animations show (placed on the hand bones)
    for slot, kind, side in (("HAND_Anim01_R", "open", "R"), ("HAND_Anim02_R", "fist", "R"),
                             ("HAND_Anim03_L", "peace", "L"), ("HAND_Anim03_R", "peace", "R"),
                             ("HAND_Pose03_R", "relaxed", "R")):
        b, body_svg = anim_hand(kind, side)
        fpart(s, slot, f"DollArt/Body/{slot}", bone_world(f"hand_{side}"), b, body_svg)


def poses():
    for p in ("00", "01"):
        sk = f"01_Pose/{p}"
        arm_pictures(sk, "01", "L", "SHOULDER_L1", "FOREARM_L1", "HAND_Pose01_01_L1", "HAND_Pose01_02_L1")
        arm_pictures(sk, "01", "R", "SHOULDER_R", "FOREARM_R", "HAND_Pose01_01_R", "HAND_Pose01_02_R")
    sk = "01_Pose/02"
    arm_pictures(sk, "02", "L", "SHOULDER_L2", "FOREARM_L2", "HAND_Pose02_L2", None)
    arm_pictures(sk, "02", "R", "SHOULDER_R", "FOREARM_R", "HAND_Pose02_R", None)
    # file paths per pose keep the pictures apart
