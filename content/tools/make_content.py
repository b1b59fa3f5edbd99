#!/usr/bin/env python3
"""Writes the battle content of Vortalis: content/descriptions.json, the battle's strings in
content/strings/lang_en-US.json, the spell sound recipes in content/sounds/sounds.json and the voice lines
in content/sounds/voices.json.

The heroes, spells and numbers live here, in one place, so that tuning the balance is one edit
and one run: python3 content/tools/make_content.py
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MANA = ["water", "earth", "fire", "air", "void"]
GEM_VIEWS = {"water": "gemBlue", "earth": "gemGreen", "fire": "gemRed", "air": "gemYellow",
             "void": "gemPurple", "swords": "gemSwords"}
SWORD_DAMAGE = 2

descriptions = []
strings = {}
sounds = {}
voice_lines = {}


def text(key, value):
    strings[key] = value
    return key


def act(name, **params):
    return {"actionName": name, "actionParams": params}


def harder_hits(table, actions=None, damage_type="ANY", game_mode=None):
    """A passive entry that makes the hero's hits land harder while one of his properties is set.

    The deal-damage pass runs after the hit has landed and its value is not used, so a bonus
    there changes nothing: the entry sits on the foe instead ("target": "opponent") and adds to
    the foe's receive-damage pass, reading the hero's properties ("propertyTarget": "opponent")."""
    entry = {"target": "opponent", "propertyTarget": "opponent",
             "condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": damage_type}}],
             "modifiers": [{"valueType": "damage", "operator": "+", "param": 0, "playerPropertyParam": table}]}
    if actions:
        entry["actions"] = actions
    if game_mode:
        entry["gameMode"] = game_mode
    return entry


def turns(n, target="opponent"):
    return {"limitType": "LIMIT_TURNS", "limitValue": n, "target": target}


# The battle reads an outcome entry's "gameMode" the other way round: a duel of moves keeps the
# entries marked "time", a timed duel those marked "moves".
MOVES_DUEL, TIMED_DUEL = "time", "moves"


def per_duel(moves_entry, timed_entry):
    """The same entry once for each duel level. A timed turn holds more swaps than a turn of
    moves, so what a hero does per turn or per hit weighs differently there."""
    return [dict(moves_entry, gameMode=MOVES_DUEL), dict(timed_entry, gameMode=TIMED_DUEL)]


def timed_text(moves_value, timed_value):
    """'2', or '2 (5 in a timed duel)' where the levels differ."""
    return str(moves_value) if moves_value == timed_value else "%s (%s in a timed duel)" % (moves_value, timed_value)


# ---- Gems ------------------------------------------------------------------------------------

def gem(type_id, match_type, view, properties, params, particles=None, name=None):
    block = {"blockMatchType": match_type, "view": [view, 32, 32], "blockProperties": properties,
             "blockPropertyParams": params}
    if particles:
        block["particles"] = particles
    entry = {"typeId": type_id, "genericView": view, "behavior_list": {"Block": block}}
    if name:
        entry["name"] = text("GEM-" + type_id.upper() + "-NAME", name)
    descriptions.append(entry)


GEM_NAMES = {"water": "Tide gem", "earth": "Root gem", "fire": "Ember gem", "air": "Gale gem",
             "void": "Hollow gem", "swords": "Blade gem"}
for colour in MANA:
    gem("block-" + colour, colour, GEM_VIEWS[colour], ["ADD_MANA"],
        {"ADD_MANA": {"value": 1, "type": colour}}, name=GEM_NAMES[colour])
gem("block-swords", "swords", GEM_VIEWS["swords"], ["ADD_DAMAGE"],
    {"ADD_DAMAGE": {"value": SWORD_DAMAGE}}, name=GEM_NAMES["swords"])
# Power gems: what a match of four leaves; they blast a line and pay double. "MATCH_ACTION" does
# nothing on the board: it marks the gems whose match the tutorial's hints light.
for colour in MANA + ["swords"]:
    if colour == "swords":
        props = ["ADD_DAMAGE", "SWAP_ACTION", "DESTROY_ACTION", "MATCH_ACTION"]
        params = {"ADD_DAMAGE": {"value": SWORD_DAMAGE * 2}, "SWAP_ACTION": "powerBlock",
                  "DESTROY_ACTION": "powerBlock", "MATCH_ACTION": "powerBlock"}
    else:
        props = ["ADD_MANA", "SWAP_ACTION", "DESTROY_ACTION", "MATCH_ACTION"]
        params = {"ADD_MANA": {"value": 2, "type": colour}, "SWAP_ACTION": "powerBlock",
                  "DESTROY_ACTION": "powerBlock", "MATCH_ACTION": "powerBlock"}
    # "powerGem…", not "gem…Power": the board takes every picture whose name starts with a
    # gem's view as one of that gem's frames.
    gem("block-" + colour + "Power", colour, "powerGem" + GEM_VIEWS[colour][len("gem"):], props, params,
        name=GEM_NAMES[colour].replace(" gem", " power gem"))
# The amplifier (a straight five) matches anything and blasts three rings; the bomb (any other
# five) blasts two rings; both strike a little.
gem("block-amplifier", "amplifier", "gemAmplifier", ["MATCH_ALL", "SWAP_ACTION", "DESTROY_ACTION", "ADD_DAMAGE"],
    {"SWAP_ACTION": "amplifier", "DESTROY_ACTION": "amplifier", "ADD_DAMAGE": {"value": 3}},
    name="Amplifier")
gem("block-bomb", "bomb", "gemBomb", ["DESTROY_ACTION", "ADD_DAMAGE"],
    {"DESTROY_ACTION": "bomb", "ADD_DAMAGE": {"value": 3}}, name="Bomb")

GEM_LIST = ([{"type": "block-" + c, "probability": 1} for c in MANA + ["swords"]] +
            [{"type": "block-" + c + "Power", "probability": 0} for c in MANA + ["swords"]] +
            [{"type": "block-amplifier", "probability": 0}, {"type": "block-bomb", "probability": 0}])

# ---- Board rules -----------------------------------------------------------------------------

def long_match(operator, length, shape, mapping):
    return {"condition": [{"conditionName": "CONDITION_LONG_MATCH",
                           "conditionParams": {"operator": operator, "matchLength": length, "inLineType": shape}}],
            "actions": [act("ACTION_CHANGE_BLOCK", **mapping)]}


descriptions.append({
    "typeId": "skill-env-special-gems",
    "name": text("SKILL-ENV-SPECIAL-GEMS-NAME", "Gem forge"),
    "description": text("SKILL-ENV-SPECIAL-GEMS-DESC", "Four in a row forge a power gem; five forge an amplifier or a bomb."),
    "behavior_list": {"Skill": {"useType": "environment", "outcome": [
        long_match("==", 4, "none", {c: "block-" + c + "Power" for c in MANA + ["swords"]}),
        long_match(">=", 5, "onlyInline", {c: "block-amplifier" for c in MANA + ["swords"]}),
        long_match(">=", 5, "notInline", {c: "block-bomb" for c in MANA + ["swords"]}),
    ]}}})
ENV_SKILLS = ["skill-env-special-gems"]

# ---- Sounds ----------------------------------------------------------------------------------

def voice(name, speaker, words):
    """A spoken line: the words in English and the speaker whose voice says them (VOICES)."""
    assert speaker in VOICES, speaker
    voice_lines[name] = {"speaker": speaker, "text": words}
    return name


def spell_sound(name, wave, start, end, noise):
    sounds[name] = {"duration": 0.6, "layers": [
        {"wave": wave, "from": start, "to": end, "attack": 0.01},
        {"wave": "noise", "length": 0.3, "lowpass": noise, "gain": 0.4, "attack": 0.005}]}
    return name


EMOTES = {"greeting": "Well met.", "threaten": "You will fall.", "wellPlay": "Well played.",
          "laugh": "Ha!", "thanks": "Thank you.", "sorry": "My mistake.", "ops": "Oops.", "joke": "Try to keep up."}

# Who speaks and how: an espeak-ng voice (language and variant), its pitch (0-99) and words per
# minute, then sox effects that give each speaker a room and a colour of their own.
VOICES = {
    "emily": {"voice": "en-gb+f3", "pitch": 62, "speed": 160, "effects": [["highpass", "120"], ["treble", "3"], ["reverb", "30", "50", "70"]]},
    "ki": {"voice": "en-us+m3", "pitch": 32, "speed": 150, "effects": [["lowpass", "4500"], ["reverb", "12", "50", "30"]]},
    "hero-ki-player": {"voice": "en-us+m1", "pitch": 48, "speed": 168, "effects": [["treble", "2"], ["reverb", "10", "50", "30"]]},
    "mudruk": {"voice": "en-gb+m7", "pitch": 12, "speed": 118, "effects": [["pitch", "-350"], ["bass", "6"], ["reverb", "45", "50", "90"]]},
    "padrya": {"voice": "en-gb-x-rp+f2", "pitch": 48, "speed": 150, "effects": [["overdrive", "4", "10"], ["reverb", "25", "50", "60"]]},
    "phasmus": {"voice": "en+whisper", "pitch": 30, "speed": 128, "effects": [["echo", "0.8", "0.7", "90", "0.35"], ["reverb", "80", "50", "100"]]},
    "knight": {"voice": "en-gb-x-rp+m2", "pitch": 38, "speed": 142, "effects": [["bass", "3"], ["reverb", "40", "50", "80"]]},
    "sol": {"voice": "en-gb+m4", "pitch": 55, "speed": 138, "effects": [["treble", "2"], ["reverb", "65", "40", "100"]]},
    "spark": {"voice": "en-us+f4", "pitch": 88, "speed": 205, "effects": [["pitch", "300"], ["treble", "4"], ["reverb", "8", "50", "20"]]},
    "susurra": {"voice": "en-gb-scotland+f5", "pitch": 56, "speed": 132, "effects": [["lowpass", "6000"], ["reverb", "45", "60", "90"]]},
    "tarkin": {"voice": "en-gb-x-rp+m6", "pitch": 36, "speed": 148, "effects": [["echo", "0.8", "0.6", "60", "0.25"], ["reverb", "30", "50", "60"]]},
    "bot-ember": {"voice": "en-us+f1", "pitch": 70, "speed": 178, "effects": [["treble", "2"], ["reverb", "15", "50", "40"]]},
    "bot-tide": {"voice": "en-029+m2", "pitch": 54, "speed": 165, "effects": [["reverb", "25", "50", "60"]]},
    "bot-iron": {"voice": "en-gb-scotland+m5", "pitch": 24, "speed": 128, "effects": [["bass", "4"], ["reverb", "20", "50", "50"]]},
    "bot-shade": {"voice": "en+whisperf", "pitch": 72, "speed": 148, "effects": [["reverb", "70", "50", "100"]]},
    "critter-dummy": {"voice": "en+croak", "pitch": 20, "speed": 110, "effects": [["lowpass", "3000"], ["reverb", "10", "50", "20"]]},
    # The gem merchant, who coaches the tutorial battles.
    "merchant": {"voice": "en-gb+m3", "pitch": 40, "speed": 150, "effects": [["bass", "3"], ["reverb", "18", "50", "40"]]},
}

# Each fighter's battle lines: the opening, the victory, a cast of the offensive and of the
# ultimate spell, a blow dealt, a blow taken, low health and (heroes a player takes) two lines for
# the preparation screen.
HERO_LINES = {
    "emily": {"hello": "The tide is with me today.", "victory": "Swept away, like driftwood.",
              "attack": "Feel the undertow!", "ultimate": "Rise, great wave!", "hit": "Right on the bow!",
              "hurt": "Ow! Salt in the wound.", "low": "The tide is going out on me.",
              "ready": ["Anchors up. Let's go.", "The harbour can wait."]},
    "ki": {"hello": "Silence. Then the blade.", "victory": "You never saw me.", "attack": "From the shadow.",
           "ultimate": "The void takes you.", "hit": "Clean cut.", "hurt": "Hm. A scratch.",
           "low": "I must not falter.", "ready": ["I am ready.", "My blades are thirsty."]},
    "hero-ki-player": {"hello": "Let's see what I have learned.", "victory": "I did it! I really did it!",
                       "attack": "Take this!", "ultimate": "Everything I have!", "hit": "Got you!",
                       "hurt": "Ouch! That stings.", "low": "I can still do this.",
                       "ready": ["Ready when you are.", "Time to train."]},
    "mudruk": {"hello": "Mudruk is the mountain. Mountains do not move.", "victory": "Mudruk stands. You fall.",
               "attack": "Rocks! Fall!", "ultimate": "The mountain wakes!", "hit": "Crush!",
               "hurt": "Pebble. Nothing.", "low": "Mountain is cracking.",
               "ready": ["Mudruk go smash.", "Mudruk is ready."]},
    "padrya": {"hello": "Come closer. The forge is warm.", "victory": "Nothing left but ashes.",
               "attack": "Burn!", "ultimate": "Let the whole forge roar!", "hit": "Smouldering nicely.",
               "hurt": "You will pay for that singe.", "low": "My embers are fading.",
               "ready": ["The coals are hot.", "Let us light a fire."]},
    "phasmus": {"hello": "Your strength will be mine.", "victory": "Another soul for the hollow.",
                "attack": "Wither.", "ultimate": "Join me in the dark.", "hit": "I feel your life slipping.",
                "hurt": "You cannot wound the dead.", "low": "I am fading away.",
                "ready": ["I hunger.", "The grave is patient."]},
    "knight": {"hello": "By my oath, I shall not yield.", "victory": "Justice is served.",
               "attack": "Have at thee!", "ultimate": "Judgement!", "hit": "A clean strike!",
               "hurt": "My shield holds.", "low": "I am wounded, but I stand.",
               "ready": ["For the old order!", "My sword is yours."]},
    "sol": {"hello": "The noon sun sees all.", "victory": "The light prevails.", "attack": "Burn in the light!",
            "ultimate": "Behold the sun at its height!", "hit": "The sun has spoken.",
            "hurt": "A shadow passes.", "low": "Dusk is falling on me.",
            "ready": ["The dawn rises.", "Let the light guide us."]},
    "spark": {"hello": "Stand back, this might explode!", "victory": "Boom! Told you it would work!",
              "attack": "Fire in the hole!", "ultimate": "The big one! Cover your ears!", "hit": "Ha! Direct hit!",
              "hurt": "Hey! Watch the goggles!", "low": "Uh oh. Running out of spare parts.",
              "ready": ["Fuses lit!", "Let's blow something up!"]},
    "susurra": {"hello": "The grove remembers you.", "victory": "Rest now, beneath the moss.",
                "attack": "Thorns, take them.", "ultimate": "The whole forest rises!", "hit": "The roots bind you.",
                "hurt": "You break my branches.", "low": "My leaves are falling.",
                "ready": ["The grove awakens.", "Let the seeds grow."]},
    "tarkin": {"hello": "Let me rewrite your fate.", "victory": "Your story ends here.",
               "attack": "Read this!", "ultimate": "The forbidden page!", "hit": "As it was written.",
               "hurt": "You smudged my ink.", "low": "My final chapter? Not yet.",
               "ready": ["The ink is fresh.", "A new page to write."]},
    "bot-ember": {"hello": "My master says I'm ready. Let's find out.", "victory": "Wait till the forge hears of this!",
                  "attack": "Sparks, fly!", "ultimate": "Full heat!", "hit": "That one was hot!",
                  "hurt": "Ouch, ouch!", "low": "My fire is going out."},
    "bot-tide": {"hello": "Ahoy! Ready for a splash?", "victory": "Washed ashore!", "attack": "Here comes a wave!",
                 "ultimate": "Storm surge!", "hit": "Splash!", "hurt": "I'm taking on water!",
                 "low": "Man overboard!"},
    "bot-iron": {"hello": "I've fought better than you, youngling.", "victory": "Still got it.",
                 "attack": "An old trick for you.", "ultimate": "Forty years of steel!", "hit": "That's how it's done.",
                 "hurt": "My old bones!", "low": "Getting too old for this."},
    "bot-shade": {"hello": "Have you seen the way home?", "victory": "Now you are lost too.", "attack": "Cold as the mist.",
                  "ultimate": "Drift away with me.", "hit": "Did you feel that chill?", "hurt": "I flicker.",
                  "low": "I'm fading."},
    "critter-dummy": {"hello": "Creak.", "victory": "Straw wins!", "attack": "Thwack!", "ultimate": "Big thwack!",
                      "hit": "Bonk!", "hurt": "Oof, my stuffing!", "low": "Losing straw."},
}

# ---- Heroes and spells -------------------------------------------------------------------------

heroes = []


def spell(hero, slot, use_type, name, desc, cost, outcome, mode=None):
    type_id = "skill-" + hero + "-" + slot
    upper = type_id.upper()
    sound = spell_sound("spell-" + hero + "-" + slot, *SPELL_TONES[slot])
    for entry in outcome:
        if use_type != "passive":
            entry.setdefault("castSound", sound)
        if "limits" in entry and use_type != "passive":
            entry.setdefault("iconData", {"assetId": "icon-" + type_id, "titleId": upper + "-NAME",
                                          "messageId": upper + "-DESC",
                                          "target": "opponent" if entry.get("target") == "opponent" else "player"})
    descriptions.append({
        "typeId": type_id, "name": text(upper + "-NAME", name), "description": text(upper + "-DESC", desc),
        "genericView": "spell-" + hero + "-" + slot,
        "behavior_list": {"Skill": {"useType": use_type,
                                    "cost": [{"type": t, "value": max(3, round(v * COST_SCALE.get(hero, 1)))} for t, v in cost],
                                    "outcome": outcome}}})
    return type_id


SPELL_TONES = {"offensive": ("square", 660, 220, 2400), "defensive": ("sine", 260, 420, 1600),
               "control": ("triangle", 300, 520, 1200),
               "ultimate": ("saw", 180, 90, 800), "passive": ("sine", 500, 700, 3000)}


def hero(hero_type, title, skin, bio, health, elements, spells, type_id=None, display=100,
         control="player", extra=None, voice_of=None):
    type_id = type_id or hero_type
    upper = "HERO-" + type_id.upper()
    if voice_of:
        # Another hero's voice: its lines and emotes, no recipes of its own.
        source = next(d for d in descriptions if d["typeId"] == voice_of)["behavior_list"]["Hero"]
        lines, emotions = source["sounds"], source["emotions"]
    else:
        said = HERO_LINES[type_id]

        def line(kind, words):
            """One of the hero's lines, named after the hero and what it is said for."""
            return voice(type_id + "-" + kind, type_id, words)

        lines = {
            "oppening": {"any": line("hello", said["hello"])},
            "end": {"victory": line("victory", said["victory"])},
            "spellUse": {"offensive": line("attack", said["attack"]), "ultimate": line("ultimate", said["ultimate"])},
            "dealDamage": line("hit", said["hit"]),
            "takeDamage": line("hurt", said["hurt"]),
            "hpLow": line("low", said["low"]),
        }
        if control == "player":
            # Said on the preparation screen when the player takes the hero into a battle.
            lines["ready"] = [line("ready", said["ready"][0]), line("ready-2", said["ready"][1])]
        emotions = {}
        for emote, message in EMOTES.items():
            key = "EMOTE-" + type_id.upper() + "-" + emote.upper()
            # The voice says what the bubble shows.
            emotions[emote] = {"messages": [text(key, message)], "sounds": [line("emote-" + emote.lower(), message)]}
    record = {"control": control, "health": health, "elements": elements, "skills": spells,
              "avatar": "anim-" + hero_type, "heroType": hero_type, "sounds": lines, "emotions": emotions,
              "avatarName": text(upper + "-TITLE", title), "skinName": text(upper + "-SKIN", skin),
              "skins": ["skin-" + hero_type + "-default"], "auras": ["aura-ConcentrationAura"],
              "aiData": {"minDelay": 0.5, "delaySpread": 0.8}}
    if extra:
        record.update(extra)
    heroes.append(type_id)
    descriptions.append({"typeId": type_id, "name": text(upper + "-NAME", title.split(",")[0]),
                         "longName": text(upper + "-LONGNAME", title),
                         "description": text(upper + "-DESC", bio), "genericView": "hero-" + hero_type,
                         "displayorder": display,
                         "behavior_list": {"Bot" if control == "ai" else "Hero": record}})


