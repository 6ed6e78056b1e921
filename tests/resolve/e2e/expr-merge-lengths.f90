! MERGE of strings of different known lengths.
subroutine expr_merge_lengths(l)
  logical :: l
  character(3) :: c
  c = merge('ab', 'abc', l)   ! expected-error {{MERGE intrinsic at (1) has different character lengths}}
  print *, c
end subroutine expr_merge_lengths
