#!/usr/bin/env python3
"""Small programs over the declaration rules, each valid or with one planted
fault, deterministic from the seed.

    decl_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case: its name and what
was planted ("valid" or the rule broken).  The verdicts of an independent
compiler for the same seed and count are kept beside this file
(decl_verdicts.txt); agree.py compares them with zor's.
"""

import argparse
import os
import random


def unit(decls, body=(), name="p"):
    """A main program with the declarations and statements given."""
    lines = [f"program {name}"] + [f"  {d}" for d in decls] + [f"  {b}" for b in body]
    return "\n".join(lines + [f"end program {name}", ""])


def shapes(r):
    attr = r.choice(["allocatable", "pointer", ""])
    spec = r.choice(["(:)", "(:, :)", "(10)", "(2, 3)", "(*)"])
    valid = (attr and spec.startswith("(:")) or (not attr and spec[1].isdigit())
    rule = "valid" if valid else f"{attr or 'local'} array with shape {spec}"
    decl = f"real{', ' + attr if attr else ''} :: a{spec}"
    return unit([decl, "real :: x"], ["x = 1.0", "print *, x"]), rule


def char_length(r):
    length = r.choice(["*", "-3", "0", "5", "len('abc')"])
    rule = "assumed length of a local variable" if length == "*" else "valid"
    return unit([f"character(len={length}) :: s"], ["print *, 'x'"]), rule


def equivalence(r):
    pairs = [
        ("integer :: i", "character(len=4) :: c", "(i, c)", "valid"),
        ("real(8) :: d1", "real(8) :: d2", "(d1, d2)", "valid"),
        ("integer(8) :: k", "integer :: j", "(k, j)", "valid"),
        ("real :: x", "complex :: z", "(x, z)", "valid"),
        ("real, target :: t", "real :: u", "(t, u)", "TARGET in EQUIVALENCE"),
        ("real, pointer :: p", "real :: u", "(p, u)", "POINTER in EQUIVALENCE"),
        ("real, allocatable :: al(:)", "real :: u", "(al, u)", "ALLOCATABLE in EQUIVALENCE"),
        ("character(len=4) :: c", "real :: u", "(c(3:2), u)", "empty substring in EQUIVALENCE"),
        ("real :: v(3)", "real :: u", "(v(2), u)", "valid"),
        ("real :: v(3)", "real :: u", "(v(2, 1), u)", "rank of an EQUIVALENCE element"),
    ]
    a, b, eq, rule = r.choice(pairs)
    return unit([a, b, f"equivalence {eq}"], ["print *, 'x'"]), rule


def data(r):
    kind = r.random()
    decls = ["integer :: a(6), b(2, 3), i, j"]
    if kind < 0.25:
        return unit(decls + ["data (a(j), i = 1, 6) / 6*0 /"]), "DATA subscript not an implied iterator"
    if kind < 0.4:
        return unit(decls + ["data (a(i:i), i = 1, 6) / 6*0 /"]), "DATA array section"
    if kind < 0.5:
        return unit(decls + ["data (a(abs(i)), i = 1, 6) / 6*0 /"]), "function in a DATA subscript"
    stmt = r.choice([
        "data (a(i), i = 1, 6) / 6*0 /",
        "data ((b(i, j), i = 1, 2), j = 1, 3) / 6*1 /",
        "data (a(7 - i), i = 1, 6) / 1, 2, 3, 4, 5, 6 /",
        "data a / 6*2 /",
    ])
    return unit(decls + [stmt]), "valid"


def dummies(r):
    prefix = r.choice(["pure ", "elemental ", ""])
    intent = r.choice(["intent(in)", "intent(inout)", ""])
    shape = r.choice(["", "(3)"])
    kind = "function" if r.random() < 0.5 else "subroutine"
    bad = None
    if prefix and kind == "function" and intent != "intent(in)":
        bad = "dummy of a pure function without INTENT(IN)"
    elif prefix and kind == "subroutine" and not intent:
        bad = "dummy of a pure subroutine without INTENT"
    elif prefix == "elemental " and shape:
        bad = "array dummy of an elemental procedure"
    decl = f"real{', ' + intent if intent else ''} :: v{shape}"
    if kind == "function":
        body = [f"{prefix}function f(v)", f"  {decl}", "  real :: f", "  f = 1.0", "end function f"]
    else:
        body = [f"{prefix}subroutine s(v)", f"  {decl}", "end subroutine s"]
    text = "\n".join(["module m", "contains"] + ["  " + b for b in body] + ["end module m", ""])
    return text, bad or "valid"