def skin(hero_type, name):
    type_id = "skin-" + hero_type + "-default"
    descriptions.append({"typeId": type_id, "name": text("SKIN-" + hero_type.upper() + "-DEFAULT-NAME", name),
                         "behavior_list": {"Skin": {"champions": [hero_type], "avatar": "anim-" + hero_type,
                                                    "rarity": "Default"}}})


# How much each hero pays for its spells, relative to the costs written below: the balance lever
# that content/tools/measure_balance.py tunes (a hero that wins too often pays more).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "cost_scale.json")) as scales:
    COST_SCALE = json.load(scales)

# Numbers every hero shares, tuned with the balance runs (content/balance-report.md).
HP = 100
MUDRUK_RAGE = 1
EMILY_ULT_HEAL, EMILY_REGEN, EMILY_DRAIN = 6, 1, 20
KNIGHT_STEADFAST = 1
# Ink Lash and Rewrite's steal are weighed together: the steal weighs most against the heroes of
# dear spells and least against Susurra, whose spells cost little, while the lash hurts every foe
# alike. At a lash of 4 and a steal of 12 % Susurra beat him in three battles of five (two of three
# in a timed duel) while the dear casters lost to him; a lash of 8 with a smaller steal brings her
# pair in without lifting him over the knight, Mudruk and Sol (probed on seeds 15000000-15999999).
TARKIN_LASH, TARKIN_SCRIPT = 8, 22
# The share of each of the foe's mana bars Rewrite steals (duel of moves, timed duel): a fifth
# left the knight and Mudruk far behind while cheap casters shrugged it off; beside the heavier
# lash, 8 % in a timed duel still won him three battles of five against Mudruk. In a duel of moves
# 6 % left the knight near 40 % against him, and 4 % took more from his pairs with Ki and Padrya
# than it gave the knight (probed on seeds 23000000-23590799).
TARKIN_STEAL = (0.05, 0.05)
SUSURRA_THORN, SUSURRA_STING = 13, 2
# Thorn Gale's first, small hit: a foe who swallows the next blow (Phasmus) takes this one and
# not the whole gale, whose one big hit at the start of her turn he used to swallow and throw back.
SUSURRA_PRICK = 3
# The tide gems her grove stagnates and those beside each it spreads to (duel of moves, timed
# duel). Once they healed her and hurt her foe from the cast on, three and two (two and two in a
# timed duel) took her from 48 % to 60 % of her battles in both duels; one and one, with Rooted's
# timed sting a point lighter, keep her near half (probed on seeds 14000000-14007199). The
# grove's text speaks of one gem and one more it spreads to.
SUSURRA_STAGNANT = (1, 1)
SUSURRA_SPREAD = (1, 1)
assert SUSURRA_STAGNANT == (1, 1) and SUSURRA_SPREAD == (1, 1)
# What differs on the timed duel (moves duel, timed duel): the turns a lasting control holds, the
# per-turn values, and which hits the harder-hitting passives reach (every hit, or the blade
# gems' only, as a timed turn lands many more hits).
CONTROL_TURNS = {"emily": (2, 1), "ki": (2, 1)}
# Undertow's drain and Maelstrom's shield (duel of moves, timed duel). In a duel of moves the
# drain weighs on the dear casters (the knight, Mudruk) and hardly on Susurra, whose spells cost
# little, while the shield answers her many small stings: three battles of five went to Susurra
# with a drain of 20 and a shield of 10, and to Emily against Mudruk. A lighter drain and a
# heavier shield lift her against Susurra three to four points and leave her pair with Mudruk
# near 60 %: the knight answers her drain and shield as Mudruk does, and a drain of 5 dropped her
# ten points against him; a shield of 20 lifted her ten to fourteen against each foe probed
# (seeds 27000000-27954799).
EMILY_DRAINS = (15, EMILY_DRAIN)
EMILY_SHIELDS = (12, 10)
# Rooted's timed sting weighs heavily: 6 took her from 47 % to 54 % of her timed battles and left
# Emily at a third against her; half a point more than 5 brings her pairs with Padrya and Ki in.
SUSURRA_STINGS = (SUSURRA_STING, 5.5)
# The blade erased at his turn start is his first blow of the turn, the one Phasmus' Ink Tempest
# swallows: in a duel of moves none erased left him a third of his battles against Phasmus and
# two erased four in five.
TARKIN_ERASED = (1, 3)
PADRYA_TURN_FIRE = (1, 2)
# Phasmus' drain at each foe turn: he fell behind in the timed duel, where a cost would move both
# levels. In a duel of moves a drain of 2 took him from 48 % to 58 % of his battles; a quarter
# point more than 1 lifts him against Tarkin (his swallow takes Tarkin's erased blade) and costs
# Spark a little.
# A half point more than 1 in a duel of moves lifted him against Padrya and Tarkin, who beat him
# near 60 %, at the cost of two to three points against Mudruk (seeds 35200000-35353999).
PHASMUS_DRAIN = (1.5, 2)
HARDER_HITS_REACH = {"knight": ("ANY", "swords"), "mudruk": ("ANY", "swords")}
# Hits turned back: a timed turn lands many more of them, so the stores and reflections that
# answer each hit return less there. Mudruk's store is counted on the foe's turns and hurled back
# as the foe's turn begins: hurled at the start of his own turn it was the first blow of his turn,
# the very one Phasmus' Ink Tempest swallows and throws back, and it lost him that matchup.
# The knight's reflection in a duel of moves weighs most against Tarkin (a quarter left him near
# 41 %, 40 % brought him to 48 %, 35 % lifted him over Emily). Mudruk's timed store: 38 % won him
# three battles of five against Sol, 32 % dropped him to 40 % against Tarkin. His spells cost less
# than they did (cost_scale.json) and his store returns less: dear spells weighed most against the
# foes who take mana (Emily drained him, Tarkin stole from him: in both duels she won three battles
# of five against him). A cheaper Mudruk won five to six points more against Emily and Tarkin and
# about one more against Spark; a smaller store took two to five points from each of his pairs (seeds 29000000-29035999 and 30000000-30035999).
KNIGHT_REFLECT = (0.3, 0.2)
MUDRUK_RETURN = (35, 36)
# The turns Stone Wall freezes its block and holds the ember gems (duel of moves, timed duel). In a
# timed duel two turns of wall weighed most on Spark and Sol (Mudruk near 60 % against both) and
# least on Tarkin, who beat him: one turn there, with a store of 36 % in place of 26 %, takes him
# three to six points down against Spark and Sol and four up against Tarkin; the ember vines alone
# for one turn moved none of them (seeds 33100000-33709599).
MUDRUK_WALL_TURNS = (2, 1)
# Ki's dodge per gale gem on the board: a timed turn's many small hits let it weigh more; 0.5
# there won him three battles of five against Susurra.
KI_DODGE = (2, 0.3)
# Spark's springs: the damage he takes for a move more in a duel of moves, and for a step of
# faster gems in a timed duel.
# In a duel of moves the springs paid most against Padrya: her opening of spells, 50 damage and
# more, wound him two moves at 25 a move and one at 30. At 30, beside the bomb's burst, his pair
# with Padrya comes two to four points down and his others move by a point or two
# (seeds 35200000-35410799).
SPARK_DAMAGE_PER_MOVE = 30
SPARK_DAMAGE_PER_SPEED_STEP = 10
# Booby Traps' seconds (duel of moves, timed duel). Overclock frees the turn's swaps in a duel of
# moves only: in a timed duel they lasted as long as the clock ran, worth nearly twenty points
# against Susurra's grove and Tarkin's rewritten boards and little against the others, so there
# his turn gets the seconds instead.
# In a timed duel 6.5 seconds took him four points down against Susurra and lifted Mudruk to 61 %
# against him; one fused gem instead of three, no traps or a slower spring moved his pair with
# Susurra by no more than the noise (seeds 31000000-31907999 and 32900000-32927199).
# A quarter second less there takes him about two points down against Susurra and Tarkin and
# less against the rest (seeds 33100000-33709599).
SPARK_TRAP_SECONDS = (5, 6.75)
# What his traps hurt for and how many gems Overclock merges into its amplifier (duel of moves,
# timed duel). In a timed duel the amplifier, matched again and again while the clock runs, was
# worth about thirty points against Susurra and Tarkin and half that against Mudruk, who beat him
# anyway; the traps' small hits fed Mudruk's store more than they hurt him. A smaller merge and
# lighter traps there took Spark down against Susurra and Tarkin, not against Mudruk.
# Three merged gems there, not four, keep him from the top of the timed table (probed with
# Tarkin's heavier lash on seeds 15000000-15999999); with three he still won near 60 % against
# Tarkin, with two 55 % (seeds 23000000-23215999). His springs' values and the traps' damage
# moved little; a timed Booby Traps of 4 seconds took him 15 to 20 points down against everyone.
# In a duel of moves Phasmus, Emily and Mudruk beat him three battles of five and more: 8 merged
# gems lift him six points against Phasmus and three against Emily and hardly move his pairs with
# Padrya, Susurra and Tarkin, while springs wound by 20 damage a move lifted him against all alike
# (nine points against Padrya). In a timed duel a trap of 1 feeds Mudruk's store less (seeds
# 29000000-29035999 and 30000000-30035999).
# In a duel of moves a trap of 2, with Zap Bomb's burst, took Phasmus from 58 % to 53 % against
# him and hardly moved his pair with Padrya (seeds 35010000-35015999).
SPARK_TRAP_DAMAGE = (2, 1)
SPARK_MERGED = (8, 2)
# Zap Bomb's zap, and in a duel of moves a burst before it: Phasmus' Ink Tempest swallows the
# foe's next blow and throws it back, and the zap, cast first in Spark's turn, was that blow; the
# small burst takes the swallow instead. Its 2 damage lift Spark two to five points against every
# foe, which the springs' dearer moves take back (seeds 35200000-35410799).
SPARK_ZAP, SPARK_BOMB_BURST = 11, 2
PADRYA_BOLT, PADRYA_HEART = 14, 16
# Padrya wins 55 to 61 % against Tarkin in a duel of moves, but each of her values
# weighs on her pair with Spark, already near 40 %, about as much: a bolt of 13 there took her two
# to three points down against Tarkin and one to two against Spark, a tithe of 0.9 fire one against
# Tarkin and three against Mudruk, 3 heated gems ten against everyone (seeds 27000000-27954799).
SOL_LIGHT = 1
# Sunspark's damage (duel of moves, timed duel). Sol fell behind in the timed duel, most against
# Mudruk (60 %). Each of his levers lifted him against Susurra at least as much as against
# Mudruk: 14 there takes Mudruk to 57 % against him and lifts him four points against the others,
# five against Susurra; a light of 1.25 lifted him five to six points against all alike, and a
# Solar Flare of 2 for each gale gem fourteen against Susurra, whose board keeps its gale gems,
# and eight against Mudruk. Mudruk's own levers moved all his pairs alike: his timed rage alone is worth
# 25 points against every foe, a store of 20 % two to three (seeds 31000000-31907999).
SOL_SPARK = (12, 14)

