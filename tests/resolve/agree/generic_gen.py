#!/usr/bin/env python3
"""Calls of a generic name whose specifics are told apart by the type, kind
and rank of their first dummy, deterministic from the seed: functions or
subroutines, an optional second dummy, elemental specifics, and calls
whose actuals fit one specific, none, or fit only by a rule that does not
apply to generic references (sequence association, a scalar for an
array).

    generic_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case.  The verdicts of
an independent compiler for the same seed and count are kept beside this
file (generic_verdicts.txt); agree.py compares them with zor's.
"""

import random

from gen_main import write_cases

SIGNATURES = [("integer", ""), ("real", ""), ("real(8)", ""), ("logical", ""),
              ("real", "(:)"), ("integer", "(:)"), ("real", "(:, :)"), ("real", "(3)"),
              ("character(len=*)", ""), ("integer(8)", "")]

ACTUALS = {
    "i": ("integer", 0), "x": ("real", 0), "d": ("real(8)", 0), "l": ("logical", 0),
    "v": ("real", 1), "iv": ("integer", 1), "m": ("real", 2), "s": ("character", 0),
    "k8": ("integer(8)", 0), "v(2)": ("real", 0), "1": ("integer", 0), "2.5": ("real", 0),
    "[1, 2]": ("integer", 1), "x + 1": ("real", 0),
}


def case(r, n):
    count = r.choice([2, 2, 3])
    sigs = r.sample(SIGNATURES, count)
    function = r.random() < 0.4
    elemental = r.random() < 0.15
    lines = [f"module m{n}", "  implicit none", "  interface gen"]
    names = [f"s{k}" for k in range(count)]
    lines.append("    module procedure " + ", ".join(names))
    lines += ["  end interface gen", "contains"]
    described = []
    for name, (t, shape) in zip(names, sigs):
        opt = r.random() < 0.3
        el = elemental and shape == "" and t != "character(len=*)"
        prefix = "elemental " if el else ""
        args = "a, b" if opt else "a"
        if function:
            lines.append(f"  {prefix}integer function {name}({args})")
        else:
            lines.append(f"  {prefix}subroutine {name}({args})")
        lines.append(f"    {t}, intent(in) :: a{shape}")
        if opt:
            lines.append("    integer, intent(in), optional :: b")
        if function:
            lines.append(f"    {name} = 1")
            lines.append(f"  end function {name}")
        else:
            lines.append(f"  end subroutine {name}")
        described.append(f"{prefix}{t}{shape}{' +b' if opt else ''}")
    lines += [f"end module m{n}", "", "subroutine caller", f"  use m{n}", "  implicit none",
              "  integer :: i, iv(3), k, r", "  integer(8) :: k8", "  real :: x, v(3), m(2, 2)",
              "  real(8) :: d", "  logical :: l", "  character(len=3) :: s"]
    a = r.choice(sorted(ACTUALS))
    if r.random() < 0.6:
        t, shape = r.choice(sigs)
        t = "character" if t.startswith("character") else t
        rank = 0 if not shape else shape.count(",") + 1
        fits = [k for k, (at, ar) in sorted(ACTUALS.items()) if at == t and ar == rank]
        if fits:
            a = r.choice(fits)
    keyword = r.random() < 0.2
    args = [f"a={a}" if keyword else a]
    if r.random() < 0.25:
        args.append("b=2" if keyword or r.random() < 0.5 else "2")
    call = f"gen({', '.join(args)})"
    lines.append(f"  r = {call}" if function else f"  call {call}")
    lines += ["end subroutine caller", ""]
    kind = "function" if function else "subroutine"
    return "\n".join(lines), f"{kind}s {' | '.join(described)} <- {call}"


def main():
    write_cases(case, seed=12, count=250)


if __name__ == "__main__":
    main()
