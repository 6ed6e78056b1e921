#!/usr/bin/env python3
"""Operator and assignment interfaces, deterministic from the seed: an
intrinsic operator, ASSIGNMENT(=) or a defined operator bound to one
specific whose dummies vary in number, type, kind, rank and intent, and
which may be a function or a subroutine.  A case is valid when the
interface neither redefines an intrinsic operation nor breaks a rule of
operator interfaces.

    operator_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case.  The verdicts of
an independent compiler for the same seed and count are kept beside this
file (operator_verdicts.txt); agree.py compares them with zor's.
"""

import random

from gen_main import write_cases

OPERATORS = ["+", "-", "*", "/", "**", "//", "==", "/=", "<", ">=", ".and.", ".or.",
             ".eqv.", ".not.", "=", ".plus."]
TYPES = ["integer", "real", "real(8)", "complex", "logical", "character(len=*)",
         "type(pt)", "type(pt)", "type(pt)"]
RANKS = ["", "", "(:)"]


def case(r, n):
    op = r.choice(OPERATORS)
    assignment = op == "="
    nargs = r.choice([1, 2, 2, 2, 2]) if not assignment else r.choice([2, 2, 2, 1])
    function = (not assignment) if r.random() < 0.93 else assignment
    dummies = []
    for k in range(nargs):
        t = r.choice(TYPES)
        rank = r.choice(RANKS)
        if assignment and k == 0:
            intent = r.choice(["inout", "out", "out", "in"])
        else:
            intent = "in" if r.random() < 0.9 else r.choice(["inout", ""])
        dummies.append((f"d{k}", t, rank, intent))
    spec = "assignment(=)" if assignment else f"operator({op})"
    lines = [f"module m{n}", "  implicit none", "  type pt", "    real :: u", "  end type pt",
             f"  interface {spec}", "    module procedure f", "  end interface", "contains"]
    args = ", ".join(d[0] for d in dummies)
    lines.append(f"  logical function f({args})" if function else f"  subroutine f({args})")
    for name, t, rank, intent in dummies:
        attr = f", intent({intent})" if intent else ""
        lines.append(f"    {t}{attr} :: {name}{rank}")
    lines.append("    f = .true." if function else "    continue")
    lines.append("  end function f" if function else "  end subroutine f")
    lines += [f"end module m{n}", ""]
    what = f"{spec} {'function' if function else 'subroutine'}(" + "; ".join(
        f"{t}{rk} {i}" for _, t, rk, i in dummies) + ")"
    return "\n".join(lines), what


def main():
    write_cases(case, seed=7, count=250)


if __name__ == "__main__":
    main()
