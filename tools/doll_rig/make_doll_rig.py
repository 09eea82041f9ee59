#!/usr/bin/env python3
"""Writes the doll: assets/doll/doll.json, its pictures under assets/art/DollArt/, the ready-made
outfits and the thumbnail list assets/art/Thumbnails/required.txt (the thumbnails themselves are
drawn from the rig at build time by tools/rig_thumbs).
Covers every item of the default catalog (assets/data/data_default.json).

    python3 tools/doll_rig/make_doll_rig.py                 # write everything
    python3 tools/doll_rig/make_doll_rig.py --preview OUT.svg "skin,skin,..." [--pose 01]

The preview lays the named skins out in the setup pose (with the default skin and hair colours)
as one SVG, for a quick look; bake it with build/tools/bake_svg.
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import core  # noqa: E402
from core import BONES, PPU, SLOTS, compose, placed, pictures, skins, svg_text  # noqa: E402
import body  # noqa: E402
import face  # noqa: E402
import hair  # noqa: E402
import clothes  # noqa: E402
import anims  # noqa: E402
import outfits  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art")
OUT = os.path.join(ROOT, "assets", "doll", "doll.json")
CATALOG = os.path.join(ROOT, "assets", "data", "data_default.json")

HAIR_UP = ["FrontHair_01", "BackHair_01", "Pigtail_01_L", "Pigtail_01_R", "Pigtail_Front_01_R",
           "Pigtail_Front_01_L"]
HAIR_DOWN = ["FrontHair_02", "BackHair_02", "BackHairFront", "Pigtail_02_L", "Pigtail_02_R",
             "FrontHair_02B", "BackHair_02B", "Pigtail_Front_02_R", "Pigtail_Front_02_L"]
SKIN_BASE = ["HEAD", "TORSO", "SHOULDER_L1", "SHOULDER_L2", "SHOULDER_R", "FOREARM_L1", "FOREARM_L2",
             "FOREARM_R", "HAND_Pose01_01_L1", "HAND_Pose01_01_R", "HAND_Anim01_R", "HAND_Anim02_R",
             "HAND_Anim03_L", "HAND_Anim03_R", "HAND_Pose02_R", "HAND_Pose03_R", "HAND_Pose02_L2",
             "LEG_L", "LEG_R"]
SKIN_SD = ["Blush", "NeckSD", "HAND_Pose01_02_L1", "HAND_Pose01_02_R", "KNEES", "KNEE_L", "KNEE_R"]


def tints(up=(92, 58, 44), down=(140, 92, 66), skin=(255, 232, 218), sd=(246, 170, 170)):
    t = {}
    for s in HAIR_UP:
        t[s] = up
    for s in HAIR_DOWN:
        t[s] = down
    for s in SKIN_BASE:
        t[s] = skin
    for s in SKIN_SD:
        t[s] = sd
    return t


def build(catalog):
    body.body()
    body.poses()
    covered = []
    for cat in catalog:
        name = cat["categoryName"]
        for idx, it in enumerate(cat["listItem"]):
            item = it["itemName"]
            if name == "02_Hair":
                hair.hair(item)
            elif name == "04_Eyebrows":
                face.eyebrows(item)
            elif name == "05_Eyes":
                face.eyes(item)
            elif name == "06_Mouth":
                face.mouths(item)
            elif name in clothes.CATEGORIES:
                clothes.item(name, item, idx)
            else:
                continue
            covered.append(f"{name}/{item}")
    return covered


def rig_json():
    return {
        "name": "doll", "pixelsPerUnit": PPU,
        "bones": [dict({"name": n}, **({"parent": p} if p else {}), x=x, y=y, rotation=r)
                  for n, p, x, y, r in BONES],
        "slots": [dict({"name": s, "bone": b}, **({"attachment": a} if a else {})) for s, b, a in SLOTS],
        "skins": [{"name": k, "attachments": v} for k, v in skins.items()],
        "animations": anims.animations(),
    }


def write_all(catalog):
    covered = build(catalog)
    slot_names = {s for s, _, _ in SLOTS}
    for k, v in skins.items():
        for s in v:
            assert s in slot_names, (k, s)
    with open(OUT, "w") as f:
        json.dump(rig_json(), f, indent=1)
        f.write("\n")
    art = os.path.join(ART, "DollArt")
    if os.path.isdir(art):
        shutil.rmtree(art)
    for res, _ in pictures.items():
        p = os.path.join(ART, res + ".svg")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(svg_text(res))
    with open(os.path.join(art, "bake.json"), "w") as f:
        json.dump({"scale": 1}, f)
        f.write("\n")
    for face_dir in ("04_Eyebrows", "05_Eyes", "06_Mouth"):
        with open(os.path.join(art, face_dir, "bake.json"), "w") as f:
            json.dump({"scale": 2}, f)  # sharp when the camera zooms on the head
            f.write("\n")
    with open(os.path.join(art, "required.txt"), "w") as f:
        f.write("# pictures of the doll rig assets/doll/doll.json (written by tools/doll_rig)\n")
        for res in sorted(pictures):
            f.write(res + "\n")
    # thumbnails: drawn from the rig at build time (tools/rig_thumbs), or by hand as an SVG here
    th = os.path.join(ART, "Thumbnails")
    os.makedirs(th, exist_ok=True)
    names = ["Thumbnails/" + skin_name.replace("/", "_") for skin_name in covered]
    with open(os.path.join(th, "required.txt"), "w") as f:
        f.write("# item thumbnails by item key (written by tools/doll_rig; drawn by tools/rig_thumbs)\n")
        for n in sorted(names):
            f.write(n + "\n")
    with open(os.path.join(ROOT, "assets", "data", "DefaultItems.txt"), "w") as f:
        f.write("\n".join(outfits.lines()) + "\n")
    print(f"{len(skins)} skins ({len(covered)} catalog items), {len(pictures)} pictures, "
          f"{len(SLOTS)} slots, {len(names)} thumbnails")


def main():
    catalog = json.load(open(CATALOG))
    if len(sys.argv) >= 4 and sys.argv[1] == "--preview":
        build(catalog)
        t = tints()
        if len(sys.argv) >= 6 and sys.argv[4] == "--tint":
            a = [int(v) for v in sys.argv[5].split(",")]
            t = tints(tuple(a[0:3]), tuple(a[3:6]))
        outfits = sys.argv[3].split(";")
        items = []
        for i, o in enumerate(outfits):
            names = ["default"] + [s for s in o.split(",") if s]
            for slot, m, res, tint in placed(names, t):
                items.append((slot, core.mul([1, 0, 0, 1, i * 6.2, 0], m), res, tint))
        text, _ = compose(items, scale=55, box=(-3.1, -0.2, 6.2 * len(outfits) - 3.1, 11.8),
                          background="#f4eef6")
        with open(sys.argv[2], "w") as f:
            f.write(text)
        return
    write_all(catalog)


if __name__ == "__main__":
    main()
