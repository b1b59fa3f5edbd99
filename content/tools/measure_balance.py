#!/usr/bin/env python3
"""Measures the balance of the heroes with the headless battle runner and writes
content/balance-report.md.

On each duel level every pair of heroes fights 4 x BATTLES battles: each hero on each side, and
each side moving first, BATTLES times each, the computer opponent playing both sides with the
default aura and every potion the runner gives. Then about BATTLES x 5 PvP battles per level
(every ordered pair alike; the host, player 1, always moves first) give the first mover's rate over two devices. Seeds start at FIRST;
name a range that no tuning used. Usage:
  python3 content/tools/measure_balance.py BATTLE_RUNNER [BATTLES] [FIRST] [JOBS]
"""
import concurrent.futures
import datetime
import itertools
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEROES = ["emily", "ki", "mudruk", "padrya", "phasmus", "knight", "sol", "spark", "susurra", "tarkin"]
LEVELS = ["level-multiplayer-moves", "level-multiplayer-time"]
LOW, HIGH = 0.40, 0.60
FIRST_LOW, FIRST_HIGH = 0.45, 0.55
# The seeds the spell costs (content/tools/cost_scale.json) and the heroes' values were tuned on:
# the first range for the costs and the timed duel's values, the next two (the duel of moves,
# then the timed duel) for the later retuning of single heroes, the fourth for Tarkin's steal and
# costs (each level in turn), the fifth (both levels) for the knight's costs, Phasmus' timed drain
# and Tarkin's steal in the duel of moves, the sixth (both levels) for the probes of single
# matchups and Spark's costs once his traps lay in the foe's turns, the next (both levels) for the
# probes of single matchups and mechanisms (Mudruk's store, Susurra's gale and grove, Tarkin's steal),
# the next (both levels) for Spark's seconds and free swaps in the timed duel, the last two (both
# levels) for the probes of Spark's, Susurra's, Tarkin's and Mudruk's mechanisms and Spark's timed
# traps and merge, the one before last (both levels, Susurra's pairs) for her grove's gems and Rooted's
# timed sting, the last (both levels) for Tarkin's lash and steal, Spark's timed merge and the probes
# that took one mechanism away at a time (Susurra's root heal, sting and grove, Tarkin's amplifier
# and erased blades), and the two added last (both levels: whole tables, then single matchups) for the
# values of one level only (Tarkin's steal, the knight's reflection and Phasmus' drain in the duel
# of moves; Spark's merge, Mudruk's store, Ki's dodge and Susurra's sting in the timed duel), and the
# last (the duel of moves: single matchups and heroes' rows, one whole table) for Emily's drain and
# shield there and the probes of Susurra's sting, Tarkin's steal and hollow gems, Padrya's tithe,
# bolt, heated gems and starting fire, Mudruk's store and Landslide, the knight's reflection,
# Phasmus' drain and Emily's Undertow turns and heal. The next five (the duel of moves on the
# 29 millions, the timed duel on the 30 millions and 29700000-29735999: whole tables, then single
# heroes' rows) for Mudruk's costs and store and Spark's merge and timed traps, and the probes of
# Mudruk's Landslide and rage, Spark's springs and trap seconds, Padrya's tithe, heart and heated
# gems, Phasmus' drain, Emily's shield and drain, Tarkin's steal, the knight's reflection and
# Susurra's timed sting. The next two (the timed duel: single matchups, heroes' rows, one whole
# table) for Sol's timed Sunspark and the probes of Sol's light and Solar Flare, Mudruk's rage,
# store and vines, Spark's trap seconds, fuses, traps, springs and shrapnel and Susurra's sting,
# root heal and Bloom.
# The last (single matchups: Spark's row in the duel of moves, Spark's and Mudruk's rows in the
# timed duel) for Mudruk's timed wall and store and Spark's timed trap seconds, and the probes of
# Spark's traps, springs and merge in both duels and Susurra's timed sting.
# The last six (the duel of moves: the three pairs of Spark, Padrya and Phasmus, then their rows and
# whole tables) for Spark's bomb, traps and springs and Phasmus' drain there, and the probes of
# Padrya's tithe, bolt, heated gems, burns and starting fire and of Phasmus' corrupted gems.
TUNING_SEEDS = ("1000000-1584499, 5000000-5017999, 5100000-5117999, 8300000-8303599, 9100000-9339999, "
                "9600000-9839999, 10000000-10035999, 11000000-11239999, 12000000-12239999, 13000000-13017999, "
                "14000000-14007199, 15000000-15999999, 23000000-23215999, 23500000-23590799, 27000000-27954799, "
                "29000000-29035999, 29200000-29235999, 29700000-29735999, 30000000-30035999, 30200000-30235999, "
                "31000000-31907999, 32900000-32927199, 33000000-33709599, 35000000-35002399, 35010000-35015999, "
                "35100000-35117999, 35200000-35235999, 35300000-35353999 and 35400000-35410799")


