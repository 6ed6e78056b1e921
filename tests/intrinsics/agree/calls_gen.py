#!/usr/bin/env python3
"""CALLs of the intrinsic subroutines and of the subroutines of the
intrinsic modules, one per program: valid forms, and wrong argument types,
kinds, ranks, missing, extra, duplicated and misnamed arguments.

    calls_gen.py OUTDIR

writes OUTDIR/case-NNN.f90 and prints one line per case: its name and the
call.  The verdicts of an independent compiler are kept beside this file
(calls_verdicts.txt); agree.py compares them with zor's.
"""

import os
import sys

DECLS = """  use iso_c_binding
  use ieee_arithmetic
  implicit none
  type(c_ptr) :: cp
  type(c_funptr) :: fp
  real :: r, ra(4), rm(2, 2)
  real(8) :: d, da(3)
  complex :: z
  integer :: i, j, ia(8), ib(2), im(2, 2)
  integer(8) :: i8
  integer(2) :: i2
  logical :: l, la(2)
  character(len=10) :: s, sa(2)
  character(len=4) :: short
  real, allocatable :: al(:), bl(:), al2(:, :)
  integer, allocatable :: il(:)
  real, pointer :: p1(:), p0, p2(:, :)
  integer, pointer :: ip(:)
  procedure(), pointer :: pp
  type(ieee_status_type) :: st
  type(ieee_round_type) :: rd
  integer, parameter :: k = 3
"""

