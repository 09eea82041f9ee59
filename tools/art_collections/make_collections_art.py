#!/usr/bin/env python3
"""Writes the SVG sources of the theme backgrounds (Background/1..10), their selection-list
thumbnails (Collections/BGThumbnails/0..10) and the archive and background-selection pieces
(Collections/...). Run by hand from the repository root; the SVGs are committed."""
import os

ART = "assets/art"

def grad(gid, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')

def rgrad(gid, cx, cy, r, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" gradientUnits="userSpaceOnUse">{s}</radialGradient>'

def svg(w, h, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>\n')

def sky_floor(top, mid, floor_top, floor_bottom, horizon=1250):
    d = grad("sky", 0, 0, 0, horizon, [(0, top), (1, mid)]) + \
        grad("floor", 0, horizon, 0, 1920, [(0, floor_top), (1, floor_bottom)]) + \
        rgrad("sun", 260, 420, 620, [(0, "#fffaf2", 0.8), (0.55, "#fff6f0", 0.25), (1, "#ffffff", 0)])
    b = (f'<rect width="1080" height="{horizon}" fill="url(#sky)"/>'
         f'<rect y="{horizon}" width="1080" height="{1920 - horizon}" fill="url(#floor)"/>'
         f'<rect width="1080" height="1920" fill="url(#sun)"/>')
    return d, b

def clouds(y, color="#ffffff", op=0.8):
    out = ""
    for cx, cy, s in [(180, y, 1.0), (760, y - 120, 0.8), (540, y + 140, 0.6)]:
        out += (f'<g opacity="{op}" transform="translate({cx} {cy}) scale({s})">'
                f'<ellipse cx="0" cy="0" rx="130" ry="52" fill="{color}"/>'
                f'<ellipse cx="-60" cy="-30" rx="70" ry="56" fill="{color}"/>'
                f'<ellipse cx="50" cy="-44" rx="86" ry="66" fill="{color}"/></g>')
    return out

def garden():
    d, b = sky_floor("#cfe7f6", "#f6ecf2", "#cfe6bf", "#a9d29a")
    b += clouds(300)
    for x in range(-40, 1120, 150):  # hedges
        b += f'<ellipse cx="{x}" cy="1250" rx="110" ry="90" fill="#9fcf94" stroke="#7fb577" stroke-width="6"/>'
    for x, y, c in [(120, 1420, "#f6a9c3"), (300, 1500, "#ffd98a"), (820, 1440, "#f6a9c3"),
                    (960, 1560, "#c9b1f0"), (200, 1700, "#ffd98a"), (880, 1760, "#f6a9c3")]:
        for a in range(0, 360, 72):
            b += f'<ellipse cx="{x}" cy="{y - 22}" rx="14" ry="24" fill="{c}" transform="rotate({a} {x} {y})"/>'
        b += f'<circle cx="{x}" cy="{y}" r="12" fill="#fff3c4"/>'
    b += ('<path d="M360 1250 Q540 760 720 1250" fill="none" stroke="#f3cfdc" stroke-width="34"/>'
          '<path d="M360 1250 Q540 760 720 1250" fill="none" stroke="#e7b3c6" stroke-width="8"/>')
    return d, b

def beach():
    d, b = sky_floor("#9fd8f0", "#e9f6f8", "#f8e6c4", "#efd2a4", 1150)
    d += grad("sea", 0, 1000, 0, 1150, [(0, "#7cc7e0"), (1, "#b5e4ee")])
    b += '<rect y="1000" width="1080" height="150" fill="url(#sea)"/>'
    b += clouds(280)
    b += '<circle cx="820" cy="380" r="110" fill="#fff1b8" opacity="0.9"/>'
    for i in range(4):
        y = 1020 + i * 34
        b += f'<path d="M0 {y} Q135 {y - 14} 270 {y} T540 {y} T810 {y} T1080 {y}" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6"/>'
    b += ('<path d="M120 1600 Q170 1100 260 1000" fill="none" stroke="#b88a66" stroke-width="30"/>'
          '<path d="M260 1000 q-120 -20 -200 60 M260 1000 q120 -40 210 30 M260 1000 q-40 -110 -150 -120 M260 1000 q60 -100 170 -90" fill="none" stroke="#8fcf9f" stroke-width="26" stroke-linecap="round"/>'
          '<path d="M700 1480 L1000 1480 L850 1340 Z" fill="#f6a9c3" stroke="#e28aa9" stroke-width="6"/>'
          '<path d="M850 1340 L850 1700" stroke="#b88a66" stroke-width="10"/>')
    return d, b

def night_city():
    d, b = sky_floor("#4a4780", "#a889c4", "#6b5d8e", "#4b4170", 1300)
    for x, y in [(120, 200), (300, 380), (520, 160), (700, 330), (900, 220), (980, 520), (80, 560)]:
        b += f'<circle cx="{x}" cy="{y}" r="5" fill="#fff4c4"/>'
    b += '<circle cx="820" cy="300" r="80" fill="#fff4d8"/><circle cx="790" cy="280" r="80" fill="#7d6aa6" opacity="0.55"/>'
    for x, w, h, c in [(0, 200, 520, "#5d5290"), (180, 170, 700, "#6a5e9c"), (340, 220, 460, "#574b86"),
                       (560, 160, 760, "#6a5e9c"), (720, 200, 560, "#5d5290"), (900, 180, 680, "#6a5e9c")]:
        b += f'<rect x="{x}" y="{1300 - h}" width="{w}" height="{h}" fill="{c}" stroke="#4a4078" stroke-width="6"/>'
        for wy in range(1300 - h + 40, 1280, 90):
            for wx in range(x + 30, x + w - 30, 60):
                b += f'<rect x="{wx}" y="{wy}" width="26" height="40" rx="4" fill="#ffe59a" opacity="0.8"/>'
    return d, b

def snowy():
    d, b = sky_floor("#c9dcf2", "#eef3fa", "#f4f7fc", "#dde6f3", 1200)
    for x, h in [(-60, 500), (300, 650), (700, 560), (1000, 480)]:
        b += f'<path d="M{x - 300} 1200 L{x} {1200 - h} L{x + 300} 1200 Z" fill="#b9cbe6" stroke="#a3b8da" stroke-width="6"/>'
        b += f'<path d="M{x - 90} {1200 - h + 150} L{x} {1200 - h} L{x + 90} {1200 - h + 150} L{x + 30} {1200 - h + 120} L{x - 20} {1200 - h + 160} Z" fill="#ffffff"/>'
    for x, y in [(150, 1300), (930, 1350)]:
        for k in range(3):
            w = 160 - k * 40
            b += f'<path d="M{x - w} {y - k * 110} L{x} {y - k * 110 - 170} L{x + w} {y - k * 110} Z" fill="#8fc4a8" stroke="#6fa88c" stroke-width="6"/>'
    for x, y in [(100, 300), (400, 500), (820, 200), (600, 800), (960, 700), (250, 900), (700, 1000)]:
        b += f'<circle cx="{x}" cy="{y}" r="10" fill="#ffffff" opacity="0.9"/>'
    return d, b

def ballroom():
    d, b = sky_floor("#f3dfe8", "#f9eef0", "#e8cfa9", "#d5b48a", 1320)
    for x in [90, 990]:
        b += f'<rect x="{x - 50}" y="200" width="100" height="1120" fill="#fbf4ee" stroke="#e4d3c4" stroke-width="6"/>'
    b += '<path d="M140 200 Q540 -40 940 200" fill="none" stroke="#e9c98e" stroke-width="24"/>'
    b += '<path d="M260 120 L260 0 M820 120 L820 0" stroke="#d8b46e" stroke-width="6"/>'
    b += ('<path d="M400 160 L540 60 L680 160 Q540 300 400 160 Z" fill="#fff0c2" stroke="#e0bf6e" stroke-width="6"/>'
          '<line x1="540" y1="0" x2="540" y2="60" stroke="#d8b46e" stroke-width="6"/>')
    for x in [440, 500, 560, 620]:
        b += f'<circle cx="{x}" cy="200" r="12" fill="#fff8dc" stroke="#e0bf6e" stroke-width="3"/>'
    for i in range(0, 1080, 120):
        b += f'<path d="M{i} 1320 L{i + 60} 1920" stroke="#c9a274" stroke-width="4" opacity="0.5"/>'
    b += '<path d="M140 230 Q300 420 140 620 M940 230 Q780 420 940 620" fill="none" stroke="#e7a9be" stroke-width="40" stroke-linecap="round"/>'
    return d, b

def school():
    d, b = sky_floor("#f4eadb", "#f8f1e6", "#dcbf9a", "#c7a47c", 1340)
    b += '<rect x="140" y="260" width="800" height="470" rx="20" fill="#6f9c86" stroke="#a47e58" stroke-width="24"/>'
    b += '<path d="M220 360 L440 360 M220 440 L380 440 M560 360 Q640 300 720 380" stroke="#f4f7f2" stroke-width="10" fill="none" stroke-linecap="round" opacity="0.85"/>'
    b += '<circle cx="820" cy="560" r="46" fill="none" stroke="#f4f7f2" stroke-width="8" opacity="0.85"/>'
    for x in [60, 880]:
        b += f'<rect x="{x}" y="820" width="140" height="300" fill="#cfe6f2" stroke="#a47e58" stroke-width="12"/>'
        b += f'<line x1="{x + 70}" y1="820" x2="{x + 70}" y2="1120" stroke="#a47e58" stroke-width="8"/>'
    for x in [200, 620]:
        b += f'<rect x="{x}" y="1400" width="260" height="40" rx="8" fill="#d09a6a" stroke="#a87548" stroke-width="6"/>'
        b += f'<rect x="{x + 20}" y="1440" width="20" height="160" fill="#a87548"/><rect x="{x + 220}" y="1440" width="20" height="160" fill="#a87548"/>'
    return d, b

def forest():
    d, b = sky_floor("#d3ecd9", "#eef6e8", "#b9dba6", "#97c588", 1280)
    b += rgrad("glow", 540, 700, 700, [(0, "#fffbe0", 0.7), (1, "#fffbe0", 0)]).join(["", ""]) if False else ""
    for x, h, c in [(0, 1200, "#86b98a"), (220, 1000, "#9fcb98"), (820, 1100, "#86b98a"), (1040, 1250, "#9fcb98")]:
        b += f'<rect x="{x - 40}" y="{1280 - h}" width="80" height="{h}" fill="#b08a68" stroke="#8f6c4e" stroke-width="6"/>'
        b += f'<circle cx="{x}" cy="{1280 - h}" r="220" fill="{c}" stroke="#6ea772" stroke-width="6"/>'
    for x, y in [(380, 1500), (700, 1620), (260, 1760)]:
        b += (f'<rect x="{x - 10}" y="{y}" width="20" height="50" fill="#fff3e6"/>'
              f'<path d="M{x - 50} {y + 4} Q{x} {y - 60} {x + 50} {y + 4} Z" fill="#f08a9a" stroke="#d46b7d" stroke-width="5"/>'
              f'<circle cx="{x - 16}" cy="{y - 16}" r="8" fill="#ffffff"/><circle cx="{x + 18}" cy="{y - 10}" r="6" fill="#ffffff"/>')
    for x, y in [(450, 600), (620, 900), (300, 1050), (760, 500)]:
        b += f'<circle cx="{x}" cy="{y}" r="9" fill="#fff6b0" opacity="0.9"/>'
    return d, b

def cafe():
    d, b = sky_floor("#f6e2d3", "#fbeee4", "#d9b595", "#c29b78", 1300)
    b += '<rect x="0" y="0" width="1080" height="150" fill="#f3a6b7"/>'
    for x in range(0, 1080, 120):
        b += f'<path d="M{x} 150 Q{x + 60} 230 {x + 120} 150 Z" fill="{"#f3a6b7" if x // 120 % 2 == 0 else "#ffffff"}"/>'
    b += '<rect x="160" y="380" width="760" height="560" rx="30" fill="#cfe7f2" stroke="#b78c6a" stroke-width="20"/>'
    b += '<line x1="540" y1="380" x2="540" y2="940" stroke="#b78c6a" stroke-width="14"/>'
    b += '<rect x="120" y="1060" width="840" height="40" rx="12" fill="#b78c6a"/>'
    for x in [260, 540, 820]:
        b += (f'<path d="M{x - 50} 990 L{x + 50} 990 L{x + 40} 1060 L{x - 40} 1060 Z" fill="#ffffff" stroke="#e3b8c6" stroke-width="5"/>'
              f'<path d="M{x - 30} 990 Q{x} 950 {x + 30} 990 Z" fill="#f6b7c8"/><circle cx="{x}" cy="950" r="10" fill="#e8576e"/>')
    return d, b

def concert():
    d, b = sky_floor("#3f3668", "#7d5e9e", "#5a4a82", "#3f3466", 1380)
    d += grad("beam", 0, 0, 0, 1400, [(0, "#fff6d8"), (1, "#f6c9e6")])
    for x, tx in [(120, 380), (540, 540), (960, 700)]:
        b += f'<path d="M{x - 30} 0 L{x + 30} 0 L{tx + 200} 1380 L{tx - 200} 1380 Z" fill="url(#beam)" opacity="0.28"/>'
    b += '<rect x="0" y="1380" width="1080" height="60" fill="#f3a6b7" stroke="#d8849a" stroke-width="6"/>'
    for x in range(40, 1080, 90):
        b += f'<path d="M{x} 520 l12 28 l30 3 l-22 20 l7 30 l-27 -15 l-27 15 l7 -30 l-22 -20 l30 -3 Z" fill="#ffe59a" opacity="0.55" transform="translate(0 {(x * 37) % 300})"/>'
    b += '<path d="M0 0 Q120 260 0 620 Z M1080 0 Q960 260 1080 620 Z" fill="#c65a85"/>'
    return d, b

def starry():
    d, b = sky_floor("#2f3566", "#7a6aa8", "#8f7fba", "#6a5c98", 1400)
    for i in range(60):
        x = (i * 197) % 1080
        y = (i * 331) % 1300
        r = 3 + (i % 3) * 2
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff8dc" opacity="{0.5 + (i % 4) * 0.12:.2f}"/>'
    b += ('<circle cx="780" cy="420" r="150" fill="#f6c9a8" stroke="#e5a98a" stroke-width="8"/>'
          '<ellipse cx="780" cy="420" rx="250" ry="50" fill="none" stroke="#f3e0ff" stroke-width="14" transform="rotate(-18 780 420)"/>'
          '<circle cx="250" cy="760" r="60" fill="#b9e3f2" stroke="#94c9de" stroke-width="6"/>')
    b += '<path d="M0 1400 Q270 1330 540 1400 T1080 1400 L1080 1920 L0 1920 Z" fill="#9b8bc6" opacity="0.6"/>'
    return d, b

THEMES = [garden, beach, night_city, snowy, ballroom, school, forest, cafe, concert, starry]

# The list shows the middle of a background, cropped to the frame's 172 x 212.
def thumb(text):
    return text.replace('width="1080" height="1920" viewBox="0 0 1080 1920"',
                        'width="258" height="318" viewBox="0 380 1080 1331"', 1)

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)

def main():
    for i, theme in enumerate(THEMES, start=1):
        d, b = theme()
        write(f"{ART}/Background/{i}.svg", svg(1080, 1920, d, b))
        write(f"{ART}/Collections/BGThumbnails/{i}.svg", thumb(svg(1080, 1920, d, b)))
    # 0: the home backdrop under the dark overlay
    with open(f"{ART}/Backgrounds/Home.svg") as f:
        home = f.read()
    body = home[home.index(">") + 1:home.rindex("</svg>")]
    write(f"{ART}/Collections/BGThumbnails/0.svg", thumb(
          '<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">'
          + body + '<rect width="1080" height="1920" fill="#180e22" opacity="0.59"/></svg>\n'))
    ui()

def button(w, h, top, bottom, edge, icon):
    d = grad("g", 0, 6, 0, h - 10, [(0, top), (1, bottom)])
    r = min(h, w) / 2 - 6
    b = (f'<rect x="6" y="14" width="{w - 12}" height="{h - 18}" rx="{r}" fill="{edge}" opacity="0.35"/>'
         f'<rect x="6" y="6" width="{w - 12}" height="{h - 18}" rx="{r}" fill="url(#g)" stroke="#ffffff" stroke-width="7"/>'
         f'<ellipse cx="{w * 0.3}" cy="{h * 0.25}" rx="{w * 0.16}" ry="{h * 0.08}" fill="#ffffff" opacity="0.45"/>'
         + icon)
    return svg(w, h, d, b)

def ui():
    C = f"{ART}/Collections"
    # Wear: a hanger; edit: a pencil; delete: a bin.
    hanger = ('<path d="M55 34 q0 -14 12 -14 q12 0 12 12 q0 9 -12 14 L30 68 L80 68 L67 46" fill="none" '
              'stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round" transform="translate(-9 8)"/>')
    pencil = ('<path d="M34 80 L38 64 L72 30 L84 42 L50 76 Z" fill="#ffffff" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'
              '<path d="M66 36 L78 48" stroke="#6aa8d8" stroke-width="5"/>')
    bin_ = ('<rect x="38" y="42" width="38" height="42" rx="6" fill="#ffffff"/>'
            '<rect x="32" y="32" width="50" height="9" rx="4" fill="#ffffff"/><rect x="49" y="25" width="16" height="9" rx="3" fill="#ffffff"/>'
            '<path d="M50 50 L50 76 M64 50 L64 76" stroke="#e0708e" stroke-width="4"/>')
    write(f"{C}/ButtonWear.svg", button(114, 114, "#a6e3c0", "#48b07c", "#2f7a55", hanger))
    write(f"{C}/ButtonEdit.svg", button(114, 114, "#b8dcf6", "#5b9fd6", "#34689a", pencil))
    write(f"{C}/ButtonDelete.svg", button(114, 114, "#ffc0cf", "#e0708e", "#a04462", bin_))
    write(f"{C}/ButtonBack.svg", button(120, 120, "#ffd0de", "#ec8aaa", "#a94d70",
          '<path d="M72 34 L44 58 L72 82" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'))
    arrow = ('<path d="M160 30 L160 92 M134 68 L160 94 L186 68" fill="none" stroke="#ffffff" stroke-width="12" '
             'stroke-linecap="round" stroke-linejoin="round"/><path d="M118 104 L118 116 L202 116 L202 104" fill="none" '
             'stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>')
    heart = ('<path d="M160 112 C110 80 112 40 138 38 C150 37 158 46 160 52 C162 46 170 37 182 38 C208 40 210 80 160 112 Z" '
             'fill="#ffffff"/>')
    write(f"{C}/ButtonDownload.svg", button(320, 150, "#b8dcf6", "#6aa8d8", "#34689a", arrow))
    write(f"{C}/ButtonSave.svg", button(320, 150, "#ffc6d6", "#ec7fa2", "#a94d70", heart))
    write(f"{C}/ButtonYes.svg", button(300, 130, "#a6e3c0", "#48b07c", "#2f7a55", ""))
    write(f"{C}/ButtonNo.svg", button(300, 130, "#e3d4ff", "#a886e8", "#6a4aa2", ""))
    write(f"{C}/ConfirmIcon.svg", svg(190, 190, grad("g", 0, 10, 0, 180, [(0, "#ffd0de"), (1, "#ec8aaa")]),
          '<circle cx="95" cy="100" r="82" fill="#a94d70" opacity="0.3"/><circle cx="95" cy="92" r="82" fill="url(#g)" stroke="#ffffff" stroke-width="8"/>'
          '<g transform="translate(38 40) scale(1)">' + bin_ + '</g>'))
    # Cell frame: a rounded card (9-sliced).
    write(f"{C}/CellFrame.svg", svg(160, 160, grad("g", 0, 0, 0, 160, [(0, "#fffaf8"), (1, "#fbe6ee")]),
          '<rect x="4" y="10" width="152" height="146" rx="34" fill="#c78aa6" opacity="0.35"/>'
          '<rect x="4" y="4" width="152" height="146" rx="34" fill="url(#g)" stroke="#f2b6ca" stroke-width="6"/>'))
    write(f"{C}/ListPanel.svg", svg(200, 200, grad("g", 0, 0, 0, 200, [(0, "#fff5f8"), (1, "#f8e4ee")]),
          '<rect x="6" y="6" width="188" height="188" rx="60" fill="url(#g)" stroke="#f4c2d4" stroke-width="6" opacity="0.92"/>'))
    write(f"{C}/Banner.svg", svg(760, 170, grad("g", 0, 10, 0, 160, [(0, "#ffb3c9"), (1, "#e7799c")]),
          '<path d="M30 40 L0 95 L30 150 L120 150 L120 40 Z M730 40 L760 95 L730 150 L640 150 L640 40 Z" fill="#c65a85"/>'
          '<rect x="70" y="14" width="620" height="136" rx="50" fill="url(#g)" stroke="#ffffff" stroke-width="8"/>'
          '<ellipse cx="250" cy="44" rx="130" ry="14" fill="#ffffff" opacity="0.45"/>'))
    # The default archive picture: a soft card with a dress silhouette.
    write(f"{C}/DefaultArchive.svg", svg(400, 400, grad("g", 0, 0, 0, 400, [(0, "#fbeaf2"), (1, "#e9dcf7")]),
          '<rect width="400" height="400" fill="url(#g)"/>'
          '<path d="M170 90 Q200 70 230 90 L240 150 L300 320 Q200 350 100 320 L160 150 Z" fill="#f3b6cb" stroke="#e08aa8" stroke-width="8" stroke-linejoin="round"/>'
          '<path d="M160 150 Q200 175 240 150" fill="none" stroke="#e08aa8" stroke-width="8"/>'
          '<circle cx="200" cy="60" r="22" fill="none" stroke="#c59ad8" stroke-width="8"/>'))
    # Background selection pieces.
    write(f"{C}/ItemFrame.svg", svg(200, 240, "",
          '<rect x="4" y="4" width="192" height="232" rx="30" fill="#ffffff"/>'
          '<rect x="14" y="14" width="172" height="212" rx="22" fill="#ffffff" stroke="#f0f0f0" stroke-width="2"/>'))
    write(f"{C}/ItemSelected.svg", svg(64, 64, grad("g", 0, 4, 0, 60, [(0, "#a6e3c0"), (1, "#48b07c")]),
          '<circle cx="32" cy="32" r="27" fill="url(#g)" stroke="#ffffff" stroke-width="5"/>'
          '<path d="M19 33 L28 42 L45 23" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'))
    write(f"{C}/FrameCorner.svg", svg(120, 120, "",
          '<path d="M12 100 L12 30 Q12 12 30 12 L100 12" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>'))
    write(f"{C}/ListBack.svg", svg(1080, 300, grad("g", 0, 0, 0, 300, [(0, "#fff5f8"), (1, "#f6dfe9")]),
          '<rect x="0" y="20" width="1080" height="280" fill="#c78aa6" opacity="0.2"/>'
          '<rect x="0" y="10" width="1080" height="280" fill="url(#g)" opacity="0.9"/>'
          '<rect x="0" y="10" width="1080" height="8" fill="#f4c2d4"/>'))

if __name__ == "__main__":
    main()
