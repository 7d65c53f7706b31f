#!/usr/bin/env python3
"""Runs two builds of zelva-cli on the same commands and reports any difference of their output
bytes (standard output, standard error, exit status).

  compare-cli.py OLD_CLI NEW_CLI SHEETS_FILE CATALOGUE BIG_CATALOGUE [SHEET_COUNT [calc-only]]

SHEETS_FILE holds random sheets as tools/compare/random_sheets.py writes them; the first
SHEET_COUNT (default 1000) are calculated by `calc` with each output option and model, half of
them with a core of CATALOGUE chosen by --core. `rank` runs over both catalogues under each model
with each order and option."""
import concurrent.futures
import itertools
import subprocess
import sys

old, new, sheets_file, catalogue, big = sys.argv[1:6]
count = int(sys.argv[6]) if len(sys.argv) > 6 else 1000
with_rank = len(sys.argv) <= 7 or sys.argv[7] != "calc-only"
FIELDS = ["InductanceUh", "PulseVoltage", "OutputVoltage", "OutputCurrent", "FrequencyKhz",
          "CurrentDensity", "FillFactorLimit", "WireDiameter", "RingCount", "OuterDiameter",
          "InnerDiameter", "RingHeight", "CoreArea", "WindowArea", "PathLength", "CoreVolume"]

commands = []
for n, line in enumerate(itertools.islice(open(sheets_file, encoding="utf-8"), count)):
    parts = line.rstrip("\n").split("\t")
    code, core, temperature = parts[0], parts[1], parts[2]
    args = ["calc", "--catalogue", catalogue, "MaterialCode=" + code]
    if core and n % 2 == 0:
        args += ["--core", core]
    args += [f"{name}={value}" for name, value in zip(FIELDS, parts[3:])]
    for model in ([], ["--model", "specified"], ["--model", "maker"], ["--model", "both"]):
        extra = ["--core-temperature", temperature] if model and n % 3 else []
        for json in ([], ["--json"]):
            commands.append(args + model + extra + json)
for cat in (catalogue, big) if with_rank else ():
    for model in ([], ["--model", "specified"], ["--model", "maker"],
                  ["--model", "maker", "--core-temperature", "80"]):
        for sort in ("volume", "loss", "rise"):
            for extra in ([], ["--all"], ["--max-rise", "40"], ["--top", "25", "--json"],
                          ["--all", "--json", "--rings", "2-4"], ["--max-rise", "15,5", "--all"],
                          ["InductanceUh=4,7", "OutputCurrent=30", "--rings", "1"],
                          ["MaterialCode=2", "FrequencyKhz=1000", "--all"],
                          ["MaterialCode=7", "--all", "--top", "40"], ["OutputCurrent=abc", "--all", "--top", "40"]):
                commands.append(["rank", "--catalogue", cat, "--sort", sort] + model + extra)
# Refusals and usage errors.
commands += [["calc", "--model", "bogus"], ["rank", "--model", "both", "--catalogue", catalogue],
             ["calc", "--core-temperature", "x", "--model", "maker"], ["rank", "--rings", "0-9"]]


def run(binary, args):
    p = subprocess.run([binary] + args, capture_output=True)
    return p.returncode, p.stdout, p.stderr


def compare(args):
    a, b = run(old, args), run(new, args)
    return args, a == b, a[0]


differences = 0
statuses = {}
with concurrent.futures.ThreadPoolExecutor(2) as pool:
    for args, same, status in pool.map(compare, commands):
        statuses[status] = statuses.get(status, 0) + 1
        if not same:
            differences += 1
            if differences <= 10:
                print("DIFFERENT:", " ".join(args))
print(f"{len(commands)} commands, {differences} with different output; exit statuses {statuses}")
sys.exit(1 if differences else 0)
