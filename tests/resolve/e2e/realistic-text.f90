! Text processing: reading a file line by line, tokenising, counting
! words with a simple table, internal I/O and SELECT CASE on strings.
module wordcount
  implicit none
  integer, parameter :: max_words = 200, word_len = 24
  character(len=word_len) :: words(max_words)
  integer :: counts(max_words) = 0
  integer :: nwords = 0
contains
  subroutine add_word(w)
    character(len=*), intent(in) :: w
    integer :: i
    do i = 1, nwords
      if (words(i) == w) then
        counts(i) = counts(i) + 1
        return
      end if
    end do
    if (nwords < max_words) then
      nwords = nwords + 1
      words(nwords) = w
      counts(nwords) = 1
    end if
  end subroutine add_word

  pure function lower(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, c
    t = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('A') .and. c <= iachar('Z')) t(i:i) = achar(c + 32)
    end do
  end function lower

  subroutine split_line(line)
    character(len=*), intent(in) :: line
    integer :: i, start
    logical :: inword
    inword = .false.
    start = 1
    do i = 1, len_trim(line) + 1
      if (i <= len_trim(line)) then
        select case (line(i:i))
        case ('a':'z', 'A':'Z', '0':'9', '_')
          if (.not. inword) then
            start = i
            inword = .true.
          end if
          cycle
        case default
        end select
      end if
      if (inword) call add_word(lower(line(start:i-1)))
      inword = .false.
    end do
  end subroutine split_line
end module wordcount

program wc
  use wordcount
  implicit none
  character(len=256) :: line, fname
  character(len=16) :: numtext
  integer :: u, ios, i, total

  call get_command_argument(1, fname)
  if (len_trim(fname) == 0) fname = 'input.txt'
  u = 10
  open (unit=u, file=trim(fname), status='old', action='read', iostat=ios)
  if (ios /= 0) then
    print *, 'cannot open ', trim(fname)
    stop
  end if
  do
    read (u, '(a)', iostat=ios) line
    if (ios /= 0) exit
    call split_line(line)
  end do
  close (u)
  total = sum(counts(1:nwords))
  write (numtext, '(i0)') total
  print *, 'total words: ', trim(adjustl(numtext))
  do i = 1, nwords
    if (counts(i) > 1) print '(a24, i6)', words(i), counts(i)
  end do
contains
  integer function newunit_dummy()
    newunit_dummy = 11
  end function newunit_dummy
end program wc
! zor-env: ZOR_DUMP=
