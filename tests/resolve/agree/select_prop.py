#!/usr/bin/env python3
"""Random SELECT CASE constructs against an independent interval check.

    select_prop.py ZOR VERDICTS            check zor (the suite test)
    select_prop.py --record GFORTRAN VERDICTS
                                           store an independent compiler's
                                           accept/reject verdicts (run once,
                                           when the generator changes; "none"
                                           where it crashed)

Each case is one program with one SELECT CASE on an INTEGER, CHARACTER or
LOGICAL selector, its CASE statements holding random single values, closed
ranges, ranges open at one end, empty ranges (low above high) and CASE
DEFAULT.  The expected outcome is worked out here without zor's algorithm:

* an empty range gives warning 117 and takes no further part;
* two ranges conflict when their sets of values meet (tested pair by pair,
  as intervals over the integers or over blank-padded strings), and two
  DEFAULTs always conflict;
* with no conflict the program is clean; otherwise exactly one error names
  the first conflicting neighbours of the order DEFAULT first, then low
  bound (absent first), high bound (absent last), source position, with
  the two ranges in source order, and its message follows from the pair
  ("Duplicate CASE DEFAULT", "Unbounded CASEs conflict" when both lack the
  same bound, else "CASEs ... overlap").

zor is run twice on every case with JSON diagnostics: both runs must print
the same, and what they print must be the expected outcome.  Its accept or
reject verdict must also agree with the stored verdict of the independent
compiler.
"""

import functools
import json
import os
import random
import subprocess
import sys
import tempfile

SEED = 22
COUNT = 240
CHAR_LEN = 2


# A range: kind 'default', or bounds lo/hi (None when absent); `single`
# when written as one value.
class Range:
    def __init__(self, lo=None, hi=None, single=False, default=False):
        self.lo, self.hi, self.single, self.default = lo, hi, single, default
        if single:
            self.hi = lo
        self.line = self.col = 0
        self.index = 0  # source order

    def text(self, typ):
        def lit(v):
            if typ == "logical":
                return ".true." if v else ".false."
            if typ == "character":
                return "'" + v + "'"
            return str(v)
        if self.single:
            return lit(self.lo)
        return (lit(self.lo) if self.lo is not None else "") + ":" + \
            (lit(self.hi) if self.hi is not None else "")


def key(typ, v):
    if typ == "character":
        return v.ljust(CHAR_LEN + 2)
    return int(v)


def make_case(r, n):
    typ = r.choice(["integer"] * 5 + ["character"] * 3 + ["logical"] * 2)
    ranges = []
    count = r.randint(1, 6)
    defaults = 0
    for _ in range(count):
        u = r.random()
        if u < 0.12 and defaults < (2 if r.random() < 0.3 else 1):
            defaults += 1
            ranges.append(Range(default=True))
            continue
        if typ == "logical":
            ranges.append(Range(lo=r.random() < 0.5, single=True))
            continue
        if typ == "integer":
            val = lambda: r.randint(-6, 6)
        else:
            val = lambda: r.choice(["a", "b", "c", "ab", "b ", "ba", "bb"])
        v = r.random()
        if v < 0.35:
            x = val()
            ranges.append(Range(lo=x, hi=x, single=True))
        elif v < 0.75:
            a, b = val(), val()
            if key(typ, a) > key(typ, b) and r.random() < 0.7:
                a, b = b, a
            ranges.append(Range(lo=a, hi=b))
        elif v < 0.88:
            ranges.append(Range(lo=val()))
        else:
            ranges.append(Range(hi=val()))
    r.shuffle(ranges)

    # CASE statements of one or two ranges; DEFAULT stands alone.
    decl = {"integer": "integer :: sel",
            "character": f"character(len={CHAR_LEN}) :: sel",
            "logical": "logical :: sel"}[typ]
    init = {"integer": "sel = 1", "character": "sel = 'a'", "logical": "sel = .true."}[typ]
    lines = [f"program p{n}", "  implicit none", "  " + decl, "  integer :: k",
             "  " + init, "  k = 0", "  select case (sel)"]
    i = 0
    while i < len(ranges):
        group = [ranges[i]]
        if not ranges[i].default and i + 1 < len(ranges) and not ranges[i + 1].default \
                and r.random() < 0.3:
            group.append(ranges[i + 1])
        i += len(group)
        line_no = len(lines) + 1
        if group[0].default:
            group[0].line = line_no
            lines.append("  case default")
        else:
            text = "  case ("
            for j, g in enumerate(group):
                if j:
                    text += ","
                g.line, g.col = line_no, len(text) + 1
                text += g.text(typ)
            lines.append(text + ")")
        lines.append(f"    k = {line_no}")
    lines += ["  end select", "  print *, k", f"end program p{n}", ""]
    # Source order is line, then column.
    for idx, g in enumerate(sorted(ranges, key=lambda g: (g.line, g.col))):
        g.index = idx
    return typ, ranges, "\n".join(lines)


