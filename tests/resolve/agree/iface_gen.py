#!/usr/bin/env python3
"""Pairs of specific procedures put in one generic interface, deterministic
from the seed: the two dummy lists vary in type, kind, rank, OPTIONAL,
dummy names, number of dummies, function against subroutine and dummy
procedures.  A case is valid when a reference can always tell the two
specifics apart, and is rejected when they are ambiguous.

    iface_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case with its two
dummy lists.  The verdicts of an independent compiler for the same seed and
count are kept beside this file (iface_verdicts.txt); agree.py compares
them with zor's.
"""

import random

from gen_main import write_cases

TYPES = ["integer", "integer(8)", "real", "real(8)", "logical", "character(len=*)",
         "type(pt)"]
RANKS = ["", "(:)", "(:, :)"]
NAMES = ["a", "b", "c", "x"]

# Dummy procedures: the declarations that give each its interface.
PROCEDURES = {
    "fun": ["real, external :: {n}"],
    "ifun": ["integer, external :: {n}"],
    "sub": ["interface", "  subroutine {n}_i(v)", "    real, intent(in) :: v",
            "  end subroutine {n}_i", "end interface", "procedure({n}_i) :: {n}"],
}


def dummy(r):
    """One dummy: (name, kind, declaration lines)."""
    name = r.choice(NAMES)
    if r.random() < 0.12:
        kind = r.choice(sorted(PROCEDURES))
        return name, kind, [line.format(n=name) for line in PROCEDURES[kind]]
    t = r.choice(TYPES)
    rank = r.choice(RANKS) if r.random() < 0.4 else ""
    optional = ", optional" if r.random() < 0.25 else ""
    return name, t + rank + optional, [f"{t}, intent(in){optional} :: {name}{rank}"]


def dummies(r):
    """A list of one to three dummies with distinct names."""
    count = r.choice([0, 1, 1, 2, 2, 2, 3])
    result, seen = [], set()
    while len(result) < count:
        d = dummy(r)
        if d[0] in seen:
            continue
        seen.add(d[0])
        result.append(d)
    return result


def variant(r, base):
    """A list close to `base`: one dummy changed, renamed, added or dropped."""
    lst = list(base)
    what = r.choice(["same", "type", "rename", "optional", "add", "drop", "swap", "new"])
    if what == "new" or not lst:
        return dummies(r)
    i = r.randrange(len(lst))
    names = {d[0] for d in lst}
    if what == "type":
        lst[i] = rebuild(dummy(r), lst[i][0])
    elif what == "rename":
        free = [n for n in NAMES if n not in names]
        if free:
            lst[i] = rebuild(lst[i], r.choice(free))
    elif what == "optional":
        n, kind, lines = lst[i]
        if "intent(in)" in lines[0] and "optional" not in lines[0]:
            lst[i] = (n, kind + ", optional",
                      [lines[0].replace("intent(in)", "intent(in), optional")])
    elif what == "add" and len(lst) < 3:
        d = dummy(r)
        if d[0] not in names:
            lst.append(d)
    elif what == "drop":
        del lst[i]
    elif what == "swap" and len(lst) > 1:
        j = (i + 1) % len(lst)
        lst[i], lst[j] = lst[j], lst[i]
    return lst


def rebuild(d, new_name):
    """The dummy `d` under another name."""
    name, kind, _ = d
    if kind in PROCEDURES:
        return new_name, kind, [line.format(n=new_name) for line in PROCEDURES[kind]]
    t, rank, optional = kind, "", ""
    if t.endswith(", optional"):
        t, optional = t[: -len(", optional")], ", optional"
    for rk in RANKS[1:]:
        if t.endswith(rk):
            t, rank = t[: -len(rk)], rk
    return new_name, kind, [f"{t}, intent(in){optional} :: {new_name}{rank}"]


def procedure(name, lst, function):
    args = ", ".join(d[0] for d in lst)
    lines = []
    if function:
        lines.append(f"  real function {name}({args})")
    else:
        lines.append(f"  subroutine {name}({args})")
    for d in lst:
        lines += ["    " + line for line in d[2]]
    if function:
        lines.append(f"    {name} = 0.0")
        lines.append(f"  end function {name}")
    else:
        lines.append(f"  end subroutine {name}")
    return lines


def case(r, n):
    first = dummies(r)
    second = variant(r, first)
    f1 = r.random() < 0.3
    f2 = f1 if r.random() < 0.95 else not f1
    lines = [f"module m{n}", "  implicit none", "  type pt", "    real :: u", "  end type pt",
             "  interface gen", "    module procedure s1, s2", "  end interface gen",
             "contains"]
    lines += procedure("s1", first, f1)
    lines += procedure("s2", second, f2)
    lines += [f"end module m{n}", ""]
    describe = lambda lst, f: ("function" if f else "subroutine") + "(" + "; ".join(
        f"{d[0]}: {d[1]}" for d in lst) + ")"
    return "\n".join(lines), f"{describe(first, f1)} / {describe(second, f2)}"


def main():
    write_cases(case, seed=21, count=250)


if __name__ == "__main__":
    main()
