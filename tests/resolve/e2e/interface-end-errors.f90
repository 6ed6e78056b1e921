! END INTERFACE must repeat the specification of the block it closes; a
! mismatch is reported and the statement rejected, so a bare END INTERFACE
! still closes the block.
module m
  interface g
  end interface h ! expected-error {{Expecting 'END INTERFACE g' at (1)}}
  end interface
  interface g
  end interface operator(+) ! expected-error {{Expecting 'END INTERFACE g' at (1)}}
  end interface
  interface operator(+)
  end interface operator(-) ! expected-error {{Expecting 'END INTERFACE OPERATOR (+)' at (1)}}
  end interface
  interface operator(<)
  end interface operator(.lt.)
  interface assignment(=)
  end interface operator(+) ! expected-error {{Expected 'END INTERFACE ASSIGNMENT (=)' at (1)}}
  end interface
  interface operator(.foo.)
  end interface operator(.bar.) ! expected-error {{Expecting 'END INTERFACE OPERATOR (.foo.)' at (1)}}
  end interface
  interface
  end interface g ! expected-error {{INTERFACE needs an END INTERFACE at (1)}}
  end interface
  abstract interface
  end interface assignment(=) ! expected-error {{ABSTRACT INTERFACE needs an END INTERFACE at (1)}}
  end interface
  interface g
  end interfaceg ! expected-error {{Syntax error in END INTERFACE statement at (1)}}
  end interface g junk ! expected-error {{Syntax error in END INTERFACE statement at (1)}}
  end interface g
end module m
