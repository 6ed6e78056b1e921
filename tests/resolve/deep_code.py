#!/usr/bin/env python3
"""Writes a valid program whose statements nest or chain far: a long ELSE IF
chain, one long statement list, IF or DO constructs nested to just below the
parser's limit.  Resolution must walk each without exhausting the stack.

    deep_code.py elseif|list|nestif|nestdo COUNT
"""
import sys


def program(kind, n):
    out = ['program deep', '  integer :: k', '  k = 0']
    if kind == 'elseif':
        out += ['  if (k == 0) then', '    k = 1']
        for j in range(1, n):
            out += ['  else if (k == %d) then' % j, '    k = %d' % (j + 1)]
        out += ['  else', '    k = -1', '  end if']
    elif kind == 'list':
        out += ['  k = k + %d' % (j % 7) for j in range(n)]
    elif kind == 'nestif':
        out += ['  if (k >= 0) then'] * n + ['  k = 1'] + ['  end if'] * n
    elif kind == 'nestdo':
        out += ['  do i%d = 1, 2' % j for j in range(n)]
        out += ['  k = k + 1'] + ['  end do'] * n
    else:
        sys.exit('unknown kind ' + kind)
    return out + ['  print *, k', 'end program deep']


if __name__ == '__main__':
    print('\n'.join(program(sys.argv[1], int(sys.argv[2]))))
