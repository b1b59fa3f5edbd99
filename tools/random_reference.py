#!/usr/bin/env python3
"""Independent reference of the battle's seeded generator, for the golden test data.

The generator is Knuth's subtractive generator (The Art of Computer Programming, vol. 2,
3.6) in the form of the .NET Framework's System.Random, as its published description gives
it: a table of 55 numbers filled from the seed constant 161803398, scrambled by four passes
of lagged subtraction modulo 2147483647, then drawn from with two running indices 21 apart.
Samples scale a draw by 1/2147483647; ranges wider than 2147483647 combine two draws.

This script is written from that description alone, in Python integers with an explicit
32-bit two's-complement wrap wherever the published class computes in 32-bit integers, so
that it does not share a single line (or a single mistake) with the C++ code it checks.

Two modes:
  ours       the game's generator: the seed -2147483648 counts as 2147483648 (not clamped),
             and a draw of exactly 2147483647 is kept as it is.
  published  the .NET class as published: that seed is clamped to 2147483647 and a draw of
             2147483647 is lowered to 2147483646.

Usage:
  random_reference.py golden > tests/src/utils/RandomGolden.h
  random_reference.py draws SEED COUNT [--published]
"""

import sys

MBIG = 2147483647
MSEED = 161803398


def wrap32(value):
    """The value as a 32-bit signed integer, wrapped modulo 2^32."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


class SubtractiveGenerator:
    def __init__(self, seed, published=False):
        self.published = published
        if published and seed == -(1 << 31):
            subtraction = MBIG
        else:
            subtraction = abs(seed)
        table = [0] * 56
        mj = wrap32(MSEED - subtraction)
        table[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            table[ii] = mk
            mk = wrap32(mj - mk)
            if mk < 0:
                mk = wrap32(mk + MBIG)
            mj = table[ii]
        for _ in range(4):
            for i in range(1, 56):
                table[i] = wrap32(table[i] - table[1 + (i + 30) % 55])
                if table[i] < 0:
                    table[i] = wrap32(table[i] + MBIG)
        self.table = table
        self.inext = 0
        self.inextp = 21

    def draw(self):
        self.inext = 1 if self.inext + 1 >= 56 else self.inext + 1
        self.inextp = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        value = wrap32(self.table[self.inext] - self.table[self.inextp])
        if self.published and value == MBIG:
            value -= 1
        if value < 0:
            value = wrap32(value + MBIG)
        self.table[self.inext] = value
        return value

    def sample(self):
        return self.draw() * (1.0 / MBIG)

    # The operations the game calls, as the published class defines them.
    def next_max(self, maximum):
        return int(self.sample() * maximum)

    def next_min_max(self, minimum, maximum):
        width = maximum - minimum
        if width <= MBIG:
            return int(self.sample() * width) + minimum
        first = self.draw()
        if self.draw() % 2 == 0:
            first = -first
        wide = (first + (MBIG - 1)) / (2 * MBIG - 1)
        return wrap32(int(wide * width) + minimum)

    def one_decimal(self):
        return int(self.sample() * 10) / 10

    def next_bytes(self, count):
        return [self.draw() % 256 for _ in range(count)]


# Seeds chosen to cover every path of the construction: zero, small seeds of both signs,
# seeds on both sides of the seed constant (beyond it the table starts negative and the first
# pass wraps), and the two ends of the 32-bit range.
SEQUENCE_SEEDS = [0, 1, 42, 161803398, 161803399, 1000000000, -987654321, 2147483647, -2147483647,
                  -2147483648]
LONG_SEQUENCE = 1000
SHORT_SEQUENCE = 100

# Mixed calls replayed against the C++ generator: (operation, arguments).
MIXED_SEED = 20240607
MIXED_CALLS = [
    ("nextMax", (6,)), ("nextMinMax", (0, 100)), ("random", ()), ("nextNumber", ()),
    ("nextMinMax", (-2147483648, 2147483647)), ("nextMax", (0,)), ("nextMinMax", (5, 5)),
    ("nextBytes", (7,)), ("nextMinMax", (-1000, 1000)), ("nextMinMax", (-2000000000, 2000000000)),
    ("nextMax", (2147483647,)), ("nextInt", ()), ("random", ()), ("nextMinMax", (-5, -1)),
    ("nextMinMax", (-2147483648, 0)), ("nextMinMax", (0, 2147483647)), ("nextBytes", (3,)),
    ("nextNumber", ()), ("nextMax", (1,)), ("nextMinMax", (-2147483648, 2147483647)),
]


def run_call(generator, name, args):
    if name == "nextInt":
        return [generator.draw()]
    if name == "nextNumber":
        return [generator.sample()]
    if name == "random":
        return [generator.one_decimal()]
    if name == "nextMax":
        return [generator.next_max(*args)]
    if name == "nextMinMax":
        return [generator.next_min_max(*args)]
    if name == "nextBytes":
        return generator.next_bytes(*args)
    raise ValueError(name)


def c_double(value):
    # repr() is the shortest text that reads back to the same double, which a C++ compiler
    # turns into the identical bit pattern.
    text = repr(float(value))
    return text if ("." in text or "e" in text) else text + ".0"


def c_int(value):
    # -2147483648 is not a literal in C++ (it is minus a too-large literal).
    return "(-2147483647 - 1)" if value == -(1 << 31) else str(value)


def emit_golden(out):
    out.write("// Generated by tools/random_reference.py golden; do not edit by hand.\n")
    out.write("// The values come from an independent Python model of the published subtractive\n")
    out.write("// generator, not from the C++ code under test.\n")
    out.write("#pragma once\n\n#include <cstdint>\n\nnamespace random_golden {\n\n")
    out.write("struct Sequence {\n    std::int32_t seed;\n    int count;\n    const std::int32_t* draws;\n};\n\n")
    names = []
    for seed in SEQUENCE_SEEDS:
        count = LONG_SEQUENCE if seed in (0, 2147483647) else SHORT_SEQUENCE
        generator = SubtractiveGenerator(seed)
        draws = [generator.draw() for _ in range(count)]
        name = "kDrawsSeed" + (("Minus" + str(-seed)) if seed < 0 else str(seed))
        names.append((seed, count, name))
        out.write("inline constexpr std::int32_t %s[] = {\n" % name)
        for start in range(0, count, 8):
            out.write("    " + ", ".join(c_int(d) for d in draws[start:start + 8]) + ",\n")
        out.write("};\n")
    out.write("\ninline constexpr Sequence kSequences[] = {\n")
    for seed, count, name in names:
        out.write("    {%s, %d, %s},\n" % (c_int(seed), count, name))
    out.write("};\n\n")

    # The published class clamps the lowest seed to the highest one; ours does not.
    published = SubtractiveGenerator(-(1 << 31), published=True)
    out.write("// First draws of the published class for seed -2147483648 (clamped).\n")
    out.write("inline constexpr std::int32_t kPublishedLowestSeedDraws[] = {%s};\n\n"
              % ", ".join(c_int(published.draw()) for _ in range(8)))

    out.write("enum class Call { NextInt, NextNumber, Random, NextMax, NextMinMax, NextBytes };\n\n")
    out.write("struct MixedCall {\n    Call call;\n    std::int32_t first;\n    std::int32_t second;\n"
              "    int resultCount;\n    double results[8];\n};\n\n")
    out.write("inline constexpr std::int32_t kMixedSeed = %d;\n" % MIXED_SEED)
    out.write("inline constexpr MixedCall kMixedCalls[] = {\n")
    generator = SubtractiveGenerator(MIXED_SEED)
    enum = {"nextInt": "NextInt", "nextNumber": "NextNumber", "random": "Random", "nextMax": "NextMax",
            "nextMinMax": "NextMinMax", "nextBytes": "NextBytes"}
    for name, args in MIXED_CALLS:
        results = run_call(generator, name, args)
        padded = list(args) + [0] * (2 - len(args))
        out.write("    {Call::%s, %s, %s, %d, {%s}},\n" % (enum[name], c_int(padded[0]), c_int(padded[1]),
                                                       len(results), ", ".join(c_double(r) for r in results)))
    out.write("};\n\n}  // namespace random_golden\n")


def main(argv):
    if len(argv) >= 2 and argv[1] == "golden":
        emit_golden(sys.stdout)
        return 0
    if len(argv) >= 4 and argv[1] == "draws":
        generator = SubtractiveGenerator(int(argv[2]), published="--published" in argv)
        for _ in range(int(argv[3])):
            print(generator.draw())
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
