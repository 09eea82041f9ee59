"""The doll's animations, in the order of the game's tracks: an idle loop (breathing, a blink, a
little hair sway) and three poses, each in a play-once form that ends holding the pose and a
second form that goes into the pose and back to rest (for looping or returning to idle).

Only bone rotations, translations, scales and attachment keys: slot colours are the game's.
The left forearm and hand never turn, so the second body pose (left hand on the hip, drawn on
the same bones) stays in one piece."""

HAND_SLOTS = ["HAND_Pose01_01_L1", "HAND_Pose01_02_L1", "HAND_Pose02_L2", "HAND_Anim03_L",
              "HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R", "HAND_Pose03_R",
              "HAND_Anim01_R", "HAND_Anim02_R", "HAND_Anim03_R"]
REST = {"HAND_Pose01_01_L1", "HAND_Pose01_02_L1", "HAND_Pose02_L2", "HAND_Pose01_01_R",
        "HAND_Pose01_02_R", "HAND_Pose02_R"}
REST_R = {"HAND_Pose01_01_R", "HAND_Pose01_02_R", "HAND_Pose02_R"}


def hands(keys):
    """keys: [(time, set of shown hand slots)] -> attachment timelines (attachment keys hold)."""
    out = {}
    for s in HAND_SLOTS:
        out[s] = {"attachment": [{"time": t, "name": s if s in shown else None} for t, shown in keys]}
    return out


def eyes(keys):
    return {"EYES": {"attachment": [{"time": t, "name": n} for t, n in keys]}}


def rot(keys):
    return {"rotate": [{"time": t, "value": v} for t, v in keys]}


def move(keys):
    return {"translate": [{"time": t, "x": x, "y": y} for t, x, y in keys]}


def scale(keys):
    return {"scale": [{"time": t, "x": x, "y": y} for t, x, y in keys]}


def merge(*ds):
    out = {}
    for d in ds:
        out.update(d)
    return out


def sway(period, amp, phase=0.0, steps=4):
    """A smooth back-and-forth as linear keys."""
    import math
    return [(round(period * i / steps, 4), round(amp * math.sin(2 * math.pi * (i / steps + phase)), 3))
            for i in range(steps + 1)]


def idle():
    d = 3.2
    # a little contrapposto: the right hip up, the shoulders tilting back the other way, so the
    # body stands in a soft S. The legs turn with the hip (trousers are one picture on the hip
    # bone), and the hip moves over so the feet stay where they stand.
    import math
    tilt = [(t, round(1.6 + v, 3)) for t, v in sway(d, 0.4, 0.0)]
    shift = [(t, round(-4.3 * math.sin(math.radians(a)), 4), -0.006) for t, a in tilt]
    bones = {
        "hip": merge(rot(tilt), move(shift)),
        "torso": merge(scale([(0, 1, 1), (d / 2, 1.0, 1.018), (d, 1, 1)]),
                       rot([(t, round(-2.6 + v, 3)) for t, v in sway(d, 0.8)])),
        "neck": rot(sway(d, -0.6)),
        "head": merge(rot(sway(d, 1.6, 0.1, 8)), move([(0, 0, 0), (d / 2, 0, 0.025), (d, 0, 0)])),
        "arm_L": rot(sway(d, -1.8, 0.0)),
        "arm_R": rot(sway(d, 1.8, 0.0)),
        "forearm_R": rot(sway(d, 1.5, 0.2)),
        "hair_back": rot(sway(d, 1.4, 0.25, 8)),
        "hair_front": rot(sway(d, 0.6, 0.3)),
        "tail_L": rot(sway(d, -3.0, 0.3, 8)),
        "tail_R": rot(sway(d, 3.0, 0.35, 8)),
    }
    slots = merge(hands([(0, REST)]),
                  eyes([(0, "EYES"), (2.3, "EYES_Blink"), (2.42, "EYES"), (2.62, "EYES_Blink"), (2.72, "EYES")]))
    return {"duration": d, "bones": bones, "slots": slots}


def pose_anim(kind, loop):
    """kind 1 wave, 2 cheer, 3 peace sign by the cheek."""
    if kind == 1:
        arm = {"arm_R": 105, "forearm_R": 45, "head": -4, "torso": -1.5}
        show = (REST - REST_R) | {"HAND_Anim01_R"}
    elif kind == 2:
        arm = {"arm_R": 110, "forearm_R": 48, "arm_L": -12, "head": 3}
        show = (REST - REST_R) | {"HAND_Anim02_R"}
    else:
        arm = {"arm_R": 100, "forearm_R": 58, "head": -7, "torso": -2, "arm_L": -6}
        show = (REST - REST_R) | {"HAND_Anim03_R"}
    t_in = 0.3
    hold = 1.5
    bones = {}
    for bone, a in arm.items():
        keys = [(0, 0), (t_in, a * 1.05), (t_in + 0.12, a)]
        if kind == 1 and bone == "forearm_R":  # the wave
            keys = [(0, 0), (t_in, a), (t_in + 0.25, a - 25), (t_in + 0.5, a), (t_in + 0.75, a - 25), (t_in + 1.0, a)]
        if kind == 3 and bone == "head":
            keys = [(0, 0), (t_in, a), (t_in + 0.5, a - 2), (t_in + 1.0, a)]
        if loop:
            end = t_in + hold + 0.35
            keys = [k for k in keys if k[0] <= t_in + hold] + [(t_in + hold, keys[-1][1]), (end, 0)]
        bones[bone] = rot(keys)
    slots = {}
    if kind == 2:  # a little hop with happy closed eyes
        bones["hip"] = move([(0, 0, 0), (t_in, 0, 0.18), (t_in + 0.18, 0, 0), (t_in + 0.3, 0, 0.06), (t_in + 0.4, 0, 0)])
        bones["tail_L"] = rot([(0, 0), (t_in, 6), (t_in + 0.3, -4), (t_in + 0.6, 0)])
        bones["tail_R"] = rot([(0, 0), (t_in, -6), (t_in + 0.3, 4), (t_in + 0.6, 0)])
        bones["hair_back"] = rot([(0, 0), (t_in, 2), (t_in + 0.3, -1.5), (t_in + 0.6, 0)])
        ek = [(0, "EYES"), (0.15, "EYES_Blink")]
        ek += [(t_in + hold, "EYES")] if loop else [(t_in + 0.9, "EYES")]
        slots.update(eyes(ek))
    else:
        slots.update(eyes([(0, "EYES")]))
    dur = t_in + hold + (0.35 if loop else 0)
    if loop:
        slots.update(hands([(0, REST), (0.12, show), (t_in + hold + 0.22, REST)]))
    else:
        slots.update(hands([(0, REST), (0.12, show)]))
    return {"duration": round(dur, 3), "bones": bones, "slots": slots}


def animations():
    return {
        "Idle": idle(),
        "Pose1": pose_anim(1, False), "Pose2": pose_anim(2, False), "Pose3": pose_anim(3, False),
        "Pose1_Loop": pose_anim(1, True), "Pose2_Loop": pose_anim(2, True), "Pose3_Loop": pose_anim(3, True),
    }
