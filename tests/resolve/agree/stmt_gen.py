#!/usr/bin/env python3
"""Small programs over the statement and input/output rules, each valid or
with one planted fault, deterministic from the seed.

    stmt_gen.py [--seed N] [--count N] OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case: its name and what
was planted ("valid" or the rule broken).  The verdicts of an independent
compiler for the same seed and count are kept beside this file
(stmt_verdicts.txt); agree.py compares them with zor's.
"""

import argparse
import os
import random

HEADER = """program p{n}
  implicit none
  integer :: i, j, k, n, st, u
  integer, parameter :: np = 3
  real :: x, y, a(10), c(4)
  real, allocatable :: aa(:), bb(:, :)
  real, pointer :: pp(:)
  real, target :: tt(5)
  logical :: l, m(4), m2(2, 2)
  character(len=8) :: s
  i = 1; j = 2; k = 3; n = 4; x = 1.0; y = 2.0; a = 0.0; c = 1.0
  l = .true.; m = .false.; m2 = .true.; s = '   12'; u = 10; tt = 0.0
"""

FOOTER = """  print *, i, j, k, n, st, x, y, a, c, l, m, m2, s, u, tt
contains
  subroutine sub(v, w)
    integer, intent(in) :: v
    integer, intent(out) :: w
{sub}    w = v + 1
  end subroutine sub
  pure subroutine ps(z)
    real, intent(inout) :: z
{pure}    z = 2.0 * z
  end subroutine ps
  subroutine impure_sub(z)
    real, intent(inout) :: z
    z = z + 1.0
  end subroutine impure_sub
end program p{n}
"""


# Each maker returns (main lines, lines of sub, lines of ps, planted).
def do_loops(r):
    v = r.random()
    if v < 0.25:
        return [f"  do i = 1, {r.randint(2, 9)}, 0", "    j = j + i", "  end do"], [], [], \
            "zero DO step"
    if v < 0.35:
        return ["  do i = 1, n, np - 3", "  end do"], [], [], "zero DO step (named constant)"
    if v < 0.45:
        return ["  do i = 1, 2, c", "  end do"], [], [], "array DO step"
    step = r.choice([1, 2, -1, 3])
    return [f"  do i = {r.randint(1, 5)}, {r.randint(1, 9)}, {step}", "    j = j + i",
            "  end do", "  do k = n, 1, -1", "    x = x + a(k)", "  end do"], [], [], "valid"


def conditions(r):
    v = r.random()
    if v < 0.2:
        return ["  if (i) j = 2"], [], [], "INTEGER IF condition"
    if v < 0.3:
        return ["  if (m) then", "    j = 1", "  end if"], [], [], "array IF condition"
    if v < 0.45:
        return ["  do while (j)", "    j = j - 1", "  end do"], [], [], \
            "INTEGER DO WHILE condition"
    return ["  if (l .and. i > 0) then", "    j = 1", "  else if (x < y) then", "    j = 2",
            "  else", "    j = 3", "  end if", "  do while (j > 0)", "    j = j - 1",
            "  end do"], [], [], "valid"


def branches(r):
    v = r.random()
    if v < 0.25:
        return ["  goto 100", "  j = 1", "10 continue"], [], [], "GOTO to a missing label"
    if v < 0.35:
        return ["  assign 10 to i", "  goto i", "10 continue"], [], [], \
            "ASSIGN of a label (deleted feature)"
    return ["  if (j > 1) goto 10", "  j = 5", "10 continue", "  if (x) 20, 20, 30",
            "20 j = 6", "30 continue"], [], [], "valid"


def assignments(r):
    v = r.random()
    if v < 0.2:
        return [], ["    v = 2"], [], "assignment to an INTENT(IN) dummy"
    if v < 0.35:
        return ["  i = 2147483647 + 1"], [], [], "INTEGER overflow"
    if v < 0.45:
        return ["  i = 'abc'"], [], [], "CHARACTER assigned to INTEGER"
    if v < 0.55:
        return ["  a(1:3) = c"], [], [], "nonconforming array assignment"
    return ["  i = j + k", "  x = i", "  a(2:5) = c", "  pp => tt", "  pp(1) = x",
            "  call sub(i, j)"], [], [], "valid"