def common(r):
    kind = r.random()
    seq = "    sequence\n" if kind < 0.5 else ""
    rule = "valid" if seq else "non-SEQUENCE type in COMMON"
    text = (f"subroutine s\n  type :: t\n{seq}    integer :: n\n  end type t\n"
            f"  type(t) :: v\n  real :: x\n  common /blk/ x, v\n  x = 1.0\nend subroutine s\n")
    return text, rule


def common_name(r):
    if r.random() < 0.4:
        return unit(["integer, parameter :: blk = 1", "real :: x", "common /blk/ x"],
                    ["print *, x"]), "COMMON block named like a PARAMETER"
    return unit(["integer :: blk", "real :: x", "common /blk/ x"],
                ["blk = 1", "print *, x"]), "valid"


def implicit(r):
    if r.random() < 0.5:
        return unit(["implicit none", "integer :: i"], ["i = 1", "print *, i + n"]), "name without IMPLICIT type"
    return unit(["implicit none", "integer :: i, n"], ["i = 1", "n = 2", "print *, i + n"]), "valid"


def attributes(r):
    cases = [
        (["intrinsic :: nosuch"], "INTRINSIC of no intrinsic"),
        (["intrinsic :: sqrt"], "valid"),
        (["real, value :: v"], "VALUE on a local variable"),
        (["real, save :: v"], "valid"),
        (["real, optional :: v"], "OPTIONAL on a local variable"),
    ]
    decls, rule = r.choice(cases)
    return unit(decls, ["print *, 'x'"]), rule


def generic(r):
    mixed = r.random() < 0.4
    second = ("subroutine g(x)\n    real :: x\n    x = 1.0\n  end subroutine g" if mixed else
              "real function g(x)\n    real :: x\n    g = x\n  end function g")
    text = ("module m\n  interface both\n    module procedure f, g\n  end interface both\n"
            "contains\n  integer function f(i)\n    integer :: i\n    f = i\n  end function f\n"
            f"  {second}\nend module m\n")
    return text, "generic of functions and subroutines" if mixed else "valid"


def results(r):
    kind = r.random()
    if kind < 0.3:
        body = ["elemental function f(x)", "  real, intent(in) :: x", "  real :: f(2)", "  f = x",
                "end function f"]
        rule = "array result of an elemental function"
    elif kind < 0.5:
        body = ["function f(x)", "  real :: x", "  real :: f = 1.0", "end function f"]
        rule = "initial value on a function"
    else:
        body = ["function f(x) result(y)", "  real :: x", "  real, allocatable :: y(:)",
                "  allocate (y(2))", "  y = x", "end function f"]
        rule = "valid"
    text = "\n".join(["module m", "contains"] + ["  " + b for b in body] + ["end module m", ""])
    return text, rule


def interface_body(r):
    spec = r.choice(["(:)", "(10)"])
    rule = "valid" if spec == "(:)" else "ALLOCATABLE dummy with explicit shape"
    return unit(["interface", "  subroutine s(x)", f"    real, allocatable :: x{spec}",
                 "  end subroutine s", "end interface"]), rule


def alt_return(r):
    text = ("subroutine s(*, a, n)\n  real :: a(:)\n  integer :: n\n"
            "  n = size(a)\n  if (n > 3) return 1\nend subroutine s\n")
    return text, "valid"


MAKERS = [shapes, char_length, equivalence, data, dummies, common, common_name, implicit,
          attributes, generic, results, interface_body, alt_return]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=30)
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("outdir")
    args = ap.parse_args()
    r = random.Random(args.seed)
    os.makedirs(args.outdir, exist_ok=True)
    for n in range(args.count):
        maker = MAKERS[n % len(MAKERS)]
        text, rule = maker(r)
        name = f"case-{n:03d}.f90"
        with open(os.path.join(args.outdir, name), "w") as f:
            f.write(text)
        print(name, rule)


if __name__ == "__main__":
    main()
