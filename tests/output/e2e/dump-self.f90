! zor-source: self.zor
! zor-env: ZOR_DUMP=1
! The dump name of a source named self.zor is the source itself: no dump is
! written and the source survives unchanged.
! expected-warning@none 116 {{Reading file self.zor as free form}}
! expected-error@none {{Dump file 'self.zor' is the source file itself; no dump written}}
