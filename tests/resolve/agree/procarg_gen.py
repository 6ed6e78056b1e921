#!/usr/bin/env python3
"""Procedures passed to dummy procedures, deterministic from the seed: the
dummy's interface (a function or a subroutine, its result type, PURE, its
own dummies) against the actual procedure's (a module procedure, an
intrinsic, an external), or a data object passed for a procedure and a
procedure for a data object.

    procarg_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case.  The verdicts of
an independent compiler for the same seed and count are kept beside this
file (procarg_verdicts.txt); agree.py compares them with zor's.
"""


from gen_main import write_cases

# Interfaces: name -> (kind, result type, prefix, dummies).
SHAPES = {
    "rf": ("function", "real", "", [("real", "x")]),
    "pf": ("function", "real", "pure ", [("real", "x")]),
    "if": ("function", "integer", "", [("real", "x")]),
    "rf2": ("function", "real", "", [("real", "x"), ("real", "y")]),
    "rfi": ("function", "real", "", [("integer", "n")]),
    "sb": ("subroutine", None, "", [("integer", "n")]),
    "sb0": ("subroutine", None, "", []),
}


def body(name, shape, indent):
    kind, result, prefix, dummies = shape
    args = ", ".join(n for _, n in dummies)
    head = f"{prefix}{result} function {name}({args})" if kind == "function" else \
        f"{prefix}subroutine {name}({args})"
    lines = [indent + head]
    lines += [f"{indent}  {t}, intent(in) :: {n}" for t, n in dummies]
    if kind == "function" and not indent.startswith("      "):
        lines.append(f"{indent}  {name} = 0")
    lines.append(f"{indent}end {kind} {name}")
    return lines


def case(r, n):
    want = r.choice(sorted(SHAPES))
    give = r.choice(sorted(SHAPES) + ["sin", "data", "ext"])
    lines = [f"module m{n}", "  implicit none", "contains",
             "  subroutine take(p)", "    interface"]
    lines += body("p", SHAPES[want], "      ")
    lines += ["    end interface", "  end subroutine take"]
    if give in SHAPES:
        lines += body("a_" + give, SHAPES[give], "  ")
    lines += [f"end module m{n}", "", "subroutine caller", f"  use m{n}", "  implicit none"]
    if give == "sin":
        lines.append("  intrinsic sin")
        actual = "sin"
    elif give == "data":
        lines.append("  real :: v")
        lines.append("  v = 1.0")
        actual = "v"
    elif give == "ext":
        lines.append("  real, external :: ext")
        actual = "ext"
    else:
        actual = "a_" + give
    lines += [f"  call take({actual})", "end subroutine caller", ""]
    return "\n".join(lines), f"dummy {want} <- {give}"


def main():
    write_cases(case, seed=5, count=150)


if __name__ == "__main__":
    main()