FIXED = [
    # (type, ranges as (lo, hi, single, default)): the constructs the
    # independent check must get right whatever the random ones do.
    ("logical", [(True, True, True, False), (False, False, True, False),
                 (None, None, False, True)]),
    ("logical", [(True, True, True, False), (True, True, True, False)]),
    ("logical", [(False, False, True, False), (None, None, False, True),
                 (False, False, True, False)]),
    ("integer", [(1, 5, False, False), (5, 9, False, False), (2, 3, False, False),
                 (4, None, False, False)]),
    ("integer", [(None, 3, False, False), (None, 7, False, False)]),
    ("integer", [(5, 1, False, False), (1, 1, True, False)]),
    ("character", [("b", "b", True, False), ("b ", "b ", True, False)]),
]


def fixed_case(n, typ, spec):
    ranges = [Range(lo=a, hi=b, single=s, default=d) for a, b, s, d in spec]
    decl = {"integer": "integer :: sel",
            "character": f"character(len={CHAR_LEN}) :: sel",
            "logical": "logical :: sel"}[typ]
    lines = [f"program p{n}", "  implicit none", "  " + decl, "  integer :: k", "  k = 0",
             "  select case (sel)"]
    for g in ranges:
        line_no = len(lines) + 1
        g.line = line_no
        if g.default:
            lines.append("  case default")
        else:
            g.col = len("  case (") + 1
            lines.append("  case (" + g.text(typ) + ")")
        lines.append(f"    k = {line_no}")
    lines += ["  end select", "  print *, k", f"end program p{n}", ""]
    for idx, g in enumerate(ranges):
        g.index = idx
    return typ, ranges, "\n".join(lines)


def cases():
    out = []
    for n, (typ, spec) in enumerate(FIXED):
        out.append((f"fixed-{n:02d}.f90",) + fixed_case(n, typ, spec))
    r = random.Random(SEED)
    for n in range(COUNT):
        out.append((f"case-{n:03d}.f90",) + make_case(r, n + 100))
    return out


# ---------------------------------------------------------------------------
# The independent check
# ---------------------------------------------------------------------------

def empty(typ, g):
    return (not g.default and not g.single and g.lo is not None and g.hi is not None
            and key(typ, g.lo) > key(typ, g.hi))


def meet(typ, a, b):
    """Whether the value sets of two ranges meet."""
    if a.default or b.default:
        return a.default and b.default
    lo = [key(typ, g.lo) if g.lo is not None else None for g in (a, b)]
    hi = [key(typ, g.hi) if g.hi is not None else None for g in (a, b)]
    # [lo0, hi0] and [lo1, hi1] meet unless one ends below the other's start.
    if hi[0] is not None and lo[1] is not None and hi[0] < lo[1]:
        return False
    if hi[1] is not None and lo[0] is not None and hi[1] < lo[0]:
        return False
    return True


def message_for(a, b):
    if a.default and b.default:
        return "Duplicate CASE DEFAULT at (1) and (2)"
    if (a.hi is None and b.hi is None) or (a.lo is None and b.lo is None):
        return "Unbounded CASEs conflict at (1) and (2)"
    return "CASEs at (1) and (2) overlap"


def order_key(typ):
    def cmp(x, y):
        def c(u, v):
            return (u > v) - (u < v)
        if x.default != y.default:
            return -1 if x.default else 1
        if not x.default:
            if (x.lo is None) != (y.lo is None):
                return -1 if x.lo is None else 1
            if x.lo is not None and c(key(typ, x.lo), key(typ, y.lo)):
                return c(key(typ, x.lo), key(typ, y.lo))
            if (x.hi is None) != (y.hi is None):
                return 1 if x.hi is None else -1
            if x.hi is not None and c(key(typ, x.hi), key(typ, y.hi)):
                return c(key(typ, x.hi), key(typ, y.hi))
        return c(x.index, y.index)
    return functools.cmp_to_key(cmp)


