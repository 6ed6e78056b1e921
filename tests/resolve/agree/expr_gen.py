#!/usr/bin/env python3
"""Small programs over the expression rules, each valid or with one planted
fault, deterministic from the seed.

    expr_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case: its name and what
was planted ("valid" or the rule broken).  The verdicts of an independent
compiler for the same seed and count are kept beside this file
(expr_verdicts.txt); agree.py compares them with zor's.
"""

import argparse
import os
import random

HEADER = """program p{n}
  implicit none
  integer :: i, j, k, iv(6)
  intrinsic sin, cos, abs, sqrt, exp, tan, max, min, int, real, random_number
  integer(8) :: i8
  real :: x, y, a(10), b(3, 4), c(4), d(4)
  real(8) :: r8
  complex :: z
  logical :: l, lv(4)
  character(len=8) :: s, t
  type pt
    real :: u, v
  end type pt
  type(pt) :: q, qs(3)
"""

FOOTER = """  print *, i, j, k, x, y, a, b, c, d, r8, z, l, lv, s, t, q%u, qs(1)%v, i8, iv
contains
  function f(n) result(m)
    integer, intent(in) :: n
    integer :: m
    m = n + 1
  end function f
  subroutine pass(h)
    real, external :: h
    print *, h(0.5)
  end subroutine pass
end program p{n}
"""


def numeric(r):
    return r.choice(["i", "x", "r8", "z", "i8", "1", "2.5", "(1.0, 2.0)", "3_8"])


def rank1(r):
    return r.choice(["a(1:4)", "c", "d", "b(1, :)", "b(2, :)"])


# Each maker returns (statement lines, planted rule or "valid").
def bounds(r):
    lo, hi = r.randint(1, 10), r.randint(1, 10)
    if r.random() < 0.3:
        return [f"  a({lo}:{hi}:0) = 1.0"], "zero stride"
    step = r.choice([1, 2, -1, 3])
    return [f"  a({lo}:{hi}:{step}) = 2.0", f"  x = a({r.randint(1, 10)})"], "valid"


def unary(r):
    op = r.choice(["-", "+"])
    if r.random() < 0.4:
        return [f"  l = {op}l"], "numeric unary on LOGICAL"
    return [f"  x = {op}x", f"  z = {op}z", f"  i = {op}i"], "valid"


def binary_numeric(r):
    op = r.choice(["+", "-", "*", "/", "**"])
    kind = r.random()
    if kind < 0.2:
        return [f"  x = x {op} l"], "numeric with LOGICAL"
    if kind < 0.35:
        return [f"  x = x {op} s"], "numeric with CHARACTER"
    lhs = r.choice(["x", "r8", "z"])
    return [f"  {lhs} = {numeric(r)} {op} {numeric(r)}"], "valid"


def concat(r):
    if r.random() < 0.3:
        return [f"  s = s // {r.choice(['i', 'x', 'l'])}"], "concatenation of non-CHARACTER"
    return ["  s = t(1:3) // s(2:4)", "  t = 'ab' // s"], "valid"


def logical_ops(r):
    op = r.choice([".and.", ".or.", ".eqv.", ".neqv."])
    kind = r.random()
    if kind < 0.2:
        return [f"  l = l {op} i"], "logical with INTEGER"
    if kind < 0.3:
        return ["  l = .not. i"], ".NOT. of INTEGER"
    return [f"  l = l {op} (x > y)", "  lv = .not. lv"], "valid"


def comparisons(r):
    op = r.choice(["<", "<=", ">", ">=", "==", "/="])
    kind = r.random()
    if kind < 0.2 and op not in ("==", "/="):
        return [f"  l = z {op} x"], "ordering of COMPLEX"
    if kind < 0.35:
        return [f"  l = s {op} i"], "CHARACTER compared with INTEGER"
    if kind < 0.45:
        return [f"  l = l {op} l"], "comparison of LOGICAL"
    return [f"  l = {numeric(r) if op in ('==', '/=') else r.choice(['i', 'x', 'r8'])} {op} "
            f"{r.choice(['i', 'x', 'r8', '2'])}", f"  l = s {op} t"], "valid"


def ranks(r):
    kind = r.random()
    if kind < 0.25:
        return ["  c = c + b"], "ranks 1 and 2"
    if kind < 0.4:
        return ["  c = c + a(1:3)"], "shapes 4 and 3"
    return [f"  c = {rank1(r)} * 2.0 + d", "  b = b + 1.0", "  d = c - a(2:5)"], "valid"


