#!/usr/bin/env python3
"""One tuning step: reads the overall win rates of content/balance-report.md and moves each
hero's spell-cost scale (cost_scale.json) against its distance from 50 %."""
import json, os, re
HERE = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(HERE, "cost_scale.json")
scale = json.load(open(path))
for line in open(os.path.join(os.path.dirname(HERE), "balance-report.md")):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if cells and cells[0] in scale:
        overall = int(cells[-1].rstrip(" %")) / 100
        scale[cells[0]] = round(scale[cells[0]] * (1 + 0.9 * (overall - 0.5)), 3)
json.dump(scale, open(path, "w"), indent=1)
print(scale)