# Emily, the tidecaller: slows and drowns the board, outlasts with heals.
E = "emily"
hero(E, "Emily, the Tidecaller", "Harbour coat", "A harbour witch who bends the tide to stall her foes and mend her wounds.",
     HP, ["water", "air"], [
         spell(E, "offensive", "offensive", "Frost Lance", "Seven ice bolts strike the foe for 11 damage and dull a patch of gems.",
               [("water", 8)], [{"actions": [act("ACTION_DAMAGE_ICE_STRIKE", value=11),
                                             act("DRAIN_BLOCKS_COLOR", width=3, height=3, drainOnRefill="false")]}]),
         spell(E, "control", "control", "Undertow", "For %s turns the foe's gems fall slowly, the bottom rows are flooded and the board flows sideways; drains %s of the foe's mana." % (timed_text(*CONTROL_TURNS[E]), timed_text(*["%d %%" % n for n in EMILY_DRAINS])),
               [("air", 8)], per_duel(*[{"target": "opponent", "limits": turns(n, "player"),
                                         "effectStyle": {"effectType": "negative", "effectTarget": "board"},
                                         "actions": [act("ACTION_SLOW_BLOCKS", percent=50), act("ACTION_COVER_BOTTOM_ROWS"),
                                                     act("ACTION_CHANGE_REFILL_DIRECTION", x=1, y=0)]} for n in CONTROL_TURNS[E]]) +
                             per_duel(*[{"actions": [act("ACTION_DRAIN_MANA", percentOfRemaining=n)]} for n in EMILY_DRAINS])),
         spell(E, "ultimate", "ultimate", "Maelstrom", "A storm strikes for 22 damage, heals Emily for %d," % EMILY_ULT_HEAL + " and raises a shield of %s." % timed_text(*EMILY_SHIELDS),
               [("water", 10), ("air", 8)], per_duel(*[{"actions": [act("ACTION_DAMAGE_AIR_STRIKE", value=22), act("ACTION_HEAL", value=EMILY_ULT_HEAL),
                                                                    act("ACTION_SHIELD_VISUAL"), act("ACTION_INCREASE_SHIELD", value=shield)]}
                                                       for shield in EMILY_SHIELDS])),
         spell(E, "passive", "passive", "Tidal Patience", "Heals %d at the end of each of Emily's turns" % EMILY_REGEN + " and starts her spells a little charged.",
               [], [{"actions": [act("ACTION_HEAL_OVER_TURNS", value=EMILY_REGEN, limit=-1),
                                 act("ACTION_CHARGE_SPELL_WITH_MANA", percentOfMax=20)]}]),
     ], display=1)

# Ki, the shadow blade: quick cuts, poison from void matches, tricks with the foe's hands.
K = "ki"
KI_SPELLS = [
    spell(K, "offensive", "offensive", "Twin Cut", "A cloud of knives and a slash strike for 6 damage each.",
          [("void", 8)], [{"actions": [act("ACTION_DAMAGE_KNIFE_STRIKE", value=6), act("ACTION_DAMAGE_SLASH", value=6)]}]),
    spell(K, "control", "control", "Mirror Step", "For %s turns the foe's swaps are mirrored and a patch of the board is inked; the foe bleeds 3 per turn." % timed_text(*CONTROL_TURNS[K]),
          [("air", 8)], per_duel(*[{"target": "opponent", "limits": turns(n, "player"),
                                    "effectStyle": {"effectType": "negative", "effectTarget": "board"},
                                    "actions": [act("ACTION_REVERSE_SWAP"), act("ACTION_DIM_BOARD_AREA", width=3, height=3, transparency=0.2)]}
                                   for n in CONTROL_TURNS[K]]) +
                        [{"actions": [act("ACTION_DAMAGE_OVER_TURNS", value=3, limit=2, type="void")]}]),
    spell(K, "ultimate", "ultimate", "Thousand Shadows", "Five bursts strike for 20 damage; for 2 turns Ki may dodge hits, more with every gale gem on the board.",
          [("void", 10), ("air", 8)], [{"actions": [act("ACTION_DAMAGE_5BURST_STRIKE", value=20)]}] +
                                       per_duel(*[{"limits": turns(2, "opponent"), "effectStyle": {"effectType": "positive"},
                                                   "actions": [act("ACTION_DODGE_VISUAL"),
                                                               act("ACTION_CHANGE_DODGE_CHANCE", blockType="air", dodgeMultiplier=n, damageType="ANY")]}
                                                  for n in KI_DODGE])),
    spell(K, "passive", "passive", "Venom Edge", "A match of hollow gems poisons Ki's blades: the next hit deals 3 more.",
          [], [{"actions": [act("SET_PLAYER_PROPERTY_BY_MATCH")]},
               # The hit's own pass hands its damage as "value" to every action it runs, so a
               # property write would store the damage: the poison is washed off by the clean-up
               # of the positive marks of the player on turn (Ki, who struck), which writes 0.
               harder_hits({"blade-poison-value": [0, 3]},
                           [act("ACTION_REMOVE_EFFECT", target="player", effectType="positive", effectTarget="blade")])]),
]
hero(K, "Ki, the Shadow Blade", "Night wraps", "A silent duellist whose blades drink the void.", HP, ["void", "air"], KI_SPELLS, display=2)

