#!/usr/bin/env python3
"""Random sheets for the before/after comparison: one a line, tab-separated (material code, core
name, core temperature, then the sheet's 16 input and core texts in the sheet's order), with
realistic figures mixed with zeros, huge and tiny values, commas, junk, inf and nan texts.
Usage: random_sheets.py COUNT SEED [CORE_NAMES_FILE]"""
import random
import sys

count, seed = int(sys.argv[1]), int(sys.argv[2])
names = [""]
if len(sys.argv) > 3:
    names += [n.strip() for n in open(sys.argv[3], encoding="cp1251") if n.strip()]
r = random.Random(seed)

JUNK = ["", "abc", "inf", "nan", "-inf", "1e400", "1e-400", "0x10", " 12", "1,5", "1.2.3", "--4",
        "+7", "1d3", "2E-2", ".5", "5.", "1,2,3", "0", "-0", "00012", "1e308", "-1e308", "9" * 40,
        "0.000000000000000000001", "12abc", "\u00a0", "1 000"]


def number(low, high, decimals=3):
    p = r.random()
    if p < 0.06:
        return r.choice(JUNK)
    if p < 0.09:
        return str(r.choice([0, -1, -r.uniform(0, high)]))
    if p < 0.11:
        return "%.6g" % (r.uniform(low, high) * 10 ** r.randint(-12, 12))
    text = ("%." + str(r.randint(0, decimals + 3)) + "f") % r.uniform(low, high)
    if r.random() < 0.3:
        text = text.replace(".", ",")
    return text


def rings():
    p = r.random()
    if p < 0.75:
        return str(r.randint(1, 5))
    if p < 0.85:
        return str(r.randint(0, 2))
    if p < 0.95:
        return str(r.choice([r.randint(6, 1000), 2147483647, 99999999999, -3, 1000000]))
    return r.choice(JUNK + ["3x", " 4", "2,0"])


out = []
for _ in range(count):
    code = r.choice([0, 1, 2] * 10 + [3, -1, 7])
    core = r.choice(names) if r.random() < 0.7 else ""
    temperature = "%.3f" % r.uniform(-40, 200) if r.random() < 0.8 else r.choice(["25", "0", "-273", "400"])
    vin = number(1, 400)
    fields = [
        number(0.1, 5000),              # InductanceUh
        vin,                            # PulseVoltage
        number(0.5, 300),               # OutputVoltage
        number(0.01, 100),              # OutputCurrent
        number(1, 1000),                # FrequencyKhz
        number(1, 15),                  # CurrentDensity
        number(0.05, 0.9),              # FillFactorLimit
        number(0.05, 3),                # WireDiameter
        rings(),                        # RingCount
        number(2, 100), number(1, 80), number(1, 50),  # ring dimensions
        number(0.5, 1500), number(1, 6000), number(5, 500), number(0.01, 300),  # Ae An le Ve
    ]
    out.append("\t".join([str(code), core, temperature] + fields))
sys.stdout.write("\n".join(out) + "\n")
