#!/usr/bin/env python3
"""One tuning step: reads each hero's overall win rate on both duel levels from
content/balance-report.md and moves the hero's spell-cost scale (cost_scale.json) once, against
the mean of its distances from 50 % (the costs are shared by both levels)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
STEP = 0.9


def overall_rates(report, heroes):
    """{hero: [its overall rate in each level's table]}"""
    rates = {}
    for line in open(report):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells and cells[0] in heroes:
            rates.setdefault(cells[0], []).append(int(cells[-1].rstrip(" %")) / 100)
    return rates


def main():
    path = os.path.join(HERE, "cost_scale.json")
    scale = json.load(open(path))
    rates = overall_rates(os.path.join(os.path.dirname(HERE), "balance-report.md"), scale)
    for hero, levels in rates.items():
        mean = sum(levels) / len(levels)
        scale[hero] = round(scale[hero] * (1 + STEP * (mean - 0.5)), 3)
    json.dump(scale, open(path, "w"), indent=1)
    print(scale)


if __name__ == "__main__":
    main()