def allocations(r):
    v = r.random()
    if v < 0.2:
        return ["  allocate (aa)"], [], [], "ALLOCATE without a shape"
    if v < 0.35:
        return ["  allocate (a(3))"], [], [], "ALLOCATE of a non-allocatable"
    if v < 0.45:
        return ["  allocate (aa(n), stat=x)"], [], [], "REAL STAT="
    if v < 0.55:
        return ["  deallocate (a)"], [], [], "DEALLOCATE of a non-allocatable"
    return [f"  allocate (aa({r.randint(1, 9)}), bb(2, n), stat=st)", "  deallocate (aa, bb)",
            "  allocate (aa(1:n))", "  deallocate (aa)"], [], [], "valid"


def where_forall(r):
    v = r.random()
    if v < 0.2:
        return ["  where (m)", "    a = 1.0", "  end where"], [], [], \
            "WHERE mask and assignment of different shapes"
    if v < 0.3:
        return ["  where (m2)", "    c = 1.0", "  end where"], [], [], \
            "WHERE mask and assignment of different ranks"
    if v < 0.4:
        return ["  forall (i = 1:4:0) c(i) = 0.0"], [], [], "zero FORALL stride"
    if v < 0.5:
        return ["  forall (i = 1:4)", "    i = 2", "  end forall"], [], [], \
            "FORALL index assigned"
    if v < 0.55:
        return ["  where (x)", "    c = 1.0", "  end where"], [], [], "REAL WHERE mask"
    return ["  where (c > 0.0)", "    c = 1.0", "  elsewhere", "    c = 2.0", "  end where",
            "  forall (i = 1:4, c(i) > 0.0) c(i) = real(i)"], [], [], "valid"


def calls(r):
    v = r.random()
    if v < 0.25:
        return [], [], ["    call impure_sub(z)"], "impure CALL in a PURE procedure"
    if v < 0.35:
        return [], [], ["    call random_number(z)"], "impure intrinsic CALL in a PURE procedure"
    if v < 0.45:
        return ["  call sub(i)"], [], [], "too few arguments to an internal subroutine"
    return ["  call sub(j, k)", "  call ps(x)", "  call random_number(y)"], [], [], "valid"


def io_specifiers(r):
    v = r.random()
    if v < 0.15:
        return ["  open (u, file='x', status='ancient')"], [], [], "bad OPEN STATUS value"
    if v < 0.25:
        return ["  close (u, status='scratch')"], [], [], "bad CLOSE STATUS value"
    if v < 0.35:
        return ["  inquire (file='x', unit=u, exist=l)"], [], [], "INQUIRE with FILE and UNIT"
    if v < 0.45:
        return ["  open (u, recl=x)"], [], [], "REAL RECL="
    return ["  open (u, file='x', status='OLD', action='read')", "  inquire (unit=u, opened=l)",
            "  rewind (u, iostat=st)", "  close (u, status='KEEP')"], [], [], "valid"


def transfers(r):
    v = r.random()
    if v < 0.15:
        return ["  write (*, *, advance='no') x"], [], [], "ADVANCE= with list-directed output"
    if v < 0.25:
        return ["  write (u, '(i5)', end=10) i", "10 continue"], [], [], "END= in WRITE"
    if v < 0.35:
        return ["  read (x)"], [], [], "REAL unit of READ (x)"
    if v < 0.45:
        return ["  read (s, '(i5)', rec=2) i"], [], [], "REC= with an internal file"
    if v < 0.5:
        return ["  write (u, rec=1, fmt=*) i"], [], [], "REC= with list-directed format"
    return ["  read (s, '(i5)') i", "  write (*, '(2i4)') i, j", "  write (u, *, iostat=st) x",
            "  read (u, *, end=10, err=10) (a(k), k = 1, 3)", "10 continue",
            "  print '(a, f8.3)', s, x"], [], [], "valid"


MAKERS = [do_loops, conditions, branches, assignments, allocations, where_forall, calls,
          io_specifiers, transfers]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=72)
    ap.add_argument("--count", type=int, default=270)
    ap.add_argument("outdir")
    args = ap.parse_args()
    r = random.Random(args.seed)
    os.makedirs(args.outdir, exist_ok=True)
    for n in range(args.count):
        maker = MAKERS[n % len(MAKERS)]
        main_lines, sub_lines, pure_lines, planted = maker(r)
        name = f"case-{n:03d}.f90"
        text = (HEADER.format(n=n) + "".join(l + "\n" for l in main_lines) +
                FOOTER.format(n=n, sub="".join(l + "\n" for l in sub_lines),
                              pure="".join(l + "\n" for l in pure_lines)))
        with open(os.path.join(args.outdir, name), "w") as out:
            out.write(text)
        print(f"{name} {maker.__name__}: {planted}")


if __name__ == "__main__":
    main()
