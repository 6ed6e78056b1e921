"""The command line shared by the case generators: `GEN.py [--seed S]
[--count N] OUTDIR` writes case-NNN.f90 files and prints one line per case
(its file name and what it tests)."""

import argparse
import os
import random


def write_cases(case, seed, count):
    """Writes `count` cases made by `case(r, n)`, which returns the source
    text and a description, from a generator seeded with `seed`."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=seed)
    ap.add_argument("--count", type=int, default=count)
    ap.add_argument("outdir")
    args = ap.parse_args()
    r = random.Random(args.seed)
    os.makedirs(args.outdir, exist_ok=True)
    for n in range(args.count):
        text, what = case(r, n)
        name = f"case-{n:03d}.f90"
        with open(os.path.join(args.outdir, name), "w") as f:
            f.write(text)
        print(name, what)
