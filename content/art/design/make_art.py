#!/usr/bin/env python3
"""Design aid: writes the art descriptions (content/art/*.json) that the art baker draws.

The JSON files are the source the build uses; this script is how they were laid out (facet
geometry and shades are easier to compute than to type). Edit here, run it, and commit the JSON:
    python3 content/art/design/make_art.py
`--out DIR` writes the files into DIR instead (the tests compare them with the committed ones).
"""
import argparse
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


def rgb(h):
    h = h.lstrip('#')
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def hexc(c, a=None):
    s = '#' + ''.join('%02x' % max(0, min(255, int(round(v)))) for v in c)
    return s + ('%02x' % a if a is not None else '')


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc([a[i] + (b[i] - a[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, '#ffffff', t)


def darken(c, t):
    return mix(c, '#000000', t)


def pts(points):
    out = []
    for x, y in points:
        out += [round(x, 3), round(y, 3)]
    return out


def regular(cx, cy, r, n, rot=0.0, sx=1.0, sy=1.0):
    return [(cx + sx * r * math.cos(rot + 2 * math.pi * i / n - math.pi / 2),
             cy + sy * r * math.sin(rot + 2 * math.pi * i / n - math.pi / 2)) for i in range(n)]


LIGHT = (-0.55, -0.83)  # light from the upper left


def faceted(outline, base, centre=(32, 32), table_scale=0.52, table_lift=(0, -1.5), glow=None):
    """A cut jewel: crown facets between the girdle outline and a smaller table, shaded by how
    each facet faces the light, a table with a soft gradient, a rim and highlights."""
    cx, cy = centre
    table = [(cx + (x - cx) * table_scale + table_lift[0], cy + (y - cy) * table_scale + table_lift[1])
             for x, y in outline]
    layers = []
    body = {"polygon": pts(outline), "fill": darken(base, 0.35),
            "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}}
    if glow:
        body["glow"] = {"blur": 3.5, "color": glow, "strength": 2.2}
    layers.append(body)
    n = len(outline)
    for i in range(n):
        a, b = outline[i], outline[(i + 1) % n]
        ta, tb = table[i], table[(i + 1) % n]
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        ln = math.hypot(mx, my) or 1
        facing = (mx / ln) * LIGHT[0] + (my / ln) * LIGHT[1]
        shade = lighten(base, 0.55 * facing) if facing > 0 else darken(base, -0.5 * facing)
        layers.append({"polygon": pts([a, b, tb, ta]), "fill": shade, "clip": True})
        # A split line down each facet gives the cut its sparkle.
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        tm = ((ta[0] + tb[0]) / 2, (ta[1] + tb[1]) / 2)
        half = lighten(shade, 0.18) if facing > 0 else darken(shade, 0.15)
        layers.append({"polygon": pts([a, m, tm, ta]), "fill": half, "clip": True, "opacity": 0.7})
    tx0 = min(p[0] for p in table)
    ty0 = min(p[1] for p in table)
    tx1 = max(p[0] for p in table)
    ty1 = max(p[1] for p in table)
    layers.append({"polygon": pts(table),
                   "fill": {"linear": [tx0, ty0, tx1, ty1],
                            "stops": [[0, lighten(base, 0.55)], [0.45, lighten(base, 0.12)], [1, darken(base, 0.2)]]},
                   "glow": {"blur": 2.0, "color": lighten(base, 0.8) + "aa", "inner": True}})
    layers.append({"polygon": pts(outline), "stroke": {"width": 1.6, "fill": darken(base, 0.62)}})
    layers.append({"polygon": pts(table), "stroke": {"width": 0.7, "fill": lighten(base, 0.6) + "aa"}})
    # Highlights: a soft sheen on the table and a bright glint at the upper left.
    layers.append({"ellipse": [cx - (cx - tx0) * 0.35, cy - (cy - ty0) * 0.45, (tx1 - tx0) * 0.22,
                               (ty1 - ty0) * 0.12],
                   "transform": {"rotate": -30, "origin": [cx - (cx - tx0) * 0.35, cy - (cy - ty0) * 0.45]},
                   "fill": "#ffffffaa", "blend": "add"})
    layers.append({"star": [cx - 11, cy - 12, 5.5, 1.1], "points": 4, "fill": "#ffffffee",
                   "glow": {"blur": 1.5, "color": "#ffffff88"}})
    return layers


ELEMENTS = [
    # name, element, colour, outline
    ("gemBlue", "water", "#2f7df0", regular(32, 33, 27, 10)),                       # round brilliant
    ("gemGreen", "earth", "#2fb24a", [(14, 8), (50, 8), (57, 15), (57, 49), (50, 56), (14, 56), (7, 49), (7, 15)]),
    ("gemRed", "fire", "#e8352b", [(32, 4), (59, 54), (5, 54)]),                     # trillion
    ("gemYellow", "air", "#f4c430", [(32, 3), (58, 32), (32, 61), (6, 32)]),         # kite
    ("gemPurple", "void", "#9a45e0", regular(32, 32, 28, 6, math.pi / 6)),           # hexagon
]


def sword(angle, colour):
    # A blade pointing up, rotated about the centre.
    o = [32, 32]
    return [
        {"polygon": [30, 46, 32, 8, 34, 46], "fill": {"linear": [30, 0, 34, 0], "stops": [[0, "#f4f7fb"], [0.5, "#ffffff"], [1, "#8d98a8"]]},
         "stroke": {"width": 0.8, "fill": "#3a404a"}, "transform": {"rotate": angle, "origin": o}},
        {"rect": [25, 45, 14, 3.4], "radius": 1.2, "fill": colour, "stroke": {"width": 0.7, "fill": "#3a2a10"},
         "transform": {"rotate": angle, "origin": o}},
        {"rect": [30.6, 48, 2.8, 8], "radius": 1, "fill": "#6b4422", "transform": {"rotate": angle, "origin": o}},
        {"circle": [32, 57.5, 2.2], "fill": colour, "transform": {"rotate": angle, "origin": o}},
    ]


def swords_gem():
    shield = "M 32 4 C 42 8 50 8 56 8 C 57 30 50 48 32 60 C 14 48 7 30 8 8 C 14 8 22 8 32 4 Z"
    layers = [
        {"path": shield, "fill": {"linear": [10, 6, 54, 58], "stops": [[0, "#dfe5ee"], [0.5, "#9aa5b5"], [1, "#5d6778"]]},
         "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}},
        {"path": shield, "fill": "#00000000", "glow": {"blur": 2.5, "color": "#ffffff99", "inner": True}},
        {"path": shield, "stroke": {"width": 1.8, "fill": "#2f3540"}},
        {"path": "M 32 8 C 40 11 47 11 52 11 C 52 29 46 44 32 55 C 18 44 12 29 12 11 C 17 11 24 11 32 8 Z",
         "stroke": {"width": 0.9, "fill": "#f5f8ffaa"}},
    ]
    layers += sword(-38, "#d9a833") + sword(38, "#d9a833")
    layers.append({"star": [20, 15, 5, 1], "points": 4, "fill": "#ffffffee"})
    return layers


def power(layers, colour):
    extra = [{"circle": [32, 32, 30], "fill": {"radial": [32, 32, 30], "stops": [[0, colour + "00"], [0.7, colour + "00"], [0.86, lighten(colour, 0.5) + "cc"], [1, colour + "00"]]},
              "blend": "add"}]
    emblem = [{"star": [32, 31, 10, 4.2], "points": 5, "fill": {"radial": [32, 31, 10], "stops": [[0, "#ffffff"], [1, lighten(colour, 0.6)]]},
               "stroke": {"width": 0.9, "fill": darken(colour, 0.5)}, "glow": {"blur": 2.5, "color": "#ffffffcc", "strength": 1.6}}]
    return extra + layers + emblem


def special_gems():
    g = {}
    g["gemAmplifier"] = [
        {"circle": [32, 32, 26], "fill": {"radial": [26, 24, 34], "stops": [[0, "#fff2b0"], [0.5, "#f0a020"], [1, "#8a4a08"]]},
         "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}, "glow": {"blur": 3, "color": "#ffb040", "strength": 1.8}},
        {"circle": [32, 32, 26], "stroke": {"width": 2, "fill": "#5a2e04"}},
        {"circle": [32, 32, 19], "stroke": {"width": 1.5, "fill": "#fff0c0aa"}},
        {"star": [32, 32, 17, 6], "points": 4, "fill": {"linear": [20, 18, 44, 46], "stops": [[0, "#ffffff"], [1, "#ffd060"]]},
         "stroke": {"width": 0.9, "fill": "#7a4006"}},
        {"star": [32, 32, 12, 3], "points": 4, "rotation": 45, "fill": "#fff6d8cc"},
        {"circle": [32, 32, 4], "fill": "#ffffff", "glow": {"blur": 2, "color": "#ffffff"}},
    ]
    g["gemBomb"] = [
        {"circle": [31, 36, 22], "fill": {"radial": [24, 28, 30], "stops": [[0, "#6d7480"], [0.45, "#2a2e36"], [1, "#08090c"]]},
         "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000099"}},
        {"rect": [25, 10, 12, 8], "radius": 2, "fill": {"linear": [25, 0, 37, 0], "stops": [[0, "#9aa2ae"], [1, "#3a3f48"]]},
         "stroke": {"width": 0.8, "fill": "#14161a"}},
        {"path": "M 31 11 Q 34 2 44 5", "stroke": {"width": 2.2, "fill": "#c8a070"}},
        {"star": [45, 5, 6, 2.2], "points": 8, "fill": "#fff3a0", "glow": {"blur": 2.5, "color": "#ff9020", "strength": 2}},
        {"ellipse": [23, 28, 6, 4], "transform": {"rotate": -35, "origin": [23, 28]}, "fill": "#ffffff66", "blend": "add"},
    ]
    wild = []
    cols = ["#2f7df0", "#2fb24a", "#9a45e0", "#e8352b", "#f4c430", "#a8b0bc"]
    for i, c in enumerate(cols):
        a0 = 2 * math.pi * i / 6 - math.pi / 2
        a1 = 2 * math.pi * (i + 1) / 6 - math.pi / 2
        wild.append({"polygon": pts([(32, 32), (32 + 27 * math.cos(a0), 32 + 27 * math.sin(a0)), (32 + 27 * math.cos(a1), 32 + 27 * math.sin(a1))]),
                     "fill": {"linear": [32, 32, 32 + 27 * math.cos((a0 + a1) / 2), 32 + 27 * math.sin((a0 + a1) / 2)], "stops": [[0, lighten(c, 0.6)], [1, c]]}})
    wild[0]["shadow"] = {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}
    wild += [{"regular": [32, 32, 27], "sides": 6, "stroke": {"width": 1.6, "fill": "#2a2040"}},
             {"regular": [32, 32, 11], "sides": 6, "fill": {"radial": [32, 32, 11], "stops": [[0, "#ffffff"], [1, "#f0e8ff"]]},
              "glow": {"blur": 3, "color": "#ffffffcc", "strength": 1.6}},
             {"star": [20, 16, 5, 1], "points": 4, "fill": "#ffffff"}]
    g["gemWild"] = wild
    rock = [(12, 20), (22, 8), (40, 7), (54, 17), (57, 36), (48, 53), (28, 57), (11, 46), (7, 31)]
    g["gemStone"] = [
        {"polygon": pts(rock), "fill": {"linear": [10, 8, 54, 56], "stops": [[0, "#a89d8c"], [1, "#4a4036"]]},
         "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}},
        {"polygon": [22, 8, 40, 7, 36, 22, 20, 24], "fill": "#c0b6a4", "clip": True},
        {"polygon": [40, 7, 54, 17, 46, 28, 36, 22], "fill": "#8c8070", "clip": True},
        {"polygon": [20, 24, 36, 22, 46, 28, 40, 42, 24, 40], "fill": "#9e9280", "clip": True},
        {"polygon": [24, 40, 40, 42, 48, 53, 28, 57], "fill": "#5c5246", "clip": True},
        {"polygon": [7, 31, 20, 24, 24, 40, 11, 46], "fill": "#b0a694", "clip": True},
        {"path": "M 30 26 L 34 33 L 31 39 M 34 33 L 41 35", "stroke": {"width": 0.9, "fill": "#3a3028"}},
        {"polygon": pts(rock), "stroke": {"width": 1.4, "fill": "#2e2620"}},
    ]
    ghost = "M 14 56 L 14 28 C 14 12 22 6 32 6 C 42 6 50 12 50 28 L 50 56 L 44 50 L 38 56 L 32 50 L 26 56 L 20 50 Z"
    g["gemGhost"] = [
        {"path": ghost, "fill": {"linear": [14, 6, 50, 56], "stops": [[0, "#f4f8ffee"], [1, "#9cb6e0aa"]]},
         "glow": {"blur": 3.5, "color": "#c8dcffcc", "strength": 1.8}},
        {"path": ghost, "stroke": {"width": 1.2, "fill": "#5a78a8"}},
        {"ellipse": [25, 27, 4, 6], "fill": "#1c2a48"},
        {"ellipse": [39, 27, 4, 6], "fill": "#1c2a48"},
        {"ellipse": [32, 40, 4, 3], "fill": "#1c2a48aa"},
    ]
    g["gemInert"] = faceted([(12, 10), (52, 10), (58, 32), (52, 54), (12, 54), (6, 32)], "#4a6466") + [
        {"rect": [6, 29, 52, 6], "fill": "#00000055"}]
    skull = "M 32 7 C 46 7 54 16 54 29 C 54 37 50 41 46 43 L 46 52 C 46 55 44 57 41 57 L 23 57 C 20 57 18 55 18 52 L 18 43 C 14 41 10 37 10 29 C 10 16 18 7 32 7 Z"
    g["gemSkull"] = [
        {"path": skull, "fill": {"radial": [26, 20, 40], "stops": [[0, "#fffef4"], [0.6, "#e2dcc4"], [1, "#9c947a"]]},
         "shadow": {"offset": [0, 2.5], "blur": 2.2, "color": "#00000088"}},
        {"path": skull, "stroke": {"width": 1.4, "fill": "#4a4434"}},
        {"ellipse": [23, 30, 6, 7], "fill": "#2a2018"},
        {"ellipse": [41, 30, 6, 7], "fill": "#2a2018"},
        {"polygon": [32, 37, 35, 44, 29, 44], "fill": "#2a2018"},
        {"path": "M 25 50 L 25 56 M 32 50 L 32 57 M 39 50 L 39 56", "stroke": {"width": 1.2, "fill": "#4a4434"}},
    ]
    g["gemVine"] = faceted(regular(32, 32, 26, 8, math.pi / 8), "#2f7a3a") + [
        {"path": "M 8 40 C 18 30 26 52 36 38 C 44 26 50 34 58 22", "stroke": {"width": 3.2, "fill": "#2a5a14"}},
        {"path": "M 8 40 C 18 30 26 52 36 38 C 44 26 50 34 58 22", "stroke": {"width": 1.4, "fill": "#7cc040"}},
        {"ellipse": [20, 36, 5, 2.5], "transform": {"rotate": -40, "origin": [20, 36]}, "fill": "#62b030", "stroke": {"width": 0.6, "fill": "#1e4a10"}},
        {"ellipse": [44, 30, 5, 2.5], "transform": {"rotate": 30, "origin": [44, 30]}, "fill": "#62b030", "stroke": {"width": 0.6, "fill": "#1e4a10"}},
    ]
    g["gemDigg"] = [
        {"circle": [32, 32, 28], "fill": {"radial": [32, 32, 28], "stops": [[0, "#3a0a5000"], [0.6, "#5a1a7a66"], [1, "#2a0a3a00"]]}},
        {"path": "M 32 32 L 20 14 L 14 8 M 20 14 L 24 6 M 32 32 L 52 22 L 58 24 M 32 32 L 40 52 L 36 60 M 40 52 L 48 56 M 32 32 L 10 38 L 4 36",
         "stroke": {"width": 2.2, "fill": "#1a0628"}, "glow": {"blur": 2, "color": "#c050ff", "strength": 1.5}},
    ]
    g["bombGem"] = g["gemBomb"]
    g["rip"] = [
        {"path": "M 16 58 L 16 24 C 16 12 24 7 32 7 C 40 7 48 12 48 24 L 48 58 Z",
         "fill": {"linear": [16, 7, 48, 58], "stops": [[0, "#b4b8bc"], [1, "#5a5e64"]]}, "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000099"}},
        {"path": "M 16 58 L 16 24 C 16 12 24 7 32 7 C 40 7 48 12 48 24 L 48 58 Z", "stroke": {"width": 1.4, "fill": "#2a2c30"}},
        {"rect": [29.5, 17, 5, 22], "radius": 1, "fill": "#3a3c40"},
        {"rect": [23, 23, 18, 5], "radius": 1, "fill": "#3a3c40"},
        {"rect": [10, 54, 44, 6], "radius": 2, "fill": "#4a6a2a"},
    ]
    jaw = [(8, 40)]
    for i in range(8):
        x = 8 + 6 * i
        jaw += [(x + 3, 28), (x + 6, 40)]
    g["trap"] = [
        {"ellipse": [32, 44, 26, 9], "fill": "#00000066"},
        {"polygon": pts(jaw + [(56, 46), (8, 46)]), "fill": {"linear": [0, 28, 0, 46], "stops": [[0, "#e8ecf0"], [1, "#5a6068"]]},
         "stroke": {"width": 1, "fill": "#24272c"}},
        {"circle": [32, 46, 4], "fill": "#8a3020", "stroke": {"width": 0.8, "fill": "#2a0a04"}},
    ]
    return g


def gems_file():
    pictures = []
    defs = {}
    for name, element, colour, outline in ELEMENTS:
        layers = faceted(outline, colour)
        pictures.append({"name": name + "0", "size": [64, 64], "layers": layers})
        pictures.append({"name": name + "1", "size": [64, 64], "base": name + "0", "filter": "drained"})
        pname = "powerGem" + name[3:]
        pictures.append({"name": pname + "0", "size": [64, 64], "layers": power(faceted(outline, colour, glow=lighten(colour, 0.4)), colour)})
        pictures.append({"name": pname + "1", "size": [64, 64], "base": pname + "0", "filter": "drained"})
    sw = swords_gem()
    pictures.append({"name": "gemSwords0", "size": [64, 64], "layers": sw})
    pictures.append({"name": "gemSwords1", "size": [64, 64], "base": "gemSwords0", "filter": "drained"})
    pictures.append({"name": "powerGemSwords0", "size": [64, 64], "layers": power(sw, "#c8d4e8")})
    pictures.append({"name": "powerGemSwords1", "size": [64, 64], "base": "powerGemSwords0", "filter": "drained"})
    for name, layers in special_gems().items():
        if name in ("gemDigg", "rip", "trap", "bombGem"):
            pictures.append({"name": name, "size": [64, 64], "layers": layers})
        else:
            pictures.append({"name": name + "0", "size": [64, 64], "layers": layers})
            pictures.append({"name": name + "1", "size": [64, 64], "base": name + "0", "filter": "drained"})
    # Cells: the armour cover under a gem, its chains over it, and the mark of a hole.
    pictures.append({"name": "boardCover_1", "size": [64, 64], "layers": [
        {"rect": [1, 1, 62, 62], "radius": 6, "fill": {"linear": [0, 0, 64, 64], "stops": [[0, "#7b8794"], [1, "#39424d"]]},
         "glow": {"blur": 3, "color": "#00000099", "inner": True}},
        {"rect": [1, 1, 62, 62], "radius": 6, "stroke": {"width": 1.5, "fill": "#1b2027"}},
        {"path": "M 6 20 L 20 6 M 44 58 L 58 44 M 6 44 L 14 52", "stroke": {"width": 1, "fill": "#a8b4c066"}},
        {"circle": [8, 8, 2.2], "fill": "#c0c8d0"}, {"circle": [56, 8, 2.2], "fill": "#c0c8d0"},
        {"circle": [8, 56, 2.2], "fill": "#c0c8d0"}, {"circle": [56, 56, 2.2], "fill": "#c0c8d0"}]})
    chain = []
    for i in range(7):
        t = 4 + i * 9.3
        chain.append({"ellipse": [t, t, 5.5, 3.2], "transform": {"rotate": 45, "origin": [t, t]},
                      "stroke": {"width": 2, "fill": "#c4ccd6"}, "shadow": {"offset": [0, 1.5], "blur": 1.2, "color": "#000000aa"}})
        chain.append({"ellipse": [60 - t, t, 5.5, 3.2], "transform": {"rotate": -45, "origin": [60 - t, t]},
                      "stroke": {"width": 2, "fill": "#aab4c0"}, "shadow": {"offset": [0, 1.5], "blur": 1.2, "color": "#000000aa"}})
    chain.append({"circle": [32, 32, 7], "fill": {"radial": [30, 30, 8], "stops": [[0, "#f0d070"], [1, "#8a6010"]]},
                  "stroke": {"width": 1, "fill": "#3a2804"}})
    chain.append({"rect": [30.5, 30, 3, 6], "radius": 1, "fill": "#3a2804"})
    pictures.append({"name": "boardTopCover", "size": [64, 64], "layers": chain})
    pictures.append({"name": "boardHole", "size": [64, 64], "layers": [
        {"rect": [2, 2, 60, 60], "radius": 8, "fill": {"radial": [32, 32, 40], "stops": [[0, "#000000f0"], [0.7, "#06080cd0"], [1, "#10141a90"]]},
         "glow": {"blur": 4, "color": "#000000", "inner": True, "strength": 1.5}},
        {"rect": [2, 2, 60, 60], "radius": 8, "stroke": {"width": 1.2, "fill": "#3a4450aa"}}]})
    return {"atlas": "battle", "defs": defs, "pictures": pictures}


def soft(name, size, stops, shape=None, extra=None):
    c = size / 2
    layer = {"circle": [c, c, c]} if shape is None else dict(shape)
    layer["fill"] = {"radial": [c, c, c], "stops": stops}
    return {"name": name, "size": [size, size], "layers": [layer] + (extra or [])}


def particles_file():
    p = []
    p.append(soft("fireball_Texture", 32, [[0, "#ffffff"], [0.35, "#ffffffc0"], [1, "#ffffff00"]]))
    p.append(soft("heal_texture", 32, [[0, "#ffffff"], [1, "#ffffff00"]], extra=[
        {"star": [16, 16, 15, 2.5], "points": 4, "fill": "#ffffffdd"}]))
    p.append(soft("unitselect2", 32, [[0, "#ffffff00"], [0.55, "#ffffff30"], [0.78, "#ffffffff"], [1, "#ffffff00"]]))
    p.append(soft("effectCircleLight", 64, [[0, "#ffffff00"], [0.62, "#ffffff20"], [0.82, "#ffffffee"], [1, "#ffffff00"]]))
    p.append({"name": "effectOctoLight", "size": [64, 64], "layers": [
        {"regular": [32, 32, 28], "sides": 8, "rotation": 22.5, "stroke": {"width": 3, "fill": "#ffffff"},
         "glow": {"blur": 3, "color": "#ffffffaa", "strength": 1.5}}]})
    p.append(soft("explosionRing _Texture", 64, [[0, "#ffffff00"], [0.7, "#ffffff40"], [0.88, "#ffffffff"], [1, "#ffffff00"]]))
    p.append(soft("manaRingTexturepng", 32, [[0, "#ffffff00"], [0.6, "#ffffff60"], [0.82, "#ffffffff"], [1, "#ffffff00"]]))
    p.append(soft("smokeTexture", 64, [[0, "#ffffffb0"], [0.5, "#ffffff60"], [1, "#ffffff00"]], extra=[
        {"circle": [24, 26, 14], "fill": {"radial": [24, 26, 14], "stops": [[0, "#ffffff50"], [1, "#ffffff00"]]}},
        {"circle": [40, 38, 13], "fill": {"radial": [40, 38, 13], "stops": [[0, "#ffffff40"], [1, "#ffffff00"]]}}]))
    p.append({"name": "pice", "size": [16, 16], "layers": [
        {"polygon": [8, 1, 14, 7, 9, 15, 2, 9], "fill": {"linear": [2, 1, 14, 15], "stops": [[0, "#ffffff"], [1, "#c8c8c8"]]}}]})
    p.append({"name": "piceTexture", "size": [16, 16], "layers": [
        {"polygon": [7, 1, 15, 6, 11, 14, 2, 11], "fill": {"linear": [2, 1, 14, 15], "stops": [[0, "#ffffff"], [1, "#d0d0d0"]]}}]})
    p.append({"name": "zigg", "size": [32, 32], "layers": [
        {"path": "M 4 16 L 10 8 L 14 20 L 20 6 L 24 22 L 28 14", "stroke": {"width": 2.2, "fill": "#ffffff"},
         "glow": {"blur": 2, "color": "#ffffffaa", "strength": 1.5}}]})
    p.append({"name": "leaf", "size": [32, 32], "layers": [
        {"path": "M 4 28 C 4 12 14 4 28 4 C 28 18 20 28 4 28 Z", "fill": {"linear": [4, 28, 28, 4], "stops": [[0, "#ffffff"], [1, "#d8d8d8"]]}},
        {"path": "M 5 27 Q 16 16 26 6", "stroke": {"width": 0.9, "fill": "#a0a0a0"}}]})
    p.append({"name": "blood_texture", "size": [32, 32], "layers": [
        {"path": "M 16 3 C 20 11 26 16 26 21 C 26 27 21 30 16 30 C 11 30 6 27 6 21 C 6 16 12 11 16 3 Z",
         "fill": {"radial": [13, 19, 14], "stops": [[0, "#ffffff"], [1, "#bdbdbd"]]}}]})
    p.append({"name": "bubble", "size": [32, 32], "layers": [
        {"circle": [16, 16, 13], "fill": {"radial": [16, 16, 13], "stops": [[0, "#ffffff10"], [0.8, "#ffffff40"], [1, "#ffffffd0"]]}},
        {"ellipse": [11, 10, 4, 2.5], "transform": {"rotate": -40, "origin": [11, 10]}, "fill": "#ffffffe0"}]})
    p.append({"name": "sawTexture", "size": [32, 32], "layers": [
        {"star": [16, 16, 15, 3], "points": 6, "fill": "#ffffff", "glow": {"blur": 2.5, "color": "#ffffffbb", "strength": 1.4}}]})
    p.append({"name": "comet_Texture", "size": [64, 32], "layers": [
        {"path": "M 2 16 C 20 8 40 4 52 8 C 62 12 62 20 52 24 C 40 28 20 24 2 16 Z",
         "fill": {"linear": [2, 16, 60, 16], "stops": [[0, "#ffffff00"], [0.7, "#ffffffb0"], [1, "#ffffff"]]}},
        {"circle": [52, 16, 7], "fill": "#ffffff", "glow": {"blur": 3, "color": "#ffffffcc"}}]})
    p.append({"name": "fire_Texture", "size": [32, 32], "layers": [
        {"path": "M 16 2 C 20 10 27 13 27 21 C 27 27 22 30 16 30 C 10 30 5 27 5 21 C 5 15 10 13 11 7 C 13 11 14 13 16 14 C 17 10 17 6 16 2 Z",
         "fill": {"radial": [16, 22, 14], "stops": [[0, "#ffffff"], [0.6, "#ffffffc0"], [1, "#ffffff40"]]},
         "glow": {"blur": 2, "color": "#ffffff88"}}]})
    p.append({"name": "stoneTexture", "size": [32, 32], "layers": [
        {"polygon": [6, 12, 14, 4, 26, 8, 29, 20, 20, 29, 8, 26], "fill": {"linear": [6, 4, 29, 29], "stops": [[0, "#ffffff"], [1, "#8c8c8c"]]},
         "stroke": {"width": 0.8, "fill": "#606060"}}]})
    p.append({"name": "stabTexture", "size": [32, 32], "layers": [
        {"polygon": [2, 16, 24, 13, 30, 16, 24, 19], "fill": "#ffffff", "glow": {"blur": 2, "color": "#ffffffaa"}}]})
    p.append({"name": "knifeTexture", "size": [32, 32], "layers": [
        {"polygon": [4, 16, 22, 12, 30, 16, 22, 20], "fill": {"linear": [4, 12, 4, 20], "stops": [[0, "#ffffff"], [1, "#a0a0a0"]]}},
        {"rect": [1, 14, 5, 4], "fill": "#808080"}]})
    p.append(soft("poisonTexture", 32, [[0, "#ffffff"], [0.7, "#ffffffa0"], [1, "#ffffff00"]], extra=[
        {"circle": [12, 11, 3], "fill": "#ffffffe0"}]))
    p.append({"name": "scrapTexture", "size": [32, 32], "layers": [
        {"path": "M 6 18 C 4 10 12 5 18 7 C 26 6 30 14 26 20 C 28 27 18 30 13 26 C 7 28 3 23 6 18 Z",
         "fill": {"radial": [14, 14, 16], "stops": [[0, "#ffffff"], [1, "#a8a8a8"]]}}]})
    p.append({"name": "ceilTexture", "size": [32, 32], "layers": [
        {"rect": [6, 6, 20, 20], "radius": 3, "fill": {"radial": [16, 16, 14], "stops": [[0, "#ffffff"], [1, "#ffffff40"]]},
         "transform": {"rotate": 45, "origin": [16, 16]}}]})
    p.append(soft("plasmaPurpleTextur", 32, [[0, "#ffffff"], [0.3, "#f0d8ff"], [0.7, "#b060ff80"], [1, "#8020ff00"]]))
    p.append(soft("giving _Texture", 32, [[0, "#ffffff"], [1, "#ffffff00"]], extra=[
        {"star": [16, 16, 12, 5], "points": 5, "fill": "#ffffffcc"}]))
    p.append({"name": "dodge", "size": [64, 64], "layers": [
        {"path": "M 10 44 C 20 20 44 14 56 22", "stroke": {"width": 4, "fill": "#ffffffdd"}, "glow": {"blur": 3, "color": "#9fd8ffcc"}},
        {"path": "M 14 52 C 24 32 44 28 54 34", "stroke": {"width": 2.5, "fill": "#ffffff99"}}]})
    p.append({"name": "shield", "size": [64, 64], "layers": [
        {"path": "M 32 4 C 42 8 50 8 56 9 C 57 31 50 48 32 60 C 14 48 7 31 8 9 C 14 8 22 8 32 4 Z",
         "fill": {"linear": [8, 4, 56, 60], "stops": [[0, "#8fd0ff"], [1, "#1e5fb0"]]},
         "glow": {"blur": 3, "color": "#69b8ff", "strength": 1.5}, "stroke": {"width": 1.6, "fill": "#0c2a50"}},
        {"path": "M 32 12 L 32 52 M 16 22 L 48 22", "stroke": {"width": 3, "fill": "#e8f6ffcc"}}]})
    p.append({"name": "reverseArrows", "size": [64, 64], "layers": [
        {"path": "M 12 26 C 16 12 36 8 48 18 L 52 12 L 54 30 L 38 26 L 44 22 C 36 16 22 18 18 28 Z", "fill": "#ffffff",
         "stroke": {"width": 1.2, "fill": "#304060"}, "shadow": {"offset": [0, 1.5], "blur": 1.5}},
        {"path": "M 52 38 C 48 52 28 56 16 46 L 12 52 L 10 34 L 26 38 L 20 42 C 28 48 42 46 46 36 Z", "fill": "#ffffff",
         "stroke": {"width": 1.2, "fill": "#304060"}, "shadow": {"offset": [0, 1.5], "blur": 1.5}}]})
    for i, rot in ((1, 0), (2, 70)):
        p.append({"name": "ink_0%d" % i, "size": [96, 96], "layers": [
            {"path": "M 48 10 C 64 12 70 26 82 30 C 92 40 84 56 86 66 C 84 82 66 86 54 84 C 40 90 26 84 18 74 C 8 62 14 50 10 38 C 12 22 30 8 48 10 Z",
             "fill": {"radial": [48, 48, 42], "stops": [[0, "#0a0612f4"], [0.8, "#120a22e8"], [1, "#1a1030c0"]]},
             "transform": {"rotate": rot, "origin": [48, 48]}},
            {"circle": [76, 20, 5], "fill": "#0a0612e0", "transform": {"rotate": rot, "origin": [48, 48]}},
            {"circle": [20, 78, 4], "fill": "#0a0612e0", "transform": {"rotate": rot, "origin": [48, 48]}}]})
    p.append(soft("texture", 32, [[0, "#ffffff"], [1, "#ffffff00"]]))
    # The pointer and the shock wave of the cell choosers: a bright ring that fades both ways.
    p.append(soft("effectWaveLight", 128, [[0, "#ffffff00"], [0.55, "#ffffff18"], [0.8, "#ffffffd8"], [0.9, "#ffffffff"],
                                           [1, "#ffffff00"]]))
    # The flash at the chosen cell before the wave.
    p.append(soft("effectCharge", 96, [[0, "#ffffff"], [0.3, "#ffffffb0"], [1, "#ffffff00"]], extra=[
        {"star": [48, 48, 46, 6], "points": 8, "fill": "#ffffffc8", "glow": {"blur": 3, "color": "#ffffffaa"}}]))
    # Over a gem that cannot move: murky strands across it.
    p.append({"name": "battleeffect_stagnation", "size": [64, 64], "layers": [
        {"circle": [32, 32, 27], "fill": {"radial": [32, 32, 27], "stops": [[0, "#4a7a5a20"], [0.8, "#4a7a5a60"], [1, "#2c4a3890"]]},
         "stroke": {"width": 2, "fill": "#a8d8b8d0"}},
        {"path": "M 8 24 C 20 18 30 34 56 26 M 6 38 C 22 30 40 46 58 38 M 22 8 C 18 24 34 40 26 58",
         "stroke": {"width": 1.6, "fill": "#cfeedcc0"}, "glow": {"blur": 1.5, "color": "#88c8a088"}}]})
    p.extend(explosion_frames())
    return {"atlas": "battle", "pictures": p}


# The frames of an exploding bomb and of a power gem clearing its line, drawn in their own
# colours (nothing tints them): a white-hot flash that swells into an orange fireball ringed by
# a shock wave and burns out; a streak that stretches across the line and thins away.
EXPLOSION_FRAMES = 6


def explosion_frames():
    p = []
    for k in range(EXPLOSION_FRAMES):
        t = k / (EXPLOSION_FRAMES - 1)
        fire = 14 + 30 * t
        ring = 20 + 27 * t
        fade = 1 - 0.85 * t
        layers = [
            {"circle": [48, 48, fire], "opacity": fade, "fill": {"radial": [48, 48, fire], "stops": [
                [0, "#fffbe8"], [0.35 + 0.3 * t, "#ffd060e0"], [0.75, "#ff7a1ca0"], [1, "#d0300000"]]}},
            {"circle": [48, 48, ring], "opacity": 0.9 * fade, "fill": {"radial": [48, 48, ring], "stops": [
                [0, "#ffffff00"], [0.78, "#ffe0a000"], [0.9, "#fff4d0"], [1, "#ffb04000"]]}},
        ]
        if k < 3:
            layers.append({"star": [48, 48, 22 + 12 * k, 4], "points": 8, "opacity": 1 - 0.3 * k,
                           "transform": {"rotate": 11 * k, "origin": [48, 48]},
                           "fill": "#fff6d8d0", "glow": {"blur": 3, "color": "#ffc060aa"}})
        p.append({"name": "explosionBlast%d" % k, "size": [96, 96], "layers": layers})
    for k in range(EXPLOSION_FRAMES):
        t = k / (EXPLOSION_FRAMES - 1)
        reach = 20 + 44 * min(1, 2 * t)
        half = 12 * (1 - 0.7 * t)
        p.append({"name": "explosionLine%d" % k, "size": [128, 32], "layers": [
            {"ellipse": [64, 16, reach, half], "opacity": 1 - 0.8 * t, "fill": {"linear": [64, 16 - half, 64, 16 + half], "stops": [
                [0, "#ff702000"], [0.3, "#ffc050c0"], [0.5, "#fffdf0"], [0.7, "#ffc050c0"], [1, "#ff702000"]]}},
            {"ellipse": [64, 16, reach * 0.6, half * 0.35], "opacity": 1 - 0.6 * t, "fill": "#ffffff",
             "glow": {"blur": 2, "color": "#fff0c0cc"}}]})
    return p


HUD_GOLD = "#e8b64c"


def bevel_panel(x, y, w, h, r, top, bottom, rim="#1a1008", inner=None):
    layers = [{"rect": [x, y, w, h], "radius": r, "fill": {"linear": [0, y, 0, y + h], "stops": [[0, top], [1, bottom]]},
               "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000088"}}]
    if inner:
        layers.append({"rect": [x, y, w, h], "radius": r, "fill": "#00000000", "glow": {"blur": 2.5, "color": inner, "inner": True}})
    layers.append({"rect": [x, y, w, h], "radius": r, "stroke": {"width": 1.5, "fill": rim}})
    return layers


# Pictures of the HUD baked smaller than drawn, by name prefix.
HUD_SCALES = [("spellIconBase", 2 / 3), ("spellIconMana", 2 / 3), ("spellIconFrameUltimate", 2 / 3), ("spellIconFrame", 2 / 3),
              ("spellIconGem", 0.75), ("battleKeyboardTooltip", 4 / 7)]


def hud_file():
    p = []
    # The header behind each player's name and health bar; its pivot is at its right edge.
    # The health bars lie under it (they change, it does not): a window at (38, 32)-(256, 50)
    # lets them show, the window's contour running against the outline's so it stays empty.
    p.append({"name": "battleHeader", "size": [300, 70], "layers": [
        {"path": "M 0 6 L 292 6 L 300 14 L 300 50 L 270 64 L 0 64 Z M 38 32 L 38 50 L 256 50 L 256 32 Z",
         "fill": {"linear": [0, 6, 0, 64], "stops": [[0, "#2a3446"], [1, "#0c1119"]]},
         "shadow": {"offset": [0, 3], "blur": 3, "color": "#000000aa"}},
        {"path": "M 0 6 L 292 6 L 300 14 L 300 50 L 270 64 L 0 64 Z", "stroke": {"width": 2, "fill": HUD_GOLD}},
        {"path": "M 38 32 L 256 32 L 256 50 L 38 50 Z", "stroke": {"width": 1.5, "fill": HUD_GOLD}},
        {"path": "M 0 11 L 289 11 L 295 17", "stroke": {"width": 1, "fill": "#fff0c060"}}]})
    p.append({"name": "battleHeaderLifebarTexture", "size": [216, 16], "layers": [
        {"rect": [0, 0, 216, 16], "radius": 4, "fill": {"linear": [0, 0, 0, 16], "stops": [[0, "#ffffff"], [0.45, "#f0f0f0"], [1, "#b4b4b4"]]}},
        {"rect": [2, 2, 212, 4], "radius": 2, "fill": "#ffffff80", "blend": "add"}]})
    for lvl, col in ((1, "#b87333"), (2, "#c0c8d4"), (3, "#f0c040")):
        layers = [{"path": "M 60 4 C 30 4 6 20 6 40 C 6 60 30 76 60 76 L 60 64 C 36 64 18 54 18 40 C 18 26 36 16 60 16 Z",
                   "fill": {"linear": [6, 4, 60, 76], "stops": [[0, lighten(col, 0.4)], [1, darken(col, 0.4)]]},
                   "stroke": {"width": 1.4, "fill": darken(col, 0.7)}, "glow": {"blur": 2.5, "color": col + "99"}}]
        for i in range(lvl):
            layers.append({"star": [14 + i * 6, 22 + i * 18, 5, 2], "points": 4, "fill": "#ffffff", "glow": {"blur": 1.5, "color": col}})
        p.append({"name": "auraLargeTier%d" % lvl, "size": [60, 80], "layers": layers})
    p.append({"name": "spellIconBase", "size": [84, 84], "layers": [
        {"circle": [42, 42, 38], "fill": {"radial": [36, 32, 46], "stops": [[0, "#ffffff"], [1, "#c8d0d8"]]}}]})
    # The mana fill, one frame per mana type in the spell gem's order (water, earth, void, fire,
    # air): the spell view clips it from the bottom to show how full the spell is.
    for i, (name, _, colour, _) in enumerate([ELEMENTS[0], ELEMENTS[1], ELEMENTS[4], ELEMENTS[2], ELEMENTS[3]]):
        p.append({"name": "spellIconMana%d" % i, "size": [84, 84], "layers": [
            {"circle": [42, 42, 37], "fill": {"linear": [0, 5, 0, 79], "stops": [[0, lighten(colour, 0.45)], [1, darken(colour, 0.6)]]}},
            {"ellipse": [42, 22, 22, 9], "fill": "#ffffff40", "blend": "add"}]})
    for i, (rim, hi) in enumerate((("#c89a40", "#ffe6a0"), ("#7a50c0", "#d8c0ff"), ("#3a90d0", "#c0e8ff"))):
        p.append({"name": "spellIconFrame%d" % i, "size": [96, 96], "layers": [
            {"circle": [48, 48, 43], "stroke": {"width": 7, "fill": {"linear": [0, 5, 0, 91], "stops": [[0, hi], [0.5, rim], [1, darken(rim, 0.5)]]}},
             "shadow": {"offset": [0, 2], "blur": 2, "color": "#000000aa"}},
            {"circle": [48, 48, 39.5], "stroke": {"width": 1, "fill": darken(rim, 0.7)}},
            {"circle": [48, 48, 46.5], "stroke": {"width": 1, "fill": darken(rim, 0.7)}}]})
    p.append({"name": "spellIconFrameUltimate", "size": [120, 120], "layers": [
        {"circle": [60, 60, 54], "stroke": {"width": 8, "fill": {"linear": [0, 6, 0, 114], "stops": [[0, "#fff0b0"], [0.5, "#e0a020"], [1, "#6a3a04"]]}},
         "glow": {"blur": 4, "color": "#ffcc4099", "strength": 1.5}},
        {"star": [60, 6, 9, 4], "points": 4, "fill": "#fff6d0"}, {"star": [60, 114, 9, 4], "points": 4, "fill": "#fff6d0"},
        {"star": [6, 60, 9, 4], "points": 4, "fill": "#fff6d0"}, {"star": [114, 60, 9, 4], "points": 4, "fill": "#fff6d0"}]})
    for i, (name, _, colour, outline) in enumerate([ELEMENTS[0], ELEMENTS[1], ELEMENTS[4], ELEMENTS[2], ELEMENTS[3]]):
        scaled = [(16 + (x - 32) * 0.42, 16 + (y - 32) * 0.42) for x, y in outline]
        p.append({"name": "spellIconGem%d" % i, "size": [32, 32], "layers": faceted(scaled, colour, centre=(16, 16), table_lift=(0, -0.6))})
    # The ultimate's fills: a wedge above the charge point, one frame per mana type; the spell
    # view turns one per mana type around the ring and scales it by its charge.
    for i, (name, _, colour, _) in enumerate([ELEMENTS[0], ELEMENTS[1], ELEMENTS[4], ELEMENTS[2], ELEMENTS[3]]):
        p.append({"name": "spellIconUltimateMana%d" % i, "size": [48, 34], "layers": [
            {"path": "M 24 34 L 1 11 C 14 -1 34 -1 47 11 Z",
             "fill": {"linear": [0, 0, 0, 34], "stops": [[0, lighten(colour, 0.4)], [1, darken(colour, 0.55)]]},
             "stroke": {"width": 1, "fill": darken(colour, 0.4)}}]})
    # Turn timer: the pizza of five slices for move-based battles, the hourglass for timed ones.
    p.append({"name": "battleHeaderTurnsSlice", "size": [46, 40], "layers": [
        {"path": "M 23 40 L 0 8 C 14 -1 32 -1 46 8 Z", "fill": {"linear": [0, 0, 0, 40], "stops": [[0, "#ffd75a"], [1, "#e08a1a"]]},
         "stroke": {"width": 1.2, "fill": "#5a3004"}},
        {"circle": [16, 10, 2.5], "fill": "#c0401a"}, {"circle": [28, 14, 2], "fill": "#c0401a"}]})
    p.append({"name": "battleHeaderTurnsBase", "size": [78, 72], "layers": [
        {"circle": [39, 36, 34], "fill": {"radial": [39, 36, 34], "stops": [[0, "#1a2230"], [1, "#05080c"]]},
         "shadow": {"offset": [0, 2], "blur": 2.5, "color": "#000000aa"}},
        {"circle": [39, 36, 34], "stroke": {"width": 2.5, "fill": HUD_GOLD}}]})
    p.append({"name": "battleHeaderTurnsTop", "size": [78, 72], "layers": [
        {"circle": [39, 36, 34], "stroke": {"width": 3, "fill": {"linear": [0, 2, 0, 70], "stops": [[0, "#fff0b0"], [1, "#a06a10"]]}}},
        {"circle": [39, 36, 6], "fill": {"radial": [37, 34, 7], "stops": [[0, "#fff6d0"], [1, "#b07818"]]}, "stroke": {"width": 1, "fill": "#4a2a04"}}]})
    p.append({"name": "visiblepizzaBg", "size": [78, 72], "base": "battleHeaderTurnsBase"})
    p.append({"name": "visiblepizzaFg", "size": [78, 72], "base": "battleHeaderTurnsTop"})
    p.append({"name": "battleHeaderHourglass", "size": [48, 64], "layers": [
        {"path": "M 8 6 L 40 6 C 40 22 28 26 28 32 C 28 38 40 42 40 58 L 8 58 C 8 42 20 38 20 32 C 20 26 8 22 8 6 Z",
         "fill": "#bfe6ff30", "stroke": {"width": 1.5, "fill": "#d8f0ffcc"}},
        {"rect": [3, 1, 42, 6], "radius": 2, "fill": {"linear": [0, 1, 0, 7], "stops": [[0, "#f0c870"], [1, "#8a5a10"]]}},
        {"rect": [3, 57, 42, 6], "radius": 2, "fill": {"linear": [0, 57, 0, 63], "stops": [[0, "#f0c870"], [1, "#8a5a10"]]}},
        {"path": "M 14 12 C 14 20 18 24 20 26", "stroke": {"width": 1.5, "fill": "#ffffff99"}}]})
    p.append({"name": "battleHeaderHourglassSand", "size": [32, 56], "layers": [
        {"path": "M 2 2 L 30 2 C 30 14 20 18 17 26 L 15 26 C 12 18 2 14 2 2 Z", "fill": {"linear": [0, 2, 0, 26], "stops": [[0, "#ffe08a"], [1, "#d89a30"]]}},
        {"path": "M 16 34 C 24 40 30 46 30 54 L 2 54 C 2 46 8 40 16 34 Z", "fill": {"linear": [0, 34, 0, 54], "stops": [[0, "#ffe08a"], [1, "#c08020"]]}}]})
    p.append({"name": "battleHeaderHourglassSandDrip", "size": [4, 24], "layers": [
        {"rect": [1, 0, 2, 24], "radius": 1, "fill": {"linear": [0, 0, 0, 24], "stops": [[0, "#ffe08a"], [1, "#ffe08a00"]]}}]})
    for state, top, bottom, icon in (("", "#3a4a60", "#141c28", "#e8eef6"), ("Down", "#141c28", "#2a3648", "#b8c4d0"),
                                      ("Hover", "#50668a", "#1e2a3c", "#ffffff"), ("Disabled", "#3a3e44", "#24272c", "#70767e")):
        gear = {"star": [24, 24, 14, 10.5], "points": 8, "fill": icon, "stroke": {"width": 0.8, "fill": "#0a0e14"}}
        p.append({"name": "battleFooterButtonSettings" + state, "size": [48, 48], "layers":
                  bevel_panel(3, 3, 42, 42, 10, top, bottom, rim=HUD_GOLD if state != "Disabled" else "#5a5e64", inner="#ffffff40") +
                  [gear, {"circle": [24, 24, 5], "fill": bottom}]})
    p.append({"name": "battleKeyboardTooltip", "size": [28, 28], "grid": [8, 8, 12, 12], "layers":
              bevel_panel(1, 1, 26, 26, 6, "#2a3446", "#0c1119", rim="#c0c8d4")})
    emotes = [("emote1Hi", "#4ab0ff"), ("emote2Joke", "#ffb040"), ("emote3Oops", "#b070ff"), ("emote4Sorry", "#70c0a0"),
              ("emote5Thankyou", "#ff70a0"), ("emote6Threat", "#ff4040"), ("emote7WellPlayed", "#60d060"), ("emote8Laugh", "#ffe040")]
    faces = {
        "emote1Hi": [{"path": "M 22 40 Q 32 48 42 40", "stroke": {"width": 2.4, "fill": "#3a2008"}}],
        "emote2Joke": [{"path": "M 20 38 Q 32 52 44 38 Z", "fill": "#7a2010", "stroke": {"width": 1.5, "fill": "#3a2008"}}],
        "emote3Oops": [{"circle": [32, 42, 5], "fill": "#3a2008"}],
        "emote4Sorry": [{"path": "M 22 45 Q 32 37 42 45", "stroke": {"width": 2.4, "fill": "#3a2008"}},
                        {"ellipse": [22, 34, 2, 3.5], "fill": "#60b0ff"}],
        "emote5Thankyou": [{"path": "M 22 40 Q 32 48 42 40", "stroke": {"width": 2.4, "fill": "#3a2008"}},
                           {"path": "M 44 14 C 44 10 50 10 50 14 C 50 10 56 10 56 14 C 56 18 50 22 50 22 C 50 22 44 18 44 14 Z", "fill": "#ff3060"}],
        "emote6Threat": [{"path": "M 22 44 L 42 44", "stroke": {"width": 2.6, "fill": "#3a2008"}},
                         {"path": "M 18 20 L 28 25 M 46 20 L 36 25", "stroke": {"width": 2.4, "fill": "#3a2008"}}],
        "emote7WellPlayed": [{"path": "M 22 40 Q 32 48 42 40", "stroke": {"width": 2.4, "fill": "#3a2008"}},
                             {"star": [50, 14, 7, 3], "points": 5, "fill": "#ffd020", "stroke": {"width": 0.8, "fill": "#6a4a00"}}],
        "emote8Laugh": [{"path": "M 18 36 Q 32 56 46 36 Z", "fill": "#7a2010", "stroke": {"width": 1.5, "fill": "#3a2008"}}],
    }
    for name, colour in emotes:
        eyes = [{"ellipse": [24, 27, 3, 4], "fill": "#3a2008"}, {"ellipse": [40, 27, 3, 4], "fill": "#3a2008"}]
        if name in ("emote2Joke", "emote8Laugh"):
            eyes = [{"path": "M 20 28 Q 24 22 28 28 M 36 28 Q 40 22 44 28", "stroke": {"width": 2.2, "fill": "#3a2008"}}]
        p.append({"name": name, "size": [64, 64], "layers": [
            {"circle": [32, 32, 29], "fill": {"radial": [28, 26, 34], "stops": [[0, lighten(colour, 0.5)], [1, darken(colour, 0.3)]]},
             "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000099"}, "stroke": {"width": 2, "fill": "#ffffff"}},
            {"circle": [32, 33, 19], "fill": {"radial": [28, 28, 22], "stops": [[0, "#fff4c0"], [1, "#f0b840"]]},
             "stroke": {"width": 1.2, "fill": "#8a5a10"}}] + eyes + faces[name]})
    p.append({"name": "battleBanner", "size": [420, 90], "layers": [
        {"path": "M 0 20 L 40 20 L 30 45 L 40 70 L 0 70 Z", "fill": "#7a1a14", "stroke": {"width": 1.5, "fill": "#2a0604"}},
        {"path": "M 420 20 L 380 20 L 390 45 L 380 70 L 420 70 Z", "fill": "#7a1a14", "stroke": {"width": 1.5, "fill": "#2a0604"}},
        {"rect": [30, 8, 360, 64], "radius": 4, "fill": {"linear": [0, 8, 0, 72], "stops": [[0, "#e84a3a"], [1, "#8a1a10"]]},
         "shadow": {"offset": [0, 3], "blur": 3, "color": "#000000aa"}, "stroke": {"width": 2.5, "fill": HUD_GOLD}},
        {"rect": [36, 14, 348, 4], "radius": 2, "fill": "#ffffff50"}]})
    props = [("playerPropertyIcon_shield", "#4aa0ff"), ("playerPropertyIcon_poison", "#50c040"), ("playerPropertyIcon_burn", "#ff7020"),
             ("playerPropertyIcon_curse", "#a050e0"), ("playerPropertyIcon_stun", "#f0d040")]
    for name, colour in props:
        p.append({"name": name, "size": [32, 32], "layers": [
            {"regular": [16, 16, 14], "sides": 6, "fill": {"radial": [13, 11, 18], "stops": [[0, lighten(colour, 0.5)], [1, darken(colour, 0.4)]]},
             "stroke": {"width": 1.5, "fill": "#0a0e14"}},
            {"star": [16, 16, 7, 3], "points": 5, "fill": "#ffffffdd"}]})
    # The spell buttons are drawn large and baked at the battle layout's size (charge points 68
    # apart, the gem 31 above the centre, fills 8 to 47 units high, the key hint at +13): each
    # keeps its drawing as a def and is painted from it at that scale.
    defs = {}
    for picture in p:
        name = picture["name"]
        scale = next((k for prefix, k in HUD_SCALES if name.startswith(prefix)), None)
        if scale is None:
            continue
        defs["_" + name] = picture["layers"]
        picture["layers"] = [{"use": "_" + name, "transform": {"scale": scale}}]
        picture["size"] = [round(v * scale) for v in picture["size"]]
        if "grid" in picture:
            gx, gy = (round(v * scale) for v in picture["grid"][:2])
            picture["grid"] = [gx, gy, picture["size"][0] - 2 * gx, picture["size"][1] - 2 * gy]
    return {"atlas": "battle", "defs": defs, "pictures": p}


def frame(name, grid, top, bottom, rim, alpha="ff", radius=6, sharp=False, inner="#ffffff30", rim_width=1.6):
    gx, gy, gw, gh = grid
    w, h = gx * 2 + gw, gy * 2 + gh
    r = 1.5 if sharp else min(radius, gx - 1, gy - 1)
    return {"name": name, "size": [w, h], "grid": list(grid), "layers": [
        {"rect": [1, 1, w - 2, h - 2], "radius": r, "fill": {"linear": [0, 0, 0, h], "stops": [[0, top + alpha], [1, bottom + alpha]]},
         "glow": {"blur": min(gx, gy) * 0.35, "color": inner, "inner": True}},
        {"rect": [1, 1, w - 2, h - 2], "radius": r, "stroke": {"width": rim_width, "fill": rim}},
    ]}


# Frames drawn by hand, not computed: the preparation screen's hero tiles, price locks, the
# completed star, the aura and potion slots and the aura level frames.
HAND_FRAMES = [{'name': 'itemHeroInListBase',
      'size': [104, 124],
      'layers': [{'rect': [2, 2, 100, 120],
                  'radius': 10,
                  'fill': {'linear': [0, 0, 0, 124], 'stops': [[0, '#2c3a56ff'], [1, '#111826ff']]},
                  'glow': {'blur': 5, 'color': '#ffffff30', 'inner': True}},
                 {'rect': [2, 2, 100, 120], 'radius': 10, 'stroke': {'width': 1.6, 'fill': '#8a9ab8'}}]},
     {'name': 'itemHeroInListBaseSelected',
      'size': [104, 124],
      'layers': [{'rect': [2, 2, 100, 120],
                  'radius': 10,
                  'fill': {'linear': [0, 0, 0, 124], 'stops': [[0, '#5a4a1cff'], [1, '#1e1608ff']]},
                  'glow': {'blur': 5, 'color': '#ffd86080', 'inner': True}},
                 {'rect': [2, 2, 100, 120], 'radius': 10, 'stroke': {'width': 2.4, 'fill': '#ffd860'}}]},
     {'name': 'itemHeroInListBaseLocked',
      'size': [104, 124],
      'layers': [{'rect': [2, 2, 100, 120],
                  'radius': 10,
                  'fill': {'linear': [0, 0, 0, 124], 'stops': [[0, '#2a2a2eff'], [1, '#111114ff']]},
                  'glow': {'blur': 5, 'color': '#00000040', 'inner': True}},
                 {'rect': [2, 2, 100, 120], 'radius': 10, 'stroke': {'width': 1.6, 'fill': '#5a5a66'}}]},
     {'name': 'lockShardPriceSmall',
      'size': [22, 26],
      'layers': [{'rect': [3, 11, 16, 13],
                  'radius': 2.5,
                  'fill': {'linear': [0, 11, 0, 24], 'stops': [[0, '#f0c860'], [1, '#a06a10']]},
                  'stroke': {'width': 1, 'fill': '#4a2a04'}},
                 {'path': 'M 6 11 L 6 7 C 6 1 16 1 16 7 L 16 11', 'stroke': {'width': 2.2, 'fill': '#c0c8d0'}},
                 {'circle': [11, 17, 1.8], 'fill': '#4a2a04'}]},
     {'name': 'lockShardPrice',
      'size': [80, 92],
      'layers': [{'rect': [10, 40, 60, 48],
                  'radius': 8,
                  'fill': {'linear': [0, 40, 0, 88], 'stops': [[0, '#f0c860'], [1, '#a06a10']]},
                  'stroke': {'width': 3, 'fill': '#4a2a04'}},
                 {'path': 'M 22 40 L 22 26 C 22 4 58 4 58 26 L 58 40', 'stroke': {'width': 8, 'fill': '#c0c8d0'}},
                 {'circle': [40, 62, 6], 'fill': '#4a2a04'}]},
     {'name': 'starCompleted',
      'size': [28, 28],
      'layers': [{'star': [14, 15, 12, 5.2],
                  'points': 5,
                  'fill': {'radial': [12, 11, 14], 'stops': [[0, '#fff8c0'], [1, '#e09a10']]},
                  'stroke': {'width': 1.2, 'fill': '#6a4004'}}]},
     {'name': 'auraIconSelectedOverlay',
      'size': [76, 76],
      'layers': [{'circle': [38, 38, 34],
                  'stroke': {'width': 4, 'fill': '#ffd860'},
                  'glow': {'blur': 4, 'color': '#ffd860a0'}}]},
     {'name': 'potionSlotBase',
      'size': [64, 64],
      'layers': [{'rect': [2, 2, 60, 60],
                  'radius': 8,
                  'fill': {'linear': [0, 0, 0, 64], 'stops': [[0, '#2c3a56ff'], [1, '#111826ff']]}},
                 {'rect': [2, 2, 60, 60], 'radius': 8, 'stroke': {'width': 1.6, 'fill': '#8a9ab8'}}]},
     {'name': 'potionSlotSelected',
      'size': [64, 64],
      'layers': [{'rect': [2, 2, 60, 60],
                  'radius': 8,
                  'fill': {'linear': [0, 0, 0, 64], 'stops': [[0, '#5a4a1cff'], [1, '#1e1608ff']]}},
                 {'rect': [2, 2, 60, 60], 'radius': 8, 'stroke': {'width': 2.6, 'fill': '#ffd860'}}]},
     {'name': 'auraLevelFrame0',
      'size': [76, 76],
      'layers': [{'circle': [38, 38, 35],
                  'fill': {'radial': [32, 30, 40], 'stops': [[0, '#3a3a44ff'], [1, '#15151aff']]}},
                 {'circle': [38, 38, 35], 'stroke': {'width': 3.2, 'fill': '#5a5a66'}}]},
     {'name': 'auraLevelFrame1',
      'size': [76, 76],
      'layers': [{'circle': [38, 38, 35],
                  'fill': {'radial': [32, 30, 40], 'stops': [[0, '#4a3422ff'], [1, '#1a120aff']]}},
                 {'circle': [38, 38, 35], 'stroke': {'width': 3.2, 'fill': '#c08a4a'}}]},
     {'name': 'auraLevelFrame2',
      'size': [76, 76],
      'layers': [{'circle': [38, 38, 35],
                  'fill': {'radial': [32, 30, 40], 'stops': [[0, '#3a4456ff'], [1, '#121826ff']]}},
                 {'circle': [38, 38, 35], 'stroke': {'width': 3.2, 'fill': '#c8d2e0'}}]},
     {'name': 'auraLevelFrame3',
      'size': [76, 76],
      'layers': [{'circle': [38, 38, 35],
                  'fill': {'radial': [32, 30, 40], 'stops': [[0, '#56461aff'], [1, '#1e1606ff']]}},
                 {'circle': [38, 38, 35], 'stroke': {'width': 3.2, 'fill': '#ffd860'}}]}]


# UI pictures drawn by hand: the hero-mastery reward, the selected aura tiers, the gem merchant, the
# speech balloon and the sideways black gradient.
HAND_UI = [{'name': 'rewardHeroMasteryBase',
      'size': [180, 180],
      'layers': [{'circle': [90, 90, 86],
                  'fill': {'radial': [90, 70, 90], 'stops': [[0, '#4a3a64'], [1, '#1a1026']]},
                  'shadow': {'offset': [0, 3], 'blur': 3, 'color': '#00000099'}},
                 {'circle': [90, 90, 86], 'stroke': {'width': 6, 'fill': '#e8c060'}},
                 {'circle': [90, 90, 76], 'stroke': {'width': 1.5, 'fill': '#e0b05080'}}]},
     {'name': 'heroMastery_icon',
      'size': [64, 64],
      'layers': [{'regular': [32, 32, 30],
                  'points': 6,
                  'fill': {'linear': [0, 2, 0, 62], 'stops': [[0, '#fff2b0'], [1, '#d08a18']]},
                  'stroke': {'width': 2, 'fill': '#5a3806'},
                  'shadow': {'offset': [0, 2], 'blur': 2, 'color': '#00000088'}},
                 {'regular': [32, 32, 23], 'points': 6, 'stroke': {'width': 1.2, 'fill': '#8a5a1080'}}]},
     {'name': 'auraSelectedLargeTier1',
      'size': [96, 128],
      'layers': [{'path': 'M 96 6.4 C 48 6.4 9.6 32 9.6 64 C 9.6 96 48 121.6 96 121.6 L 96 102.4 C 57.6 102.4 28.8 '
                          '86.4 28.8 64 C 28.8 41.6 57.6 25.6 96 25.6 Z',
                  'fill': {'linear': [9.600000000000001, 6.4, 96.0, 121.60000000000001],
                           'stops': [[0, '#d4ab85'], [1, '#6e451f']]},
                  'stroke': {'width': 2, 'fill': '#37220f'},
                  'glow': {'blur': 2.5, 'color': '#b8733399'}},
                 {'star': [22, 35, 8, 3],
                  'points': 4,
                  'fill': '#ffffff',
                  'glow': {'blur': 1.5, 'color': '#b8733399'}}]},
     {'name': 'auraSelectedLargeTier2',
      'size': [96, 128],
      'layers': [{'path': 'M 96 6.4 C 48 6.4 9.6 32 9.6 64 C 9.6 96 48 121.6 96 121.6 L 96 102.4 C 57.6 102.4 28.8 '
                          '86.4 28.8 64 C 28.8 41.6 57.6 25.6 96 25.6 Z',
                  'fill': {'linear': [9.600000000000001, 6.4, 96.0, 121.60000000000001],
                           'stops': [[0, '#eef2f6'], [1, '#7a8694']]},
                  'stroke': {'width': 2, 'fill': '#2c333c'},
                  'glow': {'blur': 2.5, 'color': '#c8d8e899'}},
                 {'star': [22, 35, 8, 3],
                  'points': 4,
                  'fill': '#ffffff',
                  'glow': {'blur': 1.5, 'color': '#c8d8e899'}}]},
     {'name': 'auraSelectedLargeTier3',
      'size': [96, 128],
      'layers': [{'path': 'M 96 6.4 C 48 6.4 9.6 32 9.6 64 C 9.6 96 48 121.6 96 121.6 L 96 102.4 C 57.6 102.4 28.8 '
                          '86.4 28.8 64 C 28.8 41.6 57.6 25.6 96 25.6 Z',
                  'fill': {'linear': [9.600000000000001, 6.4, 96.0, 121.60000000000001],
                           'stops': [[0, '#fff0a0'], [1, '#b07810']]},
                  'stroke': {'width': 2, 'fill': '#4a3004'},
                  'glow': {'blur': 2.5, 'color': '#ffd04099'}},
                 {'star': [22, 35, 8, 3],
                  'points': 4,
                  'fill': '#ffffff',
                  'glow': {'blur': 1.5, 'color': '#ffd04099'}}]},
     {'name': 'auraSelectedLargeTierLocked',
      'size': [96, 128],
      'layers': [{'path': 'M 96 6.4 C 48 6.4 9.6 32 9.6 64 C 9.6 96 48 121.6 96 121.6 L 96 102.4 C 57.6 102.4 28.8 '
                          '86.4 28.8 64 C 28.8 41.6 57.6 25.6 96 25.6 Z',
                  'fill': {'linear': [9.600000000000001, 6.4, 96.0, 121.60000000000001],
                           'stops': [[0, '#8a8a8a'], [1, '#3a3a3a']]},
                  'stroke': {'width': 2, 'fill': '#1a1a1a'},
                  'glow': {'blur': 2.5, 'color': '#60606099'}},
                 {'star': [22, 35, 8, 3],
                  'points': 4,
                  'fill': '#ffffff',
                  'glow': {'blur': 1.5, 'color': '#60606099'}}]},
     {'name': 'gemMerchantIllustration',
      'size': [300, 480],
      'layers': [{'path': 'M 150 110 C 95 120 70 190 62 260 L 30 470 L 270 470 L 238 260 C 230 190 205 120 150 110 Z',
                  'fill': {'linear': [0, 110, 0, 470], 'stops': [[0, '#5a3a8a'], [1, '#24143c']]},
                  'stroke': {'width': 2, 'fill': '#140a22'}},
                 {'path': 'M 143 150 L 157 150 L 166 470 L 134 470 Z', 'fill': '#c89a3a'},
                 {'path': 'M 30 470 L 40 440 L 260 440 L 270 470 Z', 'fill': '#c89a3a'},
                 {'path': 'M 150 20 C 95 20 75 75 78 140 C 100 165 200 165 222 140 C 225 75 205 20 150 20 Z',
                  'fill': {'linear': [0, 20, 0, 160], 'stops': [[0, '#6e4aa4'], [1, '#3a2260']]},
                  'stroke': {'width': 2, 'fill': '#140a22'}},
                 {'ellipse': [150, 100, 42, 46], 'fill': '#120a1e'},
                 {'ellipse': [133, 98, 6, 4], 'fill': '#ffe08a', 'glow': {'blur': 4, 'color': '#ffcc40'}},
                 {'ellipse': [167, 98, 6, 4], 'fill': '#ffe08a', 'glow': {'blur': 4, 'color': '#ffcc40'}},
                 {'path': 'M 70 250 C 90 290 120 300 150 300 C 180 300 210 290 230 250 L 238 300 C 210 330 90 330 62 '
                          '300 Z',
                  'fill': '#4a2e74',
                  'stroke': {'width': 1.5, 'fill': '#140a22'}},
                 {'ellipse': [122, 292, 16, 12], 'fill': '#c89070'}, {'ellipse': [178, 292, 16, 12], 'fill': '#c89070'},
                 {'regular': [150, 262, 34],
                  'points': 5,
                  'fill': {'radial': [142, 250, 40], 'stops': [[0, '#f0b8ff'], [1, '#8a2ab0']]},
                  'stroke': {'width': 2, 'fill': '#3a0a50'},
                  'glow': {'blur': 10, 'color': '#e070ff'}},
                 {'star': [140, 250, 7, 2], 'points': 4, 'fill': '#ffffff'}]},
     {'name': 'gemMerchantCircle',
      'size': [200, 200],
      'layers': [{'circle': [100, 100, 96],
                  'fill': {'radial': [100, 80, 100], 'stops': [[0, '#3a2a54'], [1, '#140a22']]},
                  'stroke': {'width': 5, 'fill': '#e8c060'}},
                 {'path': 'M 100 30 C 60 30 45 75 48 125 C 65 145 135 145 152 125 C 155 75 140 30 100 30 Z',
                  'fill': {'linear': [0, 30, 0, 140], 'stops': [[0, '#6e4aa4'], [1, '#3a2260']]}},
                 {'ellipse': [100, 95, 30, 34], 'fill': '#120a1e'},
                 {'ellipse': [88, 93, 5, 3], 'fill': '#ffe08a', 'glow': {'blur': 3, 'color': '#ffcc40'}},
                 {'ellipse': [112, 93, 5, 3], 'fill': '#ffe08a', 'glow': {'blur': 3, 'color': '#ffcc40'}},
                 {'path': 'M 40 190 C 50 150 75 140 100 140 C 125 140 150 150 160 190 Z', 'fill': '#4a2e74'}]},
     {'name': 'speechBalloonSlice9',
      'size': [64, 64],
      'grid': [20, 20, 24, 24],
      'layers': [{'rect': [2, 2, 60, 60],
                  'radius': 16,
                  'fill': {'linear': [0, 2, 0, 62], 'stops': [[0, '#fffaf0'], [1, '#efe2c8']]},
                  'shadow': {'offset': [0, 2], 'blur': 2, 'color': '#00000088'}},
                 {'rect': [2, 2, 60, 60], 'radius': 16, 'stroke': {'width': 2, 'fill': '#8a6a3a'}}]},
     {'name': 'speechBalloonTip',
      'size': [36, 40],
      'layers': [{'polygon': [36, 4, 36, 30, 2, 36], 'fill': '#f6ecd8', 'stroke': {'width': 2, 'fill': '#8a6a3a'}},
                 {'rect': [33, 6, 3, 22], 'fill': '#f6ecd8'}]},
     {'name': 'overlayGradientBlack_H',
      'size': [70, 8],
      'layers': [{'rect': [0, 0, 70, 8],
                  'fill': {'linear': [0, 0, 70, 0], 'stops': [[0, '#000000ff'], [1, '#00000000']]}}]}]


def frames_file():
    f = [
        frame("frame_transparent_dim", (11, 11, 26, 24), "#0c121a", "#06090e", "#ffffff30", alpha="99"),
        frame("frame_transparent_lite", (16, 16, 41, 38), "#ffffff", "#dce4ee", "#ffffff80", alpha="30", radius=10),
        frame("frame_transparent_dark", (11, 11, 26, 24), "#000000", "#000000", "#00000080", alpha="b0"),
        frame("frame_sharp_transparent_lite", (13, 12, 20, 20), "#ffffff", "#e0e8f0", "#ffffff90", alpha="30", sharp=True),
        frame("frame_sharp_transparent_dark", (13, 13, 26, 23), "#05080c", "#0a0e14", "#c8a05a90", alpha="c0", sharp=True),
        frame("panelTitleLarge", (16, 18, 47, 47), "#2a2016", "#120c08", HUD_GOLD, radius=8, rim_width=2.2),
        frame("frame_sharp_lite", (15, 15, 28, 25), "#e8ecf2", "#b8c2ce", "#5a6878", sharp=True),
        frame("frame_sharp_strong", (14, 14, 30, 29), "#3a4658", "#1a2230", "#d0b070", sharp=True, rim_width=2.4),
        frame("frame_sharp_heavy", (40, 40, 13, 10), "#2e2418", "#140e08", HUD_GOLD, sharp=True, rim_width=4),
        frame("frame_completed_green", (44, 14, 7, 16), "#3aa040", "#1a5a20", "#b8f0a0", radius=8),
        frame("aura_frame_brown", (18, 12, 95, 2), "#6a4424", "#3a2410", "#e0b070", radius=8),
        frame("prep_char_background", (15, 15, 175, 196), "#26324a", "#0e1420", "#8a9ab8", radius=12),
        frame("skin_char_background", (15, 15, 175, 196), "#3a2a4a", "#160e20", "#b89ad8", radius=12),
        frame("frame_questTask", (15, 29, 24, 11), "#f0e6d0", "#c8b894", "#6a5434", radius=8),
        frame("frame_sharp_select", (40, 18, 7, 5), "#ffd860", "#e09820", "#5a3a04", sharp=True, rim_width=2.4),
        frame("frame_sharp_bevel_brown", (28, 18, 1, 1), "#8a6038", "#4a3018", "#e8c088", sharp=True, rim_width=2.2),
        frame("frame_sharp_bevel_red", (28, 18, 1, 1), "#c03a2a", "#6a140c", "#ffb090", sharp=True, rim_width=2.2),
        frame("skin_itemComplete_background", (19, 19, 289, 195), "#2a4a2e", "#10200f", "#8ad080", radius=14),
        frame("skin_itemNotComplete_background", (19, 19, 289, 195), "#2e3440", "#12161e", "#6a7484", radius=14),
    ]
    # The three-slice line: 2 fixed, 3 stretched, 2 fixed, across.
    f.append({"name": "dsxx", "size": [7, 4], "trim": False, "layers": [
        {"rect": [0, 1, 7, 2], "radius": 1, "fill": {"linear": [0, 0, 7, 0], "stops": [[0, "#c8a05a00"], [0.3, "#e8c88aff"], [0.7, "#e8c88aff"], [1, "#c8a05a00"]]}}]})
    f.append({"name": "commonTooltipBackground", "size": [38, 36], "grid": [15, 14, 8, 8], "layers":
              bevel_panel(1, 1, 36, 34, 8, "#1c2636", "#0a0f18", rim="#c8a05a", inner="#ffffff30")})
    f.append({"name": "commonTooltipArrowBottom", "size": [24, 14], "layers": [
        {"polygon": [1, 0, 23, 0, 12, 13], "fill": "#0a0f18", "stroke": {"width": 1.4, "fill": "#c8a05a"}},
        {"rect": [2, 0, 20, 1.5], "fill": "#0a0f18"}]})
    # The tutorial's arrow: pointing up, its tip at (20, 3), where the coach turns it about.
    f.append({"name": "tapIcon", "size": [40, 62], "trim": False, "layers": [
        {"polygon": [20, 3, 38, 26, 27, 26, 27, 59, 13, 59, 13, 26, 2, 26],
         "fill": {"linear": [0, 0, 0, 62], "stops": [[0, "#fff0c8"], [1, "#e0a830"]]},
         "stroke": {"width": 2.4, "fill": "#3a2406"}, "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000099"}}]})
    f.append({"name": "overlayGradientBlack", "size": [64, 64], "trim": False, "layers": [
        {"rect": [0, 0, 64, 64], "fill": {"linear": [0, 0, 0, 64], "stops": [[0, "#00000000"], [1, "#000000ff"]]}}]})
    f.append({"name": "element_1", "size": [120, 6], "layers": [
        {"rect": [0, 2, 120, 2], "fill": {"linear": [0, 0, 120, 0], "stops": [[0, "#c8a05a00"], [0.5, "#e8c88a"], [1, "#c8a05a00"]]}}]})
    f.extend(HAND_FRAMES)
    # The kit's scroll bars: a pill that stretches both ways, so one picture serves both axes.
    for name, light, dark in (("scrollBarThumb", "#e8c88a", "#b08a48"), ("scrollBarThumbDown", "#fff0c8", "#e0b868")):
        f.append({"name": name, "size": [10, 10], "grid": [4, 4, 2, 2], "layers": [
            {"rect": [1, 1, 8, 8], "radius": 4, "fill": {"linear": [0, 0, 10, 0], "stops": [[0, light], [1, dark]]}},
            {"rect": [1, 1, 8, 8], "radius": 4, "stroke": {"width": 1.2, "fill": "#5a3e16"}}]})
    f.append({"name": "scrollBarTrack", "size": [10, 10], "grid": [4, 4, 2, 2], "layers": [
        {"rect": [1, 1, 8, 8], "radius": 4, "fill": "#00000070"},
        {"rect": [1, 1, 8, 8], "radius": 4, "stroke": {"width": 1, "fill": "#ffffff28"}}]})
    # The skin cards of each rarity and their name plates, in the rarity's colour.
    for rarity, colour in (("Default", "#605645"), ("Common", "#583D2E"), ("Rare", "#8E8C7A"), ("Legendary", "#C69933")):
        w, h = 248, 210
        f.append({"name": "frameSkin" + rarity, "size": [w, h], "grid": [105, 96, 38, 18], "layers": [
            {"rect": [2, 2, w - 4, h - 4], "radius": 14,
             "fill": {"linear": [0, 0, 0, h], "stops": [[0, darken(colour, 0.45) + "f0"], [1, darken(colour, 0.8) + "f0"]]},
             "shadow": {"offset": [0, 3], "blur": 3, "color": "#00000099"},
             "glow": {"blur": 10, "color": lighten(colour, 0.2) + "50", "inner": True}},
            {"rect": [2, 2, w - 4, h - 4], "radius": 14, "stroke": {"width": 3, "fill": lighten(colour, 0.35)}},
            {"rect": [9, 9, w - 18, h - 18], "radius": 9, "stroke": {"width": 1.2, "fill": lighten(colour, 0.5) + "60"}}]})
        w, h = 132, 73
        f.append({"name": "frameSkin" + rarity + "Label", "size": [w, h], "grid": [40, 36, 52, 1], "layers": [
            {"rect": [2, 2, w - 4, h - 4], "radius": 10,
             "fill": {"linear": [0, 0, 0, h], "stops": [[0, lighten(colour, 0.15)], [1, darken(colour, 0.35)]]},
             "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000099"}},
            {"rect": [6, 5, w - 12, 14], "radius": 7, "fill": "#ffffff30", "blend": "add"},
            {"rect": [2, 2, w - 4, h - 4], "radius": 10, "stroke": {"width": 2, "fill": darken(colour, 0.6)}}]})
    return {"atlas": "common", "pictures": f}


def ui_file():
    u = []
    # Buttons per state: up, down (pressed, darker and shifted), hover (brighter), disabled (grey).
    for kind, base in (("buttonGreen", "#3aa848"), ("buttonBlue", "#2f7de0"), ("buttonRed", "#d8402e"), ("buttonGold", "#e0a22a")):
        for state, top, bottom, rim in (("Up", lighten(base, 0.3), darken(base, 0.25), darken(base, 0.65)),
                                         ("Down", darken(base, 0.25), lighten(base, 0.05), darken(base, 0.7)),
                                         ("Hover", lighten(base, 0.45), darken(base, 0.1), darken(base, 0.55)),
                                         ("Disabled", "#8a8e94", "#4e5258", "#2a2c30")):
            u.append({"name": kind + state, "size": [120, 48], "grid": [16, 16, 88, 16], "layers": [
                {"rect": [2, 2, 116, 42], "radius": 12, "fill": {"linear": [0, 2, 0, 44], "stops": [[0, top], [1, bottom]]},
                 "shadow": {"offset": [0, 3 if state != "Down" else 1], "blur": 2, "color": "#00000099"},
                 "glow": {"blur": 3, "color": "#ffffff50", "inner": True}},
                {"rect": [8, 5, 104, 12], "radius": 6, "fill": "#ffffff40" if state != "Disabled" else "#ffffff18", "blend": "add"},
                {"rect": [2, 2, 116, 42], "radius": 12, "stroke": {"width": 2, "fill": rim}}]})
    icons = {
        "iconClose": [{"path": "M 10 10 L 30 30 M 30 10 L 10 30", "stroke": {"width": 5, "fill": "#ffffff"}, "shadow": {"offset": [0, 1.5], "blur": 1.2}}],
        "iconBack": [{"path": "M 26 6 L 12 20 L 26 34", "stroke": {"width": 5, "fill": "#ffffff"}, "shadow": {"offset": [0, 1.5], "blur": 1.2}}],
        "iconCoin": [{"circle": [20, 20, 16], "fill": {"radial": [15, 14, 20], "stops": [[0, "#fff4b0"], [1, "#c08010"]]},
                      "stroke": {"width": 1.5, "fill": "#6a4004"}},
                     {"circle": [20, 20, 11], "stroke": {"width": 1.2, "fill": "#fff0a0aa"}},
                     {"star": [20, 20, 7, 3], "points": 5, "fill": "#fff6d0"}],
        "iconGem": faceted([(20 + (x - 32) * 0.55, 20 + (y - 32) * 0.55) for x, y in regular(32, 32, 28, 6, math.pi / 6)], "#e0306a", centre=(20, 20), table_lift=(0, -0.8)),
        "iconSettings": [{"star": [20, 20, 16, 12], "points": 8, "fill": "#e8eef6", "stroke": {"width": 1, "fill": "#1a2230"}},
                         {"circle": [20, 20, 6], "fill": "#1a2230"}],
        "iconLock": [{"rect": [9, 17, 22, 18], "radius": 3, "fill": {"linear": [0, 17, 0, 35], "stops": [[0, "#f0c860"], [1, "#a06a10"]]},
                      "stroke": {"width": 1.2, "fill": "#4a2a04"}},
                     {"path": "M 13 17 L 13 12 C 13 4 27 4 27 12 L 27 17", "stroke": {"width": 3, "fill": "#c0c8d0"}},
                     {"circle": [20, 25, 2.5], "fill": "#4a2a04"}],
        "iconStar": [{"star": [20, 21, 17, 7.5], "points": 5, "fill": {"radial": [17, 16, 20], "stops": [[0, "#fff8c0"], [1, "#e09a10"]]},
                      "stroke": {"width": 1.4, "fill": "#6a4004"}}],
        "iconSword": sword(45, "#d9a833"),
        "iconHeart": [{"path": "M 20 34 C 4 24 4 10 12 8 C 16 7 19 9 20 12 C 21 9 24 7 28 8 C 36 10 36 24 20 34 Z",
                       "fill": {"radial": [15, 14, 20], "stops": [[0, "#ff9a9a"], [1, "#b0141a"]]}, "stroke": {"width": 1.4, "fill": "#4a0408"}}],
    }
    for name, layers in icons.items():
        size = [64, 64] if name == "iconSword" else [40, 40]
        u.append({"name": name, "size": size, "layers": layers})
    for name, colour in (("manaIconWater", "#2f7df0"), ("manaIconEarth", "#2fb24a"), ("manaIconFire", "#e8352b"),
                         ("manaIconAir", "#f4c430"), ("manaIconVoid", "#9a45e0")):
        u.append({"name": name, "size": [24, 24], "layers": [
            {"circle": [12, 12, 10], "fill": {"radial": [9, 8, 13], "stops": [[0, lighten(colour, 0.6)], [1, darken(colour, 0.3)]]},
             "stroke": {"width": 1.2, "fill": darken(colour, 0.7)}}]})
    u.append({"name": "progressBarFrame", "size": [64, 24], "grid": [10, 10, 44, 4], "layers":
              bevel_panel(1, 1, 62, 22, 10, "#0a0e14", "#1a2230", rim="#c8a05a")})
    u.append({"name": "progressBarFill", "size": [32, 16], "grid": [7, 7, 18, 2], "layers": [
        {"rect": [1, 1, 30, 14], "radius": 7, "fill": {"linear": [0, 1, 0, 15], "stops": [[0, "#9af07a"], [1, "#2a8a20"]]}}]})
    # Reward and result popups: the turning golden burst behind them, the shard crystals that
    # fly into the counter, the plates under their texts, the card frame and its laurels.
    rays = []
    for i in range(16):
        a0, a1 = (i * 2) * math.pi / 16, (i * 2 + 1) * math.pi / 16
        rays.append("M 128 128 L %.1f %.1f L %.1f %.1f Z" % (128 + 128 * math.cos(a0), 128 + 128 * math.sin(a0),
                                                          128 + 128 * math.cos(a1), 128 + 128 * math.sin(a1)))
    # A picture of its own, outside the atlas: it turns at several times the stage's size, and a
    # renderer that clips its far corners may sample beyond its own rectangle.
    u.append({"name": "overlayGoldenBurst", "size": [256, 256], "atlas": "", "trim": False, "layers": [
        {"path": " ".join(rays), "fill": {"radial": [128, 128, 128], "stops": [[0, "#ffe89acc"], [0.6, "#e0a82a55"], [1, "#e0a82a00"]]}}]})
    crystal = [(16, 2), (28, 12), (22, 30), (10, 30), (4, 12)]
    u.append({"name": "iconShards", "size": [32, 32], "layers": faceted(crystal, "#c04ad0", centre=(16, 17), table_lift=(0, -0.8))})
    u.append({"name": "rewardShards", "size": [128, 128], "layers":
              faceted([(x * 2.6 + 22, y * 2.6 + 18) for x, y in crystal], "#a03ac0", centre=(64, 62)) +
              faceted([(x * 1.4 + 6, y * 1.4 + 70) for x, y in crystal], "#c04ad0", centre=(28, 94)) +
              faceted([(x * 1.4 + 78, y * 1.4 + 72) for x, y in crystal], "#d266d0", centre=(100, 96))})
    u.append({"name": "frameReward", "size": [64, 48], "grid": [16, 16, 32, 16], "layers":
              bevel_panel(1, 1, 62, 46, 10, "#6a4a1a", "#2a1a08", rim="#e0b050", inner="#ffe0a060")})
    u.append({"name": "rewardShardsAmount", "size": [64, 40], "grid": [14, 14, 36, 12], "layers":
              bevel_panel(1, 1, 62, 38, 12, "#2a1238", "#12061a", rim="#d266d0", inner="#ffffff30")})
    u.append({"name": "cardFrame", "size": [242, 423], "grid": [20, 20, 202, 383], "layers": [
        {"rect": [4, 4, 234, 415], "radius": 14, "stroke": {"width": 8, "fill": {"linear": [0, 0, 0, 423], "stops": [[0, "#f0d080"], [1, "#8a5a18"]]}}},
        {"rect": [9, 9, 224, 405], "radius": 10, "stroke": {"width": 1.5, "fill": "#2a1a08"}}]})
    leaves = []
    for i in range(7):
        y = 280 - i * 38
        x = 52 - 24 * math.sin(i / 6 * math.pi * 0.9)
        leaves.append({"circle": [x + 10, y - 6, 9], "fill": {"radial": [x + 7, y - 9, 12], "stops": [[0, "#ffe9a0"], [1, "#b8862a"]]},
                       "stroke": {"width": 1, "fill": "#5a3a08"}})
        leaves.append({"circle": [x - 8, y - 14, 8], "fill": {"radial": [x - 10, y - 17, 11], "stops": [[0, "#ffe9a0"], [1, "#b8862a"]]},
                       "stroke": {"width": 1, "fill": "#5a3a08"}})
    u.append({"name": "frameRewardLaurels", "size": [80, 300], "layers": [
        {"path": "M 60 296 C 20 240 14 120 44 20", "stroke": {"width": 4, "fill": "#8a5a18"}}] + leaves})
    # The battle result's banner: a rod, the cloth hanging from it, a cap over the rod and the
    # plate that carries the result's word; gold and blue for a win, iron and red for a defeat.
    for result, cloth_top, cloth_bottom, metal_top, metal_bottom, rim in (
            ("Win", "#2f5fb8", "#142a5c", "#f5d77a", "#a8741e", "#4a2a04"),
            ("Lose", "#8a2a22", "#3a0e0a", "#b8bcc4", "#5a5e66", "#1a1c20")):
        u.append({"name": "battleResults%sStick" % result, "size": [400, 30], "layers": [
            {"rect": [4, 8, 392, 14], "radius": 7, "fill": {"linear": [0, 8, 0, 22], "stops": [[0, metal_top], [1, metal_bottom]]},
             "stroke": {"width": 1.5, "fill": rim}, "shadow": {"offset": [0, 2], "blur": 2}},
            {"circle": [12, 15, 11], "fill": metal_top, "stroke": {"width": 1.5, "fill": rim}},
            {"circle": [388, 15, 11], "fill": metal_top, "stroke": {"width": 1.5, "fill": rim}}]})
        u.append({"name": "battleResults%sBody" % result, "size": [300, 320], "layers": [
            {"path": "M 4 0 L 296 0 L 296 290 L 150 318 L 4 290 Z",
             "fill": {"linear": [0, 0, 0, 320], "stops": [[0, cloth_top], [1, cloth_bottom]]},
             "stroke": {"width": 3, "fill": metal_bottom}, "shadow": {"offset": [0, 3], "blur": 3}},
            {"path": "M 20 0 L 20 280 M 280 0 L 280 280", "stroke": {"width": 3, "fill": metal_top + "88"}}]})
        u.append({"name": "battleResults%sHeader" % result, "size": [380, 80], "layers":
                  bevel_panel(2, 2, 376, 76, 18, metal_top, metal_bottom, rim=rim, inner="#ffffff50") +
                  [{"star": [190, 40, 24, 10], "points": 5, "fill": cloth_top, "stroke": {"width": 2, "fill": rim}}]})
        u.append({"name": "battleResults%sTitle" % result, "size": [340, 90], "layers":
                  bevel_panel(2, 2, 336, 86, 14, cloth_top, cloth_bottom, rim=metal_top, inner="#ffffff40")})
    # Challenge popups: the game-type marks of a timed and of a moves duel.
    u.append({"name": "challengeTimed", "size": [64, 64], "layers": [
        {"circle": [32, 32, 28], "fill": {"radial": [26, 24, 32], "stops": [[0, "#3a6ad0"], [1, "#142a5c"]]},
         "stroke": {"width": 2.5, "fill": "#f5d77a"}},
        {"path": "M 20 14 L 44 14 L 34 32 L 44 50 L 20 50 L 30 32 Z", "stroke": {"width": 3, "fill": "#f5d77a"}},
        {"path": "M 24 48 L 40 48 L 32 38 Z", "fill": "#f5d77a"}]})
    u.append({"name": "challengeTurns", "size": [64, 64], "layers": [
        {"circle": [32, 32, 28], "fill": {"radial": [26, 24, 32], "stops": [[0, "#3aa848"], [1, "#124a1a"]]},
         "stroke": {"width": 2.5, "fill": "#f5d77a"}},
        {"path": "M 18 28 C 20 16 40 14 46 24 M 46 36 C 44 48 24 50 18 40", "stroke": {"width": 4, "fill": "#f5d77a"}},
        {"path": "M 48 16 L 48 28 L 38 26 Z M 16 48 L 16 36 L 26 38 Z", "fill": "#f5d77a"}]})
    # The settings' volume sliders: a round knob over the progress-bar track.
    u.append({"name": "sliderThumb", "size": [32, 32], "layers": [
        {"circle": [16, 16, 13], "fill": {"radial": [12, 11, 16], "stops": [[0, "#ffffff"], [1, "#9aa6b8"]]},
         "stroke": {"width": 2, "fill": "#1a2230"}, "shadow": {"offset": [0, 1.5], "blur": 1.5}}]})
    # The sign-in screen: a white frame the inputs and buttons tint, and the Facebook mark.
    u.append({"name": "loginFrame", "size": [36, 36], "grid": [5, 5, 26, 26], "layers": [
        {"rect": [1, 1, 34, 34], "radius": 5, "fill": "#ffffff"}]})
    u.append({"name": "facebookLogo", "size": [24, 24], "layers": [
        {"path": "M 16 4 C 12 4 11 6 11 9 L 11 22 M 7 12 L 16 12", "stroke": {"width": 3.5, "fill": "#ffffff"}}]})
    u.extend(HAND_UI)
    return {"atlas": "common", "pictures": u}


def background(name, sky_top, sky_bottom, ground_top, ground_bottom, accent, hills):
    layers = [{"rect": [0, 0, 1024, 768], "fill": {"linear": [0, 0, 0, 768], "stops": [[0, sky_top], [0.55, sky_bottom], [0.56, ground_top], [1, ground_bottom]]}},
              {"circle": [790, 150, 70], "fill": {"radial": [790, 150, 70], "stops": [[0, accent], [0.6, accent + "aa"], [1, accent + "00"]]}}]
    for i, (colour, amp, base, phase) in enumerate(hills):
        # A ridge of a few long waves, sampled finely: rolling hills rather than bumps.
        def ridge(x):
            return base - amp * (0.55 * math.sin(x / 170.0 + phase) + 0.3 * math.sin(x / 67.0 + phase * 2.3)
                                 + 0.15 * math.sin(x / 29.0 + phase * 0.7))
        pts_ = ["M 0 768 L 0 %.2f" % ridge(0)]
        for k in range(16, 1025, 16):
            pts_.append("L %d %.2f" % (k, ridge(k)))
        pts_.append("L 1024 768 Z")
        layers.append({"path": " ".join(pts_), "fill": {"linear": [0, base - amp, 0, 768], "stops": [[0, colour], [1, darken(colour, 0.6)]]}})
    layers.append({"rect": [0, 0, 1024, 768], "fill": {"radial": [512, 400, 700], "stops": [[0, "#00000000"], [0.7, "#00000000"], [1, "#000000aa"]]}})
    # The battle screen sits a little over its picture; keep it whole (no trimming of corners).
    return {"name": name, "size": [1024, 768], "trim": False, "atlas": "", "layers": layers}


def backgrounds_file():
    b = [
        background("battleScreenBackgroundDefault", "#1a2a4a", "#6a86b0", "#3a5a34", "#14200f", "#ffe9b0",
                   [("#2a3e5c", 70, 430, 0.0), ("#2e4a30", 50, 470, 1.3), ("#203a20", 40, 520, 2.1)]),
        background("battleScreenBackgroundVolcano", "#2a0a08", "#a83a14", "#4a1a0c", "#140604", "#ffb040",
                   [("#4a1408", 90, 420, 0.4), ("#6a200c", 60, 480, 1.9), ("#2a0a04", 40, 530, 0.8)]),
        background("battleScreenBackgroundTemple", "#1a1030", "#6a4a90", "#5a4a6a", "#1a1422", "#f0e0ff",
                   [("#3a2a5a", 40, 440, 1.0), ("#4a3a60", 30, 490, 2.4), ("#2a2038", 20, 540, 0.2)]),
        background("battleScreenBackgroundDesert", "#3a6ab0", "#f0c890", "#d8a860", "#7a5020", "#fff8e0",
                   [("#c89050", 50, 440, 0.7), ("#b07838", 40, 490, 2.2), ("#8a5a28", 30, 540, 1.4)]),
    ]
    return {"atlas": "", "pictures": b}


def battle_optional_sounds():
    """The sounds a battle loads for the heroes that fight it: every sound the game data names
    for a spell, aura or potion (its actions' "sound", "castSound", "triggerSound",
    "removeSound"), the voice lines and emote sounds of every hero, bot and skin, and the
    passive spells' own sounds, and every spoken line of content/sounds/voices.json."""
    with open(os.path.join(os.path.dirname(OUT), "descriptions.json")) as f:
        descriptions = json.load(f)
    names = set()

    def outcome_sounds(outcomes):
        for entry in outcomes or []:
            for action in entry.get("actions") or []:
                if action.get("sound"):
                    names.add(action["sound"])
            for key in ("castSound", "triggerSound", "removeSound"):
                if entry.get(key):
                    names.add(entry[key])

    def texts(value):
        if isinstance(value, str):
            names.add(value)
        elif isinstance(value, list):
            names.update(v for v in value if isinstance(v, str))

    def voice_lines(value):
        # Texts, lists, and one level of objects holding texts or lists.
        if isinstance(value, dict):
            for entry in value.values():
                if isinstance(entry, dict):
                    for inner in entry.values():
                        texts(inner)
                else:
                    texts(entry)
        else:
            texts(value)

    for description in descriptions:
        behaviours = description.get("behavior_list", {})
        if "Skill" in behaviours:
            outcome_sounds(behaviours["Skill"].get("outcome"))
            if behaviours["Skill"].get("useType") == "passive":
                names.add("spell-" + description["typeId"][len("skill-"):])
        for kind in ("Aura", "Potion"):
            if kind in behaviours:
                outcome_sounds(behaviours[kind].get("outcomeData"))
        for kind, voice in (("Hero", "sounds"), ("Bot", "sounds"), ("Skin", "soundData")):
            if kind in behaviours:
                voice_lines(behaviours[kind].get(voice))
                for emote in (behaviours[kind].get("emotions") or {}).values():
                    texts(emote.get("sounds"))
    # Every spoken line, the tutorial coach's voice-overs among them: a battle loads the ones
    # its heroes and its tutorial steps name.
    with open(os.path.join(os.path.dirname(OUT), "sounds", "voices.json")) as f:
        names.update(json.load(f)["lines"])
    return sorted(names)


def asset_lists():
    common_fonts = ["OpenSans-Light", "OpenSans-LightPack", "OpenSans-Regular", "OpenSans-Small", "Lora-Regular",
                    "Lora-Bold-Numerals", "vozEzEvoGameplay", "Arial", "Verdana"]
    battle_sounds = ["GemTap", "GemDrop", "GemSwap", "GemSwapBad", "NoMoves"] + ["GemMatch%d" % i for i in range(1, 8)] + [
        "PowerGemCreate", "PowerGemExplode", "AmplifierCreate", "AmplifierExplode", "BombCreate", "BombExplode",
        "SwordMatch", "PlayerHit", "EnemyHit", "BlockDamage", "Burn", "EndSequence", "SpellReady",
        "Ultimate", "Shrapnel1", "Shrapnel2", "Shrapnel3", "SparkBombToss", "SparkUltimate", "SparkUltimateImpact",
        "electric", "SparkFuse", "SparkFuseDeplete",
        "WaterAmplifierEffect", "EarthAmplifierEffect", "FireAmplifierEffect", "SwordsAmplifierEffect",
        "VoidAmplifierEffect", "AirAmplifierEffect", "TurnChange", "TurnChangePlayer", "TurnChangeEnemy",
        "321", "AnnouncerFight", "Fight", "TimeLow",
        "TimeLowUrgent", "Heartbeat", "CloclTicking", "challenge-02", "VRT_Win_01", "VRT_Lose_01",
        "VRT-music-02", "VRT-music-03", "VRT-music-fire", "VRT-music-palace", "VRT-music-desert"]
    spot = ["TutorialSpotlight1", "TutorialSpotlight2", "TutorialSpotlight3"]
    return {
        "comment": "Source of asset_list_hd.json and asset_list_sd.json: the art baker turns atlas names into their page files at each resolution (and raw names of single pictures into their file), font ids into their .fnt and page, sound names into their .wav, and lists every layout of content/layouts under the scene whose layoutFolders names its folder (the board layouts of content/levels form the folder levels). Paths are relative to the asset folder.",
        "scenes": [
            {"sceneName": "common", "atlases": ["common"], "fonts": common_fonts + ["blockText"],
             "sounds": spot + ["TutorialText%d" % i for i in range(1, 8)], "optionalSounds": ["ButtonSound"] + spot,
             "lazy": [], "raw": ["RewardInfo_Tarkin"], "pictures": ["splash", "splashArtGroupShot", "preloaderLogo", "overlayGoldenBurst"],
             "layoutFolders": ["common", "popup", "hud", "toast", "chat", "leaderboard", "tutorial"]},
            {"sceneName": "mainMenuScene", "sounds": ["VRT-music-01"], "layoutFolders": ["mainMenu"]},
            {"sceneName": "battleScene", "atlases": ["battle"],
             "pictures": ["battleScreenBackgroundDefault", "battleScreenBackgroundVolcano", "battleScreenBackgroundTemple",
                          "battleScreenBackgroundDesert"],
             "sounds": battle_sounds, "optionalSounds": battle_optional_sounds(), "raw": [],
             "layoutFolders": ["battle", "levels"]},
            {"sceneName": "heroSpineScene"},
            {"sceneName": "notCached"},
            {"sceneName": "additinalAssets"},
        ]}


def write(name, data, folder=OUT):
    with open(os.path.join(folder, name), "w") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")


# The files this script owns, each with the function that lays it out.
FILES = {
    "gems.json": lambda: gems_file(),
    "particles.json": lambda: particles_file(),
    "hud.json": lambda: hud_file(),
    "frames.json": lambda: frames_file(),
    "ui.json": lambda: ui_file(),
    "backgrounds.json": lambda: backgrounds_file(),
    "asset_lists.json": lambda: asset_lists(),
}


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the art descriptions the art baker draws.")
    parser.add_argument("--out", default=OUT, help="the folder to write into (default: content/art)")
    folder = parser.parse_args().out
    os.makedirs(folder, exist_ok=True)
    for name, layout in FILES.items():
        write(name, layout(), folder)