# Mudruk, the mountain: slow and heavy, walls the board and hits back.
M = "mudruk"
hero(M, "Mudruk, the Mountain", "Granite hide", "A hill giant who buries the board and returns every blow.", HP + 10, ["earth", "fire"], [
    spell(M, "offensive", "offensive", "Boulder Cannon", "A cannon shot strikes for 10 damage and its shrapnel smashes 4 gems.",
          [("earth", 9)], [{"actions": [act("ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE", value=10, quantity=4)]}]),
    spell(M, "control", "control", "Stone Wall", "For %s turns a block of the foe's board is frozen and the foe's ember gems are held by vines;" % timed_text(*MUDRUK_WALL_TURNS) + " Mudruk stores the damage he takes until the foe's third turn begins, then hurls %s of it back." % timed_text(*["%d %%" % n for n in MUDRUK_RETURN]),
          [("fire", 8)], [*per_duel(*[{"target": "opponent", "limits": turns(n, "player"),
                                       "effectStyle": {"effectType": "negative", "effectTarget": "board"},
                                       "actions": [act("ACTION_BLOCK_BOARD_AREA", width=2, height=3), act("ACTION_BLOCK_GEMS_BY_TYPE", type="fire")]}
                                      for n in MUDRUK_WALL_TURNS]),
                          *per_duel(*[{"limits": turns(3, "player"), "condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "ANY"}}],
                                       "actions": [act("ACTION_GATHER_DAMAGE_AND_RETURN", percents=n)]} for n in MUDRUK_RETURN])]),
    spell(M, "ultimate", "ultimate", "Landslide", "The whole board comes down; then a blow that grows as the foe weakens (12 to 24 damage).",
          [("earth", 10), ("fire", 8)], [{"actions": [act("ACTION_CLEAR_BOARD", activateGems=False),
                                                      act("DEAL_DAMAGE_BASED_ON_HEALT", source="opponent", type="earth",
                                                          healthBins=[{"ratio": 0.34, "value": 24}, {"ratio": 0.67, "value": 18}, {"ratio": 1.01, "value": 12}])]}]),
    spell(M, "passive", "passive", "Rising Rage", "Mudruk's rage wakes with the battle: his blows land %d harder (in a timed duel, his blade gems' blows)." % MUDRUK_RAGE,
          [], [{"actions": [act("ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP", type="mudruk-rage-value", value=1, operator="set", hpLevels=[1, 0.5])]},
               harder_hits({"mudruk-rage-value": [0, MUDRUK_RAGE]}, damage_type=HARDER_HITS_REACH[M][0], game_mode=MOVES_DUEL),
               harder_hits({"mudruk-rage-value": [0, MUDRUK_RAGE]}, damage_type=HARDER_HITS_REACH[M][1], game_mode=TIMED_DUEL)]),
], display=3)

# Padrya, the cinder witch: heats the board and cashes the heat in.
P = "padrya"
hero(P, "Padrya, the Cinder Witch", "Ash robe", "A witch of the forges who sets the gems smouldering.", HP, ["fire", "void"], [
    spell(P, "offensive", "offensive", "Cinder Bolt", "A bolt of fire strikes for %d damage." % PADRYA_BOLT,
          [("fire", 8)], [{"actions": [act("ACTION_DAMAGE_FIRE_STRIKE", value=PADRYA_BOLT)]}]),
    spell(P, "control", "control", "Smoulder", "Heats 5 gems for 2 turns and burns the foe for 1 damage each second of her turn, up to three times; in her next turn lava burns the bottom row away.",
          [("void", 8)], [{"limits": turns(2, "opponent"), "actions": [act("ACTION_HEAT_UP_GEMS", quantity=5, typeTo="fire")]},
                          # A real-time over-time effect is held by the registry only with its
                          # update type and a limit; the updates drive its ticks.
                          {"updateType": "UPDATE_OVER_TIME", "limits": [turns(3, "opponent")],
                           "actions": [act("ACTION_DAMAGE_FIRE_OVER_TIME", value=1, delay=1, strikes=3)]},
                          # Turn limits are counted before the effects continue at a turn start:
                          # a limit of 1 would end the lava before her next turn could light it.
                          {"limits": [turns(2, "opponent")], "suspend": {"suspend": True},
                           "actions": [act("DESTROY_BOTTOM_BOARD_LAVA", rowsCovered=1)]}]),
    spell(P, "ultimate", "ultimate", "Forge Heart", "Every heated gem bursts for 3 damage, then a looping flame strikes for %d." % PADRYA_HEART,
          [("fire", 10), ("void", 8)], [{"actions": [act("ACTION_COLLECT_ALL_HEATED_GEMS", damageValue=3),
                                                     act("ACTION_DAMAGE_HEAT_STRIKE", value=PADRYA_HEART)]}]),
    spell(P, "passive", "passive", "Ember Tithe", "Padrya starts with a little fire mana and gains %s fire at each of her turns." % timed_text(*PADRYA_TURN_FIRE),
          [], [{"actions": [act("ACTION_ADD_MANA", type="fire", value=2)]}] +
              per_duel(*[{"condition": [{"conditionName": "CONDITION_TURN_START", "conditionParams": {"type": "ANY"}}],
                          # The turn-start pass hands the turns played as "value": the modifiers pin it.
                          "modifiers": [{"valueType": "mana", "operator": "*", "param": -1},
                                        {"valueType": "mana", "operator": "+", "param": n}],
                          "actions": [act("ACTION_ADD_MANA", type="affinity", value=n)]} for n in PADRYA_TURN_FIRE])),
], display=4)

# Phasmus, the hollow ghost: buries gems, steals mana and swallows hits.
PH = "phasmus"
hero(PH, "Phasmus, the Hollow Ghost", "Grave veil", "A restless spirit that feeds on what others gather.", HP - 5, ["void", "water"], [
    spell(PH, "offensive", "offensive", "Hollow Orbs", "Two void orbs strike for 10 damage; whatever Phasmus absorbed is thrown back.",
          [("void", 8)], [{"actions": [act("ACTION_DAMAGE_VOID_STRIKE", value=10), act("ACTION_DEAL_ABSORBED_DAMAGE", target="opponent")]}]),
    spell(PH, "control", "control", "Grave Hunger", "For 2 turns 5 gems are buried and pay nothing, and every third mana the foe gathers is stolen.",
          [("water", 8)], [{"limits": turns(2, "opponent"), "actions": [act("ACTION_ADD_TOMBSTONE_TO_GEM", quantity=5)]},
                           {"target": "opponent", "limits": turns(2, "player"), "effectStyle": {"effectType": "negative"},
                            "actions": [act("ACTION_STEAL_MANA", count=3)]}]),
    spell(PH, "ultimate", "ultimate", "Ink Tempest", "A storm of ink strikes for 20 damage; Phasmus swallows the next blow the foe lands in its turn.",
          [("void", 10), ("water", 8)], [{"actions": [act("ACTION_DAMAGE_INK_BLAST", value=20)]},
                                          # One hit on him in the foe's turn ends the swallow: the foe's first
                                          # blow there, the one the text names, is the one swallowed.
                                          {"limits": {"limitType": "LIMIT_STRIKES", "limitValue": 1, "target": "player"},
                                           "effectStyle": {"effectType": "positive"}, "actions": [act("ACTION_ABSORB_DAMAGE")]}]),
    spell(PH, "passive", "passive", "Cold Presence", "At each of the foe's turns Phasmus drains %s life from them; 3 gems are corrupted for the whole battle." % timed_text(*PHASMUS_DRAIN),
          [], per_duel(*[{"limits": [{"limitType": "LIMIT_TURNS", "limitValue": -1}], "suspend": {"suspend": True},
                          "actions": [act("ACTION_SHADOW_DAMAGE", value=n, type="void")]} for n in PHASMUS_DRAIN]) + [
               {"limits": [{"limitType": "LIMIT_TURNS", "limitValue": -1}], "suspend": {"suspend": True},
                "actions": [act("ACTION_CORRUPT_GEMS", quantity=3, damageValue=1, manaValue=1, manaType="void")]}]),
], display=5)

# The knight: steel and oaths; reflects, cleanses and cuts rows.
KN = "knight"
hero(KN, "Sir Bastan, the Oathbound Knight", "Tourney plate", "A knight of the old order: a wall of steel and a clean cut.", HP + 5, ["earth", "fire"], [
    spell(KN, "offensive", "offensive", "Falling Star", "A comet strikes for 8 damage, then a blade for 4; the board is shuffled.",
          [("earth", 8)], [{"actions": [act("ACTION_DAMAGE_STRIKE", value=8), act("ACTION_DEAL_DAMAGE", value=4, type="swords"),
                                       act("ACTION_RESHUFFLE_BOARD")]}]),
    spell(KN, "control", "control", "Oath Shield", "Sweeps every harmful spell off the knight and the foe's own control spells off the foe; for 2 turns %s of each hit is struck back." % timed_text(*["%d %%" % round(r * 100) for r in KNIGHT_REFLECT]),
          [("fire", 8)], [{"actions": [act("ACTION_REMOVE_EFFECT_VISUAL"), act("ACTION_REMOVE_EFFECT", target="player", effectType="negative", effectTarget="any"),
                                       act("ACTION_ADD_REMOVE_CONTROL_SKILLS")]},
                          *per_duel(*[{"limits": turns(2, "opponent"), "effectStyle": {"effectType": "positive"},
                                       "actions": [act("REFLECT_DAMAGE", value=r)]} for r in KNIGHT_REFLECT])]),
    spell(KN, "ultimate", "ultimate", "Judgement", "Cuts a row of gems, then three strikes deal 18 damage; the knight's aura may fire again.",
          [("earth", 10), ("fire", 8)], [{"actions": [act("ACTION_DESTROY_ROW"), act("ACTION_DAMAGE_NORMAL_STRIKE", value=18, strikesNumber=3, strikesDelay=0.2),
                                                      act("ACTION_RESET_AURA_CONDITION_COUNTER")]}]),
    spell(KN, "passive", "passive", "Steadfast", "The knight's blows land %d harder (in a timed duel, his blade gems' blows)." % KNIGHT_STEADFAST,
          [], [{"actions": [act("ACTION_CHANGE_PLAYER_PROPERTY", type="steadfast-value", value=1, operator="set")]},
               harder_hits({"steadfast-value": [0, KNIGHT_STEADFAST]}, damage_type=HARDER_HITS_REACH[KN][0], game_mode=MOVES_DUEL),
               harder_hits({"steadfast-value": [0, KNIGHT_STEADFAST]}, damage_type=HARDER_HITS_REACH[KN][1], game_mode=TIMED_DUEL)]),
], display=6,
     # Judgement lets a counted aura fire again: the knight goes into battle with the Ward.
     extra={"auras": ["aura-WardAura", "aura-ConcentrationAura"]})

