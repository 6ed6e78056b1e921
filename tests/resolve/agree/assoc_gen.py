#!/usr/bin/env python3
"""Calls of a module procedure with an explicit interface, deterministic
from the seed: the dummies vary in type, kind, rank, shape, INTENT,
OPTIONAL, POINTER and ALLOCATABLE, the actuals in type, kind, rank,
keywords, order, omission, and in being variables, constants, elements,
sections or expressions.  Each call is valid or breaks one rule of
argument association.

    assoc_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case with the dummies
and the call.  The verdicts of an independent compiler for the same seed
and count are kept beside this file (assoc_verdicts.txt); agree.py
compares them with zor's.
"""

import random

from gen_main import write_cases

# Variables of the calling unit: name -> (type, rank, attributes).
VARIABLES = {
    "i": ("integer", 0, ""), "j": ("integer", 0, ""), "k8": ("integer(8)", 0, ""),
    "x": ("real", 0, ""), "y": ("real", 0, ""), "d": ("real(8)", 0, ""),
    "l": ("logical", 0, ""), "s": ("character(len=4)", 0, ""),
    "v": ("real", 1, "(5)"), "w": ("real", 1, "(3)"), "m": ("real", 2, "(3, 2)"),
    "iv": ("integer", 1, "(4)"), "dv": ("real(8)", 1, "(4)"),
    "pv": ("real", 1, ", pointer(:)"), "av": ("real", 1, ", allocatable(:)"),
    "px": ("real", 0, ", pointer"), "lv": ("logical", 1, "(3)"), "im": ("integer", 2, "(2, 2)"),
    "kv": ("integer(8)", 1, "(3)"), "sv": ("character(len=4)", 1, "(3)"),
    "dm": ("real(8)", 2, "(2, 2)"), "lm": ("logical", 2, "(2, 2)"), "sm": ("character(len=4)", 2, "(2, 2)"),
    "km": ("integer(8)", 2, "(2, 2)"),
}

DUMMY_TYPES = ["integer", "real", "real(8)", "logical", "character(len=*)", "integer(8)"]
SHAPES = ["", "", "", "(:)", "(:, :)", "(3)", "(*)"]
INTENTS = ["in", "in", "inout", "out", ""]


def dummy(r, name):
    t = r.choice(DUMMY_TYPES)
    shape = r.choice(SHAPES)
    attrs = []
    intent = r.choice(INTENTS)
    if intent:
        attrs.append(f"intent({intent})")
    extra = r.random()
    if extra < 0.15 and shape in ("", "(:)"):
        attrs.append("pointer")
        intent = "" if intent == "out" else intent
    elif extra < 0.25 and shape == "(:)":
        attrs.append("allocatable")
    elif extra < 0.45:
        attrs.append("optional")
    attrs = [a for a in attrs if not (a.startswith("intent") and "pointer" in attrs)]
    decl = t + "".join(", " + a for a in attrs) + f" :: {name}{shape}"
    return name, decl


def actual(r):
    kind = r.random()
    if kind < 0.45:
        return r.choice(sorted(VARIABLES))
    if kind < 0.6:
        return r.choice(["1", "2.0", "3.0d0", ".true.", "'ab'", "4_8", "[1.0, 2.0, 3.0]"])
    if kind < 0.75:
        return r.choice(["v(2)", "m(1, 2)", "iv(1)", "v(2:4)", "m(:, 1)", "v(iv(1:2))",
                         "pv(1)", "dv(1:3)"])
    return r.choice(["x + 1.0", "i * 2", "(x)", "v + 1.0", "sqrt(x)", "s // 'x'"])


def dummy_type_rank(decl):
    t = decl.split(",")[0].split(" ::")[0]
    shape = decl.split(" :: ")[1][1:]
    rank = 0 if "(" not in shape else shape.count(",") + 1
    return t, rank


def fitting_actual(r, decl):
    """An actual of the dummy's type and rank, when the caller has one."""
    t, rank = dummy_type_rank(decl)
    if t == "character(len=*)":
        t = "character(len=4)"
    names = [v for v, (vt, vr, _) in sorted(VARIABLES.items()) if vt == t and vr == rank]
    if not names:
        return actual(r)
    return r.choice(names)


def case(r, n):
    count = r.choice([1, 2, 2, 3])
    names = r.sample(["a", "b", "c", "e"], count)
    dummies = [dummy(r, nm) for nm in names]
    args = []
    positional = True
    order = list(range(count))
    if r.random() < 0.3:
        r.shuffle(order)
        positional = False
    for idx in order:
        nm = names[idx]
        if "optional" in dummies[idx][1] and r.random() < 0.4:
            positional = False
            continue
        a = fitting_actual(r, dummies[idx][1]) if r.random() < 0.85 else actual(r)
        args.append(a if positional else f"{nm}={a}")
    if r.random() < 0.08:
        args.append("i" if positional else "z=i")
    if r.random() < 0.05 and args:
        args.pop()
    decls = []
    for v, (t, rank, a) in sorted(VARIABLES.items()):
        attr, _, shape = a.partition("(")
        shape = "(" + shape if shape else ""
        target = ", target" if "pointer" not in attr else ""
        decls.append(f"  {t}{attr}{target} :: {v}{shape}")
    lines = [f"module m{n}", "  implicit none", "contains",
             f"  subroutine sub({', '.join(names)})"]
    lines += [f"    {d}" for _, d in dummies]
    lines += ["  end subroutine sub", f"end module m{n}", "",
              "subroutine caller", f"  use m{n}", "  implicit none"]
    lines += decls
    lines += [f"  call sub({', '.join(args)})", "end subroutine caller", ""]
    what = "; ".join(d for _, d in dummies) + " <- (" + ", ".join(args) + ")"
    return "\n".join(lines), what


def main():
    write_cases(case, seed=74, count=300)


if __name__ == "__main__":
    main()