# (call, extra declaration line or "")
CALLS = [
    # CPU_TIME
    ("call cpu_time(r)", ""), ("call cpu_time(d)", ""), ("call cpu_time(time=r)", ""),
    ("call cpu_time(i)", ""), ("call cpu_time()", ""), ("call cpu_time(r, d)", ""),
    ("call cpu_time(ra)", ""), ("call cpu_time(t=r)", ""), ("call cpu_time(1.0)", ""),
    ("call cpu_time(z)", ""),
    # DATE_AND_TIME
    ("call date_and_time()", ""), ("call date_and_time(s, s, short, ia)", ""),
    ("call date_and_time(values=ia)", ""), ("call date_and_time(zone=s)", ""),
    ("call date_and_time(i)", ""), ("call date_and_time(values=i)", ""),
    ("call date_and_time(values=ra)", ""), ("call date_and_time(s, s, s, ia, i)", ""),
    ("call date_and_time(date=sa)", ""), ("call date_and_time(values=ib)", ""),
    ("call date_and_time(date='abc')", ""),
    # SYSTEM_CLOCK
    ("call system_clock()", ""), ("call system_clock(i, j, k=1)", ""),
    ("call system_clock(i, j)", ""), ("call system_clock(count=i8, count_rate=i8)", ""),
    ("call system_clock(count_max=i)", ""), ("call system_clock(r)", ""),
    ("call system_clock(ia)", ""), ("call system_clock(i, j, i, i)", ""),
    ("call system_clock(count=i, count=j)", ""), ("call system_clock(k)", ""),
    # RANDOM_NUMBER
    ("call random_number(r)", ""), ("call random_number(ra)", ""),
    ("call random_number(rm)", ""), ("call random_number(harvest=da)", ""),
    ("call random_number(i)", ""), ("call random_number(z)", ""),
    ("call random_number()", ""), ("call random_number(r, d)", ""),
    ("call random_number(1.0)", ""), ("call random_number(x=r)", ""),
    ("call random_number(ia)", ""),
    # RANDOM_SEED
    ("call random_seed()", ""), ("call random_seed(size=i)", ""),
    ("call random_seed(put=ia)", ""), ("call random_seed(get=ia)", ""),
    ("call random_seed(i)", ""), ("call random_seed(size=r)", ""),
    ("call random_seed(put=ra)", ""), ("call random_seed(size=i, put=ia)", ""),
    ("call random_seed(put=i)", ""), ("call random_seed(seed=ia)", ""),
    # MVBITS
    ("call mvbits(i, 0, 2, j, 3)", ""), ("call mvbits(ia, 0, 2, ia, 3)", ""),
    ("call mvbits(from=i, frompos=1, len=2, to=j, topos=0)", ""),
    ("call mvbits(r, 0, 2, j, 3)", ""), ("call mvbits(i, 0, 2, j)", ""),
    ("call mvbits(i, 0, 2, 5, 3)", ""), ("call mvbits(i8, 0, 2, j, 3)", ""),
    ("call mvbits(i, 0.0, 2, j, 3)", ""), ("call mvbits(i, 0, 2, j, 3, 4)", ""),
    ("call mvbits(i2, 0, 2, i2, 3)", ""),
    # MOVE_ALLOC
    ("call move_alloc(al, bl)", ""), ("call move_alloc(from=al, to=bl)", ""),
    ("call move_alloc(al, ra)", ""), ("call move_alloc(ra, al)", ""),
    ("call move_alloc(al, il)", ""), ("call move_alloc(al, al2)", ""),
    ("call move_alloc(al)", ""), ("call move_alloc(al, bl, al)", ""),
    ("call move_alloc(to=al)", ""),
    # GET_COMMAND, GET_COMMAND_ARGUMENT, GET_ENVIRONMENT_VARIABLE
    ("call get_command()", ""), ("call get_command(s, i, j)", ""),
    ("call get_command(command=s, status=i)", ""), ("call get_command(i)", ""),
    ("call get_command_argument(1)", ""), ("call get_command_argument(1, s, i, j)", ""),
    ("call get_command_argument(number=i, value=s)", ""),
    ("call get_command_argument(r)", ""), ("call get_command_argument()", ""),
    ("call get_command_argument(1, i)", ""), ("call get_command_argument(1, length=r)", ""),
    ("call get_command_argument(1, s, i, j, k)", ""),
    ("call get_environment_variable('HOME')", ""),
    ("call get_environment_variable('HOME', s, i, j, .true.)", ""),
    ("call get_environment_variable(name='PATH', value=s)", ""),
    ("call get_environment_variable(1)", ""), ("call get_environment_variable()", ""),
    ("call get_environment_variable('HOME', trim_name=1)", ""),
    ("call get_environment_variable('HOME', i)", ""),
    # C_F_POINTER
    ("call c_f_pointer(cp, p1, [4])", ""), ("call c_f_pointer(cp, p0)", ""),
    ("call c_f_pointer(cptr=cp, fptr=p2, shape=[2, 2])", ""),
    ("call c_f_pointer(cp, ip, shape=ib(1:1))", ""),
    ("call c_f_pointer(cp, p1)", ""), ("call c_f_pointer(cp, p0, [1])", ""),
    ("call c_f_pointer(cp, p2, [4])", ""), ("call c_f_pointer(cp, p1, 4)", ""),
    ("call c_f_pointer(cp, p1, [4.0])", ""), ("call c_f_pointer(cp, r)", ""),
    ("call c_f_pointer(fp, p0)", ""), ("call c_f_pointer(i, p0)", ""),
    ("call c_f_pointer(cp)", ""), ("call c_f_pointer(cp, p2, im)", ""),
    # C_F_PROCPOINTER
    ("call c_f_procpointer(fp, pp)", ""), ("call c_f_procpointer(cptr=fp, fptr=pp)", ""),
    ("call c_f_procpointer(cp, pp)", ""), ("call c_f_procpointer(fp, p0)", ""),
    ("call c_f_procpointer(fp)", ""), ("call c_f_procpointer(fp, r)", ""),
    # IEEE subroutines
    ("call ieee_get_flag(ieee_overflow, l)", ""),
    ("call ieee_get_flag(flag=ieee_invalid, flag_value=l)", ""),
    ("call ieee_get_flag(ieee_overflow, i)", ""), ("call ieee_get_flag(ieee_overflow)", ""),
    ("call ieee_set_flag(ieee_inexact, .true.)", ""),
    ("call ieee_set_flag(ieee_inexact, 1)", ""),
    ("call ieee_get_halting_mode(ieee_underflow, l)", ""),
    ("call ieee_set_halting_mode(ieee_divide_by_zero, .false.)", ""),
    ("call ieee_get_status(st)", ""), ("call ieee_set_status(st)", ""),
    ("call ieee_get_status()", ""),
    ("call ieee_get_rounding_mode(rd)", ""), ("call ieee_set_rounding_mode(ieee_up)", ""),
    # functions called as subroutines, subroutines of no such name
    ("call ieee_is_nan(r)", ""), ("call c_loc(r)", ""),
    # undeclared names that are intrinsic subroutines, declared EXTERNAL
    ("call random_number(i)", "  external :: random_number"),
    ("call cpu_time(i)", "  external :: cpu_time"),
    ("call random_number(i)", "  intrinsic :: random_number"),
    ("call move_alloc(al, ra)", "  intrinsic :: move_alloc"),
]


def case(n, call, extra):
    return (f"subroutine s{n}()\n{DECLS}{extra + chr(10) if extra else ''}"
            f"  {call}\nend subroutine s{n}\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for n, (call, extra) in enumerate(CALLS):
        name = f"case-{n:03d}.f90"
        with open(os.path.join(out, name), "w") as f:
            f.write(case(n, call, extra))
        print(name, call, extra.strip())


if __name__ == "__main__":
    main()