# Sol, the sunspeaker: shapes which gems fall and burns whole colours away.
S = "sol"
hero(S, "Sol, the Sunspeaker", "Dawn mantle", "A priest of the noon sun who decides which gems may fall.", HP, ["fire", "air"], [
    spell(S, "offensive", "offensive", "Sunspark", "Three plasma bolts strike for %s damage." % timed_text(*SOL_SPARK),
          [("fire", 8)], per_duel(*[{"actions": [act("ACTION_DAMAGE_PLASMA_STRIKE", value=n)]} for n in SOL_SPARK])),
    spell(S, "control", "control", "Sunward", "For 2 turns ember gems fall twice as often for Sol, glow, and hold their place against the foe's blasts.",
          [("air", 8)], [{"limits": turns(2, "opponent"), "effectStyle": {"effectType": "positive", "effectTarget": "board"},
                          "actions": [act("ACTION_CHANGE_BLOCK_PROBABILITY", type="fire", value=2),
                                      act("ACTION_ADD_VISUAL_EFFECT_TO_BLOCK", blockType="fire", effectType="immune"),
                                      act("ACTION_CHANGE_BLOCK_PROPERTY", blockType="fire", propertyType="SKIP_EFFECT", operator="add")]}]),
    spell(S, "ultimate", "ultimate", "Solar Flare", "Burns away every gale gem for 1 damage each, blasts an area of the board and strikes for 10.",
          [("fire", 10), ("air", 8)], [{"actions": [act("ACTION_DESTROY_ALL_BY_TYPE", type="air", damage=1, giveMana=True),
                                                    act("ACTION_DESTROY_BOARD_AREA", radius=1), act("ACTION_DEAL_DAMAGE", value=10, type="fire")]}]),
    # The light is read from the mana he starts with, so the mana comes first; the light is the
    # "<mana>-value" property of his strongest mana, and his blows land harder while it burns.
    spell(S, "passive", "passive", "Inner Light", "Sol starts with a little of each mana; his strongest lights him, so his blows land %d harder, and the sun shows him good moves." % SOL_LIGHT,
          [], [{"actions": [act("ACTION_ADD_MANA", type="fire", value=1, defaultValue=1),
                            act("ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL", value=1, operator="add"), act("ACTION_HINT")]},
               harder_hits({m + "-value": SOL_LIGHT for m in MANA})]),
], display=7)

# Spark, the tinker: bombs, fuses, traps and extra moves.
SP = "spark"
hero(SP, "Spark, the Tinker", "Copper goggles", "A gnome engineer with a bag of bombs and no patience.", HP - 5, ["air", "fire"], [
    spell(SP, "offensive", "offensive", "Zap Bomb", "Tosses a bomb and zaps the foe for %d damage; in a duel of moves the bomb bursts for %d first." % (SPARK_ZAP, SPARK_BOMB_BURST),
          [("air", 8)], per_duel({"actions": [act("ACTION_PROJECTILE_TOSS", type="spark"), act("ACTION_DEAL_DAMAGE", value=SPARK_BOMB_BURST, type="air"),
                                              act("ACTION_DAMAGE_ELECTRIC_STRIKE", value=SPARK_ZAP)]},
                                 {"actions": [act("ACTION_PROJECTILE_TOSS", type="spark"), act("ACTION_DAMAGE_ELECTRIC_STRIKE", value=SPARK_ZAP)]})),
    spell(SP, "control", "control", "Booby Traps", "Lights fuses on 3 gems that turn into bombs, hides 3 traps that hurt the foe for %s, blows up a chosen gem and gives Spark 1 more move (or %g seconds)." % (timed_text(*SPARK_TRAP_DAMAGE), SPARK_TRAP_SECONDS[1]),
          [("fire", 8)], [{"limits": turns(1, "opponent"), "actions": [act("ACTION_DELAYED_CHANGE_BLOCKS", value=3, typeTo="bomb")]},
                          # The foe holds the traps, and a held effect lives in its holder's own turns: turned
                          # the other way round, the traps lay in Spark's turns and hurt only him.
                          *per_duel(*[{"target": "opponent", "limits": [turns(2, "player")], "suspend": {"suspend": True},
                                       "actions": [act("ACTION_ADD_TRAPS", quantity=3, damageValue=n, damageType="fire")]}
                                      for n in SPARK_TRAP_DAMAGE]),
                          {"actions": [act("ACTION_DESTROY_SINGLE")]},
                          *per_duel(*[{"actions": [act("ACTION_ADD_TURN_TIME", timeValue=n, turnValue=1)]} for n in SPARK_TRAP_SECONDS])]),
    spell(SP, "ultimate", "ultimate", "Overclock", "Merges %s into an amplifier, fires shrapnel for 18 damage and, in a duel of moves, frees every swap this turn." % timed_text(*["%d gems" % n for n in SPARK_MERGED]),
          [("air", 10), ("fire", 8)], [*per_duel(*[{"actions": [act("ACTION_MERGE_TO_ONE", value=n, type="block-amplifier")]} for n in SPARK_MERGED]),
                                       {"actions": [act("ACTION_DAMAGE_SHARPNEL_STRIKE", value=18)]},
                                       {"limits": turns(1, "opponent"), "actions": [act("ACTION_FREE_MOVE")], "gameMode": MOVES_DUEL}]),
    spell(SP, "passive", "passive", "Tinker's Haste", "Damage Spark takes winds his springs: every %d damage gives him a move (or faster gems) in his next turn." % SPARK_DAMAGE_PER_MOVE,
          [], [{"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "ANY"}}],
                "limits": [{"limitType": "LIMIT_TURNS", "limitValue": -1}], "suspend": {"suspend": True},
                "actions": [act("ACTION_GATHER_DAMAGE_AND_SPEEDUP", gatheredMovesPercents=100 / SPARK_DAMAGE_PER_MOVE,
                                    gatheredSpeedPercents=100 / SPARK_DAMAGE_PER_SPEED_STEP, movesPerGather=1)]}]),
], display=8)

# Susurra, the grove warden: stagnant, healing gems and slow poison.
SU = "susurra"
hero(SU, "Susurra, the Grove Warden", "Moss cloak", "A dryad whose grove spreads over the board, healing her and choking her foes.", HP, ["earth", "water"], [
    spell(SU, "offensive", "offensive", "Thorn Gale", "Thorns prick the foe for %d damage, then leaves strike for %d;" % (SUSURRA_PRICK, SUSURRA_THORN - SUSURRA_PRICK) + " Susurra heals 1 for every root gem.",
          [("earth", 8)], [{"actions": [act("ACTION_DEAL_DAMAGE", value=SUSURRA_PRICK, type="earth"),
                                        act("ACTION_DAMAGE_LEAF_STRIKE", value=SUSURRA_THORN - SUSURRA_PRICK), act("ACTION_HEAL_FROM_GEM", type="earth", heal=1)]}]),
    # A stagnation marks its gems at once only with its default length (the rest of her turn,
    # then the foe's next turn); a longer one marks nothing at the cast and stacks one more
    # "STAGNATE" entry at each of her turns, which its removal takes away one at a time, so its
    # gems went on hurting whoever broke them for the rest of the battle. The spread follows the
    # stagnation in the same entry: it can only grow from gems that already heal.
    spell(SU, "control", "control", "Spreading Grove", "A tide gem stagnates until her next turn: it heals Susurra by 1 when broken in this turn and hurts her foe by 1 in his; the grove spreads to a tide gem beside it, and marks 4 gems to burst with nearby matches.",
          [("water", 8)], per_duel(*[{"limits": [turns(1, "opponent")], "suspend": {"suspend": True},
                                      "actions": [act("ACTION_STAGNATE_GEMS", type="water", quantity=n, healValue=1, damageValue=1),
                                                  act("ACTION_SPREAD_GEM", quantity=spread, spreadOnType="water", property="STAGNATE")]}
                                     for n, spread in zip(SUSURRA_STAGNANT, SUSURRA_SPREAD)]) +
                          [{"actions": [act("ACTION_ADD_NEAR_BY_MATCH", value=4, property="destroy")]}]),
    spell(SU, "ultimate", "ultimate", "Bloom", "Every stagnant gem heals 2, root gems turn to tide gems and thorns bleed the foe for 2 damage each second of her turn, up to three times.",
          [("earth", 10), ("water", 8)], [{"actions": [act("ACTION_COLLECT_ALL_STAGNANT_GEMS", healValue=2),
                                                       act("ACTION_CHANGE_ALL_BLOCKS_BY_TYPE", typeFrom="earth", typeTo="water", percent=0.5)]},
                                          {"updateType": "UPDATE_OVER_TIME", "limits": [turns(3, "opponent")],
                                           "actions": [act("ACTION_DAMAGE_BLOOD_OVER_TIME", value=2, delay=1, strikes=3)]}]),
    spell(SU, "passive", "passive", "Rooted", "At the start of each foe turn the grove stings them for %s." % timed_text(*SUSURRA_STINGS),
          [], per_duel(*[{"limits": [{"limitType": "LIMIT_TURNS", "limitValue": -1}], "suspend": {"suspend": True},
                          "actions": [act("ACTION_DEAL_PASSIVE_DAMAGE", value=n, type="earth")]} for n in SUSURRA_STINGS])),
], display=9)

# Tarkin, the ink sorcerer: bends the board and its mana.
T = "tarkin"
hero(T, "Tarkin, the Ink Sorcerer", "Scribe's robe", "A scholar of forbidden scripts who rewrites the board.", HP, ["void", "earth"], [
    spell(T, "offensive", "offensive", "Ink Lash", "An ink stream strikes for %d damage;" % TARKIN_LASH + " every hollow gem adds 1.",
          [("void", 8)], [{"actions": [act("ACTION_DAMAGE_INK_STRIKE", value=TARKIN_LASH), act("ACTION_DEAL_DAMAGE_FROM_GEM", type="void", damage=1)]}]),
    spell(T, "control", "control", "Rewrite", "Steals %s" % timed_text(*["%d %%" % round(s * 100) for s in TARKIN_STEAL]) + " of each of the foe's mana bars, rewrites a random gem into an amplifier and turns the blade gems into the mana Tarkin lacks most.",
          [("earth", 8)], [*per_duel(*[{"actions": [act("ACTION_TRANSFER_MANA", value=s)]} for s in TARKIN_STEAL]),
                           {"actions": [act("ACTION_SELECT_AND_CHANGE", newBlockType="block-amplifier", randomBlock="true")]},
                          {"actions": [act("ACTION_COLLECT_LOWEST_MANA", type="swords", useTypes=["offensive", "ultimate"])]}]),
    spell(T, "ultimate", "ultimate", "Grand Script", "A shadow bolt strikes for %d and" % TARKIN_SCRIPT + " 4 gems turn hollow.",
          [("void", 10), ("earth", 8)], [{"actions": [act("ACTION_DAMAGE_STRIKEBASE", value=TARKIN_SCRIPT, projectileType="shadowbolt", moveType="curved", travelTime=0.8, damageType="void"),
                                                      act("ACTION_CHANGE_RANDOM_BLOCKS", quantity=4, typeTo="void")]}]),
    # Erased in the foe's turns, the blades struck Tarkin himself.
    spell(T, "passive", "passive", "Marginalia", "At each of his turns Tarkin erases a blade gem (%d in a timed duel), and its blade strikes the foe." % TARKIN_ERASED[1],
          [], per_duel(*[{"limits": [{"limitType": "LIMIT_TURNS", "limitValue": -1}], "suspend": {"suspend": True},
                          "actions": [act("ACTION_DESTROY_RANDOM_BLOCKS", type="swords", quantity=n)]} for n in TARKIN_ERASED])),
], display=10)

# The fixed default hero of a new player: Ki's spells, a gentler passive, not in the store.
hero("ki", "Ki, the Apprentice Blade", "Training wraps", "Ki as a new player first meets him.", HP, ["void", "air"],
     KI_SPELLS[:3] + ["skill-ki-passive:0"], type_id="hero-ki-player", display=0)
for h in [E, K, M, P, PH, KN, S, SP, SU, T]:
    skin(h, {"emily": "Harbour coat", "ki": "Night wraps", "mudruk": "Granite hide", "padrya": "Ash robe",
             "phasmus": "Grave veil", "knight": "Tourney plate", "sol": "Dawn mantle", "spark": "Copper goggles",
             "susurra": "Moss cloak", "tarkin": "Scribe's robe"}[h])

