#!/usr/bin/env python3
"""Design aid: writes content/art/spells.json, the faces of the heroes' spell buttons and the
icons their lasting effects show beside the hero.

Every spell has one glyph, drawn in a 100 x 100 box and kept as a def; the face is the glyph
alone (white with a dark rim, so the spell button's mana fill shows around it), the icon is the
glyph on the round badge the passive, aura and potion icons use. Edit here, run it, and commit
the JSON:
    python3 content/art/design/make_spell_art.py
"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
DESCRIPTIONS = os.path.join(os.path.dirname(OUT), "descriptions.json")

# The hero colours of the passive icons, so a hero's badges belong together.
HERO_COLOURS = {
    "emily": "#e05a8a", "ki": "#6fd0e8", "knight": "#c8ccd6", "mudruk": "#8a6b3a", "padrya": "#e0603a",
    "phasmus": "#8a5ad0", "sol": "#f0b030", "spark": "#f0e050", "susurra": "#5ab060", "tarkin": "#5a70c0",
}

FACE_SIZE = 40
ICON_SIZE = 40
GOLD = "#e8b64c"


def fill(path):
    return {"path": path, "fill": "$ink", "stroke": {"width": 5, "fill": "$edge"}}


def line(path, width=10):
    # A stroked line reads as a glyph only with its rim: the rim first, the ink over it.
    return [{"path": path, "stroke": {"width": width + 7, "fill": "$edge"}},
            {"path": path, "stroke": {"width": width, "fill": "$ink"}}]


def dot(x, y, r, colour="$edge"):
    return {"circle": [x, y, r], "fill": colour}


def rotated(layers, angles):
    return [dict(layer, transform={"origin": [50, 50], "rotate": a}) for a in angles for layer in layers]


def sword(angle=0):
    blade = "M 50 6 L 58 16 L 58 62 L 42 62 L 42 16 Z"
    guard = "M 28 62 L 72 62 L 72 71 L 28 71 Z"
    grip = "M 45 71 L 55 71 L 55 86 L 45 86 Z"
    pommel = dict(dot(50, 90, 6, "$ink"), stroke={"width": 4, "fill": "$edge"})
    return rotated([fill(blade), fill(guard), fill(grip), pommel], (angle,))


def drop(x=50, y=50, s=1.0):
    return fill("M {0} {1} C {2} {3} {4} {5} {4} {6} C {4} {7} {8} {9} {0} {9} C {10} {9} {11} {7} {11} {6} "
                "C {11} {5} {12} {3} {0} {1} Z".format(
                    *[round(v, 2) for v in (x, y - 42 * s, x + 10 * s, y - 20 * s, x + 28 * s, y - 4 * s,
                                             y + 14 * s, y + 30 * s, x + 16 * s, y + 42 * s, x - 16 * s,
                                             x - 28 * s, x - 10 * s)]))


GLYPHS = {
    "emily-offensive": rotated(line("M 50 10 L 50 90 M 40 18 L 50 28 L 60 18 M 40 82 L 50 72 L 60 82", 8), (0, 60, 120)),
    "emily-defensive": [{"circle": [50, 50, 40], "stroke": {"width": 16, "fill": "$edge"}},
                        {"circle": [50, 50, 40], "stroke": {"width": 9, "fill": "$ink"}}]
    + line("M 26 54 C 34 44 42 44 50 54 C 58 64 66 64 74 54", 7),
    "emily-control": line("M 50 50 C 62 50 62 36 50 36 C 34 36 32 60 50 62 C 72 64 76 30 50 22 C 20 14 12 62 38 80", 9),
    "emily-ultimate": [fill("M 50 8 L 86 22 C 86 56 74 78 50 92 C 26 78 14 56 14 22 Z")]
    + line("M 28 50 C 36 40 42 40 50 50 C 58 60 64 60 72 50", 6),
    "ki-offensive": [fill("M 50 4 L 60 58 L 40 58 Z"), fill("M 26 58 L 74 58 L 74 67 L 26 67 Z"),
                     fill("M 45 67 L 55 67 L 55 88 L 45 88 Z")],
    "ki-control": [fill("M 6 50 C 28 16 72 16 94 50 C 72 84 28 84 6 50 Z"), dot(50, 50, 15), dot(55, 45, 5, "$ink")],
    "ki-ultimate": [{"star": [50, 52, 46, 19], "points": 5, "fill": "$ink", "stroke": {"width": 5, "fill": "$edge"}}],
    "mudruk-offensive": line("M 58 36 C 62 22 72 16 84 18", 6)
    + [dict(dot(44, 60, 30, "$ink"), stroke={"width": 5, "fill": "$edge"}),
       {"star": [86, 16, 12, 4], "points": 6, "fill": "$ink", "stroke": {"width": 3, "fill": "$edge"}}],
    "mudruk-control": [fill("M 8 24 L 48 24 L 48 42 L 8 42 Z"), fill("M 52 24 L 92 24 L 92 42 L 52 42 Z"),
                       fill("M 8 46 L 28 46 L 28 64 L 8 64 Z"), fill("M 32 46 L 68 46 L 68 64 L 32 64 Z"),
                       fill("M 72 46 L 92 46 L 92 64 L 72 64 Z"), fill("M 8 68 L 48 68 L 48 86 L 8 86 Z"),
                       fill("M 52 68 L 92 68 L 92 86 L 52 86 Z")],
    "mudruk-ultimate": [fill("M 6 86 L 34 30 L 50 56 L 66 22 L 94 86 Z")] + line("M 56 36 L 66 22 L 76 40", 5),
    "padrya-offensive": [fill("M 50 6 C 62 28 82 40 80 62 C 78 82 64 94 50 94 C 36 94 20 82 20 62 C 20 46 32 38 34 22 "
                              "C 42 32 44 42 46 50 C 54 38 56 22 50 6 Z")],
    "padrya-control": sum((line("M {0} 88 C {1} 74 {2} 66 {0} 52 C {1} 38 {2} 30 {0} 14".format(x, x - 12, x + 12), 8)
                           for x in (24, 50, 76)), []),
    "padrya-ultimate": line("M 14 14 L 48 48 M 30 8 L 56 40 M 8 32 L 40 58", 7)
    + [dict(dot(62, 62, 26, "$ink"), stroke={"width": 5, "fill": "$edge"})],
    "phasmus-offensive": [fill("M 24 90 L 24 44 C 24 12 76 12 76 44 L 76 90 L 67 80 L 58 90 L 50 80 L 42 90 L 33 80 Z"),
                          dot(39, 44, 7), dot(61, 44, 7)],
    "phasmus-control": [fill("M 22 92 L 22 40 C 22 8 78 8 78 40 L 78 92 Z")] + line("M 50 28 L 50 72 M 36 42 L 64 42", 6),
    "phasmus-ultimate": [drop(50, 52, 1.0), dot(40, 62, 8, "$edge")],
    "knight-offensive": sword(0),
    "knight-control": [fill("M 50 6 L 88 20 C 88 56 74 80 50 94 C 26 80 12 56 12 20 Z")]
    + line("M 50 24 L 50 76 M 30 44 L 70 44", 8),
    "knight-ultimate": sword(-40) + sword(40),
    "sol-offensive": rotated(line("M 50 4 L 50 20", 8), range(0, 360, 45))
    + [dict(dot(50, 50, 24, "$ink"), stroke={"width": 5, "fill": "$edge"})],
    "sol-control": [{"circle": [50, 50, 40], "stroke": {"width": 16, "fill": "$edge"}},
                    {"circle": [50, 50, 40], "stroke": {"width": 9, "fill": "$ink"}},
                    {"circle": [50, 50, 21], "stroke": {"width": 16, "fill": "$edge"}},
                    {"circle": [50, 50, 21], "stroke": {"width": 9, "fill": "$ink"}},
                    dict(dot(50, 50, 7, "$ink"), stroke={"width": 4, "fill": "$edge"})],
    "sol-ultimate": [{"star": [50, 50, 48, 26], "points": 12, "fill": "$ink", "stroke": {"width": 5, "fill": "$edge"}},
                     dot(50, 50, 14)],
    "spark-offensive": [fill("M 60 4 L 20 54 L 46 54 L 36 96 L 80 40 L 54 40 Z")],
    "spark-control": [fill("M 10 76 L 10 44 L 22 62 L 34 40 L 46 62 L 58 40 L 70 62 L 82 40 L 90 56 L 90 76 Z")]
    + line("M 10 86 L 90 86", 6),
    "spark-ultimate": [{"star": [50, 50, 48, 14], "points": 8, "fill": "$ink", "stroke": {"width": 5, "fill": "$edge"},
                        "rotation": 22.5}, dot(50, 50, 10)],
    "susurra-offensive": [fill("M 12 88 C 12 42 42 12 88 12 C 88 58 58 88 12 88 Z")] + line("M 20 80 L 66 34", 5),
    "susurra-control": line("M 50 94 C 50 76 50 62 50 40", 7)
    + [fill("M 50 64 C 30 64 18 50 14 32 C 34 32 48 44 50 64 Z"), fill("M 50 46 C 70 46 82 32 86 14 C 66 14 52 26 50 46 Z")],
    "susurra-ultimate": [drop(42, 56, 0.85), drop(76, 30, 0.42)],
    "tarkin-offensive": line("M 26 94 C 26 62 74 64 74 40 C 74 18 48 14 42 30 C 38 42 52 48 58 38", 13),
    "tarkin-control": [fill("M 12 30 L 66 30 L 66 16 L 90 38 L 66 60 L 66 46 L 12 46 Z"),
                       fill("M 88 70 L 34 70 L 34 84 L 10 62 L 34 40 L 34 54 L 88 54 Z")],
    "tarkin-ultimate": [fill("M 50 8 C 78 8 90 28 88 48 C 86 60 80 64 76 68 L 76 86 L 24 86 L 24 68 C 20 64 14 60 12 48 "
                             "C 10 28 22 8 50 8 Z"), dot(34, 46, 10), dot(66, 46, 10)]
    + line("M 40 74 L 40 86 M 50 74 L 50 86 M 60 74 L 60 86", 3),
}


def spells_and_icons():
    """The spells that have a button (every use type but passive) and the icon ids the game data
    names for their lasting effects, read from the game data so a new spell cannot be missed."""
    spells, icons = [], {}
    with open(DESCRIPTIONS) as f:
        for raw in f:
            raw = raw.strip().rstrip(",")
            if not raw.startswith("{"):
                continue
            entry = json.loads(raw)
            type_id = entry.get("typeId", "")
            skill = entry.get("behavior_list", {}).get("Skill")
            if not skill or not type_id.startswith("skill-") or skill.get("useType") in ("passive", "environment"):
                continue
            key = type_id[len("skill-"):]
            spells.append((entry["genericView"], key))
            for asset in re.findall(r'"assetId": "([^"]+)"', raw):
                icons[asset] = key
    return spells, icons


def hero_of(key):
    return key.split("-")[0]


def face(name, key):
    scale = FACE_SIZE / 100 * 0.9
    offset = FACE_SIZE * 0.05
    return {"name": name, "size": [FACE_SIZE, FACE_SIZE], "layers": [
        {"use": "glyph-" + key, "colors": {"ink": "#fbf8f0", "edge": "#141a24"},
         "transform": {"scale": scale, "translate": [offset, offset]}}]}


def icon(name, key):
    colour = HERO_COLOURS[hero_of(key)]
    c = ICON_SIZE / 2
    scale = ICON_SIZE / 100 * 0.5
    offset = c - 50 * scale
    return {"name": name, "size": [ICON_SIZE, ICON_SIZE], "layers": [
        {"circle": [c, c, c - 2], "fill": {"radial": [c * 0.76, c * 0.68, c * 1.04], "stops": [[0, colour], [1, "#1a1f2a"]]},
         "stroke": {"width": 2, "fill": GOLD}, "shadow": {"offset": [0, 2], "blur": 2, "color": "#00000088"}},
        {"use": "glyph-" + key, "colors": {"ink": "#ffffffee", "edge": "#1a1f2a"},
         "transform": {"scale": scale, "translate": [offset, offset]}}]}


def spells_file():
    spells, icons = spells_and_icons()
    missing = sorted({key for _, key in spells} - set(GLYPHS)) + sorted(set(icons.values()) - set(GLYPHS))
    if missing:
        raise SystemExit("no glyph for: " + ", ".join(missing))
    pictures = [face(name, key) for name, key in spells] + [icon(name, key) for name, key in sorted(icons.items())]
    return {"comment": "The faces of the heroes' spell buttons and the icons of their lasting effects, one glyph per "
                       "spell (written by design/make_spell_art.py).",
            "atlas": "common", "defs": {"glyph-" + key: layers for key, layers in GLYPHS.items()},
            "pictures": pictures}


if __name__ == "__main__":
    with open(os.path.join(OUT, "spells.json"), "w") as f:
        json.dump(spells_file(), f, indent=1)
        f.write("\n")