def expected(typ, ranges):
    """(warnings: lines of warning 117, error: None or (message, first, second))"""
    # A statement keeps one pending warning: one per CASE line at most.
    warnings = sorted({g.line for g in ranges if empty(typ, g)})
    live = [g for g in ranges if not empty(typ, g)]
    pairs = {(a.index, b.index) for a in live for b in live
             if a.index < b.index and meet(typ, a, b)}
    if not pairs:
        return warnings, None, pairs
    order = sorted(live, key=order_key(typ))
    for p, q in zip(order, order[1:]):
        if meet(typ, p, q):
            first, second = sorted((p, q), key=lambda g: g.index)
            return warnings, (message_for(p, q), first, second), pairs
    raise AssertionError("a conflicting pair with no conflicting neighbours")


# ---------------------------------------------------------------------------
# Running
# ---------------------------------------------------------------------------

def run_zor(zor, d, name):
    p = subprocess.run([zor, "-fdiagnostics-format=json", name], cwd=d,
                       capture_output=True, timeout=30)
    return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")


def same_place(g, loc):
    if loc["line"] != g.line:
        return False
    return g.default or loc["column"] == g.col


def judge(typ, ranges, rc, err):
    warnings, error, pairs = expected(typ, ranges)
    msgs = [json.loads(line) for line in err.splitlines() if line.strip()]
    got_warn = sorted(m["locations"][0]["line"] for m in msgs if m["kind"] == "warning")
    errors = [m for m in msgs if m["kind"] == "error"]
    problems = []
    if any(m["kind"] == "warning" and "can never be matched" not in m["message"]
           for m in msgs):
        problems.append("unexpected warning")
    if got_warn != warnings:
        problems.append(f"warning 117 on lines {got_warn}, expected {warnings}")
    if error is None:
        if errors or rc not in (0, 1):
            problems.append(f"expected clean, got exit {rc}: {[m['message'] for m in errors]}")
        return problems
    message, first, second = error
    if rc != 2 or len(errors) != 1:
        problems.append(f"expected one error ({message}), got exit {rc}: "
                        f"{[m['message'] for m in errors]}")
        return problems
    m = errors[0]
    if m["message"] != message:
        problems.append(f"message {m['message']!r}, expected {message!r}")
    locs = m["locations"]
    if len(locs) != 2 or not same_place(first, locs[0]) or not same_place(second, locs[1]):
        problems.append(f"pair {[(l['line'], l['column']) for l in locs]}, expected "
                        f"{[(first.line, first.col), (second.line, second.col)]}")
    return problems


def read_verdicts(path):
    table = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, verdict = line.split()
                table[name] = verdict
    return table


def record(gfortran, path):
    with tempfile.TemporaryDirectory() as d, open(path, "w") as out:
        out.write(f"# {os.path.basename(__file__)}: accept/reject of an independent "
                  "compiler (-fsyntax-only)\n")
        for name, typ, ranges, text in cases():
            with open(os.path.join(d, name), "w") as f:
                f.write(text)
            p = subprocess.run([gfortran, "-fsyntax-only", name], cwd=d, capture_output=True)
            if b"internal compiler error" in p.stderr:
                verdict = "none"  # it crashed: no verdict to compare with
            else:
                verdict = "accept" if p.returncode == 0 else "reject"
            out.write(f"{name} {verdict}\n")
    return 0


def check(zor, verdicts_path):
    zor = os.path.abspath(zor)
    verdicts = read_verdicts(verdicts_path)
    failures = []
    total = conflicts = unjudged = 0
    with tempfile.TemporaryDirectory() as d:
        for name, typ, ranges, text in cases():
            total += 1
            with open(os.path.join(d, name), "w") as f:
                f.write(text)
            first = run_zor(zor, d, name)
            if run_zor(zor, d, name) != first:
                failures.append(f"{name}: two runs print differently")
            rc, out, err = first
            if rc not in (0, 1, 2):
                failures.append(f"{name}: exit {rc}: {err[-300:]}")
                continue
            problems = judge(typ, ranges, rc, err)
            if expected(typ, ranges)[1] is not None:
                conflicts += 1
            got = "accept" if rc <= 1 else "reject"
            if name not in verdicts:
                problems.append("no stored verdict")
            elif verdicts[name] == "none":
                unjudged += 1
            elif verdicts[name] != got:
                problems.append(f"zor {got}s, the stored verdict is {verdicts[name]}")
            failures += [f"{name}: {p}" for p in problems]
    for f in failures:
        print(f)
    print(f"{total} cases ({conflicts} with a conflict, {unjudged} without a stored "
          f"verdict), {len(failures)} failures")
    return 1 if failures else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--record":
        return record(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 3:
        return check(sys.argv[1], sys.argv[2])
    print(__doc__)
    return 3


if __name__ == "__main__":
    sys.exit(main())