# Bots: computer heroes of the multiplayer game type, with the heroes' spells and softer minds.
BOT_PRIORITIES = ["SPELL:1.0", "SWAP:1.0:amplifier|amplifier", "SWAP:1.0:amplifier|powerBlock", "MATCH:1.0:powerBlock",
                  "MATCH:0.8:4", "MATCH:1.0:CHARGE", "MATCH:1.0:BIG"]
for bot, base, diff in [("bot-ember", P, "easy"), ("bot-tide", E, "easy"),
                                   ("bot-iron", KN, "hard"), ("bot-shade", PH, "hard")]:
    source = next(d for d in descriptions if d["typeId"] == base)["behavior_list"]["Hero"]
    hero(base, {"bot-ember": "Cinder, a Forge Apprentice", "bot-tide": "Marin, a Harbour Apprentice",
                "bot-iron": "Old Brann, a Veteran", "bot-shade": "Wisp, a Lost Spirit"}[bot],
         "Default", "A computer opponent.", HP, source["elements"], source["skills"], type_id=bot,
         control="ai", extra={"difficulty": diff, "aiData": {"minDelay": 0.8, "delaySpread": 1.0, "priorities": BOT_PRIORITIES}})
# The defence lesson's Emily: one defensive spell of her own. The lesson lights the spell that
# charges first and holds the board until it is cast, so no other spell may charge before it; it
# holds the battle as the first turn starts, so no passive may set the board moving then (Emily's
# washes a match onto the board); and it goes on when the shield has reached her bar. A critter,
# so she is never sold, chosen nor drawn as a bot; she speaks with Emily's voice.
DEFENCE_LESSON_HERO = "tutorial-emily-defence"
EMILY_WARD = spell(E, "defensive", "defensive", "Tide Ward",
                   "A wall of water raises a 12-point shield around Emily.",
                   [("earth", 6)], [{"actions": [act("ACTION_SHIELD_VISUAL"), act("ACTION_INCREASE_SHIELD", value=12)]}])
# The lesson's lit move brings six earth: the ward costs that, whatever Emily's cost scale.
next(d for d in descriptions if d["typeId"] == EMILY_WARD)["behavior_list"]["Skill"]["cost"] = [{"type": "earth", "value": 6}]
emily_record = next(d for d in descriptions if d["typeId"] == E)["behavior_list"]["Hero"]
hero(E, "Emily, the Tidecaller", "Harbour coat", "Emily, as the defence lesson has her.", HP,
     emily_record["elements"], [EMILY_WARD],
     type_id=DEFENCE_LESSON_HERO, control="ai", extra={"critter": True}, voice_of=E)
# The first lesson's Emily: her offensive spell is charged by the lesson's first move. The lesson
# lights a line of three air gems, then holds the board until a spell is ready and lights the
# offensive one; charged by water, as Emily's is, it would leave a newcomer locked out of the
# board until the dummy's hits filled it. Her three spells that collect air share the line's
# mana, so the spell costs one air (the opening cascade brings it close, never to full).
# Otherwise Emily's spells; a critter with her voice, as the defence lesson's Emily.
FIRST_LESSON_HERO = "tutorial-emily-first"
lesson_lance = json.loads(json.dumps(next(d for d in descriptions if d["typeId"] == "skill-emily-offensive")))
lesson_lance["typeId"] = "skill-emily-lesson-offensive"
lesson_lance["behavior_list"]["Skill"]["cost"] = [{"type": "air", "value": 1}]
descriptions.append(lesson_lance)
hero(E, "Emily, the Tidecaller", "Harbour coat", "Emily, as the first lesson has her.", HP,
     emily_record["elements"], [lesson_lance["typeId"]] + emily_record["skills"][1:],
     type_id=FIRST_LESSON_HERO, control="ai", extra={"critter": True}, voice_of=E)
# A critter: a training dummy that is never drawn as a bot.
hero("knight", "Straw Dummy", "Default", "A dummy for practice.", 60, ["earth"], ["skill-knight-offensive"],
     type_id="critter-dummy", control="ai", extra={"critter": True, "aiData": {"minDelay": 1.2, "delaySpread": 1.0}})

# ---- Auras and potions ----------------------------------------------------------------------

def aura(type_id, name, desc, outcome):
    descriptions.append({"typeId": type_id, "name": text(type_id.upper() + "-NAME", name),
                         "longName": text(type_id.upper() + "-LONGNAME", name),
                         "description": text(type_id.upper() + "-DESC", desc), "genericView": "icon-" + type_id,
                         "behavior_list": {"Aura": {"outcomeData": outcome}}})


# Every hero carries it. The first hit a hero takes charges its spells: the hero that moves second
# is hit before its first turn, the first mover only before its second, which offsets the turn the
# first mover is ahead.
FIRST_HIT_CHARGE = 75
aura("aura-ConcentrationAura", "Concentration",
     "Your spells charge 10%% faster; the first hit you take fills %d%% of every spell; the board shows you a good move when "
     "you hesitate." % FIRST_HIT_CHARGE,
     [{"condition": [{"conditionName": "CONDITION_CHARGE_SPELL", "conditionParams": {"type": "ANY"}}],
       "modifiers": [{"valueType": "mana", "operator": "*", "param": 0.1}]},
      {"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "ANY"}, "conditionCounter": 1}],
       "actions": [act("ACTION_CHARGE_SPELL_WITH_MANA", percentOfMax=FIRST_HIT_CHARGE)]},
      # An aura's actions run only when its condition fires in the modifier pass: at each of its
      # holder's turn starts the hint is aimed at the holder and its idle delay starts.
      {"hide": True, "condition": [{"conditionName": "CONDITION_TURN_START", "conditionParams": {"type": "ANY"}}],
       "actions": [act("ACTION_HINT")]}])
# Held by the foe: the deal-damage pass comes after the hit and its value is not used.
aura("aura-FuryAura", "Fury", "Blade gems strike 1 harder.",
     [{"target": "opponent",
       "condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "swords"}}],
       "modifiers": [{"valueType": "damage", "operator": "+", "param": 1}]}])
# The hit's pass hands its damage as "value": the shield takes its size from the health instead.
aura("aura-WardAura", "Ward", "The first hit you take gives you a shield of 15 % of your health.",
     [{"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "ANY"}, "conditionCounter": 1}],
       "actions": [act("ACTION_INCREASE_SHIELD", percentOfMax=15)]}])


def potion(type_id, name, desc, outcome):
    descriptions.append({"typeId": type_id, "name": text(type_id.upper() + "-NAME", name),
                         "description": text(type_id.upper() + "-DESC", desc), "genericView": "icon-" + type_id,
                         "behavior_list": {"Potion": {"outcomeData": outcome}}})


potion("potion-healing", "Healing draught", "Heals 20.", [{"actions": [act("ACTION_HEAL", value=20)]}])
potion("potion-mana", "Mana tonic", "Fills a quarter of every spell.", [{"actions": [act("ACTION_CHARGE_SPELL_WITH_MANA", percentOfMax=25)]}])
potion("potion-time", "Hourglass sand", "Adds 8 seconds, or 1 move, to your turn.", [{"actions": [act("ACTION_ADD_TURN_TIME", timeValue=8, turnValue=1)]}])

# ---- Player property badges -------------------------------------------------------------------

# The battle shows every property a player has set as a badge whose tooltip is "<name>-name" and
# "<name>-desc": the battle's own properties, those the spells above write, and the
# "<mana>-value" that Sol's light takes from his strongest mana.
PROPERTY_TEXTS = {
    "curse-value": ("Curse", "A curse weighs on this hero."),
    "shadow-curse-value": ("Shadow curse", "Marked by the shadows."),
    "frozen-value": ("Frozen", "Frost holds this hero."),
    "blade-poison-value": ("Venom", "Poisoned blades: the next hit deals 3 more."),
    "heat-value": ("Heat", "Heated by the forge."),
    "trap-value": ("Traps", "Traps are hidden on the board."),
    "mudruk-rage-value": ("Rage", "Rising rage: blows land harder."),
    "steadfast-value": ("Steadfast", "Steadfast: blows land harder."),
}
for colour in MANA:
    PROPERTY_TEXTS[colour + "-value"] = ("Inner light", "The strongest mana feeds the hero's light.")
for property_name, (title, message) in PROPERTY_TEXTS.items():
    text(property_name + "-name", title)
    text(property_name + "-desc", message)

# ---- Levels ---------------------------------------------------------------------------------

def level(type_id, name, settings):
    record = {"levelXML": "level_7x7", "gameplayType": "ability", "defaultUnitsList": GEM_LIST,
              "enviromentSkills": ENV_SKILLS}
    record.update(settings)
    descriptions.append({"typeId": type_id, "name": text(type_id.upper() + "-NAME", name),
                         "behavior_list": {"Level": record}})


LEVEL_AI = {"minDelay": 0.5, "delaySpread": 0.8}
TIMED_TURN_SECONDS = 7
level("level-multiplayer-moves", "Duel of moves", {"movesLimit": 2, "timeLimit": 30, "aiData": LEVEL_AI})
# A timed turn of a few swaps: longer turns let a first mover's burst decide the duel. Much
# shorter ones leave real-time ticks and time limits running across the turns, which the two
# devices of a duel then time into different turns.
level("level-multiplayer-time", "Timed duel", {"movesLimit": 0, "timeLimit": TIMED_TURN_SECONDS, "aiData": LEVEL_AI})
level("level-7x7", "The square", {"timeLimit": 60, "aiData": LEVEL_AI})
level("level-practice", "Practice yard", {"movesLimit": 2, "timeLimit": 45, "aiData": {"minDelay": 1.2, "delaySpread": 1.0},
                                          "heroPerPlayer": {"player-2": "critter-dummy"},
                                          "namePerPlayer": {"player-2": text("LEVEL-PRACTICE-OPPONENT", "Straw Dummy")}})
level("level-trial", "Trial of the Tower", {"movesLimit": 0, "timeLimit": 20, "predefinedSeed": 7741, "aiData": LEVEL_AI,
                                            "healthPerPlayer": {"player-2": 140}})

# ---- Tutorial levels ------------------------------------------------------------------------
# Scripted battles against a straw dummy: the short first one ("steps-07"), then six that teach
# one thing each. Each has a seed of its own, so its first board is the same on every run (and
# its script's spotlights find the gems they point at); the dummy is weak enough to fall while
# the player learns.
TUTORIAL_LEVELS = [("level-tutorial-07", "First steps", "steps-07", 4201, 40),
                   ("level-tutorial-01", "Lesson: gems and turns", "steps-01", 4203, 40),
                   ("level-tutorial-02", "Lesson: spells", "steps-02", 4102, 45),
                   ("level-tutorial-03", "Lesson: defence", "steps-03", 4103, 50),
                   ("level-tutorial-04", "Lesson: control", "steps-04", 4107, 55),
                   ("level-tutorial-05", "Lesson: the ultimate", "steps-05", 4105, 60),
                   ("level-tutorial-06", "Lesson: the clock", "steps-06", 4106, 60)]
for type_id, name, steps, seed, dummy_health in TUTORIAL_LEVELS:
    level(type_id, name, {"movesLimit": 0, "timeLimit": 30, "predefinedSeed": seed, "tutorial": steps,
                          "aiData": {"minDelay": 1.2, "delaySpread": 1.0},
                          "heroPerPlayer": {"player-1": {"steps-03": DEFENCE_LESSON_HERO, "steps-07": FIRST_LESSON_HERO}.get(steps, E),
                                            "player-2": "critter-dummy"},
                          "namePerPlayer": {"player-2": "LEVEL-PRACTICE-OPPONENT"},
                          "healthPerPlayer": {"player-2": dummy_health}})