def substrings(r):
    kind = r.random()
    if kind < 0.2:
        return ["  t = s(0:2)"], "substring start below one"
    if kind < 0.4:
        return ["  t = s(3:9)"], "substring end beyond the length"
    lo = r.randint(1, 8)
    hi = r.randint(lo, 8)
    return [f"  t = s({lo}:{hi})", "  t = s(:2) // s(7:)", "  t = s(5:4)"], "valid"


def array_refs(r):
    kind = r.random()
    if kind < 0.2:
        return ["  x = a(1, 2)"], "rank mismatch in array reference"
    if kind < 0.3:
        return ["  x = b(2)"], "rank mismatch in array reference"
    if kind < 0.4:
        return ["  x = x(1)"], "array reference to a scalar"
    return [f"  x = b({r.randint(1, 3)}, {r.randint(1, 4)})", "  iv = iv(6:1:-1)",
            "  c = a(iv(1:4))"], "valid"


def intrinsics(r):
    kind = r.random()
    if kind < 0.15:
        return ["  i = abs(1, 2)"], "too many arguments"
    if kind < 0.25:
        return ["  i = mod(a=1)"], "missing argument"
    if kind < 0.35:
        return ["  x = sqrt(2)"], "INTEGER argument of SQRT"
    if kind < 0.45:
        return ["  i = abs(b=1)"], "unknown keyword"
    return ["  x = sqrt(x) + abs(y) + real(i) + sum(b(1, :))", "  i = mod(j, 3) + max(i, j, k)",
            "  r8 = dble(x) * dot_product(c, d)", "  k = size(b, 2) + len_trim(s)"], "valid"


def components(r):
    kind = r.random()
    if kind < 0.25:
        return ["  x = i%u"], "component of INTEGER"
    if kind < 0.4:
        return ["  x = q%w"], "no such component"
    if kind < 0.5:
        return ["  q = pt(1.0, 2.0, 3.0)"], "too many constructor values"
    return ["  q = pt(1.0, 2)", "  qs%u = 1.0", "  c(1:3) = qs%v", "  x = qs(2)%u + q%v"], "valid"


def functions(r):
    kind = r.random()
    if kind < 0.2:
        return ["  i = f(1, 2)"], "too many arguments to an internal function"
    return [f"  i = f({r.randint(0, 9)}) + f(j)"], "valid"


def actuals(r):
    good = r.choice(["sin", "cos", "abs", "sqrt", "exp", "tan"])
    kind = r.random()
    if kind < 0.25:
        bad = r.choice(["max", "min", "int", "real"])
        return [f"  call pass({bad})"], "generic-only intrinsic as actual"
    if kind < 0.35:
        return ["  call pass(random_number)"], "intrinsic subroutine as actual"
    return [f"  call pass({good})"], "valid"


def names(r):
    kind = r.random()
    if kind < 0.2:
        return ["  i = f"], "function name used as a variable"
    if kind < 0.3:
        return ["  i = f(2.5)"], "REAL actual for an INTEGER dummy"
    if kind < 0.4:
        return ["  x = pass"], "subroutine name used as a variable"
    return ["  z = cmplx(x, y) ** i", "  l = z == (1.0, 0.0)", "  s = s(1:2) // s(3:)",
            "  i = f(f(i)) + iv(f(1))"], "valid"


MAKERS = [bounds, unary, binary_numeric, concat, logical_ops, comparisons, ranks, substrings,
          array_refs, intrinsics, components, functions, actuals, names]

INIT = """  i = 1; j = 2; k = 3; x = 1.0; y = 2.0; a = 0.0; b = 0.0; c = 0.0; d = 0.0
  r8 = 0.0d0; z = (0.0, 0.0); l = .true.; lv = .false.; s = 'abcdefgh'; t = s
  i8 = 1; iv = 1; q = pt(0.0, 0.0); qs = q
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=20)
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("outdir")
    args = ap.parse_args()
    r = random.Random(args.seed)
    os.makedirs(args.outdir, exist_ok=True)
    for n in range(args.count):
        maker = MAKERS[n % len(MAKERS)]
        lines, planted = maker(r)
        name = f"case-{n:03d}.f90"
        with open(os.path.join(args.outdir, name), "w") as out:
            out.write(HEADER.format(n=n) + INIT + "\n".join(lines) + "\n" + FOOTER.format(n=n))
        print(f"{name} {maker.__name__}: {planted}")


if __name__ == "__main__":
    main()
