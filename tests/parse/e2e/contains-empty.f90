program p
contains
end program p ! expected-error {{CONTAINS block at (1) is empty}}
