! Character utilities: case conversion, tokenizing, trimming, numeric
! conversion through internal files, assumed-length dummies and results
! whose length depends on the arguments.
module strutil
  implicit none
  private
  public :: upper, lower, count_words, next_token, replace_char, int_to_str, &
            str_to_real, is_digit, join, reverse
  character(len=*), parameter :: lc = 'abcdefghijklmnopqrstuvwxyz'
  character(len=*), parameter :: uc = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
contains
  function upper(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, k
    t = s
    do i = 1, len(s)
      k = index(lc, s(i:i))
      if (k > 0) t(i:i) = uc(k:k)
    end do
  end function upper

  function lower(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i
    do i = 1, len(s)
      select case (s(i:i))
      case ('A':'Z')
        t(i:i) = achar(iachar(s(i:i)) + 32)
      case default
        t(i:i) = s(i:i)
      end select
    end do
  end function lower

  elemental logical function is_digit(c)
    character, intent(in) :: c
    is_digit = lge(c, '0') .and. lle(c, '9')
  end function is_digit

  integer function count_words(s) result(n)
    character(len=*), intent(in) :: s
    logical :: inword
    integer :: i
    n = 0
    inword = .false.
    do i = 1, len_trim(s)
      if (s(i:i) /= ' ') then
        if (.not. inword) n = n + 1
        inword = .true.
      else
        inword = .false.
      end if
    end do
  end function count_words

  subroutine next_token(s, pos, tok, delims)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: pos
    character(len=*), intent(out) :: tok
    character(len=*), intent(in), optional :: delims
    character(len=8) :: d
    integer :: i, j
    d = ' ,;'
    if (present(delims)) d = delims
    tok = ''
    i = verify(s(pos:), trim(d)) 
    if (i == 0) then
      pos = len(s) + 1
      return
    end if
    i = pos + i - 1
    j = scan(s(i:), trim(d))
    if (j == 0) then
      j = len_trim(s) + 1
    else
      j = i + j - 1
    end if
    tok = s(i:j-1)
    pos = j
  end subroutine next_token

  subroutine replace_char(s, from, to)
    character(len=*), intent(inout) :: s
    character, intent(in) :: from, to
    integer :: i
    forall (i = 1:len(s), s(i:i) == from) s(i:i) = to
  end subroutine replace_char

  function int_to_str(i) result(s)
    integer, intent(in) :: i
    character(len=12) :: s
    write (s, '(i0)') i
    s = adjustl(s)
  end function int_to_str

  real function str_to_real(s, ok)
    character(len=*), intent(in) :: s
    logical, intent(out), optional :: ok
    integer :: ios
    read (s, *, iostat=ios) str_to_real
    if (ios /= 0) str_to_real = 0.0
    if (present(ok)) ok = ios == 0
  end function str_to_real

  function join(a, sep) result(s)
    character(len=*), intent(in) :: a(:), sep
    character(len=size(a) * (len(a) + len(sep))) :: s
    integer :: i
    s = ''
    do i = 1, size(a)
      if (i > 1) then
        s = trim(s) // sep // trim(a(i))
      else
        s = trim(a(i))
      end if
    end do
  end function join

  recursive function reverse(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    if (len(s) <= 1) then
      r = s
    else
      r = reverse(s(2:)) // s(1:1)
    end if
  end function reverse
end module strutil

program strings
  use strutil
  implicit none
  character(len=60) :: text, tok
  character(len=5) :: words(3)
  integer :: pos
  logical :: ok
  real :: x
  text = 'The quick, brown fox; jumps over 13 lazy dogs'
  print *, upper(trim(text))
  print *, lower('MiXeD Case 123')
  print *, count_words(text), len_trim(text), len(text)
  pos = 1
  do
    call next_token(text, pos, tok)
    if (len_trim(tok) == 0) exit
    write (*, '(a, " ")', advance='no') trim(tok)
  end do
  print *
  call replace_char(text, ' ', '_')
  print '(a)', trim(text)
  print '(a)', trim(int_to_str(-4096)) // '|'
  x = str_to_real('  3.25e2 ', ok)
  print *, x, ok, str_to_real('abc')
  words = (/ 'alpha', 'beta ', 'gamma' /)
  print '(a)', trim(join(words, ', '))
  print *, reverse('stressed'), any(is_digit((/ 'a', '7', 'x' /)))
  print *, repeat('-', 10), achar(65) // char(66), ichar('C')
end program strings
! zor-env: ZOR_DUMP=
