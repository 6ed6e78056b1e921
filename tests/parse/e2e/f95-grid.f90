! The state of a heat-diffusion grid as a Fortran 95 module: allocatable
! and pointer module variables, ALLOCATE and DEALLOCATE with STAT, FORALL
! and WHERE statements, NULLIFY, and a named IF construct.
module grid_mod
  implicit none
  integer, parameter :: wp = 8
  real(wp), allocatable, save :: temp(:, :), next(:, :)
  real(wp), pointer, save :: view(:) => null()
  integer, save :: nx = 0, ny = 0
contains
  subroutine grid_create(mx, my, ierr)
    integer, intent(in) :: mx, my
    integer, intent(out) :: ierr
    ierr = 0
    if (allocated(temp)) deallocate (temp, next, stat=ierr)
    if (ierr /= 0) return
    allocate (temp(mx, my), next(mx, my), stat=ierr)
    if (ierr /= 0) return
    nx = mx
    ny = my
    temp = 0.0_wp
    temp(1, :) = 100.0_wp
    next = temp
  end subroutine grid_create

  subroutine grid_step(alpha, change)
    real(wp), intent(in) :: alpha
    real(wp), intent(out) :: change
    integer :: i, j
    forall (i = 2:nx-1, j = 2:ny-1)
      next(i, j) = temp(i, j) + alpha * (temp(i-1, j) + temp(i+1, j) &
                 + temp(i, j-1) + temp(i, j+1) - 4.0_wp * temp(i, j))
    end forall
    where (next < 1.0e-12_wp) next = 0.0_wp
    change = maxval(abs(next - temp))
    temp = next
  end subroutine grid_step

  subroutine grid_destroy()
    integer :: ierr
    if (associated(view)) nullify (view)
    if (allocated(temp)) deallocate (temp, stat=ierr)
    if (allocated(next)) deallocate (next, stat=ierr)
    nx = 0
    ny = 0
  end subroutine grid_destroy

  function classify(x) result(label)
    real(wp), intent(in) :: x
    character(len=6) :: label
    integer :: degrees
    degrees = nint(x)
    classes: if (degrees <= 0) then
      label = 'cold'
    else if (degrees < 50) then classes
      label = 'warm'
    else classes
      label = 'hot'
    end if classes
  end function classify
end module grid_mod