# The coach's texts: one per card of the step lists, and the runner's own text box.
TUTORIAL_TEXTS = {
    "tut-07-01": "Welcome, hero! I am Gorm, the gem merchant. Let me show you how a duel is won.",
    "tut-07-02": "These are your skills. Gems charge them with mana; a charged skill can be cast.",
    "tut-07-03": "Swap the glowing gem with its neighbour to line up three air gems.",
    "tut-07-04": "Your offensive spell is charged! Tap it to strike.",
    "tut-07-05": "A hit! The bar above your foe shows what health is left. Bring it down to nothing.",
    "tut-07-06": "Mind the clock: when your time runs out, the turn passes to your foe.",
    "tut-01-01": "Welcome back! Each turn you swap two neighbouring gems to make a line of three or more.",
    "tut-01-02": "Blade gems strike your foe at once. Swap the glowing gem to line them up.",
    "tut-01-03": "Well struck! Your foe's health bar shrinks with every hit.",
    "tut-01-04": "The clock shows how long your turn lasts.",
    "tut-01-06": "Coloured gems fill your spells with mana.",
    "tut-01-07": "Water gems charge this spell. Watch for them on the board.",
    "tut-02-01": "This is your offensive spell: it deals damage when charged.",
    "tut-02-02": "Air gems charge it. Make a line of them.",
    "tut-02-03": "Charged! Cast it now.",
    "tut-02-04": "Spells hit harder than gems. Keep charging them.",
    "tut-02-05": "The highlighted gems make a line when swapped.",
    "tut-02-06": "Healing restores your health bar.",
    "tut-03-01": "A defensive spell shields you from harm.",
    "tut-03-02": "Earth gems charge it. Line them up.",
    "tut-03-03": "Your defensive spell is ready. Cast it.",
    "tut-03-04": "The shield takes the next blows for you.",
    "tut-03-05": "Your foe has spells too. Watch them charge.",
    "tut-03-06": "Your foe's health is running low. Finish the duel!",
    "tut-04-01": "A control spell hinders your foe.",
    "tut-04-02": "Water gems charge it. Make a line.",
    "tut-04-04": "Look for the move that makes the longest line.",
    "tut-04-05": "Your foe is casting a spell: be ready for it.",
    "tut-05-01": "Your ultimate is your strongest spell, and the slowest to charge.",
    "tut-05-02": "The highlighted move is a good one.",
    "tut-05-03": "Casting a spell costs no time of your turn.",
    "tut-05-04": "I charged your ultimate for you. Unleash it!",
    "tut-06-01": "This is the board. Four in a row forge a power gem; five forge an amplifier.",
    "tut-06-02": "The clock runs for both of you. Play fast and play well!",
    "tut-firstLevel-01": "Line up three gems of a kind to make your first move.",
    "tut-powerBlockCreated-01": "Four in a row! These gems are about to forge a power gem.",
    "tut-powerBlockCreated-02": "Here it is: match a power gem and it blasts a whole line.",
    "tut-bombCreated-01": "Five in a bend! These gems are about to forge a bomb.",
    "tut-bombCreated-02": "Match the bomb and it blasts everything around it.",
    "tut-powerBlockMatch-01": "A power gem can join this line. Make the match!",
    "tut-powerBlockMatch-02": "Power gems pay double. Look for moves like this one.",
}
for key, value in TUTORIAL_TEXTS.items():
    text(key, value)
    # The merchant reads each card's text aloud; the first-run lesson and the first level's text
    # box are silent.
    if not key.startswith(("tut-07-", "tut-firstLevel-")):
        voice(key, "merchant", re.sub(r"<[^>]*>", "", value))

# ---- Configuration, ranks, graduation -------------------------------------------------------

descriptions.append({"typeId": "config-game", "behavior_list": {"Config": {
    "pvpMaxHP": HP, "emoteDelay": 5, "tutorialVOenabled": True, "masteryMax": 30,
    "multiplayerLevel-time": "level-multiplayer-time", "multiplayerLevel-moves": "level-multiplayer-moves",
    "heroXPData": {m: {"win": w, "lose": l} for m, w, l in [("pve", 8, 2), ("pvpRanked", 14, 4), ("pvpAnything", 10, 3),
                                                          ("pvpCasual", 10, 3), ("pvpTurnament", 20, 5)]},
    "rank": {"starLooseRankTopLimit": 20, "streakBonusRankTopLimit": 20, "streakBonusRankBottomLimit": 6,
             "streakBonusStreakMinimum": 3, "rankGainStarsMinimum": 4},
    "defaultTips": [text("TIP-1", "Four gems in a row forge a power gem."), text("TIP-2", "Five in a line forge an amplifier: swap it with anything."),
                    text("TIP-3", "Blade gems hit your foe directly."), text("TIP-4", "Control spells last two turns: time them well.")]}}})
descriptions.append({"typeId": "rank-league", "name": text("RANK-LEAGUE-NAME", "League"), "behavior_list": {"Rank": {"leagueTable": {
    "0": {"name": text("LEAGUE-COPPER", "Copper league"), "hp": 100},
    "10": {"name": text("LEAGUE-SILVER", "Silver league"), "hp": 100},
    "30": {"name": text("LEAGUE-GOLD", "Gold league"), "hp": 110},
    "60": {"name": text("LEAGUE-STAR", "Star league"), "hp": 120}}}}})
descriptions.append({"typeId": "graduation-mastery", "behavior_list": {"Graduation": {"thresholds": [
    {"targetValue": 5, "rewards": [{"type": "coins", "value": 100}]},
    {"targetValue": 15, "rewards": [{"type": "coins", "value": 250}]},
    {"targetValue": 30, "rewards": [{"type": "coins", "value": 500}, {"type": "gems", "value": 10}]}]}}})
# A currency is an amount held, one counter per type: collectible, as the shards are (the
# client holds a non-collectible type as separate instances). The server grants a new account
# the default amount.
descriptions.append({"typeId": "coins", "name": text("CURRENCY-COINS-NAME", "Coins"), "default_value": 100,
                     "behavior_list": {"Collectible": True, "Currency": True}})
descriptions.append({"typeId": "gems", "name": text("CURRENCY-GEMS-NAME", "Gems"), "default_value": 5,
                     "behavior_list": {"Collectible": True, "Currency": True}})
# The player's counters the statistics popup lists: amounts held, like the currencies.
for type_id, key, name in [("diamonds", "STAT-DIAMONDS-NAME", "Diamonds"),
                           ("stat-single-played", "STAT-SINGLE-PLAYED-NAME", "Practice duels played"),
                           ("stat-single-won", "STAT-SINGLE-WON-NAME", "Practice duels won"),
                           ("stat-multi-played", "STAT-MULTI-PLAYED-NAME", "Online duels played"),
                           ("stat-multi-won", "STAT-MULTI-WON-NAME", "Online duels won"),
                           ("rank", "STAT-RANK-NAME", "Rank"),
                           ("rank-stars", "STAT-RANK-STARS-NAME", "Rank stars")]:
    descriptions.append({"typeId": type_id, "name": text(key, name), "behavior_list": {"Collectible": True}})
# What duels, quests and purchases pay, and what the store asks: the currency every reward popup
# counts up.
descriptions.append({"typeId": "shards", "name": text("CURRENCY-SHARDS-NAME", "Shards"),
                     "description": text("CURRENCY-SHARDS-DESC", "Win them in duels and quests; spend them on heroes and skins in the store."),
                     "genericView": "iconShards", "behavior_list": {"Collectible": True, "Currency": True}})

# ---- Popups -----------------------------------------------------------------------------------
# The popup descriptions the program opens by type id: the popup type picks the class, the keys
# are the texts and buttons the base popup shows. Each text is (key, English) to write a string,
# or a key the strings file holds already.

def popup_text(entry):
    return text(*entry) if isinstance(entry, tuple) else entry


def popup(type_id, popup_type, header=None, message=None, ok=None, cancel=None, generic_view=None, **settings):
    record = {"popupType": popup_type}
    for key, entry in (("header", header), ("message", message), ("okBtnText", ok), ("cancelBtnText", cancel)):
        if entry:
            record[key] = popup_text(entry)
    record.update(settings)
    entry = {"typeId": type_id, "behavior_list": {"Popup": record}}
    if generic_view:
        entry["genericView"] = generic_view
    descriptions.append(entry)


popup("popup-refresh", "refreshPopup", ("REFRESH-POPUP-HEADER", "A new version is out"),
      ("REFRESH-POPUP-MESSAGE", "Update Vortalis to keep playing online with everyone else."), "BUTTON-OK")
popup("popup-disconnected", "disconnected", ("DISCONNECTED-POPUP-HEADER", "Signed out"),
      ("DISCONNECTED-POPUP-MESSAGE", "You signed in on another device. Sign in again to play here."), "BUTTON-OK")
popup("popup-settings", "settings")
popup("popup-whipeOutGuest", "base", ("WHIPE-OUT-GUEST-HEADER", "Leave the guest account?"),
      ("WHIPE-OUT-GUEST-MESSAGE", "A guest's progress is kept on this device only. If you log out now, it is lost for good."),
      ("BUTTON-LOGOUT-ANYWAY", "Log out anyway"), "BUTTON-CANCEL", footerCancel=True)
popup("popup-shardsRewardPopup", "shardsRewardPopup", ("SHARDS-REWARD-POPUP-HEADER", "Shards won"),
      data={"messageA": text("SHARDS-REWARD-POPUP-MESSAGE", "They are in your treasury. Spend them in the store.")})
popup("popup-levelComplete", "levelComplete")
popup("popup-notEnough", "notEnough", ("NOT-ENOUGH-POPUP-HEADER", "Not enough shards"),
      ("NOT-ENOUGH-POPUP-MESSAGE", "You are ${value} short. Win duels and complete quests to earn more."),
      "BUTTON-OK", "BUTTON-BUY-SHARDS", footerCancel=True)
# The same popup when nobody said what is missing.
text("NOT-ENOUGH-POPUP-MESSAGE-UNKNOWN", "You need more shards for this. Win duels and complete quests to earn them.")
popup("popup-spellInfo", "spellInfo")
popup("popup-auraInfo", "auraInfo")
popup("popup-confirmTransaction", "confirmTansaction", ("CONFIRM-TRANSACTION-POPUP-HEADER", "Confirm the purchase"),
      ("CONFIRM-TRANSACTION-POPUP-MESSAGE", "Spend the price below on this?"), "BUTTON-CONFIRM", "BUTTON-CANCEL",
      footerCancel=True)
popup("popup-questReroll", "questReroll", ("QUEST-REROLL-POPUP-HEADER", "Replace this quest?"),
      ("QUEST-REROLL-POPUP-MESSAGE", "${name} makes way for a new quest. ${desc}"), "BUTTON-OK", "BUTTON-CANCEL", footerCancel=True)
popup("popup-challengeRequest", "challengeRequest", message=("CHALLENGE-REQUEST-POPUP-MESSAGE", "Waiting for ${opponentName} to answer your challenge..."),
      cancel="BUTTON-CANCEL")
popup("popup-challengeRequested", "challengeRequested", message=("CHALLENGE-REQUESTED-POPUP-MESSAGE", "${opponentName} challenges you to a duel!"),
      ok="BUTTON-ACCEPT", cancel="BUTTON-CANCEL")
popup("popup-challengeDeclined", "challengeDeclined", message=("CHALLENGE-DECLINED-POPUP-MESSAGE", "${opponentName} turned the duel down."),
      ok="BUTTON-OK")
popup("popup-challengeSent", "challengeSent", message=("CHALLENGE-SENT-POPUP-MESSAGE", "${opponentName} is not playing right now. We let them know you challenged them."),
      ok="BUTTON-OK")
popup("popup-opponentLeft", "base", ("OPPONENT-LEFT-POPUP-HEADER", "Opponent left"),
      ("OPPONENT-LEFT-POPUP-MESSAGE", "Your opponent left the duel. The win is yours."), "BUTTON-OK")
# The master called the duel no contest before it started (its game server was lost).
popup("popup-noContest", "base", ("NO-CONTEST-POPUP-HEADER", "No contest"),
      ("NO-CONTEST-POPUP-MESSAGE", "The duel could not be played: its game server was lost. Nobody won or lost, and you can start a new duel."),
      "BUTTON-OK")
