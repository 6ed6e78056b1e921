! More messages of the specification statements.
program exec_spec2
  integer :: a, b
  integer :: g
  namelist /g/ a                 ! expected-error {{Namelist group name 'g' at (1) already has a basic type of INTEGER(4)}}
  namelist                       ! expected-error {{Syntax error in NAMELIST statement at (1)}}
  enum, bind(c)
    enumerator :: e1 = 1.5       ! expected-error {{Enumerators must have integer values at (1)}}
    enumerator ::                ! expected-error {{Missing name in ENUMERATOR statement at (1)}}
    enumerator :: e2 =           ! expected-error {{Missing value in ENUMERATOR statement at (1)}}
  end enum
  data a / 1 / b                 ! expected-error {{Syntax error in DATA statement at (1)}}
  common // a, b /               ! expected-error {{Syntax error in common block name at (1)}}
end program exec_spec2
