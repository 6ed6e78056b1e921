! A rejected INTERFACE statement inside an INTERFACE block leaves the
! block as it was: the body that follows still belongs to it.
recursive function half(x)
  real :: half, x
  interface
    interface ! expected-error {{Unexpected INTERFACE statement in INTERFACE block at (1)}}
    function half(x)
      real :: half, x
    end function half
  end interface
  half = x / 2
end function half