popup("popup-opponentDisconnected", "opponentDisconnected", message=("OPPONENT-DISCONNECTED-POPUP-MESSAGE", "${opponentName} went offline."),
      ok="BUTTON-OK")
popup("popup-challengeBlocked", "challengeBlocked", ("CHALLENGE-BLOCKED-POPUP-HEADER", "Cannot challenge"),
      ("CHALLENGE-BLOCKED-POPUP-MESSAGE", "${opponentName} is not taking challenges right now."), "BUTTON-OK")
popup("popup-challengeTooFast", "challengeTooFast", ("CHALLENGE-TOO-FAST-POPUP-HEADER", "Not so fast"),
      ("CHALLENGE-TOO-FAST-POPUP-MESSAGE", "Give ${opponentName} a moment before you challenge again."), "BUTTON-OK")
popup("popup-waitingForOpponent", "waitingForOpponent", ("WAITING-FOR-OPPONENT-POPUP-HEADER", "Opponent found"),
      ("WAITING-FOR-OPPONENT-POPUP-MESSAGE", "Waiting for your opponent to join the duel..."), cancel="BUTTON-CANCEL")
# No duel can start (the master's "MatchTimeout" with "queued" 0): the quick fight's search
# ended without a match, or an accepted challenge's room could not be opened.
popup("popup-quickfightTimeout", "base", ("QUICKFIGHT-TIMEOUT-POPUP-HEADER", "No duel this time"),
      ("QUICKFIGHT-TIMEOUT-POPUP-MESSAGE", "No duel could be started. Try again in a moment."), "BUTTON-OK")
# A match the master offers before its room ("MatchPending" {type}): the challenge popup's look,
# with no name to show (it falls back to "Opponent") and the battle type's picture. Its refusal
# is a close cross, which Escape presses; nothing is chosen by Enter.
popup("popup-quickfightPending", "challengeRequested",
      message=("QUICKFIGHT-PENDING-POPUP-MESSAGE", "Opponent found! Take the duel?"),
      ok="BUTTON-ACCEPT", useHeaderX=True)
# The other player turned an offered match down ("MatchRefused"): back in the queue.
popup("popup-quickfightRefused", "base", ("QUICKFIGHT-REFUSED-POPUP-HEADER", "Duel turned down"),
      ("QUICKFIGHT-REFUSED-POPUP-MESSAGE", "Your opponent turned the duel down. You are back in the queue."),
      "BUTTON-OK")
popup("popup-internetConnection", "internetConnection", ("INTERNET-CONNECTION-POPUP-HEADER", "No connection"),
      ("INTERNET-CONNECTION-POPUP-MESSAGE", "Vortalis needs the internet. This message closes by itself once you are back online."),
      ("INTERNET-CONNECTION-POPUP-WAITING", "Waiting..."))

# The celebration popups: texts only; what they show comes with the opener's data. The sign-in
# and tutorial reward skins name their two lines in the data they pass.
text("bonus-skin", "A bonus skin for you!")
text("steam-reward", "A gift for signing in.")
popup("popup-levelUp", "levelUp", ("LEVEL-UP-POPUP-HEADER", "Level up!"),
      ("LEVEL-UP-POPUP-MESSAGE", "You reached level ${level}"))
popup("popup-heroLevelUp", "heroLevelUp", ("HERO-LEVEL-UP-POPUP-HEADER", "Hero level up!"),
      data={"messageA": text("HERO-LEVEL-UP-POPUP-MESSAGE", "Mastery level ${level}")})
popup("popup-skinUnlockedPopup", "skinUnlockedPopup", ("SKIN-UNLOCKED-POPUP-HEADER", "New skin"),
      ("SKIN-UNLOCKED-POPUP-MESSAGE", "Skin unlocked!"),
      data={"messageA": text("SKIN-UNLOCKED-POPUP-MESSAGE-A", "Pick it before your next duel.")})
popup("popup-skinRewardPopup", "skinUnlockedPopup", ("SKIN-UNLOCKED-POPUP-HEADER", "New skin"),
      ("SKIN-REWARD-POPUP-MESSAGE", "The skin is yours!"))
popup("popup-auraLevelupPopup", "auraLevelupPopup", ("AURA-LEVEL-UP-POPUP-HEADER", "Aura upgraded"),
      data={"messageA": text("AURA-LEVEL-UP-POPUP-MESSAGE", "Level ${level}")})
popup("popup-trialComplete", "trialCompletePopup", ("TRIAL-COMPLETE-POPUP-HEADER", "Trial complete"),
      ("TRIAL-COMPLETE-POPUP-MESSAGE", "Your reward"), generic_view="dailyRewardPopup")
popup("popup-rankUp", "rankInfo", ("RANK-UP-POPUP-HEADER", "New rank!"))
popup("popup-achievementComplete", "achievementComplete", ("ACHIEVEMENT-COMPLETE-POPUP-HEADER", "Achievement complete"))
popup("popup-questComplete", "questComplete", ("QUEST-COMPLETE-POPUP-HEADER", "Quest complete"))
# The other names the popup table gives the quest, tutorial and duel result popups: nothing in
# the game opens them yet, so a developer can open (and the window walk check) each by its own
# description.
popup("popup-questInfo", "questInfo", ("QUEST-INFO-POPUP-HEADER", "Your quest"))
popup("popup-tutorial", "tutorial", message="TUTORIAL-COMPLETE-POPUP-MESSAGE")
popup("popup-pvpResult", "pvpResult")
popup("popup-dailyRewardShardsPopup", "dailyRewardShardsPopup", ("DAILY-REWARD-POPUP-HEADER", "Daily reward"),
      generic_view="dailyRewardPopup",
      data={"header": text("DAILY-REWARD-SHARDS-POPUP-TITLE", "Today's shards"),
            "message": text("DAILY-REWARD-SHARDS-POPUP-MESSAGE", "Come back tomorrow: every day brings you closer to the chest.")})
popup("popup-dailyRewardSkinPopup", "dailyRewardSkinPopup", ("DAILY-REWARD-POPUP-HEADER", "Daily reward"),
      generic_view="dailyRewardPopup",
      data={"header": text("DAILY-REWARD-SKIN-POPUP-TITLE", "The chest is yours")})
popup("popup-tutorialComplete", "tutorialComplete",
      # Shown after the tutorial's rewards and on a new player's first day, whether the tutorial was
      # finished, lost or left early: it praises no win.
      message=("TUTORIAL-COMPLETE-POPUP-MESSAGE", "Welcome to the duels! Challenge other players, finish quests "
               "for shards, and visit my store when you want a new hero or skin."))

# Friends: a request, the friends screen's introduction, and the question before unfollowing.
popup("popup-onFriendRequest", "friend", ("FRIEND-REQUEST-POPUP-HEADER", "Friend request"),
      ("FRIEND-REQUEST-POPUP-MESSAGE", "${name} wants to be your friend."), ("BUTTON-ACCEPT", "Accept"),
      ("BUTTON-DECLINE", "Decline"), generic_view="friendRequest", footerCancel=True)
popup("popup-friendsScreenIntro", "friendsScreenIntro", ("FRIENDS-SCREEN-INTRO-POPUP-HEADER", "Your friends"),
      ("FRIENDS-SCREEN-INTRO-POPUP-MESSAGE", "Friends you add in the game and friends from ${services} who play Vortalis "
       "show up here. Challenge them when they are online."), "BUTTON-OK")
popup("popup-unfollowFriend", "unfollowFriend", ("UNFOLLOW-FRIEND-POPUP-HEADER", "Stop following?"),
      ("UNFOLLOW-FRIEND-POPUP-MESSAGE", "You will no longer follow ${name}."), ("BUTTON-UNFOLLOW", "Unfollow"),
      "BUTTON-CANCEL", footerCancel=True)
# The merchant's word at the end of each tutorial battle (the overlay's buttons are fixed English).
# A lost battle ends on the same words as a won one, so they claim no win.
text("tut-levelCompleteHeader", "Lesson over")
text("tut-levelCompleteBody", "Every duel teaches something new. Go on to the next lesson, or look around the menus first.")
text("tut-tutorialCompleteHeader", "You are ready")
text("tut-tutorialCompleteBody", "That was the last lesson. Duel players from all over the world, or practise against my apprentices.")
text("tut-shortTutorialCompleteHeader", "Your first duel")
text("tut-shortTutorialCompleteBody", "Now you have seen how a duel goes. The full lessons teach spells, potions and auras.")
# The merchant's offer to link the account to the social network; "shards" is what linking pays.
popup("popup-facebookConnect", "facebookConnect",
      message=("FACEBOOK-CONNECT-POPUP-MESSAGE", "Link your Facebook account: duel your friends and keep your heroes on every device."),
      data={"shards": 50})
popup("popup-sendInviteEmail", "sendInviteEmail", ("SEND-INVITE-EMAIL-POPUP-HEADER", "Invite a friend"),
      ("SEND-INVITE-EMAIL-POPUP-MESSAGE", "Type your friend's e-mail address and we will send an invitation to duel you."),
      "BUTTON-SEND", useHeaderX=True)
# Linking an e-mail address and a password to the account signed in (a guest's, or a social one's).
popup("popup-linkWebPopup", "linkWeb", ("LINK-WEB-POPUP-HEADER", "Sign in with e-mail"),
      ("LINK-WEB-POPUP-MESSAGE", "Give your account an e-mail address and a password: sign in with them on any "
       "device and your heroes come along."),
      ("BUTTON-LINK-ACCOUNT", "Link"), useHeaderX=True)
text("SERVICE-FACEBOOK", "Facebook")
text("SERVICE-GOOGLE-PLAY", "Google Play")
text("SERVICE-GAME-CENTER", "Game Center")
popup("popup-stats", "stats", ("STATS-POPUP-HEADER", "Your statistics"),
      ("STATS-POPUP-MESSAGE", "What you have won and played so far."), "BUTTON-OK",
      ("BUTTON-DELETE-PLAYER-DATA", "Delete player data"), footerCancel=True)
text("STATS-POPUP-EMPTY", "Nothing is counted yet: your duels will show here.")

VOICES_COMMENT = ("The game's voice lines as recipes: each line is the text a speaker says; each speaker an "
                  "espeak-ng voice, pitch and speed and the sox effects that finish it. tools/sound_baker's "
                  "voice_baker speaks them into 16-bit mono WAV files in the build tree. Written by "
                  "content/tools/make_content.py.")

# ---- Writing --------------------------------------------------------------------------------

def main():
    ids = [d["typeId"] for d in descriptions]
    assert len(ids) == len(set(ids)), [i for i in ids if ids.count(i) > 1]
    assert not any("_" in i for i in ids)
    with open(os.path.join(ROOT, "descriptions.json"), "w") as out:
        out.write("[\n" + ",\n".join(json.dumps(d, ensure_ascii=False) for d in descriptions) + "\n]\n")
    path = os.path.join(ROOT, "strings", "lang_en-US.json")
    with open(path) as file:
        table = json.load(file)
    table.update(strings)
    with open(path, "w") as out:
        json.dump(dict(sorted(table.items())), out, ensure_ascii=False, indent=1)
        out.write("\n")
    path = os.path.join(ROOT, "sounds", "sounds.json")
    with open(path) as file:
        table = json.load(file)
    table["effects"].update(sounds)
    for name in voice_lines:
        table["effects"].pop(name, None)
    with open(path, "w") as out:
        json.dump(table, out, ensure_ascii=False, indent=1)
        out.write("\n")
    with open(os.path.join(ROOT, "sounds", "voices.json"), "w") as out:
        json.dump({"comment": VOICES_COMMENT, "sampleRate": 22050, "peak": 0.7, "speakers": VOICES, "lines": voice_lines},
                  out, ensure_ascii=False, indent=1)
        out.write("\n")
    print("descriptions:", len(descriptions), "strings:", len(strings), "sounds:", len(sounds), "voice lines:", len(voice_lines))


if __name__ == "__main__":
    sys.exit(main())