def battles(runner, level, left, right, first_seed, count, first=None, pvp=False):
    args = [runner, "--quiet", "--content", ROOT, "--level", level, "--hero1", left, "--hero2", right,
            "--seed", str(first_seed), "--battles", str(count)]
    args += ["--pvp"] if pvp else ["--first", str(first)]
    out = subprocess.run(args, capture_output=True, text=True, timeout=7200)
    winners, failed = [], []
    for line in out.stdout.splitlines():
        match = re.match(r"seed (-?\d+): winner (\S+)", line)
        if match:
            winners.append(match.group(2).replace("-battleId", ""))
        elif line.startswith("seed ") and ("hang" in line or "mismatch" in line or "did not" in line):
            failed.append(line)
    return winners, ["%s %s vs %s: %s" % (level, left, right, f) for f in failed]


def measure(runner, level, count, first_seed, pool):
    pairs = list(itertools.combinations(HEROES, 2))
    futures = {}
    for index, (a, b) in enumerate(pairs):
        base = first_seed + index * 4 * count
        for offset, (left, right, first) in enumerate([(a, b, 1), (a, b, 2), (b, a, 1), (b, a, 2)]):
            futures[pool.submit(battles, runner, level, left, right, base + offset * count, count, first)] = (left, right, first)
    wins, failures, first_wins, decided = {}, [], 0, 0
    for future in concurrent.futures.as_completed(futures):
        left, right, first = futures[future]
        winners, failed = future.result()
        failures += failed
        for winner in winners:
            if winner not in ("player-1", "player-2"):
                continue
            hero = left if winner == "player-1" else right
            other = right if hero == left else left
            wins[(hero, other)] = wins.get((hero, other), 0) + 1
            decided += 1
            first_wins += winner == "player-%d" % first
    # PvP: the pairs in turn, each hero as host as often.
    pvp_seed = first_seed + len(pairs) * 4 * count
    ordered = [(a, b) for a, b in itertools.permutations(HEROES, 2)]
    # At least 500 PvP battles a level: the first mover's rate over two devices needs as many.
    pvp_total = max(500, count * 5)
    per = max(1, -(-pvp_total // len(ordered)))
    pvp_futures = [pool.submit(battles, runner, level, a, b, pvp_seed + i * per, per, pvp=True) for i, (a, b) in enumerate(ordered)]
    pvp_first = pvp_decided = 0
    for future in pvp_futures:
        winners, failed = future.result()
        failures += failed
        for winner in winners:
            if winner in ("player-1", "player-2"):
                pvp_decided += 1
                pvp_first += winner == "player-1"
    last_seed = pvp_seed + len(ordered) * per - 1
    return wins, failures, (first_wins, decided), (pvp_first, pvp_decided), last_seed


def table(wins):
    """The table's lines, the pairs outside the target and the lowest and highest pair rate."""
    lines = ["| hero | " + " | ".join(HEROES) + " | overall |", "|---" * (len(HEROES) + 2) + "|"]
    outside, rates = [], []
    for row in HEROES:
        cells, won, played = [], 0, 0
        for column in HEROES:
            if row == column:
                cells.append("-")
                continue
            mine, theirs = wins.get((row, column), 0), wins.get((column, row), 0)
            rate = mine / (mine + theirs) if mine + theirs else 0
            won += mine
            played += mine + theirs
            cells.append("%d %%" % round(rate * 100))
            if row < column:
                rates.append(rate)
                if not (LOW <= rate <= HIGH):
                    outside.append("%s vs %s %d %%" % (row, column, round(rate * 100)))
        lines.append("| %s | %s | %d %% |" % (row, " | ".join(cells), round(100 * won / played) if played else 0))
    return lines, outside, (min(rates), max(rates)) if rates else (0, 0)


def main():
    runner = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    first_seed = int(sys.argv[3]) if len(sys.argv) > 3 else 500000
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 6
    pvp_battles = max(1, -(-max(500, count * 5) // (len(HEROES) * (len(HEROES) - 1)))) * len(HEROES) * (len(HEROES) - 1)
    lines = ["# Hero balance", "",
             "Generated by `content/tools/measure_balance.py` on %s with the headless battle runner "
             "(`tools/battle_runner`, release build). On each duel level every pair of heroes fights %d battles: "
             "each hero on each side and each side moving first %d times, the computer opponent at its default "
             "difficulty on both sides, with the default aura and every potion. A cell is the win rate of the row "
             "hero against the column hero; battles without a winner count for neither. The first mover's rate "
             "is given on one device (the same battles) and over two PvP devices (%d battles a level, every "
             "ordered pair of heroes in turn, the host moving first)." % (datetime.date.today().isoformat(), 4 * count, count, pvp_battles),
             "",
             "Seeds: the spell costs and the heroes' values were tuned on seeds %s (one device); every figure below "
             "comes from seeds that no tuning saw, listed per level. Targets: every pair within %d-%d %%, the "
             "first mover within %d-%d %%." % (TUNING_SEEDS, LOW * 100, HIGH * 100, FIRST_LOW * 100, FIRST_HIGH * 100)]
    all_failures, status = [], []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        seed = first_seed
        for level in LEVELS:
            wins, failures, (fw, fd), (pw, pd), last = measure(runner, level, count, seed, pool)
            body, outside, (lowest, highest) = table(wins)
            one, two = 100 * fw / max(1, fd), 100 * pw / max(1, pd)
            met = not outside and all(FIRST_LOW * 100 <= rate <= FIRST_HIGH * 100 for rate in (one, two))
            status.append("%s: %d of %d pairs outside %d-%d %% (pairs from %d to %d %%), the first mover wins %.1f %% on "
                          "one device and %.1f %% in PvP; %s" %
                          (level, len(outside), len(HEROES) * (len(HEROES) - 1) // 2, LOW * 100, HIGH * 100,
                           round(lowest * 100), round(highest * 100), one, two, "targets met" if met else "targets not met"))
            lines += ["", "## %s" % level, "", "Seeds %d-%d." % (seed, last), ""] + body
            lines += ["", "Pairs outside %d-%d %%: %s." % (LOW * 100, HIGH * 100, ", ".join(outside) if outside else "none"),
                      "First mover: %.1f %% of %d battles on one device; %.1f %% of %d PvP battles." %
                      (100 * fw / max(1, fd), fd, 100 * pw / max(1, pd), pd),
                      "Failed battles (hang, error or devices that disagree): %d." % len(failures)]
            all_failures += failures
            seed = last + 1
    after_seeds = next(i for i, line in enumerate(lines) if line.startswith("Seeds:")) + 1
    lines[after_seeds:after_seeds] = ["", "Status: " + "; ".join(status) + "."]
    lines += [""] + ["    " + f for f in all_failures[:20]]
    with open(os.path.join(ROOT, "balance-report.md"), "w") as out:
        out.write("\n".join(lines).rstrip() + "\n")
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
