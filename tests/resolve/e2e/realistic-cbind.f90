! C-interoperable module: BIND(C) types and procedures, VALUE arguments,
! interfaces to C library functions, C pointers and strings.
module cbridge
  use, intrinsic :: iso_c_binding
  implicit none
  private
  public :: point_c, c_strlen, to_c_string, from_c_string, scale_points, &
            c_abs, sum_ints, cb_t

  type, bind(c) :: point_c
    real(c_double) :: x, y
    integer(c_int) :: id
  end type point_c

  type, bind(c) :: cb_t
    type(c_funptr) :: fn
    type(c_ptr) :: ctx
  end type cb_t

  interface
    function c_strlen(s) bind(c, name='strlen')
      import :: c_char, c_size_t
      character(kind=c_char), intent(in) :: s(*)
      integer(c_size_t) :: c_strlen
    end function c_strlen
    integer(c_int) function c_abs(i) bind(c, name='abs')
      import :: c_int
      integer(c_int), value :: i
    end function c_abs
  end interface

contains

  function to_c_string(s) result(cs)
    character(len=*), intent(in) :: s
    character(kind=c_char) :: cs(len_trim(s) + 1)
    integer :: i
    do i = 1, len_trim(s)
      cs(i) = s(i:i)
    end do
    cs(len_trim(s) + 1) = c_null_char
  end function to_c_string

  subroutine from_c_string(cs, s)
    character(kind=c_char), intent(in) :: cs(:)
    character(len=*), intent(out) :: s
    integer :: i
    s = ' '
    do i = 1, min(size(cs), len(s))
      if (cs(i) == c_null_char) exit
      s(i:i) = cs(i)
    end do
  end subroutine from_c_string

  subroutine scale_points(pts, n, f) bind(c, name='scale_points')
    integer(c_int), value :: n
    type(point_c), intent(inout) :: pts(n)
    real(c_double), value :: f
    integer :: i
    do i = 1, n
      pts(i)%x = pts(i)%x * f
      pts(i)%y = pts(i)%y * f
    end do
  end subroutine scale_points

  integer(c_int) function sum_ints(p, n) bind(c)
    type(c_ptr), value :: p
    integer(c_int), value :: n
    integer(c_int), pointer :: a(:)
    call c_f_pointer(p, a, (/ n /))
    sum_ints = sum(a)
  end function sum_ints
end module cbridge

program cdemo
  use, intrinsic :: iso_c_binding
  use cbridge
  implicit none
  type(point_c), target :: pts(3)
  integer(c_int), target :: ints(4)
  character(len=20) :: back
  type(cb_t) :: cb
  pts = (/ point_c(1.0_c_double, 2.0_c_double, 1), &
           point_c(3.0_c_double, 4.0_c_double, 2), &
           point_c(5.0_c_double, 6.0_c_double, 3) /)
  call scale_points(pts, int(size(pts), c_int), 2.0_c_double)
  print *, pts(2)%x, pts(3)%id
  ints = (/ 1, 2, 3, 4 /)
  print *, sum_ints(c_loc(ints), 4_c_int)
  print *, c_strlen(to_c_string('hello  '))
  call from_c_string(to_c_string('round trip'), back)
  print *, trim(back), c_abs(-7_c_int)
  cb%ctx = c_null_ptr
  cb%fn = c_null_funptr
  print *, c_associated(cb%ctx), c_associated(c_loc(pts(1)))
end program cdemo
! zor-env: ZOR_DUMP=
